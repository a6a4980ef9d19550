/*
 * Tests animation from the bottom up: converting floats to fixed point, stepping one set of key
 * frames, choosing between several sets, and building them all from XML. Times, scales and
 * opacities are fixed point with 4096 for 1.0, while positions are plain integers. Time passes
 * only in Update, which is also where the current frame is computed, so each test plays a set,
 * steps it and then reads the frame.
 */
#include "YGUI/YGUIAnimation.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "YGUI/YGUIAnimeSet.h"
#include "YGUI/YGUIFixedPoint.h"
#include "YGUI/YGUIGrid.h"

namespace {

// Converts the time, so 0.5 seconds is stored as 2048, but takes x and opacity as they are. The
// default opacity of 4096 is fully opaque.
YGUIAnimeFrame* Key(float seconds, int x, int opacity = 4096) {
  YGUIAnimeFrame* frame = new YGUIAnimeFrame;
  frame->mTime = YGUIFixedPoint::FromFloat(seconds);
  frame->mX = x;
  frame->mOpacity = opacity;
  return frame;
}

// The capacity is exactly the number of keys given, so the set is full on return and refuses
// another key.
YGUIAnimeSet* Set(const std::string& name, std::vector<YGUIAnimeFrame*> keys) {
  YGUIAnimeSet* set = new YGUIAnimeSet(static_cast<int>(keys.size()));
  set->Initialize();
  set->SetName(name);
  for (YGUIAnimeFrame* key : keys) EXPECT_TRUE(set->AddKeyFrame(key));
  return set;
}

// 0.0001 * 4096 is about 0.41 and rounds to 0. Values beyond the int range are held at its ends
// because converting such a float directly is undefined in C++, and NaN, which has no place in
// that range, gives 0.
TEST(YGUIFixedPoint, FloatsRoundHalfAwayFromZeroAndHoldAtTheIntRange) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 2048},  {-0.25f, -1024},  {0.0001f, 0},      {1.0f, 4096},
               {-0.0001f, 0}, {1e30f, INT_MAX}, {-1e30f, INT_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(YGUIFixedPoint::FromFloat(c.in), c.out) << c.in;
}

