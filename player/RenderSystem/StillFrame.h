#pragma once
#include <cstdint>

// Decides, frame by frame, whether a frame is first only probed (its
// signature made without drawing) and whether a probe may keep the picture
// on screen. Probing starts once two frames in a row drew what the one
// before them drew: a picture that changes every other frame is drawn
// straight away, never probed and then drawn.
class StillFrame {
 public:
  static const int kStillBeforeProbing = 2;

  bool ProbeNext() const { return mUnchanged >= kStillBeforeProbing; }
  // Whether a probe's signature is that of the picture on screen.
  bool Matches(uint64_t signature) const { return signature != 0 && signature == mShown; }
  // A frame drawn with this signature (0: none).
  void Shown(uint64_t signature);
  // The screen's picture is unknown (a failed frame).
  void Forget();

 private:
  uint64_t mShown = 0;
  int mUnchanged = 0;
};
