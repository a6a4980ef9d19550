// Timeline control of element trees: recursive commands, named frames, the
// end of a timeline, pause and resume, ownership of timelines and tracks.
#include <gtest/gtest.h>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"
#include "XuiClassTestSupport.h"
#include "XuiTimelineTestKit.h"

namespace {

using timelinetest::Frame;
using timelinetest::MakeTimeline;

// Gives each test elements that fade themselves, so that opacity shows which frame was applied:
// frame f of a timeline of n frames gives f / n.
class ElementTimelineTest : public ElementTest {
 protected:
  // An element with a timeline fading itself over length frames.
  _XUIOBJ* Animated(_XUIOBJ* parent, std::uint32_t length = 30, std::vector<Frame> const& frames = {}) {
    _XUIOBJ* h = Make("XuiElement", parent);
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The timeline
    // belongs to the element from here on.
    EXPECT_EQ(XuiElementSetTimeline(h, MakeTimeline(h, frames, {{h, length}})), 0);
    return h;
  }
  // Reads the pointer anew at each call, so it follows a replaced timeline, but a result stored by
  // a test goes stale when that happens.
  static XUITimeline* T(_XUIOBJ* h) { return E(h)->m_pTimeline; }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Xui::_XuiAnimRun(16);
  }
  // Fills in the message again before each send, so one object can be sent several times. The
  // caller can read bHandled from it afterwards.
  static void Send(_XUIOBJ* h, std::uint32_t id, XUIMessage* m) {
    XuiMessage(m, id);
    EXPECT_EQ(XuiSendMessage(XuiGetOuter(h), m), 0);
  }
};

TEST_F(ElementTimelineTest, RecursivePlayStopsBelowElementsThatKeepTheirSubtree) {
  _XUIOBJ* root = Animated(nullptr);
  _XUIOBJ* keeper = Animated(root);
  _XUIOBJ* below = Animated(keeper);
  _XUIOBJ* plain = Make("XuiElement", root);  // no timeline: the walk goes on below it
  _XUIOBJ* deep = Animated(plain);
  // Must be set before the play command, which consults it on its way down the tree.
  ASSERT_EQ(XuiElementDisallowRecursiveTimelineControl(keeper, 1), 0);
  EXPECT_EQ(E(keeper)->DisableTimelineRecursion, 1);

  ASSERT_EQ(XuiElementPlayTimeline(root, 10, 10, 20, 0, 1), 0);
  // These two take the range and the loop flag exactly as passed, the second one although its
  // parent has no timeline.
  for (_XUIOBJ* h : {root, deep}) {
    SCOPED_TRACE(h == root ? "root" : "deep");
    EXPECT_EQ(T(h)->mControl.mStartFrame, 10);
    EXPECT_EQ(T(h)->mControl.mEndFrame, 20);
    EXPECT_EQ(T(h)->mControl.mLoop, 0u);
  }
  // The keeper takes over the start frame, but the end and the loop flag passed to the root do not
  // apply to it.
  EXPECT_EQ(T(keeper)->mControl.mStartFrame, 10);
  EXPECT_EQ(T(keeper)->mControl.mEndFrame, 30) << "its whole length";
  EXPECT_EQ(T(keeper)->mControl.mLoop, 1u);
  EXPECT_EQ(T(below)->mControl.mState, kXUITimelineStopped) << "not reached";

  // Played directly, the keeper still runs to its end, looped, and nothing below.
  ASSERT_EQ(XuiElementPlayTimeline(keeper, 5, 5, 20, 0, 1), 0);
  EXPECT_EQ(T(keeper)->mControl.mStartFrame, 5);
  // The call asked for end frame 20 without a loop, and both are replaced.
  EXPECT_EQ(T(keeper)->mControl.mEndFrame, 30);
  EXPECT_EQ(T(keeper)->mControl.mLoop, 1u);
  EXPECT_EQ(T(below)->mControl.mState, kXUITimelineStopped);

  EXPECT_EQ(XuiElementPlayTimeline(nullptr, 0, 0, -1, 0, 1), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiElementStopTimeline(nullptr, 1), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiElementGotoTimeline(nullptr, 0, 1), XUI_E_INVALID_HANDLE);
}

