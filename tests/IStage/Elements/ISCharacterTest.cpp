/*
 * Checks how a touch on an ISCharacter becomes a press or a drag, and how collision shapes hold
 * the drag back. The fixture puts one 10 by 10 character at the page's origin, and the tests feed
 * it mouse messages, timer ticks and draws by hand, so the order of these calls decides the
 * outcome. Shapes reach the character through the static list TestPage::sShapes. Results are read
 * from its position, the count of press notifications and the global swipe flag.
 */
#include <memory>

#include "GE2D/Collision2D.h"
#include "IStage/Elements/ISCharacter.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "PageTestKit.h"

namespace {

using IStage::CollisionData;
using IStage::ISCharacter;

class CharacterTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The base class is registered first because ISCharacter's record names it as its parent; the
    // tree is built once both are known.
    Register(IStage::ISTouchAnimation::ClassRecord("ISTouchAnimation", "XuiButton"),
             &IStage::ISTouchAnimation::s_hClass);
    Register(ISCharacter::ClassRecord("ISCharacter", "ISTouchAnimation"), &ISCharacter::s_hClass);
    XuiBuildInheritingTree();
    mEngine.reset(new EngineFrame(16));
    // The swipe flag is global, so it is set here whatever an earlier test left behind.
    ISInput_SweepEnable(1);
    mCharacter = Control("ISCharacter", mPage, 10, 10);
    Place(mCharacter, 0, 0);
    Draw(mPage);  // the collision box comes from the last render
  }
  void TearDown() override {
    PageTest::TearDown();
    for (char const* name : {"ISCharacter", "ISTouchAnimation"}) XuiUnregisterClass(name);
    ISCharacter::s_hClass = nullptr;
    IStage::ISTouchAnimation::s_hClass = nullptr;
  }
  void Box(float x0, float y0, float x1, float y1) {
    mShapes.emplace_back(new CollisionData);
    mShapes.back()->SetData(tMath::tAABB<float, 2>(x0, y0, x1, y1));
    // The list gets a bare pointer. The shape is allocated on its own, so its address stays valid
    // when mShapes grows.
    TestPage::sShapes.push_back(mShapes.back().get());
  }
  void Segment(float x0, float y0, float x1, float y1) {
    mShapes.emplace_back(new CollisionData);
    mShapes.back()->SetData(tMath::tLineSeg2<float>(x0, y0, x1, y1));
    TestPage::sShapes.push_back(mShapes.back().get());
  }
  // A drag from (5, 5) through the given points, drawn after each move.
  void DragThrough(std::vector<std::pair<float, float>> const& points) {
    // The grab point is (5, 5), so an unhindered drag from the origin ends at the last point minus
    // 5 on both axes.
    Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
    for (auto const& p : points) {
      Mouse(mCharacter, XM_MOUSE_MOVE, p.first, p.second);
      Draw(mPage);
    }
    Mouse(mCharacter, XM_MOUSE_UP, points.back().first, points.back().second);
  }
  std::pair<float, float> Where() {
    float p[3];
    XuiElementGetPosition(mCharacter, p);
    return {p[0], p[1]};
  }
  _XUIOBJ* mCharacter = nullptr;
  // Owns the shapes that TestPage::sShapes only points to, so they must live as long as the page
  // may use them.
  std::vector<std::unique_ptr<CollisionData>> mShapes;
};

TEST_F(CharacterTest, AStillTouchIsAPressAMovingOneADrag) {
  Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
  EXPECT_EQ(ISInput_IsSweepEnabled(), 0);
  Mouse(mCharacter, XM_MOUSE_UP, 5, 5);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 0) << "nothing before the timer";
  Tick(mCharacter, 0);  // the idle timer of the base is no press
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 0);
  Tick(mCharacter, ISCharacter::kPressTimer);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1);
  Tick(mCharacter, ISCharacter::kPressTimer);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1) << "one press per tap";

  // Moved before the timer: a drag, no press.
  Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
  Mouse(mCharacter, XM_MOUSE_MOVE, 8, 5);
  // The timer elapses in the middle of the drag and must not add to the one press counted above.
  Tick(mCharacter, ISCharacter::kPressTimer);
  Mouse(mCharacter, XM_MOUSE_UP, 8, 5);
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1);
  EXPECT_EQ(Where(), std::make_pair(3.0f, 0.0f));
  EXPECT_EQ(ISInput_IsSweepEnabled(), 1) << "swiping turns pages again";
}

