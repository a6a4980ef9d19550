/*
 * Drives an AnimationController by hand with chosen time steps and checks what it tells its
 * listeners and where the track ends up. One recorder serves as both playback and sound listener
 * and keeps what it is told. The fixture builds a one-action set, wires the recorder in and starts
 * tracks through SetTrackDesc; the tests then call AdvanceTime and empty the recorder in between,
 * so a check sees only what came since the last one. The queue test builds its own, much longer
 * action instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"
#include "RenderSystem/AnimationSFXHandler.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderTestSupport.h"

using namespace anim2d;

namespace {

// "3", "6:10" (event 6 with key event 10), "7:5" (sound 5).
class Recorder : public AnimationPlaybackEventHandler, public AnimationSFXHandler {
 public:
  std::vector<std::string> events;
  std::vector<int> sounds;
  // A copy, so a test can still read the track as it was during the callback after the controller
  // has gone on to change its own.
  AnimationTrack lastTrack;

  int HandleAnimationCallback(eAnimationPlaybackEvent event, AnimationTrack const& track) override {
    std::string text = std::to_string(event);
    if (event == eAnimationKeyEvent) text += ":" + std::to_string(track.mEvent);
    events.push_back(text);
    lastTrack = track;
    return 0;
  }
  int HandleSFXCallback(int& instance, int sound, AnimationTrack const&) override {
    sounds.push_back(sound);
    // Writes back a number made from the sound, so a test can tell that the controller keeps the
    // instance it is handed: sound 6 gives 106.
    instance = 100 + sound;
    return 0;
  }
  // Swapping with an empty vector both returns the events and clears them, so the next call starts
  // from nothing. The sounds are not touched.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
};

// One action of length 1 with keys at 0, 0.25, 0.5 and 0.75.
struct ControllerFixture {
  // Declared before the controller, which is given its address and so needs the set to live at
  // least as long.
  AnimationSet set;
  AnimationController controller{&set};
  Recorder recorder;

  // The array references accept exactly four values, one for each key the loop below builds.
  // Params and sounds default to zeros.
  ControllerFixture(unsigned mode, const int (&events)[4], const int (&params)[4] = {0, 0, 0, 0},
                    const int (&sounds)[4] = {0, 0, 0, 0}) {
    AnimationData action;
    action.mPlayMode = mode;
    action.mLength = 1.0f;
    for (int i = 0; i < 4; ++i) {
      KeyFrame key;
      // Multiples of 0.25 are exact in a float, so a key's time carries no rounding of its own.
      key.mTime = 0.25f * i;
      key.mImage = static_cast<uint16_t>(i);
      key.mEvent = static_cast<uint8_t>(events[i]);
      key.mEventParam = static_cast<uint8_t>(params[i]);
      key.mSound = static_cast<int16_t>(sounds[i]);
      action.mKeys.push_back(key);
    }
    action.m_uiKeyNum = 4;
    set.mActions.push_back(action);
    set.mActionCount = 1;
    controller.mPlaybackHandler = &recorder;
    controller.mSFXHandler = &recorder;
  }
  // Replaces the whole track. The start event comes only when the enabled flag changes, so a
  // second call on a running track swaps the values silently.
  void start(float time, float speed = 1.0f) {
    AnimationTrack track;
    track.mAction = 0;
    track.mTime = time;
    track.mSpeed = speed;
    track.mPlayMode = static_cast<uint8_t>(set.mActions[0].mPlayMode);
    track.mEnabled = 1;
    controller.SetTrackDesc(&track);
  }
};

// One row of the table below. In the expected texts "1" is a start, "2" a stop, "3" a forward
// wrap, "4" a backward wrap, "5" a turn and "6:n" key event n. The end state is 0 after a stop, 1
// while playing and 2 after a pause.
struct StepCase {
  const char* name;
  unsigned mode;
  int events[4];
  int params[4];
  float startTime;
  float speed;
  std::vector<float> steps;
  std::vector<std::vector<std::string>> expected;  // per step
  float endTime;
  uint32_t endState;
  uint8_t endReverse;
};

TEST(AnimationControllerStep, PlayModesWrapsAndKeyProcedures) {
  // Some rows by number: 0.5 + 2.75 = 3.25 lands at 0.25 and reports a single "3" although three
  // ends were passed. Back and forth, 0.9 + 0.3 stops at the end, 1.0, and does not bounce to 0.8,
  // so the next 0.3 gives 0.7. Key events 241 to 244 steer playback and are not passed on as
  // "6:n". An empty {} for the params means four zeros.
  const std::vector<StepCase> cases = {
      {"once ends at its length",
       kPlayOnce,
       {10, 11, 12, 0},
       {},
       0.0f,
       1.0f,
       {0.6f, 0.6f},
       {{"6:10", "6:11", "6:12"}, {"2"}},
       1.0f,
       0,
       0},
      {"loop wraps forward, keys again from 0",
       kPlayLoop,
       {10, 11, 12, 0},
       {},
       0.9f,
       1.0f,
       {0.3f},
       {{"3", "6:10"}},
       0.2f,
       1,
       0},
      {"loop wraps backward", kPlayLoop, {10, 11, 12, 0}, {}, 0.1f, -1.0f, {0.3f}, {{"4", "6:12"}}, 0.8f, 1, 0},
      {"a step longer than a loop lands inside it",
       kPlayLoop,
       {0, 0, 0, 0},
       {},
       0.5f,
       1.0f,
       {2.75f},
       {{"3"}},
       0.25f,
       1,
       0},
      {"back and forth turns at its end",
       kPlayPingPong,
       {10, 11, 12, 0},
       {},
       0.9f,
       1.0f,
       {0.3f, 0.3f},
       {{"5", "6:10", "6:11", "6:12"}, {}},
       0.7f,
       1,
       1},
      {"back and forth turns at its start", kPlayPingPong, {0, 0, 0, 0}, {}, 0.0f, 1.0f, {0.0f}, {{"5"}}, 0.0f, 1, 0},
      {"dt 0 after a start raises key 0 only once",
       kPlayLoop,
       {10, 11, 0, 0},
       {},
       0.0f,
       1.0f,
       {0.0f, 0.01f},
       {{"6:10"}, {}},
       0.01f,
       1,
       0},
      {"keys passed in one step raise in order; 241 stops",
       kPlayLoop,
       {10, 241, 12, 0},
       {},
       0.0f,
       1.0f,
       {0.6f, 0.3f},
       {{"6:10", "2"}, {}},
       0.0f,
       0,
       0},
      {"242 goes to its key", kPlayLoop, {0, 11, 242, 0}, {0, 0, 0, 0}, 0.0f, 1.0f, {0.6f}, {{"6:11"}}, 0.0f, 1, 0},
      {"243 pauses until started again",
       kPlayLoop,
       {10, 243, 12, 0},
       {},
       0.0f,
       1.0f,
       {0.3f, 0.3f},
       {{"6:10"}, {}},
       0.3f,
       2,
       0},
      {"244 restarts the time", kPlayLoop, {0, 0, 244, 0}, {}, 0.0f, 1.0f, {0.6f}, {{}}, 0.0f, 1, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerFixture f(c.mode, c.events, c.params);
    f.start(c.startTime, c.speed);
    // Takes the start event out first, so that it doesn't show up in the first step's list.
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"1"}));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      f.controller.AdvanceTime(c.steps[i]);
      EXPECT_EQ(f.recorder.take(), c.expected[i]) << "step " << i;
    }
    // The times are float sums such as 0.9 + 0.3 - 1, so they are compared with a tolerance.
    EXPECT_NEAR(f.controller.mTrack.mTime, c.endTime, 1e-5f);
    EXPECT_EQ(f.controller.mState, c.endState);
    EXPECT_EQ(f.controller.mTrack.mReverse, c.endReverse);
  }
}

TEST(AnimationControllerStep, KeySoundsWaitForAStepThatMoves) {
  const int events[4] = {0, 0, 0, 0};
  const int params[4] = {0, 0, 0, 0};
  const int sounds[4] = {5, 6, 0, 0};
  ControllerFixture f(kPlayLoop, events, params, sounds);
  f.start(0.0f);
  // A step of 0 already picks key 0's picture but plays no sound. The later step to 0.3 plays only
  // key 1's sound, 6; key 0's sound, 5, is not made up for.
  f.controller.AdvanceTime(0.0f);
  EXPECT_TRUE(f.recorder.sounds.empty());
  EXPECT_EQ(f.controller.mFrameValid, 1);
  EXPECT_EQ(f.controller.mFrame.mImage, 0);
  f.controller.AdvanceTime(0.3f);
  EXPECT_EQ(f.recorder.sounds, (std::vector<int>{6}));
  EXPECT_EQ(f.controller.mSoundInstance, 106);
  EXPECT_EQ(f.controller.mFrame.mImage, 1);

  // Without listeners the cue goes to the sound system, which plays nothing
  // before it is started.
  ControllerFixture bare(kPlayLoop, events, params, sounds);
  bare.controller.mPlaybackHandler = nullptr;
  bare.controller.mSFXHandler = nullptr;
  bare.start(0.0f);
  bare.controller.AdvanceTime(0.01f);
  EXPECT_EQ(bare.controller.mSoundInstance, -1);
  EXPECT_EQ(bare.controller.mFrameChanged, 1);
}

TEST(AnimationControllerTrack, SetTrackDescAndStopTellTheListener) {
  const int events[4] = {0, 0, 0, 0};
  ControllerFixture f(kPlayLoop, events);
  EXPECT_EQ(f.controller.mState, AnimationController::kStateRunning);
  f.controller.AdvanceTime(0.1f);  // nothing enabled
  EXPECT_EQ(f.controller.mState, AnimationController::kStateStopped);

  // A time found in neither track that is started below, so the listener's copy shows which track
  // it was given.
  f.controller.mTrack.mTime = 0.4f;
  f.start(0.0f);
  EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(f.recorder.lastTrack.mEnabled, 0);  // the track before the change
  EXPECT_FLOAT_EQ(f.recorder.lastTrack.mTime, 0.4f);
  EXPECT_EQ(f.controller.mState, AnimationController::kStateRunning);

  f.start(0.5f);  // same enabled flag: replaced only
  EXPECT_TRUE(f.recorder.take().empty());
  EXPECT_FLOAT_EQ(f.controller.mTrack.mTime, 0.5f);

  f.controller.AdvanceTime(0.1f);
  f.controller.Stop();
  EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"2"}));
  // On a stop the listener gets the track already disabled and rewound to 0, whereas on a start it
  // gets the track from before the change.
  EXPECT_EQ(f.recorder.lastTrack.mEnabled, 0);
  EXPECT_FLOAT_EQ(f.recorder.lastTrack.mTime, 0.0f);
  EXPECT_EQ(f.controller.mLastKey, AnimationController::kNoKey);
  EXPECT_EQ(f.controller.mState, AnimationController::kStateStopped);

  // Set by hand, because the track is already disabled: this shows that Stop resets the state even
  // when it has no event to send.
  f.controller.mState = AnimationController::kStatePaused;
  f.controller.Stop();  // disabled: no event, but stopped
  EXPECT_TRUE(f.recorder.take().empty());
  EXPECT_EQ(f.controller.mState, AnimationController::kStateStopped);
}

TEST(AnimationControllerStep, MoreEventsThanTheQueueHoldsAreDroppedAndTraced) {
  AnimationSet set;
  AnimationData action;
  action.mPlayMode = kPlayOnce;
  action.mLength = 100.0f;
  // Keys lie 0.25 apart, the last at 49.75, so the single step to 60 passes all 200 and still ends
  // short of the length, 100. Event numbers run from 1 to 200 and stay below the steering events
  // from 241 up.
  for (int i = 0; i < 200; ++i) {
    KeyFrame key;
    key.mTime = static_cast<float>(i) * 0.25f;
    key.mEvent = 1 + i % 200;
    key.mSound = 3;
    action.mKeys.push_back(key);
  }
  action.m_uiKeyNum = 200;
  set.mActions.push_back(action);
  AnimationController controller(&set);
  Recorder recorder;
  controller.mPlaybackHandler = &recorder;
  AnimationTrack track;
  track.mAction = 0;
  track.mEnabled = 1;
  controller.SetTrackDesc(&track);
  recorder.take();

  ErrorTraceCapture errors;
  controller.AdvanceTime(60.0f);
  const std::vector<std::string> delivered = recorder.take();
  // The earliest events are the ones kept: keys 0 to 29, which carry events 1 to 30. The overflow
  // is traced once for the step, not once for each dropped event.
  ASSERT_EQ(delivered.size(), AnimationController::kEventQueueSize);
  EXPECT_EQ(delivered.front(), "6:1");
  EXPECT_EQ(delivered.back(), "6:30");
  EXPECT_EQ(errors.count("more than 30 events"), 1);

  // An enabled track naming no action plays nothing and reads nothing.
  track.mAction = 7;
  controller.SetTrackDesc(&track);
  controller.AdvanceTime(0.5f);
  EXPECT_EQ(controller.mFrameValid, 0);
  EXPECT_EQ(controller.GetKeyFrame(7, 0), nullptr);
  EXPECT_EQ(controller.GotoFrame(0), 0);
}

}  // namespace
