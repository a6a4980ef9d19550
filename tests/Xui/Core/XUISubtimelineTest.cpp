/*
 * Checks how a single animation track turns keyframes into property values on its target element.
 * A test builds a track with chosen properties and keyframe times, fills in one value per keyframe
 * and binding, moves the track by frame or by milliseconds, and then reads the element's fields.
 * Values have to be filled in before the track is moved, because seeking or playing writes them to
 * the target straight away. Transform marks and the count of setter calls show which writes took
 * place, not just the values they left.
 */
#include "Xui/Core/XUISubtimeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Base/StillScene.h"
#include "Xui/Core/tQuaternionSlerp.h"
#include "XuiAnimTestKit.h"

using animtest::AnimFixture;
using animtest::Of;
using animtest::TransformMarks;

namespace {

class Interpolation : public AnimFixture {
 protected:
  // The base SetUp has to run first: it registers the class that MakeElement creates an instance
  // of.
  void SetUp() override {
    AnimFixture::SetUp();
    mTarget = MakeElement();
  }
  // One track on the target animating the named properties.
  XUISubtimeline* Track(std::vector<char const*> const& names, std::vector<std::uint32_t> const& times) {
    // The timeline goes into the fixture's list, so TearDown frees it even when a test calls Track
    // twice on the same target. Its own length is not updated here, since these tests drive the
    // track directly.
    XUITimeline* timeline = MakeTimeline(mTarget, {}, {{mTarget, names}});
    XUISubtimeline* sub = &timeline->mSubtimelines[0];
    SetKeyframes(sub, times);
    return sub;
  }
  // The binding index follows the order of the names given to Track, so with {"Opacity",
  // "Position"} index 1 is the position.
  XUIElementPropVal& Value(XUISubtimeline* sub, int keyframe, int binding) {
    return sub->mKeyframes[keyframe].mValues[binding];
  }
  _XUIOBJ* mTarget = nullptr;
};

}  // namespace

TEST_F(Interpolation, KeyframeTimesAreExactAndLinearBetween) {
  XUISubtimeline* sub = Track({"Opacity", "Position"}, {0, 30});
  XUIElementPropVal_SetFloat(&Value(sub, 0, 0), 0.2f);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 0), 0.8f);
  XUIElementPropVal_SetXUIVector(&Value(sub, 0, 1), 0, 100, 0);
  XUIElementPropVal_SetXUIVector(&Value(sub, 1, 1), 300, 0, 0);
  XUISubtimeline_GotoFrame(sub, 0);
  // Exact equality is intended: on a keyframe's own frame the stored value must arrive without
  // blending error.
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.2f);
  XUISubtimeline_GotoFrame(sub, 30);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.8f);
  EXPECT_EQ(Of(mTarget)->mPosition[0], 300.0f);
  EXPECT_EQ(TransformMarks().back().second, kXuiTransformPosition);

  for (std::int32_t f : {1, 10, 15, 29}) {
    XUISubtimeline_GotoFrame(sub, f);
    // The fraction comes from whole milliseconds, not from frame numbers. Frame 1 is 16 ms and
    // frame 30 is 500 ms, so t is 0.032 rather than 1/30, and the expected opacity is 0.2 + 0.6 *
    // 0.032 = 0.2192.
    float const t = static_cast<float>(Xui::XuiFrameToMs(f)) / static_cast<float>(Xui::XuiFrameToMs(30));
    EXPECT_FLOAT_EQ(Of(mTarget)->mOpacity, 0.2f + 0.6f * t) << f;
    EXPECT_FLOAT_EQ(Of(mTarget)->mPosition[0], 300.0f * t) << f;
    EXPECT_FLOAT_EQ(Of(mTarget)->mPosition[1], 100.0f - 100.0f * t) << f;
  }
  XUISubtimeline_GotoFrame(sub, 99);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.8f) << "clamped to the length";
}

TEST_F(Interpolation, ABlendBetweenKeyframesMarksTheSceneChanged) {
  XUISubtimeline* sub = Track({"Opacity"}, {0, 30});
  XUIElementPropVal_SetFloat(&Value(sub, 0, 0), 0.2f);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 0), 0.8f);
  // The scene must count as clean before the seek, or the final check would prove nothing about
  // the blend.
  StillScene::WalkBegin();
  ASSERT_TRUE(StillScene::Clean());
  XUISubtimeline_GotoFrame(sub, 15);
  EXPECT_GT(Of(mTarget)->mOpacity, 0.2f);
  EXPECT_FALSE(StillScene::Clean()) << "the blend writes the opacity past its setter";
}

