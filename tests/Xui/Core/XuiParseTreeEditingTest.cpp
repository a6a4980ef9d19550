/*
 * Tests in-place editing of a parsed scene: finding a track by path, inserting keyframes, giving
 * keyframes images and shifting a position track. The fixture registers both classes before it
 * parses the text, then keeps a pointer to the first Fox track. Tests edit through functions that
 * take a path and read the result from that track. The tree is released before XuiUninit.
 */
#include "Xui/Core/XuiParseTreeEditing.h"

#include <gtest/gtest.h>

#include "Xui/Core/XuiSceneText.h"
#include "XuiAnimTestKit.h"

using animtest::Animated;

namespace {

struct Canvas : XuiObjectImplBase<Canvas> {
  static std::int32_t DispatchMessage(Canvas*, XUIMessage*) { return 0; }
};

// Two tracks share the id Fox. The first animates Opacity and Position, held at value index 0 and
// 1 of each keyframe; the second has only Opacity and no keyframes.
char const kScene[] = R"(<XuiCanvas>
  <XuiElement>
    <Properties><Id>Page</Id></Properties>
    <XuiElement><Properties><Id>Fox</Id><Opacity>1</Opacity></Properties></XuiElement>
    <Timelines>
      <Timeline><Id>Fox</Id><TimelineProp>Opacity</TimelineProp><TimelineProp>Position</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>0.25</Prop><Prop>10,20,0</Prop></KeyFrame>
        <KeyFrame><Time>10</Time><EaseIn>5</EaseIn><Prop>0.75</Prop><Prop>30,40,0</Prop></KeyFrame>
      </Timeline>
      <Timeline><Id>Fox</Id><TimelineProp>Opacity</TimelineProp></Timeline>
    </Timelines>
  </XuiElement>
</XuiCanvas>)";

class ParseTreeEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    XuiInit(nullptr);
    XUIClass element = Animated::ClassRecord("XuiElement", nullptr);
    XUIClass canvas = Canvas::ClassRecord("XuiCanvas", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&element, &Animated::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&canvas, &Canvas::s_hClass), 0);
    mData = Xui::XuiLoadFromText(kScene, "page.xui");
    ASSERT_NE(mData, nullptr);
    mTrack = ::XuiFindFObjSubTimeLine(mData, Path());
    ASSERT_NE(mTrack, nullptr);
  }
  void TearDown() override {
    Xui::XuiReleaseFDataFrom(mData);
    Animated::s_hClass = Canvas::s_hClass = nullptr;
    XuiUninit();
  }
  // Builds a new list for each call, because Xui::XuiFindFObjSubTimeLine removes names from the
  // list it is given.
  static std::list<std::string> Path() { return {"XuiCanvas", "Page", "Fox"}; }
  std::vector<std::uint32_t> Times() const {
    std::vector<std::uint32_t> times;
    for (Xui::XUIKeyframeData const* keyframe : mTrack->mKeyframes) times.push_back(keyframe->mTime);
    return times;
  }
  Xui::XUIData* mData = nullptr;
  Xui::XUISubtimelineData* mTrack = nullptr;
};

}  // namespace

TEST_F(ParseTreeEditing, PathListsAndQueries) {
  std::list<std::string> wrong = {"XuiScene", "Page", "Fox"};
  // The first name does not match the root's class, so the search stops before it takes anything
  // from the list.
  EXPECT_EQ(Xui::XuiFindFObjSubTimeLine(mData, wrong), nullptr);
  EXPECT_EQ(wrong.size(), 3u) << "left unchanged";
  std::list<std::string> path = Path();
  EXPECT_EQ(Xui::XuiFindFObjSubTimeLine(mData, path), mTrack) << "the first timeline with the id";
  // The root's name and the track id have been taken off the two ends; the object names between
  // them remain.
  EXPECT_EQ(path, (std::list<std::string>{"Page"}));
  std::list<std::string> missing = {"XuiCanvas", "Nobody", "Fox"};
  EXPECT_EQ(Xui::XuiFindFObjSubTimeLine(mData, missing), nullptr);
  EXPECT_EQ(missing, (std::list<std::string>{"Nobody"}));
  std::list<std::string> tooShort = {"XuiCanvas"};
  EXPECT_EQ(Xui::XuiFindFObjSubTimeLine(mData, tooShort), nullptr);

  Xui::XUIObjectData* root = Xui::XuiGetRootFObjData(mData);
  EXPECT_EQ(Xui::XuiGetFObjChildNum(root), 1u);
  Xui::XUIObjectData* page = Xui::XuiGetChildFObj(root, 0);
  EXPECT_STREQ(Xui::XuiGetFObjId(page), "Page");
  EXPECT_EQ(Xui::XuiGetChildFObj(root, 1), nullptr);
  EXPECT_EQ(Xui::XuiFindFObj(root, {"Page", "Fox"}), mTrack->mTarget);
  EXPECT_EQ(Xui::XuiFindFObj(root, {}), root);
  EXPECT_STREQ(Xui::XuiGetFObjId(root), "") << "no Id: the empty text";
  Xui::XUITimelineData entries;
  entries.mEntries = page->mTimelines;
  EXPECT_EQ(Xui::XuiGetSubTimeLineData(&entries, "Fox"), mTrack);
  EXPECT_EQ(Xui::XuiGetSubTimeLineData_i(&entries, "Hen"), nullptr);
}

