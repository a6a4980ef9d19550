#pragma once
#include <cstdint>
#include <deque>

struct XUITimeline;

// The running list: every playing timeline, advanced in 16 ms steps.
std::int32_t XuiAnimAddTimeline(XUITimeline* timeline);
std::int32_t XuiAnimRemoveTimeline(XUITimeline* timeline);
// Advances every running timeline by the milliseconds since the last call.
std::int32_t XuiAnimRun(std::int32_t milliseconds);
std::int32_t XuiGetSleepInterval();

namespace Xui {

struct TimelineNode {
  XUITimeline* mTimeline;
  bool mRemoved;  // only marked during a step; erased at its end
};

// Nodes in running order, and the timelines waiting to join (newest first).
extern std::deque<TimelineNode> g_vTimelineNodes;
extern std::deque<XUITimeline*> g_vTimelines;

// One step of the running list.
void _XuiAnimRun(std::int32_t milliseconds);
std::int32_t XuiGetTimelineCount();
XUITimeline* XuiGetTimeline(std::int32_t index);
// Empties both queues; the timelines are not touched.
void XuiClearTimeline();

}  // namespace Xui
