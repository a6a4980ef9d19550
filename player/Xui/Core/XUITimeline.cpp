/*
 * Runs a set of tracks from one clock and carries out the named frames met on the way. Play clamps
 * the range, picks the first named frame to obey, shows the initial frame and hands the timeline
 * to XuiAnimAddTimeline. Run then advances the tracks by the elapsed time, or jumps with GotoFrame
 * at the end or at the next named frame, whose command RunNamedFrame executes and SearchFrom
 * follows up. An mEndFrame of -1 leaves the end to the named frames, mNextNamedFrame is an index
 * or -1 for none, and mEndNotify is -1 when no end notice is owed.
 */
#include "Xui/Core/XUITimeline.h"

#include <cstring>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

using Xui::XuiFrameToMs;
using Xui::XuiMsToFrame;

namespace {

bool SameName(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// Widened to 64 bits so that comparing with a signed frame keeps its sign; as unsigned, -1 would
// turn into 4294967295.
std::int64_t Time(XUINamedFrame const& frame) { return static_cast<std::int64_t>(frame.mTime); }

bool Paused(std::uint32_t word) { return (word & kXUITimelinePausedFlag) != 0; }

void AdvanceBy(XUITimeline* timeline, std::int32_t milliseconds) {
  timeline->mTime += milliseconds;
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount; ++i) {
    XUISubtimeline_Run(&timeline->mSubtimelines[i], milliseconds);
  }
}

// The end of a range: owed end notices take the frame at which it ended.
void EndAt(XUITimeline* timeline, std::int32_t frame) {
  timeline->mControl.mState = kXUITimelineStopped;
  if (timeline->mControl.mEndNotify != -1) timeline->mControl.mEndNotify = frame;
}

// Picks the next named frame from frame f on after a command ran at frame t.
void SearchFrom(XUITimeline* timeline, std::int64_t f, std::int32_t t, bool targetPastLength) {
  XUITimelineCtl& control = timeline->mControl;
  std::int32_t const length = timeline->mLength;
  if (f < length || targetPastLength) {
    for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
      if (Time(timeline->mNamedFrames[i]) >= f) {
        timeline->mNextNamedFrame = i;
        return;
      }
    }
  }
  if (control.mLoop) {
    timeline->mTime = XuiFrameToMs(control.mStartFrame);
    control.mState = kXUITimelinePlayRequested;
    timeline->mStopPending = 0;
    timeline->mPlayPending = 0;
    // Unsigned, so a start frame of -1 lies above every named frame.
    std::uint32_t const start = static_cast<std::uint32_t>(control.mStartFrame);
    for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
      XUINamedFrame const& frame = timeline->mNamedFrames[i];
      if (frame.mTime < start || frame.mTime > static_cast<std::uint32_t>(length)) continue;
      timeline->mNextNamedFrame = i;
      if (frame.mCommand == kXUINamedFramePlay) timeline->mPlayPending = 1;
      if (frame.mCommand == kXUINamedFrameStop) {
        timeline->mStopPending = 1;
        if (control.mStartNotify != -1) control.mEndNotify = static_cast<std::int32_t>(frame.mTime);
        // A looping timeline plays over a stop frame that opens its range.
        control.mEndFrame = length;
        timeline->mNextNamedFrame = -1;
      }
      return;
    }
    // No named frame lies in the looped range (a goto moved the start past
    // them all): the loop plays the range to the end instead of returning to
    // the frame just left.
    control.mEndFrame = length;
    timeline->mNextNamedFrame = -1;
    return;
  }
  if (f <= length) {
    timeline->mNextNamedFrame = -1;
    control.mEndFrame = length;
    if (control.mEndNotify != -1) control.mEndNotify = length;
    return;
  }
  EndAt(timeline, t);
}