TEST_F(Interpolation, EasedWithTheDiagonalIsLinearAndStepHolds) {
  XUISubtimeline* sub = Track({"Opacity"}, {0, 30, 60});
  XUIElementPropVal_SetFloat(&Value(sub, 0, 0), 0.0f);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 0), 1.0f);
  XUIElementPropVal_SetFloat(&Value(sub, 2, 0), 0.5f);
  // The interpolation mode belongs to the keyframe that opens a span: keyframe 0 governs frames 0
  // to 30 and keyframe 1 governs 30 to 60.
  sub->mKeyframes[0].mInterpolation = kXUIKeyFrameEased;
  sub->mKeyframes[0].mControl2[0] = sub->mKeyframes[0].mControl2[1] = 1.0f;
  sub->mKeyframes[1].mInterpolation = kXUIKeyFrameStep;
  XUISubtimeline_GotoFrame(sub, 12);
  // Frame 12 is 200 ms of 500, so t is 0.4. Since the values run from 0 to 1, the opacity equals
  // the curve's output directly.
  float const t = static_cast<float>(Xui::XuiFrameToMs(12)) / static_cast<float>(Xui::XuiFrameToMs(30));
  EXPECT_NEAR(Of(mTarget)->mOpacity, t, 1e-6f);
  // A linear span would have fallen to about 0.52 by frame 59, so exactly 1.0 shows that the step
  // mode is in force.
  XUISubtimeline_GotoFrame(sub, 59);
  EXPECT_EQ(Of(mTarget)->mOpacity, 1.0f) << "a step keyframe holds until the next";

  // A curve pulled towards the start runs ahead of linear.
  sub->mKeyframes[0].mControl1[1] = 1.0f;
  XUISubtimeline_GotoFrame(sub, 12);
  EXPECT_GT(Of(mTarget)->mOpacity, t + 0.1f);
}

TEST_F(Interpolation, QuaternionsTakeTheShorterArc) {
  XUISubtimeline* sub = Track({"Rotation"}, {0, 30});
  float const s = std::sqrt(0.5f);
  // A quarter turn about z, given as its negative: the dot product is negative.
  XUIElementPropVal_SetXUIQuaternion(&Value(sub, 0, 0), 0, 0, 0, 1);
  // (0, 0, -s, -s) is the same rotation as (0, 0, s, s). Blending without flipping one sign would
  // go the long way round.
  XUIElementPropVal_SetXUIQuaternion(&Value(sub, 1, 0), 0, 0, -s, -s);
  XUISubtimeline_GotoFrame(sub, 15);
  float const* q = Of(mTarget)->mRotation;
  float const t = static_cast<float>(Xui::XuiFrameToMs(15)) / static_cast<float>(Xui::XuiFrameToMs(30));
  // A quarter turn has a half angle of pi/4. With t = 0.5 the expected w is cos(pi/8), about
  // 0.924, and z is sin(pi/8), about 0.383.
  EXPECT_NEAR(q[3], std::cos(t * 3.14159265f / 4), 2e-3f) << "an eighth turn, not the long way round";
  EXPECT_NEAR(q[2], std::sin(t * 3.14159265f / 4), 2e-3f);
  EXPECT_EQ(TransformMarks().back().second, kXuiTransformRotation);

  XUIElementPropVal_SetXUIQuaternion(&Value(sub, 1, 0), 0, 0, 0, 1);
  XUIElementPropVal_SetXUIQuaternion(&Value(sub, 0, 0), 0, 0, 0, 1);
  XUISubtimeline_GotoFrame(sub, 15);
  EXPECT_EQ(Of(mTarget)->mRotation[3], 1.0f) << "equal quaternions are copied";

  tMath::tVector<float, 4> const a(0, 0, 0, 1);
  tMath::tVector<float, 4> const b(0, 0, 0.0001f, 1);
  // Slerp divides by the sine of the angle between its inputs, which is close to zero here, so
  // close inputs need a linear blend: half of 0.0001 is 0.00005.
  tMath::tVector<float, 4> const near = tMath::tQuaternionSlerp<float>(a, b, 0.5f);
  EXPECT_FLOAT_EQ(near.z, 0.00005f) << "nearly equal: linear";
}

