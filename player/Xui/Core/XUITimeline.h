#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUITimelineCtl.h"

struct XUINamedFrame;
struct XUIObjectData;
struct XUISubtimeline;

// The running timeline of an element: its named frames (ascending time) with
// their commands and one sub-timeline per animated child. Both arrays are
// counted arrays (XuiCountedArray.h); the sub-timelines are owned, the named
// frames too unless they are shared with the scene data.
struct XUITimeline {
  _XUIOBJ* mOwner;  // notices go to its outer handle
  XUITimelineCtl mControl;
  std::int32_t mSubtimelineCount;
  XUISubtimeline* mSubtimelines;
  XUINamedFrame* mNamedFrames;
  std::int32_t mNamedFrameCount;
  std::uint32_t mNamedFramesShared;
  XUIObjectData* mSourceData;
  std::int32_t mLength;     // last animated frame
  std::uint32_t mAckState;  // the state the running list last acted on
  std::int32_t mInitialOffset;
  std::int32_t mNextNamedFrame;  // index, -1 for none
  std::uint32_t mStopPending;
  std::uint32_t mPlayPending;
  std::int32_t mTime;  // ms from frame 0
  // Pauses not yet resumed: only the first pause encodes the state words and
  // only the matching last resume restores them.
  std::uint32_t mPauseDepth;
};

void XUITimeline_Construct(XUITimeline* timeline);
void XUITimeline_Destruct(XUITimeline* timeline);
void XUITimeline_UpdateAnimLength(XUITimeline* timeline);
// Plays start..end (-1: to the next stop command) from the initial frame;
// answers XuiAnimAddTimeline's status, the play applying either way.
std::int32_t XUITimeline_Play(XUITimeline* timeline, std::int32_t start, std::int32_t initial, std::int32_t end,
                              std::uint32_t loop, std::uint32_t notify);
void XUITimeline_Stop(XUITimeline* timeline);
void XUITimeline_GotoFrame(XUITimeline* timeline, std::int32_t frame);
// One step; called by the running list only.
void XUITimeline_Run(XUITimeline* timeline, std::int32_t milliseconds);
XUINamedFrame* XUITimeline_FindNamedFrame(XUITimeline* timeline, char const* name);
XUINamedFrame* XUITimeline_FindNamedFrame(XUITimeline* timeline, std::int32_t frame);
XUINamedFrame* XUITimeline_FindNextNamedFrame(XUITimeline* timeline, std::int32_t first, std::uint32_t command);
std::int32_t XUITimeline_FindNextNamedFrameAtTime(XUITimeline* timeline, std::int32_t first, std::int32_t frame);
std::int32_t XUITimeline_GetAnimLength(XUITimeline const* timeline);
bool XUITimeline_IsStopped(XUITimeline const* timeline);
bool XUITimeline_IsPaused(XUITimeline const* timeline);
std::int32_t XUITimeline_NotifyOwner(XUITimeline* timeline, std::uint32_t message);
std::int32_t XUITimeline_SetSubtimeline(XUITimeline* timeline, XUISubtimeline const* sub, std::int32_t index);
void XUITimeline_SetTimelines(XUITimeline* timeline);
void XUITimeline_Clear(XUITimeline* timeline);
void XUITimeline_ClearTimelines(XUITimeline* timeline);
// The pause of the element pause handler: the first pause moves both state
// words up 16 bits and sets flag 16; further pauses only count. A resume
// undoes one pause, the last one restoring the words; a resume without a
// pause, or after a play or stop replaced the paused words, only ends the
// pause. So no pause pattern loses the timeline's state.
void XUITimeline_Pause(XUITimeline* timeline);
void XUITimeline_Resume(XUITimeline* timeline);

namespace Xui {
// A constructed timeline from framework memory; null when memory runs out.
XUITimeline* XuiNewTimeline();
// Removes it from the running list, destructs and frees it; null is ignored.
void XuiDeleteTimeline(XUITimeline* timeline);
}  // namespace Xui
