#include "RenderSystem/StillFrame.h"

#include "Base/StillScene.h"

bool StillFrame::Draw(const Walk& walk, bool scene) {
  if (ProbeNext()) {
    // Nothing the picture is drawn from changed since a walk that drew the
    // picture on screen: the frame shows it, with no walk.
    if (scene && StillScene::Clean() && FrameRecord::Known()) {
      Shown(true, FrameRecord::Change(), mHidden);
      return true;
    }
    // Drawn where the last frame changed, in this one walk, and not under
    // what covered the screen then; only a change that reaches further, or
    // a cover that hides less, is drawn in a second walk.
    if (FrameRecord::Known() && mLast.known && mLast.regions > 0) {
      const FrameRecord::Change where = mLast;
      const size_t hidden = mHidden;
      const uint64_t drawn = walk(FrameRecord::kDraw, &where, hidden, false);
      const FrameRecord::Change change = FrameRecord::LastChange();
      const size_t nowHidden = drawn ? FrameRecord::LastHidden() : 0;
      if (drawn && nowHidden >= hidden && change.Within(where)) {
        Shown(true, change, nowHidden);
        // The same picture drawn again over itself is a kept frame.
        return change.regions == 0;
      }
      // What the walk left out under a cover that hides less now may show
      // anywhere it drew: the second walk draws the whole screen.
      return DrawAgain(walk, drawn, nowHidden >= hidden ? change : FrameRecord::Change(), nowHidden);
    }
    const uint64_t probed = walk(FrameRecord::kProbe, nullptr, 0, false);
    const FrameRecord::Change change = FrameRecord::LastChange();
    const size_t hidden = probed ? FrameRecord::LastHidden() : 0;
    if (probed && change.known && change.regions == 0) {
      Shown(true, change, hidden);
      return true;
    }
    return DrawAgain(walk, probed, change, hidden);
  }
  const uint64_t drawn = walk(FrameRecord::kDraw, nullptr, 0, false);
  const FrameRecord::Change change = FrameRecord::LastChange();
  Shown(Small(change.known, change.Area(), FrameRecord::SurfaceArea()), change, drawn ? FrameRecord::LastHidden() : 0);
  return false;
}

bool StillFrame::DrawAgain(const Walk& walk, uint64_t walked, const FrameRecord::Change& change, size_t hidden) {
  const bool small = Small(walked && change.known, change.Area(), FrameRecord::SurfaceArea());
  const uint64_t drawn = walk(FrameRecord::kDraw, small ? &change : nullptr, hidden, true);
  // A drawing that differs from the walk before it may have left out what
  // it needed: the next frame starts from nothing known.
  if (drawn != walked) FrameRecord::Forget();
  Shown(small && drawn == walked, change, drawn ? FrameRecord::LastHidden() : 0);
  return false;
}

void StillFrame::Shown(bool small, const FrameRecord::Change& change, size_t hidden) {
  mSmall = small ? mSmall + 1 : 0;
  mLast = change;
  mHidden = hidden;
}