TEST_F(CharacterTest, SwipingComesBackAlsoAfterTheTimerFired) {
  Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
  // Here the timer fires with the finger still down, which turns the touch into a press before it
  // moves.
  Tick(mCharacter, ISCharacter::kPressTimer);
  Mouse(mCharacter, XM_MOUSE_MOVE, 30, 5);
  EXPECT_EQ(Where(), std::make_pair(0.0f, 0.0f)) << "a pressed touch no longer drags";
  Mouse(mCharacter, XM_MOUSE_UP, 30, 5);
  EXPECT_EQ(ISInput_IsSweepEnabled(), 1);
}

TEST_F(CharacterTest, DisabledOrNotDragable) {
  SetBool(mCharacter, "Dragable", false);
  // An integer is refused for this boolean property, so it stays false and the touch below leaves
  // swiping on.
  SetInt(mCharacter, "Dragable", 1, static_cast<std::int32_t>(0x80300008u));
  Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
  EXPECT_EQ(ISInput_IsSweepEnabled(), 1);
  Mouse(mCharacter, XM_MOUSE_MOVE, 30, 5);
  Tick(mCharacter, ISCharacter::kPressTimer);
  EXPECT_EQ(Where(), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1) << "presses only";

  SetBool(mCharacter, "Dragable", true);
  SetEnabled(mCharacter, false);
  Mouse(mCharacter, XM_MOUSE_DOWN, 5, 5);
  Mouse(mCharacter, XM_MOUSE_MOVE, 30, 5);
  Tick(mCharacter, ISCharacter::kPressTimer);
  EXPECT_EQ(Where(), std::make_pair(0.0f, 0.0f));
  // The count is still the 1 from the first half, even though dragging is allowed again.
  EXPECT_EQ(TestPage::Count(XUI_NOTIFY_PRESS), 1) << "disabled: nothing";
}

TEST_F(CharacterTest, WithoutShapesItFollowsTheFingerAndKeepsWhereItWasDragged) {
  DragThrough({{15, 5}, {25, 17}});
  EXPECT_EQ(Where(), std::make_pair(20.0f, 12.0f));
  Place(mCharacter, 0, 0);  // as a timeline would
  // Drawing puts the dragged position back over the one just set.
  Draw(mPage);
  EXPECT_EQ(Where(), std::make_pair(20.0f, 12.0f));
}

TEST_F(CharacterTest, ABoxStopsTheDrag) {
  // A box from x 30: pushed on against it, the character stays clear of it.
  Box(30, -50, 60, 50);
  // Unhindered, the right edge would reach 20, 30, 35, 40 and 45; it has to stop between 29 and
  // 30.
  DragThrough({{15, 5}, {25, 5}, {30, 5}, {35, 5}, {40, 5}});
  EXPECT_LT(Where().first + 10, 30.0f);
  EXPECT_GE(Where().first + 10, 29.0f);
  EXPECT_EQ(Where().second, 0.0f);
}

TEST_F(CharacterTest, AnOverlapLeftIsPushedOutOneUnitClearAlongTheSmallerOverlap) {
  // A box the character already overlaps by 2 along x and 6 along y: no
  // motion separates them, so the overlap is pushed out along x.
  Box(8, 4, 40, 40);
  DragThrough({{5.5f, 5}});
  // The right edge goes from 10 to 7, so x becomes -3 although the finger moved 0.5 to the right.
  EXPECT_FLOAT_EQ(Where().first + 10, 8 - 1) << "one unit clear of the box's left edge";
  EXPECT_FLOAT_EQ(Where().second, 0);
}

TEST_F(CharacterTest, ASegmentStopsTheDrag) {
  Segment(30, -50, 30, 50);
  DragThrough({{15, 5}, {25, 5}, {30, 5}, {35, 5}, {40, 5}});
  // Unlike the box, the segment may be touched exactly, and the gap may be almost 2 units.
  EXPECT_LE(Where().first + 10, 30.0f);
  EXPECT_GT(Where().first + 10, 28.0f);
}

}  // namespace
