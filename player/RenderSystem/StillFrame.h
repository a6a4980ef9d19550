#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "RenderSystem/FrameRecord.h"

// Draws each frame on a surface that keeps its picture, walking the scene as
// few times as the frame allows. A frame is first only probed (its entries
// made without drawing), so that it is drawn only where it changed, or not
// at all, once two frames in a row changed at most a small part of the
// screen: a picture that changes mostly, or mostly every other frame, is
// drawn whole straight away, never probed and then drawn. Where the frame
// before changed a part of the screen (a pulse, a blink), a frame is drawn
// there in place of the probe, in one walk, and walked again only when its
// change reaches further.
class StillFrame {
 public:
  static const int kStillBeforeProbing = 2;

  // One walk of the scene recorded with FrameRecord::Begin's arguments; it
  // returns FrameRecord::End's signature.
  using Walk =
      std::function<uint64_t(FrameRecord::Mode mode, const FrameRecord::Change* only, size_t hidden, bool again)>;
  // Draws the frame through `walk`; true when the frame is kept: the screen
  // shows its picture already. `scene` when the walk draws the scene that
  // StillScene follows, so that a clean scene is kept with no walk.
  bool Draw(const Walk& walk, bool scene);

  bool ProbeNext() const { return mSmall >= kStillBeforeProbing; }
  // Whether a change of `changed` pixels of a screen of `screen` is small:
  // at most half of it; `known` false when the change could not be told.
  static bool Small(bool known, long changed, long screen) { return known && changed * 2 <= screen; }
  // A frame shown: `small` when it changed at most a small part of the
  // picture before it (a kept frame changed nothing), `change` where, and
  // `hidden` of its first entries under an opaque picture of the screen.
  void Shown(bool small, const FrameRecord::Change& change = FrameRecord::Change(), size_t hidden = 0);
  // The screen's picture is unknown (a failed frame).
  void Forget() { Shown(false); }

 private:
  // The frame's second walk, after one that probed it or drew part of it
  // and signed as `walked`: it draws where `change` lies, or the whole
  // screen when the change is large or unknown.
  bool DrawAgain(const Walk& walk, uint64_t walked, const FrameRecord::Change& change, size_t hidden);

  int mSmall = 0;
  FrameRecord::Change mLast;  // where the last frame shown changed
  size_t mHidden = 0;         // how many of its first entries were covered
};