TEST_F(ParseTreeEditing, InsertedKeyframesCopyTheTemplate) {
  // Three keyframes, 5 apart, from time 10: the new ones take 10, 15 and 20, and the old one at 10
  // moves to 10 + 3 * 5 = 25.
  EXPECT_EQ(Xui::XuiAddMuiltKeyFrame(mData, Path(), 3, 5, 10), 1);
  EXPECT_EQ(Times(), (std::vector<std::uint32_t>{0, 10, 15, 20, 25}));
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(mTrack->mKeyframes[k]->mValues.size(), 2u);
    EXPECT_EQ(mTrack->mKeyframes[k]->mValues[0].mFloats[0], 0.75f) << "the old keyframe at 10";
    EXPECT_EQ(mTrack->mKeyframes[k]->mEaseIn, 5);
  }
  EXPECT_EQ(Xui::XuiAddMuiltKeyFrame(mData, Path(), 2, 1, 90), 1);
  EXPECT_TRUE(mTrack->mKeyframes.back()->mValues.empty()) << "after the last keyframe: no template";
  // No track is called Hen, which is reported as -1.
  EXPECT_EQ(Xui::XuiAddMuiltKeyFrame(mData, {"XuiCanvas", "Page", "Hen"}, 1, 1, 0), -1);
}

TEST_F(ParseTreeEditing, KeyframesWithImages) {
  // Three keyframes, 2 apart, from time 10 take 10, 12 and 14 and push the old one to 16. Two
  // images for three keyframes leave the last without one of its own.
  EXPECT_EQ(Xui::XuiAddMuiltKeyFrameandImg(mData, Path(), 3, 2, 10, {"a.png", "b.png"}), 1);
  ASSERT_EQ(mTrack->mPaths.size(), 3u) << "an ImagePath track is added";
  EXPECT_EQ(mTrack->mPaths[2]->mPosition, 3u);
  EXPECT_EQ(Times(), (std::vector<std::uint32_t>{0, 10, 12, 14, 16}));
  // Index 2 is the new ImagePath value, behind Opacity and Position.
  auto image = [&](int k) { return std::string(mTrack->mKeyframes[k]->mValues[2].mString); };
  EXPECT_EQ(image(0), "a.png") << "the fallback: the first image, given to the target";
  EXPECT_EQ(image(1), "a.png");
  EXPECT_EQ(image(2), "b.png");
  EXPECT_EQ(image(3), "a.png") << "the list is exhausted: the fallback";
  ASSERT_NE(mTrack->mTarget->GetPropertie("ImagePath"), nullptr);
}

TEST_F(ParseTreeEditing, MovingAPositionTrack) {
  // The keyframe at 0 goes from 10,20 to 100,50, an offset of 90,30, which takes the next one from
  // 30,40 to 120,70.
  EXPECT_EQ(Xui::XuiMoveMuiltKeyFrame(mData, Path(), 0, 0, 100, 50, 0), 1);
  EXPECT_EQ(mTrack->mKeyframes[0]->mValues[1].mFloats[0], 100.0f);
  EXPECT_EQ(mTrack->mKeyframes[0]->mValues[1].mFloats[1], 50.0f);
  EXPECT_EQ(mTrack->mKeyframes[1]->mValues[1].mFloats[0], 120.0f) << "shifted by the same offset";
  EXPECT_EQ(mTrack->mKeyframes[1]->mValues[1].mFloats[1], 70.0f);
  EXPECT_EQ(Xui::XuiMoveMuiltKeyFrame(mData, Path(), 11, 0, 0, 0, 0), 0) << "no keyframe at or after";
  Xui::XUISubtimelineData* opacityOnly = Xui::XuiGetRootFObjData(mData)->mChildren[0]->mTimelines[1];
  // Renamed so that the path reaches this track and not the first Fox.
  opacityOnly->mId = "Other";
  EXPECT_EQ(Xui::XuiMoveMuiltKeyFrame(mData, {"XuiCanvas", "Page", "Other"}, 0, 0, 1, 1, 1), 0) << "no Position path";
}