TEST_F(ElementTimelineTest, GotoAndStopReachTheSubtreeOnlyWithRecurse) {
  _XUIOBJ* root = Animated(nullptr);
  _XUIOBJ* child = Animated(root);
  ASSERT_EQ(XuiElementGotoTimeline(root, 15, 0), 0);
  // Goto applies the track at once, with no animation step needed: 15 / 30 = 0.5. The child keeps
  // its default of 1 until the command recurses.
  EXPECT_FLOAT_EQ(E(root)->Opacity, 0.5f) << "the track was applied at frame 15 of 30";
  EXPECT_FLOAT_EQ(E(child)->Opacity, 1.0f);
  ASSERT_EQ(XuiElementGotoTimeline(root, 15, 1), 0);
  EXPECT_FLOAT_EQ(E(child)->Opacity, 0.5f);
  EXPECT_EQ(T(child)->mTime, Xui::XuiFrameToMs(15));

  // Without a timeline of its own, only recurse reaches the child.
  _XUIOBJ* plain = Make();
  _XUIOBJ* below = Animated(plain);
  // Succeeds although the element itself has nothing to play.
  ASSERT_EQ(XuiElementPlayTimeline(plain, 0, 0, -1, 1, 1), 0);
  Steps(3);
  ASSERT_FALSE(XUITimeline_IsStopped(T(below)));
  ASSERT_EQ(XuiElementStopTimeline(plain, 0), 0);
  EXPECT_FALSE(XUITimeline_IsStopped(T(below)));
  ASSERT_EQ(XuiElementStopTimeline(plain, 1), 0);
  EXPECT_TRUE(XUITimeline_IsStopped(T(below)));

  // Stopping a played timeline reports its end, and the end brings the
  // subtree to rest even without recurse.
  ASSERT_EQ(XuiElementPlayTimeline(root, 0, 0, -1, 1, 1), 0);
  // Gets both timelines under way, so that the stop meets running ones.
  Steps(3);
  ASSERT_FALSE(XUITimeline_IsStopped(T(child)));
  ASSERT_EQ(XuiElementStopTimeline(root, 0), 0);
  EXPECT_TRUE(XUITimeline_IsStopped(T(root)));
  // No step lies between the stop and this check, so an explicit stop brings the child to rest
  // within the call itself.
  EXPECT_TRUE(XUITimeline_IsStopped(T(child)));
}

TEST_F(ElementTimelineTest, PlayByNamedFramesAndFrameLookUp) {
  std::vector<Frame> const frames = {
      {"Intro", 0, kXUINamedFramePlay}, {"Middle", 10, kXUINamedFramePlay}, {"Outro", 20, kXUINamedFrameStop}};
  _XUIOBJ* h = Animated(nullptr, 30, frames);
  _XUIOBJ* bare = Make();

  ASSERT_EQ(Xui::XuiElementPlayTimelineB(h, "Middle", "Outro", 0, 0), 0);
  EXPECT_EQ(T(h)->mControl.mStartFrame, 10);
  // The time jumps to the start frame immediately, before any step is run.
  EXPECT_EQ(T(h)->mTime, Xui::XuiFrameToMs(10));
  EXPECT_EQ(T(h)->mControl.mEndFrame, 20);
  ASSERT_EQ(Xui::XuiElementPlayTimelineB(h, "Intro", "Nowhere", 0, 0), 0);
  EXPECT_EQ(T(h)->mControl.mStartFrame, 0);
  EXPECT_EQ(T(h)->mControl.mEndFrame, -1) << "a missing end name plays to the next stop";
  // A missing start name is an error, unlike a missing end name, and so is an element without a
  // timeline.
  EXPECT_EQ(Xui::XuiElementPlayTimelineB(h, "Nowhere", "Outro", 0, 0), XUI_E_FAIL);
  EXPECT_EQ(Xui::XuiElementPlayTimelineB(bare, "Intro", nullptr, 0, 0), XUI_E_FAIL);

  std::int32_t frame = 0;
  EXPECT_EQ(XuiElementFindNamedFrame(h, "Outro", &frame), 0);
  EXPECT_EQ(frame, 20);
  // A name that is not found still returns 0. The caller has to check the frame for -1.
  EXPECT_EQ(XuiElementFindNamedFrame(h, "Nowhere", &frame), 0);
  EXPECT_EQ(frame, -1);
  // Reset so that the -1 below must have been written by this call and is not left over from the
  // one before.
  frame = 0;
  EXPECT_EQ(XuiElementFindNamedFrame(bare, "Outro", &frame), 0);
  EXPECT_EQ(frame, -1);
  EXPECT_EQ(XuiElementFindNamedFrame(nullptr, "Outro", &frame), XUI_E_INVALID_HANDLE);
}

