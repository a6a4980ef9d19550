/*
 * Keeps the list of timelines to advance and moves them on step by step. A timeline added from
 * outside waits in g_vTimelines and joins the front of g_vTimelineNodes when the next step begins.
 * XuiAnimRun cuts the frame time into steps; each step walks the nodes, compares a timeline's
 * state with the state last acted on, and then starts, restarts, advances or ends it. Owners are
 * told only after the walk, and removed and stopped nodes are erased last. Both queues hold plain
 * pointers, so a timeline must be removed before it is freed.
 */
#include "Xui/Core/XuiAnim.h"

#include <algorithm>
#include <vector>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiAnimClock.h"
#include "Xui/Core/XuiElementTree.h"
#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

std::deque<TimelineNode> g_vTimelineNodes;
std::deque<XUITimeline*> g_vTimelines;

namespace {

// One clock for the whole list, because the shortfall it counts has to carry over from one
// XuiAnimRun call to the next.
XuiAnimClock& Clock() {
  static XuiAnimClock clock;
  return clock;
}

bool HasElement(_XUIOBJ* object) { return XuiHandleIsValid(object) && XuiNode(object)->mElement; }

bool RecursionDisabled(XuiElementTree const& tree, _XUIOBJ* object) {
  return tree.mIsTimelineRecursionDisabled && tree.mIsTimelineRecursionDisabled(object);
}

// Setting both words to stopped makes the next step pass the timeline by without acting, and
// clearing the end notice means its owner hears nothing.
void StopQuietly(XuiElementTree const& tree, _XUIOBJ* element) {
  XUITimeline* timeline = tree.mGetTimeline ? tree.mGetTimeline(element) : nullptr;
  if (!timeline) return;
  timeline->mControl.mState = kXUITimelineStopped;
  timeline->mAckState = kXUITimelineStopped;
  timeline->mControl.mEndNotify = -1;
}

// Below the owner's children, an element without element data ends the walk
// of the rest of that child's subtree: false tells the caller to stop.
bool StopChildrenQuietly(XuiElementTree const& tree, _XUIOBJ* parent) {
  // The two tree callbacks are not tested here; StopDescendantsQuietly has done so before the
  // recursion starts.
  for (_XUIOBJ* child = tree.mGetFirstChild(parent); child; child = tree.mGetNext(child)) {
    if (!HasElement(child)) return false;
    StopQuietly(tree, child);
    if (!RecursionDisabled(tree, child) && !StopChildrenQuietly(tree, child)) return false;
  }
  return true;
}

// When a timeline's end is reported, nothing below its owner keeps running.
void StopDescendantsQuietly(_XUIOBJ* owner) {
  XuiElementTree const& tree = XuiGetElementTree();
  if (!tree.mGetFirstChild || !tree.mGetNext || !HasElement(owner) || RecursionDisabled(tree, owner)) return;
  for (_XUIOBJ* child = tree.mGetFirstChild(owner); child; child = tree.mGetNext(child)) {
    if (!HasElement(child)) continue;
    StopQuietly(tree, child);
    if (!RecursionDisabled(tree, child)) StopChildrenQuietly(tree, child);
  }
}

void Notify(std::vector<std::size_t> const& nodes, std::uint32_t message) {
  for (std::size_t index : nodes) {
    // A node removed by an earlier handler is never dereferenced again.
    if (index >= g_vTimelineNodes.size() || g_vTimelineNodes[index].mRemoved) continue;
    XUITimeline_NotifyOwner(g_vTimelineNodes[index].mTimeline, message);
  }
}

}  // namespace

