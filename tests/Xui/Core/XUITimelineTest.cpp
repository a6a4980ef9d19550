/*
 * Checks whole timelines as the engine steps them: the clock that splits elapsed time, frame
 * conversion, play and stop, named frame commands, pausing and the notices sent to owners. Most
 * tests build a timeline that animates only its owner's opacity, start it, call the engine's run
 * function with 16 ms at a time and compare the frames reached or the recorded notices. Starting
 * takes a step of its own that sends the start notice without moving time, so step counts are one
 * higher than the distance suggests. The end of a play can likewise be reported one step after the
 * state has become stopped.
 */
#include "Xui/Core/XUITimeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "Xui/Core/XuiAnimClock.h"
#include "Xui/Core/XuiStatus.h"
#include "XuiAnimTestKit.h"

using animtest::AnimFixture;
using animtest::Notice;
using animtest::Notices;

namespace {

// Advance calls back once for each step it decides on, so the list shows both the sizes and the
// order of the steps.
std::vector<std::int32_t> Steps(Xui::XuiAnimClock& clock, std::int32_t ms) {
  std::vector<std::int32_t> steps;
  clock.Advance(ms, [&](std::int32_t step) { steps.push_back(step); });
  return steps;
}

typedef std::vector<std::int32_t> StepList;

// Runs the list in steps of one frame until the timeline stops (at most n);
// the frames at which it stood after each step.
std::vector<std::int32_t> RunFrames(XUITimeline* timeline, int n) {
  std::vector<std::int32_t> frames;
  for (int i = 0; i < n && !XUITimeline_IsStopped(timeline); ++i) {
    // This steps the whole engine, so other playing timelines move along too.
    Xui::_XuiAnimRun(16);
    frames.push_back(Xui::XuiMsToFrame(timeline->mTime));
  }
  return frames;
}

}  // namespace

TEST(XuiAnimClock, SixteenMillisecondStepsWithTheShortfallPaidBack) {
  Xui::XuiAnimClock clock;
  EXPECT_EQ(Steps(clock, 16), (StepList{16}));
  EXPECT_EQ(Steps(clock, 16), (StepList{16}));
  // Three frames at 60 per second last 50 ms, but three steps of 16 make only 48. The extra 2 ms
  // step makes up the difference.
  EXPECT_EQ(Steps(clock, 16), (StepList{16, 2})) << "every third call adds 2 ms";
  EXPECT_EQ(clock.Error(), 0);
  EXPECT_EQ(Steps(clock, 40), (StepList{16, 16})) << "the remaining 8 ms are dropped";
  Xui::XuiAnimClock fresh;
  // Six steps use 96 ms and a single 2 ms step follows at the very end, not one after every third
  // step.
  EXPECT_EQ(Steps(fresh, 100), (StepList{16, 16, 16, 16, 16, 16, 2}));
  EXPECT_EQ(fresh.Error(), 0);
  EXPECT_EQ(XuiGetSleepInterval(), 16);
}

TEST(XuiFrameTime, ConversionsBetweenFramesAndMilliseconds) {
  EXPECT_EQ(Xui::XuiFrameToMs(60), 1000);
  // One frame is 16.67 ms and is cut to 16, and -1 is cut towards zero in the same way.
  EXPECT_EQ(Xui::XuiFrameToMs(1), 16);
  EXPECT_EQ(Xui::XuiFrameToMs(-1), -16);
  EXPECT_EQ(Xui::XuiMsToFrame(1000), 60);
  // The way back rounds to nearest: 25 ms is 1.5 frames and gives 2, while 24 ms is 1.44 and gives
  // 1. This lets steps of 16 ms land on the expected frame despite the fractions cut off.
  EXPECT_EQ(Xui::XuiMsToFrame(25), 2);
  EXPECT_EQ(Xui::XuiMsToFrame(24), 1);
}

TEST_F(AnimFixture, PlayToTheEndReportsStartThenEnd) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 3);
  EXPECT_EQ(XUITimeline_Play(timeline, 0, 0, -1, 0, 1), 0);
  EXPECT_EQ(timeline->mControl.mEndFrame, 3) << "no stop frame: to the length";
  Xui::_XuiAnimRun(16);
  EXPECT_EQ(Notices(), (std::vector<Notice>{{owner, XM_TIMELINE_START}}));
  EXPECT_EQ(timeline->mTime, 0) << "the start step does not advance";
  // From 0 the time goes 16, 32, 48, and 48 ms is 2.88 frames, which rounds to the end frame 3.
  std::vector<std::int32_t> frames = RunFrames(timeline, 10);
  EXPECT_EQ(Notices().back(), (Notice{owner, XM_TIMELINE_END}));
  EXPECT_EQ(Notices().size(), 2u);
  EXPECT_EQ(frames.back(), 3);
  EXPECT_EQ(Xui::XuiGetTimelineCount(), 0) << "dropped in the step that reported its end";
  // The last value must be written in full although the final step falls slightly short of the
  // frame's exact time.
  EXPECT_FLOAT_EQ(animtest::Of(owner)->mOpacity, 1.0f);
}

