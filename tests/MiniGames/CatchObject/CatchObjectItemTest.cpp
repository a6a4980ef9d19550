// Catch items in their frames over the started engine: how they move, act,
// end their ranges and change their action in trigger boxes.
#include <gtest/gtest.h>

#include "CatchTestKit.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFactoryBase.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "Xui/Class/XuiControl.h"

namespace {

using CatchKit::X;
using CatchKit::Y;
typedef CatchObjectItemBase::Vec3 Vec3;

// Puts the item the test made into each new frame.
class OneItemFactory : public CatchObjectItemFactoryBase {
 public:
  // Must be a fresh item before each Create: the frame it is attached to owns it and frees it when
  // destroyed.
  CatchObjectItemBase* mNext = nullptr;
  // Called by the base factory while it creates an element. The item is attached to the frame
  // before it is created on the frame's handle, and the visual and size follow. The size of 30 x
  // 20 is what the trigger box test counts with.
  int CreateDifferentItem(CatchObjectItemFrame* frame, int kind) override {
    frame->Attach(mNext);
    mNext->Create(frame->m_hObj);
    mNext->mItemKind = kind;
    Xui::XuiControlSetVisual(frame->m_hObj, "Ball");
    XuiElementSetBounds(frame->m_hObj, 30, 20);
    return 0;
  }
};

class CatchObjectItemTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    // Apart from Normal, each range is three frames long, so the eight frames that tests run after
    // an action pass its end.
    Start(CatchKit::Visual(
        "Ball", {"Normal=0", "EndNormal=10", "Caught=12", "EndCaught=15", "Jump=20", "EndJump=23", "Disappear=30",
                 "EndDisappear=33", "Reset=40", "EndReset=43", "Left=50", "EndLeft=53"}));
    mScene = Open(IStage::eLayer_MiniGame, "Game.xui",
                  CatchKit::Element("XuiScene", "Game", "<Width>480</Width><Height>272</Height>",
                                    CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer")));
    ASSERT_NE(nullptr, mScene);
    mFactory.Initial(mScene);
  }
  template <class Item>
  Item* Make(Vec3 at, Item* item = new Item) {
    // The factory picks the item up from mNext during Create, so it is set first.
    mFactory.mNext = item;
    mElement = mFactory.Create(0);
    EXPECT_NE(nullptr, mElement);
    float const p[3] = {at.x, at.y, 0};
    XuiElementSetPosition(mElement, p);
    // The hot point starts on the element's own position, with no offset, so both can be checked
    // against the same numbers.
    item->mHotPoint = at;
    return item;
  }
  // Looks at the element made last; a further Make replaces mElement while the earlier element
  // stays in the scene.
  bool Shown() const { return Xui::XuiElementFromHandle(mElement)->Show != 0; }

  _XUIOBJ* mScene = nullptr;
  _XUIOBJ* mElement = nullptr;
  OneItemFactory mFactory;
};

TEST_F(CatchObjectItemTest, AMovingItemTravelsAtItsSpeedAndFasterByTheConfiguredRateOnceSpedUp) {
  struct Case {
    bool spedUp;
    char const* rate;  // "CatchObject.ItemBaseType.Normal.SpeedEx", null for none
    // A speed of 120 for one second gives 120; sped up at a rate of 1.5 it gives 180. With no rate
    // configured, speeding up changes nothing.
    float fallen;      // after one second
  } const cases[] = {{false, "1.5", 120}, {true, "1.5", 180}, {true, nullptr, 120}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.spedUp);
    if (c.rate) {
      Params({{"CatchObject.ItemBaseType.Normal.SpeedEx", "float", c.rate}});
    } else {
      // Replaces the previous case's parameters; otherwise its rate of 1.5 would still apply.
      Params({});
    }
    CatchObjectNormal* item = Make<CatchObjectNormal>(Vec3(100, 50, 0));
    // The current and base speeds are set alike, so the expected distance holds whichever of them
    // the speed-up scales.
    item->mSpeed = item->mSpeedBase = Vec3(0, 120, 0);
    if (c.spedUp) item->DoAction(CatchObjectNormal::eAction_SpeedUp);
    Frames(10, 0.1f);
    EXPECT_NEAR(50 + c.fallen, Y(mElement), 0.01);
    EXPECT_NEAR(50 + c.fallen, item->GetHotPoint().y, 0.01);
    EXPECT_NEAR(100, X(mElement), 0.01);
    item->Pause(1);
    Frames(3, 0.1f);
    EXPECT_NEAR(50 + c.fallen, Y(mElement), 0.01) << "a paused item stays";
  }
}

