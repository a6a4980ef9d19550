/*
 * Sets up the control block of timelines and converts between frames and milliseconds.
 */
#include "Xui/Core/XUITimelineCtl.h"

#include "Base/Math/float/FloatHack.h"

namespace {

constexpr float kMsPerFrame = 16.666668f;
constexpr float kFramesPerMs = 0.06f;

}  // namespace

void XUITimelineCtl_Construct(XUITimelineCtl* control) {
  control->mState = kXUITimelineStopped;
  control->mStartFrame = 0;
  control->mEndFrame = 0;
  control->mLoop = 1;
  control->mStartNotify = -1;
  control->mEndNotify = -1;
}

void XUITimelineCtl_Reset(XUITimelineCtl* control) { XUITimelineCtl_Construct(control); }

namespace Xui {

std::int32_t XuiFrameToMs(std::int32_t frame) {
  // In double: the product of a large frame number still truncates exactly.
  double const ms = static_cast<double>(frame) * static_cast<double>(kMsPerFrame);
  // Casting a double outside the 32-bit range to an integer is undefined, so both ends are clamped
  // before the cast.
  if (ms >= 2147483647.0) return INT32_MAX;
  if (ms <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(ms);
}

std::int32_t XuiMsToFrame(std::int32_t milliseconds) {
  // Rounding to nearest undoes the truncation of XuiFrameToMs: frame 10 becomes 166 ms, 166 * 0.06
  // is 9.96, and that rounds back to 10.
  return FloatHack::FloatToInt(static_cast<float>(milliseconds) * kFramesPerMs);
}

}  // namespace Xui