// Runs until the owner's timeline has ended (at most n steps).
void RunUntilStopped(XUITimeline* timeline, int n) {
  // The limit n keeps a timeline that does not stop from hanging the test, so callers assert
  // afterwards that it has stopped.
  for (int i = 0; i < n && !XUITimeline_IsStopped(timeline); ++i) Xui::_XuiAnimRun(16);
  Xui::_XuiAnimRun(16);  // the end notice goes out in the step after the stop
}

TEST_F(ElementTimelineTest, AnEndedTimelineLeavesTheSubtreeAtItsFrameAndStopsIt) {
  _XUIOBJ* root = Animated(nullptr, 60);
  _XUIOBJ* child = Animated(root, 120);
  _XUIOBJ* grandchild = Animated(child, 120);
  // The child and grandchild loop and would not come to rest by themselves. The root is then
  // played without recursion, so whatever stops them comes from its end.
  ASSERT_EQ(XuiElementPlayTimeline(child, 0, 0, -1, 1, 1), 0);
  ASSERT_EQ(XuiElementPlayTimeline(root, 0, 0, 60, 0, 0), 0);
  // 200 steps of 16 are 3200 ms, well beyond the 1000 ms that the root plays.
  RunUntilStopped(T(root), 200);
  ASSERT_TRUE(XUITimeline_IsStopped(T(root)));
  EXPECT_EQ(T(root)->mTime, 1000) << "the end at 1000 ms";
  for (_XUIOBJ* h : {child, grandchild}) {
    SCOPED_TRACE(h == child ? "child" : "grandchild");
    EXPECT_TRUE(XUITimeline_IsStopped(T(h)));
    EXPECT_EQ(T(h)->mTime, Xui::XuiFrameToMs(60)) << "moved to frame 60";
    // The subtree's tracks are 120 frames long, so frame 60 gives 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(E(h)->Opacity, 0.5f);
  }

  // An owner that keeps its subtree to itself leaves the children running.
  ASSERT_EQ(XuiElementPlayTimeline(child, 0, 0, -1, 1, 1), 0);
  ASSERT_EQ(XuiElementPlayTimeline(root, 0, 0, 60, 0, 0), 0);
  // Set while the root is already playing: the flag is honoured when the end is handled, not just
  // when play is called.
  XuiElementDisallowRecursiveTimelineControl(root, 1);
  RunUntilStopped(T(root), 200);
  ASSERT_TRUE(XUITimeline_IsStopped(T(root)));
  EXPECT_FALSE(XUITimeline_IsStopped(T(child)));
  EXPECT_FALSE(XUITimeline_IsStopped(T(grandchild)));
}

TEST_F(ElementTimelineTest, PauseAndResumeReachTheSubtreeAndKeepTheState) {
  _XUIOBJ* root = Animated(nullptr, 120);
  _XUIOBJ* plain = Make("XuiElement", root);
  _XUIOBJ* child = Animated(plain, 120);
  ASSERT_EQ(XuiElementPlayTimeline(root, 0, 0, -1, 1, 1), 0);
  Steps(3);
  // Recorded before the pause, to show later that pausing is kept apart from the play state and
  // does not overwrite it.
  std::uint32_t const state = T(child)->mControl.mState;
  std::int32_t const time = T(child)->mTime;

  XUIMessage m;
  Send(root, XM_TIMELINE_PAUSE, &m);
  // Left unhandled even though the pause took effect.
  EXPECT_EQ(m.bHandled, 0);
  Send(root, XM_TIMELINE_PAUSE, &m);
  EXPECT_TRUE(XUITimeline_IsPaused(T(root)));
  EXPECT_TRUE(XUITimeline_IsPaused(T(child))) << "through an element without timeline";
  Steps(5);
  // Five steps pass without moving the clock of a paused timeline.
  EXPECT_EQ(T(child)->mTime, time);

  // Pauses are counted: two were sent, so the first resume leaves one in force and the second lets
  // the timeline run.
  Send(root, XM_TIMELINE_RESUME, &m);
  EXPECT_TRUE(XUITimeline_IsPaused(T(child))) << "paused twice";
  Send(root, XM_TIMELINE_RESUME, &m);
  EXPECT_EQ(m.bHandled, 0);
  EXPECT_FALSE(XUITimeline_IsPaused(T(child)));
  EXPECT_EQ(T(child)->mControl.mState, state);
  Steps(2);
  EXPECT_GT(T(child)->mTime, time);
}