TEST_F(Interpolation, HiddenKeyframeWritesNothingElse) {
  XUISubtimeline* sub = Track({"Show", "Opacity", "Position"}, {0, 30});
  XUIElementPropVal_SetBool(&Value(sub, 0, 0), 0);
  XUIElementPropVal_SetFloat(&Value(sub, 0, 1), 0.3f);
  XUIElementPropVal_SetXUIVector(&Value(sub, 0, 2), 5, 5, 5);
  XUIElementPropVal_SetBool(&Value(sub, 1, 0), 1);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 1), 0.6f);
  XUIElementPropVal_SetXUIVector(&Value(sub, 1, 2), 9, 9, 9);
  // Show is false in keyframe 0, so the 0.3 opacity and the position stored beside it must not
  // reach the element, which keeps its initial 1.0.
  XUISubtimeline_GotoFrame(sub, 0);
  EXPECT_EQ(Of(mTarget)->mShow, 0);
  EXPECT_EQ(Of(mTarget)->mOpacity, 1.0f) << "untouched";
  EXPECT_TRUE(TransformMarks().empty()) << "no transform marked";
  XUISubtimeline_GotoFrame(sub, 10);
  EXPECT_EQ(Of(mTarget)->mOpacity, 1.0f) << "between keyframes too, A hides";
  XUISubtimeline_GotoFrame(sub, 30);
  EXPECT_EQ(Of(mTarget)->mShow, 1);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.6f);
  EXPECT_EQ(TransformMarks().back().second, kXuiTransformPosition);
}

TEST_F(Interpolation, OncePerFrameAndSteppedRows) {
  XUISubtimeline* sub = Track({"Frame", "Step", "Text"}, {0, 60});
  XUIElementPropVal_SetUint(&Value(sub, 0, 0), 7);
  XUIElementPropVal_SetFloat(&Value(sub, 0, 1), 0.25f);
  XUIElementPropVal_SetString(&Value(sub, 0, 2), "Once");
  XUIElementPropVal_SetUint(&Value(sub, 1, 0), 8);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 1), 0.75f);
  XUIElementPropVal_SetString(&Value(sub, 1, 2), "Twice");
  // Play alone already applies the initial frame: the checks below see 7 and one setter call
  // before Run is called.
  XUISubtimeline_Play(sub, 0, 0, -1, 0, 0);
  animtest::Animated* target = Of(mTarget);
  EXPECT_EQ(target->mFrame, 7u);
  EXPECT_EQ(target->mWrites, 1u);
  // Between keyframes flag 8, strings and other types step with A's value.
  XUISubtimeline_Run(sub, 100);
  EXPECT_EQ(target->mOpacity, 0.25f);
  EXPECT_EQ(target->mText, "Once");
  EXPECT_EQ(target->mFrame, 7u);
  // At the last keyframe's frame, written once; not again within that frame.
  sub->mTime = Xui::XuiFrameToMs(59);
  // Frame 59 is 983 ms. Adding 10 gives 993, which rounds to frame 60, so the last keyframe is
  // reached before its exact 1000 ms.
  XUISubtimeline_Run(sub, 10);
  EXPECT_EQ(target->mFrame, 8u);
  std::uint32_t const writes = target->mWrites;
  // Moving the end to 61 keeps frame 60 from being the end of the range. One more millisecond is
  // far less than a frame, so the track is still on 60.
  sub->mControl.mEndFrame = 61;
  XUISubtimeline_Run(sub, 1);
  EXPECT_EQ(target->mWrites, writes) << "same frame: not rewritten";
}