void RunNamedFrame(XUITimeline* timeline, XUINamedFrame const& frame) {
  std::uint32_t command = frame.mCommand;
  // A stop owed by the play wins over a play owed before it, so a play from a
  // play frame still ends at the first stop frame; only a gotoandplay (play
  // pending alone) plays through a stop.
  if (timeline->mStopPending)
    command = kXUINamedFrameStop;
  else if (timeline->mPlayPending && command == kXUINamedFrameStop)
    command = kXUINamedFramePlay;
  std::int32_t const t = static_cast<std::int32_t>(frame.mTime);
  std::int32_t const target = frame.mTarget;
  // Shows exactly the commanded frame although the step may reach past it: with a named frame at
  // 10 and a step to 13, the timeline lands on 10 and the rest of the step is dropped.
  XUITimeline_GotoFrame(timeline, t);
  timeline->mStopPending = 0;
  timeline->mPlayPending = 0;
  switch (command) {
    case kXUINamedFramePlay:
      SearchFrom(timeline, static_cast<std::int64_t>(t) + 1, t, false);
      return;
    case kXUINamedFrameStop:
      EndAt(timeline, t);
      return;
    case kXUINamedFrameGoto:
    case kXUINamedFrameGotoAndPlay:
    case kXUINamedFrameGotoAndStop:
      // A target past the end leaves the start frame and the pending marks alone, and play ends at
      // t unless a named frame lies at or after the target or the timeline loops.
      if (target > timeline->mLength) {
        timeline->mTime = XuiFrameToMs(timeline->mLength);
        SearchFrom(timeline, target, t, true);
        return;
      }
      // Later loops restart at the target; -1 (no such frame) gives -16 ms
      // and a search that takes the first named frame.
      timeline->mControl.mStartFrame = target;
      timeline->mTime = XuiFrameToMs(target);
      if (command == kXUINamedFrameGotoAndPlay) timeline->mPlayPending = 1;
      // Turns the first named frame from the target on into a stop, whatever its own command,
      // unless the search loops and resets the mark.
      if (command == kXUINamedFrameGotoAndStop) timeline->mStopPending = 1;
      SearchFrom(timeline, target, t, false);
      return;
    default:
      return;
  }
}

std::int32_t Clamp(std::int32_t frame, std::int32_t length) {
  if (frame < 0) return 0;
  return frame > length ? length : frame;
}

}  // namespace

void XUITimeline_Construct(XUITimeline* timeline) {
  std::memset(timeline, 0, sizeof(*timeline));
  XUITimelineCtl_Construct(&timeline->mControl);
  timeline->mAckState = kXUITimelineStopped;
  timeline->mNextNamedFrame = -1;
}

void XUITimeline_Destruct(XUITimeline* timeline) {
  // Taken out of the animation first, so that it is not run while its arrays are being freed.
  XuiAnimRemoveTimeline(timeline);
  if (!timeline->mNamedFramesShared) Xui::XuiCountedArrayFree(timeline->mNamedFrames, XUINamedFrame_Destruct);
  timeline->mNamedFrames = nullptr;
  timeline->mNamedFrameCount = 0;
  Xui::XuiCountedArrayFree(timeline->mSubtimelines, XUISubtimeline_Destruct);
  timeline->mSubtimelines = nullptr;
  timeline->mSubtimelineCount = 0;
}

// The longest track sets the length. mLength is a stored copy that Play and Run work against, so
// this has to be called again after tracks or their keyframes change.
void XUITimeline_UpdateAnimLength(XUITimeline* timeline) {
  std::int32_t length = 0;
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount; ++i) {
    std::int32_t const sub = XUISubtimeline_GetAnimLength(&timeline->mSubtimelines[i]);
    if (sub > length) length = sub;
  }
  timeline->mLength = length;
}

