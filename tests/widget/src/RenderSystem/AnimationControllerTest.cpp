/*
 * Drives an animation controller through time steps and compares its track, its output and the
 * events its listener receives. make() builds a one-action set in memory and a controller over it;
 * start() enables the track, and AdvanceTime then moves it. The recorder sees event 1 when a track
 * is enabled, 2 when it runs out, 3 for a keyframe's code and 4 for its value.
 */
#include "RenderSystem/AnimationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "RenderSystem/AnimationPlaybackEventHandler.h"
#include "RenderSystem/AnimationSet.h"
#include "SpriteFileWriter.h"

namespace sfw = SpriteFileWriter;

namespace {

// Every event with the track's time, event code and value at that moment.
struct Recorder : AnimationPlaybackEventHandler {
  struct Seen {
    int event;
    AnimationTrack track;
  };
  // The track is stored by value, so each entry keeps the state at the moment of the call while
  // the controller goes on changing its own.
  void HandleAnimationCallback(int event, const AnimationTrack& track) override { seen.push_back({event, track}); }
  std::vector<int> events() const {
    std::vector<int> out;
    for (const Seen& s : seen) out.push_back(s.event);
    return out;
  }
  std::vector<Seen> seen;
};

sfw::Key KeyAt(float start, uint32_t code = 0, uint32_t value = 0) {
  sfw::Key key;
  key.start = start;
  // The image number names the key by its time: 0.05 gives 5. Adding 0.5 rounds, since the cast
  // alone would cut a product just under 5 down to 4.
  key.image = static_cast<uint32_t>(start * 100 + 0.5f);
  key.eventCode = code;
  key.eventValue = value;
  return key;
}

class AnimationControllerTest : public ::testing::Test {
 protected:
  // One action of mode `mode`, length 1, with the given keyframes.
  void make(uint32_t mode, const std::vector<sfw::Key>& keys) {
    const std::string file = sfw::Anim({{"a", mode, 1.0f, keys}});
    ASSERT_EQ(mSet.Import0FromMemory(reinterpret_cast<const unsigned char*>(file.data()), file.size()), 1u);
    mController.reset(CreateAnimationController(&mSet));
    mController->mListener = &mEvents;
  }
  void start(float time = 0.0f, float speed = 1.0f) {
    AnimationTrack track;
    mController->GetTrackDesc(&track);
    track.mEnable = 1;
    track.mActionIndex = 0;
    track.mPlayMode = static_cast<uint8_t>(mSet.mActions[0].mPlayMode);
    track.mTime = time;
    track.mSpeed = speed;
    mController->SetTrackDesc(&track);
    // Enabling the track can raise a start event; clearing here leaves the tests with what
    // AdvanceTime raises. make() must have run first, as the play mode is read from its set.
    mEvents.seen.clear();
  }
  int index() const { return mController->mOutput.mKeyFrameIndex; }

