#pragma once

// Decides, frame by frame, whether a frame is first only probed (its entries
// made without drawing), so that it is drawn only where it changed, or not at
// all. Probing starts once two frames in a row changed at most a small part
// of the screen: a picture that changes mostly, or mostly every other frame,
// is drawn whole straight away, never probed and then drawn.
class StillFrame {
 public:
  static const int kStillBeforeProbing = 2;

  bool ProbeNext() const { return mSmall >= kStillBeforeProbing; }
  // A frame shown: `small` when it changed at most a small part of the
  // picture before it (a kept frame changed nothing).
  void Shown(bool small) { mSmall = small ? mSmall + 1 : 0; }
  // Whether a change of `changed` pixels of a screen of `screen` is small:
  // at most half of it; `known` false when the change could not be told.
  static bool Small(bool known, long changed, long screen) { return known && changed * 2 <= screen; }
  // The screen's picture is unknown (a failed frame).
  void Forget() { mSmall = 0; }

 private:
  int mSmall = 0;
};