std::int32_t XUITimeline_Play(XUITimeline* timeline, std::int32_t start, std::int32_t initial, std::int32_t end,
                              std::uint32_t loop, std::uint32_t notify) {
  XUITimelineCtl& control = timeline->mControl;
  std::int32_t const length = timeline->mLength;
  if (end < 0 || end > length) end = -1;
  initial = Clamp(initial, length);
  start = Clamp(start, length);
  control.mStartNotify = notify ? start : -1;
  control.mEndNotify = -1;
  control.mLoop = loop;
  control.mStartFrame = start;
  control.mEndFrame = end;
  // With no fixed end the frame is not known yet; 0 marks the notice as owed, where -1 would mean
  // none, and EndAt or a search fills in the real frame.
  if (notify) control.mEndNotify = end != -1 ? end : 0;
  timeline->mInitialOffset = initial - start;
  control.mState = kXUITimelinePlayRequested;
  timeline->mAckState = kXUITimelineStopped;
  timeline->mNextNamedFrame = -1;
  timeline->mStopPending = 0;
  timeline->mPlayPending = 0;
  timeline->mPauseDepth = 0;
  if (end == -1) {
    for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
      XUINamedFrame const& frame = timeline->mNamedFrames[i];
      if (Time(frame) < initial || Time(frame) > length) continue;
      timeline->mNextNamedFrame = i;
      // Play frames are passed over but remembered, so the scan ends on the first other command.
      // With play at 0 and stop at 30, the next frame is the one at 30 with both marks set, and
      // RunNamedFrame stops there.
      if (frame.mCommand == kXUINamedFramePlay) {
        timeline->mPlayPending = 1;
        continue;
      }
      if (frame.mCommand == kXUINamedFrameStop) {
        timeline->mStopPending = 1;
        if (control.mStartNotify != -1) control.mEndNotify = static_cast<std::int32_t>(frame.mTime);
      }
      break;
    }
    if (timeline->mNextNamedFrame == -1) control.mEndFrame = length;
  } else {
    // A range that ends on a stop frame plays once.
    for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
      XUINamedFrame const& frame = timeline->mNamedFrames[i];
      // Only the first named frame after the initial one is looked at: a stop at 30 with end 30
      // turns the loop off, but a play at 10 before it leaves the loop on.
      if (Time(frame) <= initial) continue;
      if (Time(frame) == end && frame.mCommand == kXUINamedFrameStop) control.mLoop = 0;
      break;
    }
  }
  timeline->mTime = XuiFrameToMs(initial);
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount; ++i) {
    XUISubtimeline_GotoFrame(&timeline->mSubtimelines[i], initial);
  }
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount; ++i) {
    // Tracks loop by themselves only within a fixed range. When named frames decide the end, a
    // looping track would restart after its own last keyframe, out of step with the timeline.
    XUISubtimeline_Play(&timeline->mSubtimelines[i], start, initial, end, end != -1 ? control.mLoop : 0, notify);
  }
  return XuiAnimAddTimeline(timeline);
}

void XUITimeline_Stop(XUITimeline* timeline) {
  timeline->mAckState = kXUITimelineStopped;
  timeline->mControl.mState = kXUITimelineStopped;
  timeline->mPauseDepth = 0;
  if (timeline->mControl.mEndNotify != -1) {
    // Cleared first, so a handler that stops again sends nothing more.
    timeline->mControl.mEndNotify = -1;
    // Nothing is written after the send, so a handler that calls Play keeps its new range.
    XUITimeline_NotifyOwner(timeline, XM_TIMELINE_END);
  }
}

void XUITimeline_GotoFrame(XUITimeline* timeline, std::int32_t frame) {
  timeline->mTime = XuiFrameToMs(frame);
  bool const running = timeline->mControl.mState == kXUITimelineRunning;
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount; ++i) {
    XUISubtimeline* sub = &timeline->mSubtimelines[i];
    // While running, tracks that end before the frame are left untouched; in any other state they
    // are moved too and clamp to their last keyframe.
    if (running && sub->mLength < frame) continue;
    XUISubtimeline_GotoFrame(sub, frame);
  }
}

void XUITimeline_Run(XUITimeline* timeline, std::int32_t milliseconds) {
  XUITimelineCtl& control = timeline->mControl;
  // Has to come first: in a paused word the plain state sits in the upper half, where the
  // comparisons below do not look for it.
  if (Paused(control.mState) || Paused(timeline->mAckState)) return;
  if (control.mState == kXUITimelineStopped || control.mState == kXUITimelinePlayRequested) return;
  std::int32_t const current = XuiMsToFrame(timeline->mTime + milliseconds);
  if (control.mEndFrame != -1 || timeline->mNextNamedFrame < 0 ||
      timeline->mNextNamedFrame >= timeline->mNamedFrameCount) {
    // Without an end and a next frame there is nothing to stop at but the end.
    std::int32_t const end = control.mEndFrame != -1 ? control.mEndFrame : timeline->mLength;
    // The end frame itself still plays: with end 30, a step to 30 advances, and a step to 31 goes
    // back to 30 and then ends or loops.
    if (end < current) {
      XUITimeline_GotoFrame(timeline, end);
      if (control.mLoop) {
        timeline->mTime = XuiFrameToMs(control.mStartFrame);
        control.mState = kXUITimelinePlayRequested;
      } else {
        EndAt(timeline, end);
      }
    } else {
      AdvanceBy(timeline, milliseconds);
    }
    return;
  }
  XUINamedFrame const& next = timeline->mNamedFrames[timeline->mNextNamedFrame];
  if (Time(next) > timeline->mLength) {
    XUITimeline_GotoFrame(timeline, timeline->mLength);
    EndAt(timeline, timeline->mLength);
  } else if (Time(next) > current) {
    AdvanceBy(timeline, milliseconds);
  } else {
    RunNamedFrame(timeline, next);
  }
}