  AnimationSet mSet;
  std::unique_ptr<AnimationController> mController;
  Recorder mEvents;
};

TEST_F(AnimationControllerTest, LoopWrapsAndWalksForwardFromTheFirstKey) {
  make(1, {KeyAt(0.0f, 1), KeyAt(0.05f, 2), KeyAt(0.5f, 3), KeyAt(1.0f)});
  start(0.9f);
  // A step of zero settles the current key, 2 for time 0.9, before the step under test. Then 0.9 +
  // 0.2 wraps to 0.1, and the walk restarts at key 0, raising codes 1 and 2.
  mController->AdvanceTime(0.0f, false);
  EXPECT_EQ(index(), 2);
  mEvents.seen.clear();
  mController->AdvanceTime(0.2f, false);
  EXPECT_NEAR(mController->mTrack.mTime, 0.1f, 1e-5);
  EXPECT_EQ(index(), 1);
  ASSERT_EQ(mEvents.events(), (std::vector<int>{3, 3}));
  EXPECT_EQ(mEvents.seen[0].track.mEventCode, 1);
  EXPECT_EQ(mEvents.seen[1].track.mEventCode, 2);
  EXPECT_EQ(mController->mOutput.mImageIndex, 5);
  EXPECT_EQ(mController->mOutput.mKeyFrameChanged, 1);
  EXPECT_EQ(mController->mState, 1u);
}

TEST_F(AnimationControllerTest, NegativeSpeedWrapsUpAndWalksBackFromTheLastKey) {
  make(1, {KeyAt(0.0f, 1), KeyAt(0.5f, 2), KeyAt(0.7f, 3), KeyAt(1.0f, 4)});
  start(0.1f, -1.0f);
  // The current key is set by hand, with no settling step. Time 0.1 - 0.2 wraps to 0.9, and the
  // walk enters from the end: key 3 raises code 4, then key 2 raises code 3.
  mController->mOutput.mKeyFrameIndex = 0;
  mController->AdvanceTime(0.2f, false);
  EXPECT_NEAR(mController->mTrack.mTime, 0.9f, 1e-5);
  EXPECT_EQ(index(), 2);
  EXPECT_EQ(mEvents.events(), (std::vector<int>{3, 3}));
  EXPECT_EQ(mEvents.seen[0].track.mEventCode, 4);
  EXPECT_EQ(mEvents.seen[1].track.mEventCode, 3);
}

TEST_F(AnimationControllerTest, OnceEndsWithOneStopEvent) {
  make(0, {KeyAt(0.0f), KeyAt(0.5f), KeyAt(1.0f)});
  start();
  // The step overshoots length 1, so the time is held at 1.0. The index is 1, not 2, because the
  // last key only closes the interval. The following step must not repeat the stop event.
  mController->AdvanceTime(1.5f, false);
  EXPECT_EQ(mEvents.events(), (std::vector<int>{2}));
  EXPECT_EQ(mEvents.seen[0].track.mEnable, 0u);
  EXPECT_EQ(mController->mTrack.mTime, 1.0f);
  EXPECT_EQ(mController->mOutput.mFrameFound, 1);
  EXPECT_EQ(index(), 1);
  EXPECT_EQ(mController->mState, 0u);
  mController->AdvanceTime(0.1f, false);
  EXPECT_EQ(mEvents.events(), (std::vector<int>{2}));
  EXPECT_EQ(mController->mOutput.mFrameFound, 0);
}

TEST_F(AnimationControllerTest, PingPongFlipsAtBothEnds) {
  make(2, {KeyAt(0.0f), KeyAt(1.0f)});
  start();
  mController->AdvanceTime(0.75f, false);
  EXPECT_FLOAT_EQ(mController->mTrack.mTime, 0.75f);
  // The overshoot is dropped, not reflected: 0.75 + 0.5 stops at 1.0 and only turns the direction.
  // The same happens at 0 on the way back.
  mController->AdvanceTime(0.5f, false);
  EXPECT_FLOAT_EQ(mController->mTrack.mTime, 1.0f);
  EXPECT_EQ(mController->mTrack.mDirection, 1);
  mController->AdvanceTime(0.25f, false);
  EXPECT_FLOAT_EQ(mController->mTrack.mTime, 0.75f);
  mController->AdvanceTime(1.0f, false);
  EXPECT_FLOAT_EQ(mController->mTrack.mTime, 0.0f);
  EXPECT_EQ(mController->mTrack.mDirection, 0);
  EXPECT_EQ(index(), 0);  // two keyframes: always the first
}

TEST_F(AnimationControllerTest, PassedKeysRaiseTheirEventsInOrder) {
  make(1, {KeyAt(0.0f), KeyAt(0.1f), KeyAt(0.2f, 5, 0), KeyAt(0.3f, 0, 7), KeyAt(0.4f, 5, 7),
           KeyAt(0.5f, 0, SpriteKeyFrame::kNoEventValue), KeyAt(0.9f)});
  start(0.15f);
  mController->AdvanceTime(0.0f, false);
  ASSERT_EQ(index(), 1);
  mEvents.seen.clear();
  // Time goes from 0.15 to 0.45, past keys 2, 3 and 4. A code of 0 or a value of 0 raises nothing,
  // so they give 3, then 4, then 3 and 4 for the key with both. kNoEventValue is equally silent at
  // key 5.
  mController->AdvanceTime(0.3f, false);
  EXPECT_EQ(index(), 4);
  EXPECT_EQ(mEvents.events(), (std::vector<int>{3, 4, 3, 4}));
  EXPECT_EQ(mEvents.seen[1].track.mEventValue, 7u);
  EXPECT_EQ(mEvents.seen[1].track.mEventCode, 0);
  EXPECT_EQ(mEvents.seen[2].track.mEventCode, 5);
  EXPECT_EQ(mController->mOutput.mEventCode, 5);
  mEvents.seen.clear();
  mController->AdvanceTime(0.1f, false);
  EXPECT_EQ(index(), 5);
  EXPECT_TRUE(mEvents.seen.empty());
  EXPECT_EQ(mController->mTrack.mEventCode, 0);
}

TEST_F(AnimationControllerTest, TrackChangesAndStop) {
  make(1, {KeyAt(0.0f), KeyAt(1.0f)});
  AnimationTrack track;
  mController->mState = 0;
  mController->GetTrackDesc(&track);
  track.mEnable = 1;
  track.mActionIndex = 0;
  mController->SetTrackDesc(&track);
  ASSERT_EQ(mEvents.events(), (std::vector<int>{1}));
  // The start event carries the track as it was before the change, hence still disabled.
  EXPECT_EQ(mEvents.seen[0].track.mEnable, 0u);
  EXPECT_EQ(mController->mState, 1u);
  mController->SetTrackDesc(&track);
  EXPECT_EQ(mEvents.events().size(), 1u);
  mController->AdvanceTime(0.5f, false);
  mController->Stop();
  EXPECT_EQ(mEvents.events().size(), 1u);
  EXPECT_EQ(mController->mTrack.mEnable, 0u);
  EXPECT_EQ(mController->mTrack.mTime, 0.0f);
  EXPECT_EQ(index(), 255);
  EXPECT_EQ(mController->mState, 0u);
  EXPECT_EQ(mController->GetKeyFrame(0, 1), &mSet.mActions[0].mKeyFrames[1]);
  EXPECT_EQ(mController->GetKeyFrame(0, 2), nullptr);
  EXPECT_EQ(mController->GetKeyFrame(-1, 0), nullptr);
  EXPECT_EQ(mController->GetKeyFrame(1, 0), nullptr);
}

TEST_F(AnimationControllerTest, PausedStateAdvancesByNothing) {
  make(1, {KeyAt(0.0f), KeyAt(0.5f), KeyAt(1.0f)});
  start(0.25f);
  // A pause lasts for one call: that step leaves the time at 0.25 and puts the state back to 1.
  mController->mState = AnimationController::ePaused;
  mController->AdvanceTime(0.5f, false);
  EXPECT_FLOAT_EQ(mController->mTrack.mTime, 0.25f);
  EXPECT_EQ(mController->mState, 1u);
}

}  // namespace