TEST_F(AnimFixture, StopSendsTheEndOnceFromTheStopItself) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 30);
  XUITimeline_Play(timeline, 0, 0, 30, 0, 1);
  Xui::_XuiAnimRun(16);
  Xui::_XuiAnimRun(16);
  XUITimeline_Stop(timeline);
  // No step runs between Stop and this check, so the end notice must come from inside the Stop
  // call.
  EXPECT_EQ(Notices(), (std::vector<Notice>{{owner, XM_TIMELINE_START}, {owner, XM_TIMELINE_END}}));
  XUITimeline_Stop(timeline);
  // The further stop and steps would expose a second end notice, either from Stop or from the
  // engine's own reporting.
  Xui::_XuiAnimRun(16);
  Xui::_XuiAnimRun(16);
  EXPECT_EQ(Notices().size(), 2u);
  EXPECT_TRUE(XUITimeline_IsStopped(timeline));
}

TEST_F(AnimFixture, PlayingARunningTimelineRestartsItWithASecondStart) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 60);
  XUITimeline_Play(timeline, 0, 0, 60, 0, 1);
  Xui::_XuiAnimRun(16);
  Xui::_XuiAnimRun(16);
  // The failure code does not mean that nothing happened: the timeline still jumps to initial
  // frame 10 and owes a new start notice. No end notice is sent for the play that was cut short.
  EXPECT_EQ(XUITimeline_Play(timeline, 0, 10, 60, 0, 1), XUI_E_FAIL);
  EXPECT_EQ(Xui::XuiMsToFrame(timeline->mTime), 10);
  Xui::_XuiAnimRun(16);
  EXPECT_EQ(Notices(), (std::vector<Notice>{{owner, XM_TIMELINE_START}, {owner, XM_TIMELINE_START}}));
}

TEST_F(AnimFixture, NamedFrameCommands) {
  _XUIOBJ* owner = MakeElement();
  // Press plays 10..20 and stops there; Jump leaps to Hold (a stop) and plays
  // through it; Park leaps to Rest and stops.
  XUITimeline* timeline = MakeLengthOnly(owner, 60,
                                         {{"Press", 10, kXUINamedFramePlay, -1},
                                          {"EndPress", 20, kXUINamedFrameStop, -1},
                                          {"Jump", 25, kXUINamedFrameGotoAndPlay, 40},
                                          {"Park", 30, kXUINamedFrameGotoAndStop, 50},
                                          {"Hold", 40, kXUINamedFrameStop, -1},
                                          {"Rest", 50, kXUINamedFrameStop, -1},
                                          {"End", 55, kXUINamedFrameStop, -1}});

  // A range ending on a stop frame plays once even with loop set.
  XUITimeline_Play(timeline, 10, 10, 20, 1, 1);
  // Loop was passed as 1. Play clears it because frame 20 carries a stop command.
  EXPECT_EQ(timeline->mControl.mLoop, 0u);
  std::vector<std::int32_t> frames = RunFrames(timeline, 40);
  EXPECT_EQ(frames.back(), 20);
  EXPECT_EQ(Notices().back(), (Notice{owner, XM_TIMELINE_END}));

  // Without an end: stops at the first stop frame at or after the initial.
  Notices().clear();
  XUITimeline_Play(timeline, 0, 12, -1, 0, 1);
  // The search starts at initial frame 12, so "EndPress" at 20 is the first stop found.
  EXPECT_EQ(timeline->mControl.mEndNotify, 20);
  frames = RunFrames(timeline, 40);
  EXPECT_EQ(frames.back(), 20);

  // A play from a play frame, looped, still ends at the stop frame after it,
  // on its first pass: the stop the play owes wins over the play before it.
  Notices().clear();
  XUITimeline_Play(timeline, 10, 10, -1, 1, 1);
  frames = RunFrames(timeline, 80);
  EXPECT_EQ(frames.back(), 20);
  // Ten frames take about ten steps, plus the ones that start and end the play. The limit of 14
  // leaves some slack, yet a second pass from 10 to 20 would exceed it.
  EXPECT_LE(frames.size(), 14u) << "it played on past the stop";
  EXPECT_EQ(Notices().back(), (Notice{owner, XM_TIMELINE_END}));

  // gotoandplay lands on a stop frame and plays past it to the next stop.
  Notices().clear();
  XUITimeline_Play(timeline, 21, 21, -1, 0, 1);
  // Playing from 21 reaches "Jump" at 25, leaps to 40 and goes on to 50, so frames 26 to 39 are
  // skipped.
  frames = RunFrames(timeline, 80);
  EXPECT_EQ(frames.back(), 50) << "Hold at 40 is passed, Rest at 50 stops it";
  EXPECT_EQ(timeline->mControl.mStartFrame, 40) << "later loops restart at the target";
  EXPECT_EQ(Notices().back(), (Notice{owner, XM_TIMELINE_END}));

  // gotoandstop: the jump happens in one step, the stop in the following one.
  XUITimeline_Play(timeline, 26, 26, -1, 0, 0);
  bool jumped = false;
  for (int i = 0; i < 40 && !XUITimeline_IsStopped(timeline); ++i) {
    Xui::_XuiAnimRun(16);
    // The jump rewrites mStartFrame to the target, from 26 to 50 here, which makes it a reliable
    // sign of the step in which the leap took place.
    if (!jumped && timeline->mControl.mStartFrame == 50) {
      jumped = true;
      EXPECT_EQ(timeline->mControl.mState, kXUITimelineRunning) << "not yet stopped in the step of the jump";
      Xui::_XuiAnimRun(16);
      EXPECT_EQ(timeline->mControl.mState, kXUITimelineStopped);
      EXPECT_EQ(Xui::XuiMsToFrame(timeline->mTime), 50);
    }
  }
  // Without this check the test would pass even if the jump never happened, since the expectations
  // inside the loop would not run.
  EXPECT_TRUE(jumped);
}