TEST_F(CatchObjectItemTest, ActionsChangeSpeedAndStateAndRepeatedOnesAreIgnored) {
  CatchObjectNormal* item = Make<CatchObjectNormal>(Vec3(100, 50, 0));
  item->mSpeed = item->mSpeedBase = Vec3(10, 40, 0);
  item->mSpeedFall = Vec3(0, 90, 0);
  item->DoAction(CatchObjectNormal::eAction_TurnRight);
  EXPECT_FLOAT_EQ(40, item->mSpeed.x) << "falling becomes sideways";
  EXPECT_FLOAT_EQ(0, item->mSpeed.y);
  item->DoAction(CatchObjectNormal::eAction_Mirror);
  EXPECT_FLOAT_EQ(-40, item->mSpeed.x);
  item->DoAction(CatchObjectNormal::eAction_TurnBack);
  // Turning back reverses the base speed of 10 and 40, not the current -40 and 0 left by the turn
  // and the mirror.
  EXPECT_FLOAT_EQ(-10, item->mSpeed.x);
  EXPECT_FLOAT_EQ(-40, item->mSpeed.y);
  EXPECT_EQ(6, item->getItemState());
  item->DoAction(CatchObjectNormal::eAction_Fall);
  // The fall takes its speed from mSpeedFall, not from the speed before.
  EXPECT_FLOAT_EQ(90, item->mSpeed.y);
  item->DoAction(CatchObjectNormal::eAction_Caught);
  EXPECT_EQ(1, item->mCatched);
  EXPECT_FLOAT_EQ(0, item->mSpeed.y);
  // The catch has set the speed to zero. A nonzero value is put back so that a second catch, if it
  // were carried out, would show by clearing it.
  item->mSpeed = Vec3(5, 5, 0);
  item->DoAction(CatchObjectNormal::eAction_Caught);
  EXPECT_FLOAT_EQ(5, item->mSpeed.x) << "a second catch does nothing";
  item->DoAction(CatchObjectNormal::eAction_FadeOut);
  EXPECT_EQ(1, item->getItemState()) << "no fade-out after a catch";
}

TEST_F(CatchObjectItemTest, ACaughtItemMovesFarAwayWhenItsRangeEndsAndAVanishedOneHidesWhereItIs) {
  CatchObjectNormal* caught = Make<CatchObjectNormal>(Vec3(100, 50, 0));
  caught->DoAction(CatchObjectNormal::eAction_Caught);
  // The item stays in place while its caught range plays; the jump to -5000 comes at the end of
  // the range.
  EXPECT_FLOAT_EQ(100, caught->GetHotPoint().x);
  Frames(8);
  EXPECT_FLOAT_EQ(-5000, caught->GetHotPoint().x);
  EXPECT_FLOAT_EQ(-5000, caught->GetHotPoint().y);
  EXPECT_FALSE(Shown()) << "nothing left on screen where the game is paused and cleans up nothing";

  // From here Shown looks at this second item. Unlike a caught item, it returns to state 0 when
  // its range ends and is not moved away.
  CatchObjectNormal* vanished = Make<CatchObjectNormal>(Vec3(200, 60, 0));
  vanished->mSpeed = Vec3(0, 30, 0);
  vanished->DoAction(CatchObjectNormal::eAction_Vanish);
  Frames(8);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(0, vanished->getItemState());
  EXPECT_GT(vanished->GetHotPoint().y, 60) << "vanishing keeps the speed";
}

TEST_F(CatchObjectItemTest, AJumpMovesOnlyWithTheAnimatedBodyAndThenFallsFromWhereItLanded) {
  CatchObjectNormal* item = Make<CatchObjectNormal>(Vec3(100, 50, 0));
  item->mSpeed = Vec3(0, 100, 0);
  item->mSpeedFall = Vec3(0, 70, 0);
  Frames(1, 0.0f);  // binds the body
  item->DoAction(CatchObjectNormal::eAction_Jump);
  _XUIOBJ* visual = nullptr;
  XuiControlGetVisual(mElement, &visual);
  _XUIOBJ* body = nullptr;
  XuiElementGetFirstChild(visual, &body);
  ASSERT_NE(nullptr, body);
  float const up[3] = {6, -25, 0};
  // The body is moved by hand, as a jump's animation would move it: 6 to the right and 25 up.
  XuiElementSetPosition(body, up);
  Frames(1, 0.1f);
  // At a speed of 100, this 0.1 second would have moved the element by 10. Instead the hot point
  // takes the body's offset: 100 + 6 and 50 - 25.
  EXPECT_NEAR(50, Y(mElement), 0.01) << "no move by speed while jumping";
  EXPECT_NEAR(25, item->GetHotPoint().y, 0.01) << "the hot point follows the body";
  EXPECT_NEAR(106, item->GetHotPoint().x, 0.01);
  // Frames without time still advance the animation, so the range ends while the new fall speed
  // adds no distance to the positions checked next.
  Frames(6, 0.0f);  // the range ends
  EXPECT_EQ(4, item->getItemState());
  EXPECT_NEAR(25, Y(mElement), 0.01) << "the element took the body's travel";
  EXPECT_NEAR(106, X(mElement), 0.01);
  EXPECT_FLOAT_EQ(70, item->mSpeed.y);
}

