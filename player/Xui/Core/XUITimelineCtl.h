#pragma once
#include <cstdint>

// Timeline states; while paused a state word holds (state << 16) | 16.
constexpr std::uint32_t kXUITimelineRunning = 0;
constexpr std::uint32_t kXUITimelineStopped = 1;
constexpr std::uint32_t kXUITimelinePlayRequested = 2;  // a new play or a loop restart
constexpr std::uint32_t kXUITimelinePausedFlag = 16;

// The control block that timelines and their sub-timelines share. Frames are
// 60 per second; -1 as the end frame means: play to the next stop command; -1
// as a notification frame means: no notice owed.
struct XUITimelineCtl {
  std::uint32_t mState;
  std::int32_t mStartFrame;
  std::int32_t mEndFrame;
  std::uint32_t mLoop;
  std::int32_t mStartNotify;
  std::int32_t mEndNotify;
};

void XUITimelineCtl_Construct(XUITimelineCtl* control);
void XUITimelineCtl_Reset(XUITimelineCtl* control);

namespace Xui {
// A frame in milliseconds, truncated (a frame is 16.666668 ms).
std::int32_t XuiFrameToMs(std::int32_t frame);
// Milliseconds as the nearest frame.
std::int32_t XuiMsToFrame(std::int32_t milliseconds);
}  // namespace Xui