TEST_F(AnimFixture, LoopingRangeRestartsAtItsStart) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 6);
  XUITimeline_Play(timeline, 2, 2, 6, 1, 0);
  std::vector<std::int32_t> frames;
  for (int i = 0; i < 8; ++i) {
    Xui::_XuiAnimRun(16);
    frames.push_back(Xui::XuiMsToFrame(timeline->mTime));
  }
  // The first 2 is the start step. After 6 the range returns to 2, and the second 2 there is a new
  // start step before time moves on to 3.
  EXPECT_EQ(frames, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 2, 2, 3}));
  EXPECT_FALSE(XUITimeline_IsStopped(timeline));
}

TEST_F(AnimFixture, PauseKeepsTheStateHoweverOftenItIsPausedOrResumed) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 60);
  XUITimeline_Play(timeline, 0, 0, 60, 0, 1);
  Xui::_XuiAnimRun(16);
  Xui::_XuiAnimRun(16);
  std::int32_t const time = timeline->mTime;
  // Pauses are counted, so each call here needs its own resume before the timeline runs again.
  XUITimeline_Pause(timeline);
  XUITimeline_Pause(timeline);
  EXPECT_TRUE(XUITimeline_IsPaused(timeline));
  EXPECT_FALSE(XUITimeline_IsStopped(timeline));
  Xui::_XuiAnimRun(16);
  EXPECT_EQ(timeline->mTime, time) << "a paused timeline does not advance";
  XUITimeline_Resume(timeline);
  EXPECT_TRUE(XUITimeline_IsPaused(timeline)) << "two pauses need two resumes";
  XUITimeline_Resume(timeline);
  EXPECT_FALSE(XUITimeline_IsPaused(timeline));
  EXPECT_EQ(timeline->mControl.mState, kXUITimelineRunning) << "the running state comes back";
  XUITimeline_Resume(timeline);
  EXPECT_EQ(timeline->mControl.mState, kXUITimelineRunning) << "a resume without a pause changes nothing";

  // A stopped timeline paused twice and resumed twice is still stopped.
  XUITimeline_Stop(timeline);
  XUITimeline_Pause(timeline);
  XUITimeline_Pause(timeline);
  XUITimeline_Resume(timeline);
  XUITimeline_Resume(timeline);
  EXPECT_TRUE(XUITimeline_IsStopped(timeline));
  // A stop while paused is not undone by the resume.
  XUITimeline_Play(timeline, 0, 0, 60, 0, 0);
  XUITimeline_Pause(timeline);
  // Stop has to replace the state that the pause has put aside, or Resume would bring back the
  // play.
  XUITimeline_Stop(timeline);
  XUITimeline_Resume(timeline);
  EXPECT_TRUE(XUITimeline_IsStopped(timeline));
}