TEST_F(CatchObjectItemTest, AClickableItemHidesWhereCaughtAndAResetPutsItBackWithItsHotPointOffset) {
  CatchObjectClickableItem* item = Make<CatchObjectClickableItem>(Vec3(100, 50, 0));
  item->mHotPointDelta = Vec3(5, 8, 0);
  // Runs before a speed is set, so the item has its first frame at 100, 50, the place the reset
  // returns it to.
  Frames(1, 0.0f);
  item->mSpeed = Vec3(0, 100, 0);
  Frames(3, 0.1f);
  item->DoAction(CatchObjectNormal::eAction_Caught);
  Frames(8, 0.0f);
  EXPECT_FALSE(Shown());
  // Three steps of 0.1 second at 100 per second bring it from 50 to 80. It is not moved to -5000
  // like a caught normal item, since a reset can bring it back.
  EXPECT_NEAR(80, Y(mElement), 0.01) << "hidden where it was caught";
  item->DoAction(CatchObjectClickableItem::eAction_Reset);
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(50, Y(mElement), 0.01);
  // The start position plus mHotPointDelta: 100 + 5 and 50 + 8.
  EXPECT_FLOAT_EQ(105, item->GetHotPoint().x);
  EXPECT_FLOAT_EQ(58, item->GetHotPoint().y);
  // The reset also clears the caught mark; while that is set, further catches are ignored.
  EXPECT_EQ(0, item->mCatched);
}

TEST_F(CatchObjectItemTest, APhysicalItemAcceleratesOnlyOnItsCurve) {
  CatchObjectPhysicalItem* item = Make<CatchObjectPhysicalItem>(Vec3(100, 50, 0));
  item->mSpeed = Vec3(10, 0, 0);
  item->mAccelerate.y = 300;
  Frames(5, 0.1f);
  // Half a second has passed with an acceleration set, but without the curve action it has no
  // effect.
  EXPECT_FLOAT_EQ(0, item->mSpeed.y);
  item->DoAction(CatchObjectNormal::eAction_Curve);
  Frames(10, 0.1f);
  // One second at an acceleration of 300. The sideways speed is left alone.
  EXPECT_NEAR(300, item->mSpeed.y, 0.01);
  EXPECT_FLOAT_EQ(10, item->mSpeed.x);
  item->DoAction(CatchObjectNormal::eAction_EffectEnd);
  EXPECT_EQ(11, item->getItemState()) << "only a movable effect fades at its end";
  item->mMovable = 1;
  item->DoAction(CatchObjectNormal::eAction_EffectEnd);
  EXPECT_EQ(10, item->getItemState());
  // The fade also marks the item as caught.
  EXPECT_EQ(1, item->mCatched);
}

TEST_F(CatchObjectItemTest, AnEffectLivesForOnePassOfItsRange) {
  CatchObjectEffect* effect = Make<CatchObjectEffect>(Vec3(100, 50, 0));
  effect->DoAction(0);
  // Action 0 leaves a new effect in state 0; action 1 starts the pass that ends it.
  EXPECT_EQ(0, effect->mEffectState) << "a new effect already stands";
  effect->DoAction(1);
  EXPECT_EQ(1, effect->mEffectState);
  // No time passes in these frames, so the effect's life is measured by its animation range and
  // not by the clock.
  Frames(8, 0.0f);
  EXPECT_FLOAT_EQ(-5000, effect->GetHotPoint().x);
  EXPECT_FLOAT_EQ(-5000, effect->GetHotPoint().y);
  EXPECT_FALSE(Shown());
}

