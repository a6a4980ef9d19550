#pragma once

// One key frame, or the current values of a playing set. Angle, time, scales
// and opacity are 20.12 fixed point (time in seconds, opacity 4096 opaque).
struct YGUIAnimeFrame {
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
  int mAngle = 0;
  int mTime = 0;
  int mScaleX = 4096;
  int mScaleY = 4096;
  int mOpacity = 4096;
};