TEST_F(AnimFixture, AnEndStopsTheDescendantsQuietlyButNotBelowADisabledRecursion) {
  _XUIOBJ* owner = MakeElement();
  _XUIOBJ* child = MakeElement(owner);
  _XUIOBJ* guarded = MakeElement(owner);
  _XUIOBJ* grandchild = MakeElement(guarded);
  // The flag on this element shields what lies below it, not the element's own timeline.
  animtest::Of(guarded)->mNoRecursion = true;
  XUITimeline* parent = MakeLengthOnly(owner, 2);
  XUITimeline* childTimeline = MakeLengthOnly(child, 60);
  XUITimeline* guardedTimeline = MakeLengthOnly(guarded, 60);
  XUITimeline* deepTimeline = MakeLengthOnly(grandchild, 60);
  // The descendants loop over 60 frames, so within the ten steps below they can stop only because
  // the parent ends.
  for (XUITimeline* t : {childTimeline, guardedTimeline, deepTimeline}) XUITimeline_Play(t, 0, 0, 60, 1, 1);
  XUITimeline_Play(parent, 0, 0, 2, 0, 1);
  RunFrames(parent, 10);
  EXPECT_TRUE(XUITimeline_IsStopped(childTimeline));
  EXPECT_TRUE(XUITimeline_IsStopped(guardedTimeline)) << "its own timeline stops";
  EXPECT_FALSE(XUITimeline_IsStopped(deepTimeline)) << "nothing below it";
  // All four plays may send start notices, so just the end notices are checked: they may come from
  // the owner alone.
  for (Notice const& n : Notices()) {
    if (n.mMessage == XM_TIMELINE_END) {
      EXPECT_EQ(n.mOuter, owner) << "quiet: no end notices";
    }
  }
}

TEST_F(AnimFixture, AHandlerThatDestroysAnEndedTimelineSilencesItsEnd) {
  _XUIOBJ* first = MakeElement();
  _XUIOBJ* second = MakeElement();
  XUITimeline* starting = MakeLengthOnly(first, 30);
  XUITimeline* ending = MakeLengthOnly(second, 2);
  XUITimeline_Play(ending, 0, 0, 2, 0, 1);
  // Run until it has stopped; its end is reported in the following step.
  for (int i = 0; i < 10 && ending->mControl.mState != kXUITimelineStopped; ++i) Xui::_XuiAnimRun(16);
  ASSERT_EQ(ending->mAckState, kXUITimelinePlayRequested);
  Notices().clear();
  XUITimeline_Play(starting, 0, 0, 30, 0, 1);
  // The hook holds references to this test's locals. TearDown clears it before destructing
  // timelines, so it is not called once they are gone.
  animtest::OnNotice() = [&](_XUIOBJ*, std::uint32_t message) {
    // A null ending means that the timeline was already destroyed, so a further start notice
    // cannot delete it twice.
    if (message != XM_TIMELINE_START || !ending) return;
    XUITimeline_Destruct(ending);
    // TearDown would otherwise destruct and delete the same pointer again.
    Forget(ending);
    delete ending;
    ending = nullptr;
  };
  Xui::_XuiAnimRun(16);
  // The step must notice that a timeline it was about to report has vanished during another
  // timeline's notice, and must not touch it.
  EXPECT_EQ(Notices(), (std::vector<Notice>{{first, XM_TIMELINE_START}}));
}

TEST_F(AnimFixture, NamedFrameLookups) {
  _XUIOBJ* owner = MakeElement();
  XUITimeline* timeline = MakeLengthOnly(owner, 60,
                                         {{"Normal", 0, kXUINamedFramePlay, -1},
                                          {"EndNormal", 10, kXUINamedFrameStop, -1},
                                          {"Focus", 20, kXUINamedFramePlay, -1},
                                          {"EndFocus", 30, kXUINamedFrameStop, -1}});
  std::string name = "Focus";
  // The std::string holds its own copy of the name, so a lookup that compared the address with the
  // literal would fail.
  EXPECT_EQ(XUITimeline_FindNamedFrame(timeline, name.c_str()), &timeline->mNamedFrames[2]);
  EXPECT_EQ(XUITimeline_FindNamedFrame(timeline, static_cast<char const*>(nullptr)), nullptr);
  EXPECT_EQ(XUITimeline_FindNamedFrame(timeline, 30), &timeline->mNamedFrames[3]);
  EXPECT_EQ(XUITimeline_FindNamedFrame(timeline, 31), nullptr);
  EXPECT_EQ(XUITimeline_FindNextNamedFrame(timeline, 2, kXUINamedFrameStop), &timeline->mNamedFrames[3]);
  // The time limit is exclusive: the frame at 10 itself does not count, so the result is index 2
  // at time 20. For the same reason nothing follows 30.
  EXPECT_EQ(XUITimeline_FindNextNamedFrameAtTime(timeline, 0, 10), 2);
  EXPECT_EQ(XUITimeline_FindNextNamedFrameAtTime(timeline, 0, 30), -1);
  // Starting index 9 lies beyond the four frames and must give -1 instead of reading past the
  // array.
  EXPECT_EQ(XUITimeline_FindNextNamedFrameAtTime(timeline, 9, 0), -1);
  EXPECT_EQ(XUITimeline_SetSubtimeline(timeline, nullptr, 0), XUI_E_FAIL);
}