// The keys lie one second apart, so quarter steps move x from 0 to 100 by 25 each. After three
// steps the opacity is 3/4 of 4096, which is 3072. The fourth step reaches the time of the last
// key and finishes with that key's own values.
TEST(YGUIAnimeSet, StepsLinearlyBetweenKeysAndEndsOnTheLast) {
  std::unique_ptr<YGUIAnimeSet> set(Set("move", {Key(0, 0, 0), Key(1, 100)}));
  set->PlayAnime();
  std::vector<int> xs;
  for (int i = 0; i < 3; ++i) {
    set->Update(0.25f);
    xs.push_back(set->GetCurrentFrame().mX);
    EXPECT_FALSE(set->IsAnimeFinished());
  }
  EXPECT_EQ(xs, (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(set->GetCurrentFrame().mOpacity, 3072) << "opacity interpolates as well";
  set->Update(0.25f);
  EXPECT_TRUE(set->IsAnimeFinished());
  EXPECT_EQ(set->GetCurrentFrame().mX, 100);
  EXPECT_EQ(set->GetCurrentFrame().mOpacity, 4096);
}

// At 0.25 seconds the first key, due at 0.5, is not reached yet, and its x of 10 is held instead
// of being extrapolated. At 0.75 the time is halfway between the keys, which gives 15.
TEST(YGUIAnimeSet, HoldsTheFirstKeyUntilItsTime) {
  std::unique_ptr<YGUIAnimeSet> set(Set("late", {Key(0.5f, 10), Key(1, 20)}));
  EXPECT_EQ(set->GetCurrentFrame().mScaleX, 4096) << "a set that never played is the identity";
  set->PlayAnime();
  set->Update(0.25f);
  EXPECT_EQ(set->GetCurrentFrame().mX, 10);
  set->Update(0.5f);
  EXPECT_EQ(set->GetCurrentFrame().mX, 15);
}

// The extra frame can live on the stack because the full set refuses it. Interpolation would put x
// at 10 after half a second of two; StopAnime jumps to the last key's 40 instead.
TEST(YGUIAnimeSet, StopLeavesTheLastKeyAndAFullSetRefuses) {
  std::unique_ptr<YGUIAnimeSet> set(Set("s", {Key(0, 0), Key(2, 40)}));
  YGUIAnimeFrame extra;
  EXPECT_FALSE(set->AddKeyFrame(&extra));
  set->PlayAnime();
  set->Update(0.5f);
  set->StopAnime();
  EXPECT_TRUE(set->IsAnimeFinished());
  EXPECT_EQ(set->GetCurrentFrame().mX, 40);
}

TEST(YGUIAnimation, PlaysOneSetAtATimeByExactName) {
  YGUIAnimation animation(2);
  animation.Initialize();
  ASSERT_TRUE(animation.AddAnimeSet(Set("in", {Key(0, 0), Key(0.5f, 10)})));
  ASSERT_TRUE(animation.AddAnimeSet(Set("loop", {Key(0, 5), Key(1, 50)})));
  EXPECT_FALSE(animation.AddAnimeSet(nullptr)) << "full";
  EXPECT_EQ(animation.PlayAnime("Loop"), 0);
  EXPECT_EQ(animation.PlayAnime("in"), 1);
  EXPECT_EQ(animation.PlayAnime("loop"), 0) << "refused while \"in\" plays";
  animation.Update(0.5f);
  EXPECT_TRUE(animation.IsAnimeFinished());
  EXPECT_EQ(animation.GetCurrentFrame()->mX, 10);
  EXPECT_EQ(animation.PlayAnime("loop"), 1);
  EXPECT_EQ(animation.GetCurrentFrame()->mX, 0) << "a set takes its first values at its first update";
  // A step of zero is enough to compute the frame at time 0, where the first key has x = 5.
  animation.Update(0.0f);
  EXPECT_EQ(animation.GetCurrentFrame()->mX, 5);
}

// rapidxml parses in place and its nodes point into the text, so the buffer and the document must
// live as long as the returned node. The parser needs the closing zero that Parse appends. Another
// call to Parse overwrites the buffer and makes earlier nodes unusable.
struct AnimationXml : ::testing::Test {
  std::vector<char> text;
  rapidxml::xml_document<char> document;
  rapidxml::xml_node<char>* Parse(const std::string& xml) {
    text.assign(xml.begin(), xml.end());
    text.push_back('\0');
    document.parse<0>(text.data());
    return document.first_node();
  }
};

// The first key gives only a time, so its scales and opacity fall back to 4096 and its x to 0.
// KeyFrameNum is 2, so the third key is dropped and the animation ends at 0.5 seconds; the update
// by a full second therefore lands on the second key. Its width and height come from the
// ImageButton element.
TEST_F(AnimationXml, BuildsSetsWithDefaultsAndTheElementSize) {
  std::unique_ptr<YGUIAnimation> animation(YGUIGrid::CreateAnimationFromXml(
      Parse("<ImageButton AnimSetNum='1' Width='30' Height='20'><AnimationSet KeyFrameNum='2' Name='in'>"
            "<KeyFrame Time='0'/><KeyFrame Time='0.5' x='8' y='-3' ScaleX='0.5' Opacity='0.25'/>"
            "<KeyFrame Time='1' x='99'/></AnimationSet></ImageButton>")));
  ASSERT_TRUE(animation);
  ASSERT_EQ(animation->GetAnimeSetNum(), 1);
  YGUIAnimeSet* set = animation->GetCurrentSet();
  EXPECT_EQ(set->GetName(), "in");
  EXPECT_EQ(set->GetKeyFrameNum(), 2) << "frames beyond KeyFrameNum are dropped";
  EXPECT_EQ(animation->PlayAnime("in"), 1);
  animation->Update(0.0f);
  const YGUIAnimeFrame first = *animation->GetCurrentFrame();
  EXPECT_EQ(first.mScaleX, 4096);
  EXPECT_EQ(first.mScaleY, 4096);
  EXPECT_EQ(first.mOpacity, 4096);
  EXPECT_EQ(first.mX, 0);
  animation->Update(1.0f);
  const YGUIAnimeFrame last = *animation->GetCurrentFrame();
  EXPECT_EQ(last.mX, 8);
  EXPECT_EQ(last.mY, -3);
  EXPECT_EQ(last.mScaleX, 2048);
  EXPECT_EQ(last.mScaleY, 4096);
  EXPECT_EQ(last.mOpacity, 1024);
  EXPECT_EQ(last.mWidth, 30);
  EXPECT_EQ(last.mHeight, 20);
}

// The set without a count and the one with a count of 0 are left out. The set called big asks for
// far more keys than it has and keeps its two, while bare has a positive count but no children and
// is still added, which makes two sets.
TEST_F(AnimationXml, CountsAreBoundedByTheChildrenAndEmptySetsAreSkipped) {
  // Under ASan a capacity taken from the attributes would be a refused allocation of gigabytes.
  std::unique_ptr<YGUIAnimation> animation(YGUIGrid::CreateAnimationFromXml(
      Parse("<Image AnimSetNum='2000000000'><AnimationSet Name='none'><KeyFrame/></AnimationSet>"
            "<AnimationSet KeyFrameNum='0' Name='zero'/>"
            "<AnimationSet KeyFrameNum='2000000000' Name='big'><KeyFrame x='1'/><KeyFrame x='2'/></AnimationSet>"
            "<AnimationSet KeyFrameNum='3' Name='bare'/></Image>")));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetAnimeSetNum(), 2);
  EXPECT_FALSE(animation->IsAnimationExist("none"));
  EXPECT_FALSE(animation->IsAnimationExist("zero"));
  EXPECT_TRUE(animation->IsAnimationExist("big"));
  // Nothing has been played yet, so the current set is the first one kept, which is big.
  EXPECT_EQ(animation->GetCurrentSet()->GetKeyFrameNum(), 2);
  ASSERT_TRUE(animation->IsAnimationExist("bare"));
  EXPECT_EQ(animation->PlayAnime("bare"), 1);
  animation->Update(0.1f);
  EXPECT_TRUE(animation->IsAnimeFinished()) << "a set without key frames ends at its first update";
  EXPECT_EQ(animation->GetCurrentFrame()->mScaleX, 4096);
}

// The cases are, in order, a count without children, children without a count, a negative count,
// and a child that is not an AnimationSet. Each must give null and not an empty animation.
TEST_F(AnimationXml, NoAnimationWithoutChildrenOrCount) {
  for (const char* xml :
       {"<Image AnimSetNum='2'/>", "<Image><AnimationSet KeyFrameNum='1'><KeyFrame/></AnimationSet></Image>",
        "<Image AnimSetNum='-1'><AnimationSet KeyFrameNum='1'><KeyFrame/></AnimationSet></Image>",
        "<Image AnimSetNum='1'><Other/></Image>"})
    EXPECT_EQ(YGUIGrid::CreateAnimationFromXml(Parse(xml)), nullptr) << xml;
}

}  // namespace