TEST_F(ElementTimelineTest, ReplacedAndDestroyedTimelinesLeaveTheRunningList) {
  _XUIOBJ* h = Animated(nullptr, 60);
  XUITimeline* first = T(h);
  ASSERT_EQ(XuiElementPlayTimeline(h, 0, 0, -1, 1, 0), 0);
  // The count is read after a step, here and below, because the running list is brought up to date
  // while stepping.
  Steps(1);
  ASSERT_EQ(Xui::XuiGetTimelineCount(), 1);

  XUITimeline* second = MakeTimeline(h, {}, {{h, 60}});
  ASSERT_EQ(XuiElementSetTimeline(h, second), 0);  // frees the first (ASan checks)
  // Starts as the old pointer, so a getter that wrote nothing would be noticed.
  XUITimeline* got = first;
  ASSERT_EQ(XuiElementGetTimeline(h, &got), 0);
  EXPECT_EQ(got, second);
  Steps(1);
  // The first timeline left the list when it was replaced, and the second has not been played yet.
  EXPECT_EQ(Xui::XuiGetTimelineCount(), 0);

  ASSERT_EQ(XuiElementPlayTimeline(h, 0, 0, -1, 1, 0), 0);
  Steps(1);
  ASSERT_EQ(Xui::XuiGetTimelineCount(), 1);
  // The element is destroyed by hand below, so the teardown must not find it in the list and
  // destroy it again.
  mRoots.clear();
  ASSERT_EQ(XuiDestroyObject(h), 0);
  Xui::XuiDestroyObjectInQueue();
  Steps(2);  // a freed timeline in the list would be stepped here
  EXPECT_EQ(Xui::XuiGetTimelineCount(), 0);

  EXPECT_EQ(XuiElementGetTimeline(nullptr, &got), XUI_E_INVALID_HANDLE);
  // The output still held the second timeline, freed by now, so null shows that a failed call
  // clears it.
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(XuiElementSetTimeline(nullptr, nullptr), XUI_E_INVALID_HANDLE);
}

TEST_F(ElementTimelineTest, ASubtimelineMovesIntoItsSlot) {
  _XUIOBJ* owner = Animated(nullptr, 30);
  _XUIOBJ* child = Make("XuiElement", owner);
  _XUIOBJ* bare = Make();
  XUISubtimeline record;
  // The track fades the child, not the owner, and takes 90 frames where the owner's first track
  // had 30.
  timelinetest::FadeTrack(&record, child, 90);

  EXPECT_EQ(XuiElementSetSubtimeline(bare, &record, 0), 0) << "no timeline: nothing done";
  // The timeline has one track, so 0 is the single valid slot, and both neighbours are refused.
  EXPECT_EQ(XuiElementSetSubtimeline(owner, &record, -1), XUI_E_FAIL);
  EXPECT_EQ(XuiElementSetSubtimeline(owner, &record, 1), XUI_E_FAIL);
  // After the refused calls the record must still own its keyframes, or nobody would free them.
  EXPECT_EQ(record.mKeyframesShared, 0u);

  ASSERT_EQ(XuiElementSetSubtimeline(owner, &record, 0), 0);
  XUISubtimeline const& slot = T(owner)->mSubtimelines[0];
  EXPECT_EQ(slot.mTarget, child);
  // The keyframes change hands by pointer, without a copy. The shared flag then marks the side
  // that must not free them.
  EXPECT_EQ(slot.mKeyframes, record.mKeyframes);
  EXPECT_EQ(slot.mKeyframesShared, 0u) << "the slot owns the keyframes now";
  EXPECT_EQ(record.mKeyframesShared, 1u);
  // Bindings are not handed over: the slot has its own, and the record keeps and frees those it
  // had.
  EXPECT_NE(slot.mBindings, record.mBindings);
  XUISubtimeline_Destruct(&record);  // frees only its own bindings
  // The length came from the 30-frame track and has to be worked out again for the new one, as
  // frame 45 lies beyond the old end.
  XUITimeline_UpdateAnimLength(T(owner));
  ASSERT_EQ(XuiElementGotoTimeline(owner, 45, 0), 0);
  // Frame 45 of 90 gives 0.5, which shows that the keyframes still work after the record was
  // destructed.
  EXPECT_FLOAT_EQ(E(child)->Opacity, 0.5f);
}

}  // namespace