TEST_F(Interpolation, TracksOfOneOrNoKeyframesStayInRange) {
  XUISubtimeline* single = Track({"Opacity"}, {20});
  XUIElementPropVal_SetFloat(&Value(single, 0, 0), 0.4f);
  // Frame 5 lies before the only keyframe at 20, so there is no earlier keyframe to blend from.
  XUISubtimeline_GotoFrame(single, 5);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.4f) << "a single keyframe is held";
  XUISubtimeline_Play(single, 0, 0, -1, 1, 0);
  XUISubtimeline_Run(single, 500);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.4f);

  _XUIOBJ* other = MakeElement();
  XUITimeline* timeline = MakeTimeline(other, {}, {{other, {"Opacity"}}});
  // SetKeyframes is not called for this track, so it has a binding but no keyframes, and looping
  // over it must still return.
  XUISubtimeline* empty = &timeline->mSubtimelines[0];
  XUISubtimeline_Play(empty, 0, 0, -1, 1, 0);
  XUISubtimeline_Run(empty, 100);
  XUISubtimeline_GotoFrame(empty, 3);
  EXPECT_EQ(Of(other)->mOpacity, 1.0f) << "nothing to write";

  // A binding whose property no level knows is skipped.
  XUISubtimeline* unknown = Track({"NoSuchProperty", "Opacity"}, {0, 10});
  EXPECT_EQ(unknown->mBindings[0].mDefinition, nullptr);
  // The unknown property keeps its value slot, so the opacity is still found at index 1.
  XUIElementPropVal_SetFloat(&Value(unknown, 0, 1), 0.1f);
  XUIElementPropVal_SetFloat(&Value(unknown, 1, 1), 0.9f);
  XUISubtimeline_GotoFrame(unknown, 10);
  EXPECT_EQ(Of(mTarget)->mOpacity, 0.9f);
}

TEST_F(Interpolation, LoopShowsTheEndThenContinuesFromTheStart) {
  XUISubtimeline* sub = Track({"Opacity"}, {0, 6});
  XUIElementPropVal_SetFloat(&Value(sub, 0, 0), 0.0f);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 0), 0.6f);
  XUISubtimeline_Play(sub, 0, 0, 6, 1, 0);
  // Six runs of 16 ms make 96 ms, which rounds to frame 6 although the frame's nominal time is 100
  // ms. The end value is shown while the time is already back at 0.
  for (int i = 0; i < 6; ++i) XUISubtimeline_Run(sub, 16);
  EXPECT_FLOAT_EQ(Of(mTarget)->mOpacity, 0.6f);
  EXPECT_EQ(sub->mControl.mState, kXUITimelinePlayRequested);
  EXPECT_EQ(sub->mTime, 0);
  XUISubtimeline_Run(sub, 16);
  // The loop continues from time 0: 16 ms of 100 gives 0.6 * 0.16 = 0.096.
  EXPECT_NEAR(Of(mTarget)->mOpacity, 0.1f, 0.01f);
}

TEST_F(Interpolation, InsertKeyFrameKeepsTimeOrder) {
  XUISubtimeline* sub = Track({"Opacity"}, {0, 30});
  XUIElementPropVal_SetFloat(&Value(sub, 0, 0), 0.0f);
  XUIElementPropVal_SetFloat(&Value(sub, 1, 0), 1.0f);
  XUIElementPropVal value;
  XUIElementPropVal_Construct(&value);
  XUIElementPropVal_SetFloat(&value, 0.5f);
  XUIKeyFrame inserted;
  XUIKeyFrame_Construct(&inserted);
  inserted.mTime = 45;
  // The keyframe only points at this local value, which is reused for later inserts, so the track
  // has to copy what it keeps.
  inserted.mValues = &value;
  XUIKeyFrame* stored = XUISubtimeline_InsertKeyFrame(sub, &inserted);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(sub->mKeyframeCount, 3);
  // The result points into the track's array. It is not used after the next insert, which puts the
  // keyframe for 30 at index 2.
  EXPECT_EQ(stored, &sub->mKeyframes[2]);
  EXPECT_EQ(sub->mLength, 45);
  inserted.mTime = 15;
  XUISubtimeline_InsertKeyFrame(sub, &inserted);
  EXPECT_EQ(sub->mKeyframes[1].mTime, 15u);
  EXPECT_EQ(sub->mKeyframes[3].mTime, 45u);
  XUIElementPropVal_SetFloat(&value, 0.7f);
  EXPECT_EQ(XUISubtimeline_InsertKeyFrame(sub, &inserted), &sub->mKeyframes[1]) << "same time: overwritten";
  EXPECT_EQ(sub->mKeyframeCount, 4);
  EXPECT_EQ(sub->mKeyframes[1].mValues[0].mFloats[0], 0.7f);
  // Inserting a keyframe that is already in the array must cope with source and destination being
  // the same element.
  EXPECT_EQ(XUISubtimeline_InsertKeyFrame(sub, &sub->mKeyframes[1]), &sub->mKeyframes[1]);
  sub->mKeyframesShared = 1;
  EXPECT_EQ(XUISubtimeline_InsertKeyFrame(sub, &inserted), nullptr);
  // The flag is put back because this array was allocated for the track alone, and TearDown still
  // has to destruct the timeline.
  sub->mKeyframesShared = 0;
}