void _XuiAnimRun(std::int32_t milliseconds) {
  // Waiting timelines go in front in their queue order, so the newest runs first: adding A and
  // then B gives B, A, followed by the older nodes.
  g_vTimelineNodes.insert(g_vTimelineNodes.begin(), g_vTimelines.size(), TimelineNode{nullptr, false});
  for (std::size_t i = 0; i < g_vTimelines.size(); ++i) g_vTimelineNodes[i].mTimeline = g_vTimelines[i];
  g_vTimelines.clear();

  // Nodes are only appended to the waiting queue and marked during the step,
  // so indices stay valid until the purge.
  std::vector<std::size_t> started;
  std::vector<std::size_t> ended;
  std::size_t const count = g_vTimelineNodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (g_vTimelineNodes[i].mRemoved) continue;
    XUITimeline* timeline = g_vTimelineNodes[i].mTimeline;
    XUITimelineCtl& control = timeline->mControl;
    // A stop is handled once, on the step where the acknowledged state still differs; later steps
    // skip the timeline.
    if (control.mState == kXUITimelineStopped) {
      if (timeline->mAckState == kXUITimelineStopped) continue;
      timeline->mAckState = kXUITimelineStopped;
      if (control.mEndNotify != -1) {
        // Cleared before the owner is told, so one play reports its end at most once.
        control.mEndNotify = -1;
        StopDescendantsQuietly(timeline->mOwner);
        ended.push_back(i);
      }
    } else if (control.mState == kXUITimelinePlayRequested) {
      // The step that takes up a play request does not advance time; XUITimeline_Run is first
      // reached on a later step.
      control.mState = kXUITimelineRunning;
      // The acknowledged state stays at play requested while the timeline runs, so a request that
      // finds it there is a loop restart and sends no start notice.
      if (timeline->mAckState != kXUITimelinePlayRequested) {
        timeline->mAckState = kXUITimelinePlayRequested;
        if (control.mStartNotify != -1) {
          control.mStartNotify = -1;
          started.push_back(i);
        }
      } else {
        // A loop restart: back to the start frame.
        timeline->mTime = XuiFrameToMs(control.mStartFrame);
        for (std::int32_t s = 0; s < timeline->mSubtimelineCount; ++s) {
          XUISubtimeline* sub = &timeline->mSubtimelines[s];
          // A sub-timeline that ends before the start frame is left as it is: with start frame 30,
          // one of length 20 is not moved.
          if (sub->mLength >= control.mStartFrame) XUISubtimeline_GotoFrame(sub, control.mStartFrame);
        }
      }
    } else {
      XUITimeline_Run(timeline, milliseconds);
    }
  }
  // Handlers may add, remove or stop timelines, so they run after the walk, when no reference into
  // a timeline is held any more.
  Notify(started, XM_TIMELINE_START);
  Notify(ended, XM_TIMELINE_END);

  // mRemoved is tested first because a removed timeline may already be freed and must not be read.
  g_vTimelineNodes.erase(
      std::remove_if(g_vTimelineNodes.begin(), g_vTimelineNodes.end(),
                     [](TimelineNode const& node) { return node.mRemoved || XUITimeline_IsStopped(node.mTimeline); }),
      g_vTimelineNodes.end());
}

// Nodes marked as removed still count until the next purge; waiting timelines do not count.
std::int32_t XuiGetTimelineCount() { return static_cast<std::int32_t>(g_vTimelineNodes.size()); }

XUITimeline* XuiGetTimeline(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_vTimelineNodes.size()) return nullptr;
  return g_vTimelineNodes[static_cast<std::size_t>(index)].mTimeline;
}

void XuiClearTimeline() {
  g_vTimelineNodes.clear();
  g_vTimelines.clear();
}

}  // namespace Xui

std::int32_t XuiAnimAddTimeline(XUITimeline* timeline) {
  if (!timeline) return XUI_E_POINTER;
  for (Xui::TimelineNode& node : Xui::g_vTimelineNodes) {
    if (node.mTimeline != timeline) continue;
    // XUI_E_FAIL here means already listed. A node marked as removed is revived in its old
    // position instead of being queued a second time.
    if (!node.mRemoved) return XUI_E_FAIL;
    node.mRemoved = false;
    return XUI_S_OK;
  }
  if (std::find(Xui::g_vTimelines.begin(), Xui::g_vTimelines.end(), timeline) != Xui::g_vTimelines.end()) {
    return XUI_E_FAIL;
  }
  Xui::g_vTimelines.push_front(timeline);
  return XUI_S_OK;
}

// Nodes are only marked, since a step may be walking them by index; the waiting queue is not
// walked that way and is erased at once. A timeline found in neither queue still gives XUI_S_OK.
std::int32_t XuiAnimRemoveTimeline(XUITimeline* timeline) {
  auto& waiting = Xui::g_vTimelines;
  waiting.erase(std::remove(waiting.begin(), waiting.end(), timeline), waiting.end());
  for (Xui::TimelineNode& node : Xui::g_vTimelineNodes) {
    if (node.mTimeline == timeline) node.mRemoved = true;
  }
  return XUI_S_OK;
}

std::int32_t XuiAnimRun(std::int32_t milliseconds) {
  // On a fresh clock 50 ms makes three steps of 16 ms, which bring the error counter to 3, and
  // then one of 2 ms. Zero or negative time still makes a step of 0 ms, so play requests are taken
  // up.
  Xui::Clock().Advance(milliseconds, [](std::int32_t step) { Xui::_XuiAnimRun(step); });
  return XUI_S_OK;
}

std::int32_t XuiGetSleepInterval() { return Xui::XuiAnimClock::kStepMs; }