TEST_F(CatchObjectItemTest, ATriggerBoxFiresOnceOnTheFrameTheJudgeBoxEntersIt) {
  // The ball is 30 x 20; one box below it, one it starts inside.
  Params({{"CatchObject.ItemBaseType.Normal.AutoActionCount", "int", "3"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.Action", "string", "TurnRight"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckAA", "vector2", "90 40"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.CheckBB", "vector2", "200 60"},
          {"CatchObject.ItemBaseType.Normal.AutoAction1.Rate", "float", "1"},
          {"CatchObject.ItemBaseType.Normal.AutoAction2.Action", "string", "Fall"},
          {"CatchObject.ItemBaseType.Normal.AutoAction2.CheckAA", "vector2", "200 100"},
          {"CatchObject.ItemBaseType.Normal.AutoAction2.CheckBB", "vector2", "0 95"},
          {"CatchObject.ItemBaseType.Normal.AutoAction2.Rate", "float", "1"},
          {"CatchObject.ItemBaseType.Normal.AutoAction3.Action", "string", "Jump"},
          {"CatchObject.ItemBaseType.Normal.AutoAction3.CheckAA", "vector2", "0 95"},
          {"CatchObject.ItemBaseType.Normal.AutoAction3.CheckBB", "vector2", "200 100"},
          {"CatchObject.ItemBaseType.Normal.AutoAction3.Rate", "float", "1"}});
  // The ball covers 100 to 130 across and 50 to 70 down, so it starts inside the first box (y 40
  // to 60). The second and third boxes cover the same area, y 95 to 100, but the second gives its
  // corners in reverse order and must work all the same.
  CatchObjectNormal* item = Make<CatchObjectNormal>(Vec3(100, 50, 0));
  item->mSpeed = Vec3(0, 10, 0);
  // The same speed as before, so the fall action does not change the pace and the ball stays in
  // the box for the later check.
  item->mSpeedFall = Vec3(0, 10, 0);
  // Bottom edge at 70 + 10 per second: it reaches y 95 after 2.5 s.
  Frames(24, 0.1f);
  // After 24 steps the bottom edge is at 94, just short of the box. A turn by the first box would
  // have shown as a sideways speed of 10.
  EXPECT_EQ(0, item->getItemState()) << "the box it started in never fired";
  EXPECT_FLOAT_EQ(0, item->mSpeed.x);
  Frames(2, 0.1f);
  EXPECT_EQ(4, item->getItemState()) << "the first of two boxes entered together";
  // Clearing the state makes a second firing visible. Five more steps take the bottom edge from 96
  // to 101 with the top at 81, so the ball still overlaps the box throughout.
  item->mState = 0;
  Frames(5, 0.1f);
  EXPECT_EQ(0, item->getItemState()) << "inside, the box does not fire again";
}

TEST_F(CatchObjectItemTest, ATriggerBoxOfRateZeroNeverFires) {
  AutoActionChange boxes;
  boxes.AddActionChange(Vec3(0, 0, 0), Vec3(10, 10, 0), "Jump", 0.0f);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(nullptr, boxes.ChangeCheck(Vec3(-20, 0, 0), Vec3(15, 0, 0), 10, 10));
  boxes.AddActionChange(Vec3(0, 0, 0), Vec3(10, 10, 0), "Fall", 1.0f);
  // The judge box moves from -20 to 10 and is 10 wide, so its left edge just meets the box's right
  // edge at 10. The Jump box covers the same area and was added first, but its rate of 0 lets the
  // check go on to Fall.
  EXPECT_STREQ("Fall", boxes.ChangeCheck(Vec3(-20, 0, 0), Vec3(10, 0, 0), 10, 10)) << "touching counts";
}

TEST_F(CatchObjectItemTest, AFrameWithoutAnItemIgnoresEverythingAndDestroyFreesTheItem) {
  _XUIOBJ* empty = nullptr;
  ASSERT_GE(XuiCreateObject("ISCatchObjectItemFrame", &empty), 0);
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(empty);
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(0, frame->DoAction(1));
  // The same far-off point that a finished item moves to, so an empty frame is nowhere near the
  // playing field.
  EXPECT_FLOAT_EQ(-5000, frame->GetHotPoint().x);
  Send(empty, XM_INIT_RESOURCES);
  XuiDestroyObject(empty);
  Make<CatchObjectNormal>(Vec3(1, 1, 0));
  // This element was placed in the scene by the factory, so it is unlinked before it is destroyed.
  // The empty frame above was never added to a scene and needs no unlinking.
  XuiElementUnlink(mElement);
  XuiDestroyObject(mElement);
  Frames(2, 0.0f);  // the sanitizer's leak check sees the item freed
}

}  // namespace