XUINamedFrame* XUITimeline_FindNamedFrame(XUITimeline* timeline, char const* name) {
  if (!timeline || !name) return nullptr;
  for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
    if (SameName(timeline->mNamedFrames[i].mName, name)) return &timeline->mNamedFrames[i];
  }
  return nullptr;
}

XUINamedFrame* XUITimeline_FindNamedFrame(XUITimeline* timeline, std::int32_t frame) {
  if (!timeline) return nullptr;
  for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
    if (Time(timeline->mNamedFrames[i]) == frame) return &timeline->mNamedFrames[i];
  }
  return nullptr;
}

XUINamedFrame* XUITimeline_FindNextNamedFrame(XUITimeline* timeline, std::int32_t first, std::uint32_t command) {
  if (!timeline) return nullptr;
  for (std::int32_t i = first < 0 ? 0 : first; i < timeline->mNamedFrameCount; ++i) {
    if (timeline->mNamedFrames[i].mCommand == command) return &timeline->mNamedFrames[i];
  }
  return nullptr;
}

// Finds a frame strictly later than the given one: with named frames at 0, 10 and 20, frame 10
// gives index 2. The list is taken to be in ascending time.
std::int32_t XUITimeline_FindNextNamedFrameAtTime(XUITimeline* timeline, std::int32_t first, std::int32_t frame) {
  if (!timeline || timeline->mNamedFrameCount <= 0 || first >= timeline->mNamedFrameCount) return -1;
  for (std::int32_t i = first < 0 ? 0 : first; i < timeline->mNamedFrameCount; ++i) {
    if (Time(timeline->mNamedFrames[i]) > frame) return i;
  }
  return -1;
}

std::int32_t XUITimeline_GetAnimLength(XUITimeline const* timeline) { return timeline->mLength; }

bool XUITimeline_IsStopped(XUITimeline const* timeline) {
  return timeline->mControl.mState == kXUITimelineStopped && timeline->mAckState == kXUITimelineStopped;
}

bool XUITimeline_IsPaused(XUITimeline const* timeline) {
  return Paused(timeline->mControl.mState) || Paused(timeline->mAckState);
}

std::int32_t XUITimeline_NotifyOwner(XUITimeline* timeline, std::uint32_t message) {
  return Xui::XuiSendHandleMessage(XuiGetOuter(timeline->mOwner), message, timeline->mOwner);
}

std::int32_t XUITimeline_SetSubtimeline(XUITimeline*, XUISubtimeline const*, std::int32_t) { return XUI_E_FAIL; }
void XUITimeline_SetTimelines(XUITimeline*) {}
void XUITimeline_Clear(XUITimeline*) {}
void XUITimeline_ClearTimelines(XUITimeline*) {}

// Pauses nest, and only the outermost one moves the states: a state of 2 becomes 0x20000 combined
// with the flag, and shifting back by 16 gives 2 again. States must therefore fit in 16 bits.
void XUITimeline_Pause(XUITimeline* timeline) {
  if (timeline->mPauseDepth++ != 0) return;
  timeline->mControl.mState = timeline->mControl.mState << 16 | kXUITimelinePausedFlag;
  timeline->mAckState = timeline->mAckState << 16 | kXUITimelinePausedFlag;
}

void XUITimeline_Resume(XUITimeline* timeline) {
  // A resume without a pause does nothing, which also covers one arriving after Play or Stop,
  // since both set the depth to 0.
  if (timeline->mPauseDepth == 0 || --timeline->mPauseDepth != 0) return;
  // Each word is shifted back only if it still carries the flag, because a plain state would be
  // shifted away to 0.
  if (Paused(timeline->mControl.mState)) timeline->mControl.mState >>= 16;
  if (Paused(timeline->mAckState)) timeline->mAckState >>= 16;
}

namespace Xui {

// Gives framework memory set up by XUITimeline_Construct, so it has to go back through
// XuiDeleteTimeline and not through delete; null when memory runs out.
XUITimeline* XuiNewTimeline() {
  void* block = XuiAllocTaggedFunc(sizeof(XUITimeline), __FILE__, __func__, __LINE__);
  if (!block) return nullptr;
  XUITimeline* timeline = static_cast<XUITimeline*>(block);
  XUITimeline_Construct(timeline);
  return timeline;
}

void XuiDeleteTimeline(XUITimeline* timeline) {
  if (!timeline) return;
  XUITimeline_Destruct(timeline);
  XuiFree(timeline);
}

}  // namespace Xui
