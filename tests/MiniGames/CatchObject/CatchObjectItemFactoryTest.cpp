// The timed item factory: when it makes items, which type it picks and how
// it builds and places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>

#include "CatchTestKit.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"

namespace {

using CatchKit::X;
using CatchKit::Y;
typedef std::vector<TitleConfig::Row> Rows;

class CatchObjectItemFactoryTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    // The single visual that items of these tests use, with just the range for the normal state.
    Start(CatchKit::Visual("Ball", {"Normal=0", "EndNormal=10"}));
    mScene = Open(IStage::eLayer_MiniGame, "Game.xui",
                  CatchKit::Element("XuiScene", "Game", "<Width>480</Width><Height>272</Height>",
                                    CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer")));
    ASSERT_NE(nullptr, mScene);
  }
  // The factory adds items to the list but the test owns them. They are unlinked from the scene
  // and destroyed before the base class tears down, and the list is cleared so that no dead handle
  // stays in it.
  void TearDown() override {
    for (_XUIOBJ* item : mItems) {
      XuiElementUnlink(item);
      XuiDestroyObject(item);
    }
    mItems.clear();
    CatchTest::TearDown();
  }
  // The parameters and a factory over them.
  void Use(Rows const& rows) {
    // The parameters must be in place before Initial, which works out the total weight from them.
    // A test may call this several times; items already in mItems stay there.
    Params(rows);
    mFactory.Initial(mScene, &mItems);
  }
  // Types with these base types and weights.
  static Rows Types(std::vector<std::pair<char const*, char const*>> const& types) {
    // Types are numbered from 1. For example, {{"Effect", "5"}} gives a Count of 1, Type1.BaseType
    // "Effect" and Type1.Frequency "5".
    Rows rows = {{"CatchObject.ItemType.Count", "int", std::to_string(types.size())}};
    for (std::size_t i = 0; i < types.size(); ++i) {
      std::string const prefix = "CatchObject.ItemType.Type" + std::to_string(i + 1);
      rows.push_back({prefix + ".BaseType", "string", types[i].first});
      rows.push_back({prefix + ".Frequency", "float", types[i].second});
    }
    return rows;
  }
  static Rows With(Rows rows, Rows const& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  }
  // Runs one factory update with the given frame time and returns how many items it added. Earlier
  // items stay in the list, so the difference in size is the number made.
  int Update(float seconds) {
    std::size_t const before = mItems.size();
    mClock.frame = seconds;
    mFactory.Update();
    return static_cast<int>(mItems.size() - before);
  }
  template <class Item>
  static Item* ItemOf(_XUIOBJ* element) {
    // Gives null both for an element that is not an item frame and for a frame whose item is of
    // another class, so tests can use it to tell item types apart.
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    return frame ? dynamic_cast<Item*>(frame->mItem) : nullptr;
  }

  _XUIOBJ* mScene = nullptr;
  // The factory holds a pointer to this list and appends to it.
  std::list<_XUIOBJ*> mItems;
  CatchObjectItemFactory mFactory;
};

TEST_F(CatchObjectItemFactoryTest, TheDrawPicksTheFirstTypeWhoseRunningSumReachesIt) {
  struct Case {
    char const* weights[3];
    int total;
    // Draws run from 0 to the total inclusive, one more value than the weights add up to. With
    // weights 1, 1, 2 the running sums are 1, 2, 4: draws 0 and 1 give type 1, draw 2 gives type
    // 2, and 3 and 4 give type 3. With 0, 5, 0.9 the sums are 0, 5, 5, so type 1 is still picked
    // by draw 0 despite its zero weight, and type 3 is never reached.
    int typeOfDraw[6];  // the type chosen for draws 0..total
  } const cases[] = {
      {{"1", "1", "2"}, 4, {1, 1, 2, 3, 3}}, {{"0", "5", "0.9"}, 5, {1, 2, 2, 2, 2, 2}},  // a weight of 0.9 counts as 0
  };
  // Weights beyond the int range are held within it, so neither the total nor
  // the running sum overflows and every type stays drawable.
  Use(Types({{"Effect", "5.7e22"}, {"Effect", "5.7e22"}, {"Effect", "nan"}}));
  // 2 << 20 is 2097152, which fits each huge weight being held at 1 << 20 and the nan counting as
  // 0.
  EXPECT_EQ(2 << 20, mFactory.mTotalFrequency);
  tMath::iRandomSeed(1);
  mFactory.CreateOnce();
  EXPECT_NE("", mFactory.mItemTypeName);
  for (Case const& c : cases) {
    Use(Types({{"Effect", c.weights[0]}, {"Effect", c.weights[1]}, {"Effect", c.weights[2]}}));
    EXPECT_EQ(c.total, mFactory.mTotalFrequency);
    std::vector<bool> seen(c.total + 1, false);
    for (unsigned seed = 1; seed < 200; ++seed) {
      // The same seed is set twice: once to work out the draw here, once for the factory to repeat
      // it. This relies on CreateOnce taking its first random number for the type; another random
      // call before that would shift the draw and fail the test.
      tMath::iRandomSeed(seed);
      int const draw = tMath::iRandom() % (c.total + 1);
      tMath::iRandomSeed(seed);
      mFactory.CreateOnce();
      EXPECT_EQ("CatchObject.ItemType.Type" + std::to_string(c.typeOfDraw[draw]), mFactory.mItemTypeName)
          << "draw " << draw;
      seen[draw] = true;
    }
    // Guards the test itself: if the seeds missed a draw, its row in the table would have gone
    // unchecked.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), c.total + 1) << "every draw was tried";
  }
}

TEST_F(CatchObjectItemFactoryTest, AnEventComesWhenTheWaitIsStrictlyExceededAndTheExcessIsDropped) {
  // Equal minimum and maximum make the random wait exactly 2 seconds.
  Use(With(Types({{"Effect", "1"}}), {{"CatchObject.Game.CreateIntervalMin", "float", "2"},
                                      {"CatchObject.Game.CreateIntervalMax", "float", "2"}}));
  std::vector<int> made;
  for (int i = 0; i < 10; ++i) made.push_back(Update(0.5f));
  // After four steps the time is exactly 2.0, which does not exceed the wait; the fifth makes 2.5
  // and fires. The extra 0.5 is dropped, so five more steps are needed. Carried over, it would
  // bring the second event on the ninth update instead of the tenth.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), made);
  mFactory.mStop = 1;
  EXPECT_EQ(0, Update(10));
  mFactory.mStop = 0;
  mFactory.SetCreateInstantly();
  EXPECT_EQ(0, Update(0)) << "an instant creation still needs frame time";
  EXPECT_EQ(1, Update(0.01f));
  EXPECT_EQ(1, Update(100)) << "one event per frame however long";
}

TEST_F(CatchObjectItemFactoryTest, SecondAndSpedUpItemsComeByTheirRatesAndCounts) {
  struct Case {
    char const* rate2;
    bool spedUp;
    // An event makes one item, plus a second at a rate of 1. Sped up, it adds between
    // CreateCountMinEx and CreateCountMaxEx items instead, so 1 + 1 to 1 + 3 gives 2 to 4.
    int least, most;
  } const cases[] = {{"1", false, 2, 2}, {"0", false, 1, 1}, {"0", true, 2, 4}};
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.rate2) + (c.spedUp ? " sped up" : ""));
    Use(With(Types({{"Effect", "1"}}), {{"CatchObject.Game.CreateCount2Rate", "float", c.rate2},
                                        {"CatchObject.Game.CreateCountMinEx", "float", "1"},
                                        {"CatchObject.Game.CreateCountMaxEx", "float", "3"}}));
    mFactory.mSpeedUp = c.spedUp;
    // Both start outside the possible counts, so the first update replaces them. Forty updates
    // give both ends of the range a chance to turn up, since the checks want the exact least and
    // most.
    int least = 100, most = 0;
    for (int i = 0; i < 40; ++i) {
      int const n = Update(0.1f);
      least = std::min(least, n);
      most = std::max(most, n);
    }
    EXPECT_EQ(c.least, least);
    EXPECT_EQ(c.most, most);
  }
}

TEST_F(CatchObjectItemFactoryTest, AMovingItemIsPlacedWithinItsSpreadWithItsHotPointShiftedAlike) {
  Use(With(Types({{"Normal", "1"}}), {{"CatchObject.ItemType.Type1.StartPosX", "int", "100"},
                                      {"CatchObject.ItemType.Type1.StartPosXDelta", "int", "10"},
                                      {"CatchObject.ItemType.Type1.StartPosY", "int", "-20"},
                                      {"CatchObject.ItemType.Type1.HotPointX", "int", "115"},
                                      {"CatchObject.ItemType.Type1.HotPointY", "int", "0"},
                                      {"CatchObject.ItemType.Type1.Width", "int", "30"},
                                      {"CatchObject.ItemType.Type1.Height", "int", "24"},
                                      {"CatchObject.ItemType.Type1.Score", "int", "-2"},
                                      {"CatchObject.ItemType.Type1.TimeBonus", "float", "3.7"},
                                      {"CatchObject.ItemType.Type1.Visual", "string", "Ball"}}));
  // The spread is the full width around the start: 100 with a spread of 10 gives 95 to 105. Two
  // hundred items make it likely that both ends occur, which the exact checks below need.
  float least = 1000, most = -1000;
  for (int i = 0; i < 200; ++i) mFactory.CreateOnce();
  ASSERT_EQ(200u, mItems.size());
  for (_XUIOBJ* element : mItems) {
    CatchObjectNormal* item = ItemOf<CatchObjectNormal>(element);
    ASSERT_NE(nullptr, item);
    least = std::min(least, X(element));
    most = std::max(most, X(element));
    // The configured hot point is 115 for a start of 100, an offset of 15. It moves with the
    // random shift: an item placed at 95 has its hot point at 110.
    EXPECT_FLOAT_EQ(15, item->GetHotPoint().x - X(element));
    EXPECT_FLOAT_EQ(-20, Y(element));
  }
  EXPECT_FLOAT_EQ(95, least);
  EXPECT_FLOAT_EQ(105, most);
  CatchObjectNormal* first = ItemOf<CatchObjectNormal>(mItems.front());
  EXPECT_EQ(0, first->mItemKind);
  EXPECT_EQ(-2, first->mScore);
  // The bonus of 3.7 is cut to a whole number.
  EXPECT_EQ(3, first->mTimeBonus);
  float width = 0, height = 0;
  XuiElementGetBounds(mItems.front(), &width, &height);
  EXPECT_FLOAT_EQ(30, width);
  EXPECT_FLOAT_EQ(24, height);
  EXPECT_NE(0, Xui::XuiElementFromHandle(mItems.front())->m_bShowState) << "shown";
}

TEST_F(CatchObjectItemFactoryTest, InSpeedUpModeNewMovingItemsAreFasterButPhysicalOnesAreNot) {
  Use(With(Types({{"Normal", "1"}}), {{"CatchObject.ItemBaseType.Normal.SpeedEx", "float", "2"},
                                      {"CatchObject.ItemType.Type1.Speed", "vector2", "0 100"},
                                      {"CatchObject.ItemType.Type1.Visual", "string", "Ball"},
                                      {"CatchObject.ItemType.Type1.Width", "int", "30"},
                                      {"CatchObject.ItemType.Type1.Height", "int", "24"},
                                      {"CatchObject.ItemType.Rock.Speed", "vector2", "0 100"},
                                      {"CatchObject.ItemType.Rock.StartPosX", "int", "50"},
                                      {"CatchObject.ItemType.Rock.StartPosXDelta", "int", "40"},
                                      {"CatchObject.ItemType.Rock.Visual", "string", "Ball"}}));
  // Set before the item is made, because the mode is applied to new moving items at their
  // creation.
  mFactory.mSpeedUp = 1;
  mFactory.CreateOnce();
  _XUIOBJ* moving = mItems.back();
  _XUIOBJ* rock = mFactory.CreateItem(CatchObjectItemFactory::eItem_Physical, "CatchObject.ItemType.Rock");
  // CreateItem returns the element without adding it to the list, so the test adds it for TearDown
  // to free. The CreateItem_Effect functions add theirs themselves.
  mItems.push_back(rock);
  EXPECT_FLOAT_EQ(50, X(rock)) << "no x spread for a physical item";
  float const y0 = Y(moving), r0 = Y(rock);
  Frames(10, 0.1f);
  // One second at 100 per second, doubled by SpeedEx for the moving item. The rock has the same
  // speed and stays at 100.
  EXPECT_NEAR(200, Y(moving) - y0, 0.01);
  EXPECT_NEAR(100, Y(rock) - r0, 0.01);
}

TEST_F(CatchObjectItemFactoryTest, EffectsAreMadeByPrefixIntoTheListAndMovableOnesAreMarked) {
  Use({{"CatchObject.ItemType.CatchEffect.HotPointDelta", "vector2", "4 -9"},
       {"CatchObject.ItemType.CatchEffect.Visual", "string", "Ball"}});
  CatchObjectEffect* effect = mFactory.CreateItem_Effect("CatchObject.ItemType.CatchEffect");
  ASSERT_NE(nullptr, effect);
  EXPECT_EQ(1, effect->mItemKind);
  EXPECT_FLOAT_EQ(-9, effect->mHotPointDelta.y);
  EXPECT_NE(0, Xui::XuiElementFromHandle(mItems.front())->m_bShowState) << "an effect shows itself";
  // The same parameters build a different class here, a physical item marked movable. The mark is
  // what lets its effect-end action fade it out.
  CatchObjectPhysicalItem* movable = mFactory.CreateItem_EffectMovable("CatchObject.ItemType.CatchEffect");
  ASSERT_NE(nullptr, movable);
  EXPECT_EQ(1, movable->mMovable);
  EXPECT_EQ(2u, mItems.size());
}

TEST_F(CatchObjectItemFactoryTest, TypesThatCannotBeMadeEndTheEventWithoutAnItem) {
  Use(Types({{"Unknown", "3"}, {"Other", "1"}}));
  // The draw succeeds, but neither base type is known. The event then ends; no other type is
  // tried.
  mFactory.CreateOnce();
  EXPECT_TRUE(mItems.empty());
  Use({});
  mFactory.CreateOnce();
  EXPECT_TRUE(mItems.empty()) << "no types";
  // Weights summing below zero leave no range to draw from.
  Use(Types({{"Effect", "-1"}}));
  // With a total of -1, the range of total + 1 values would be 0, and a modulo by zero is
  // undefined, so the factory has to stop before drawing.
  mFactory.CreateOnce();
  EXPECT_TRUE(mItems.empty());
}

TEST_F(CatchObjectItemFactoryTest, ANegativeSpreadIsTakenAsItsSize) {
  // A spread of -1 would otherwise draw modulo zero.
  Use(With(Types({{"Normal", "1"}, {"Physical", "1"}}), {{"CatchObject.ItemType.Type1.StartPosX", "int", "100"},
                                                         {"CatchObject.ItemType.Type1.StartPosXDelta", "int", "-10"},
                                                         {"CatchObject.ItemType.Type1.StartPosYDelta", "int", "-1"},
                                                         {"CatchObject.ItemType.Type2.StartPosY", "int", "50"},
                                                         {"CatchObject.ItemType.Type2.StartPosYDelta", "int", "-1"}}));
  // The weights 1 and 1 leave draws 0 to 2: two of them pick the normal type and one the physical,
  // so a hundred items very likely include both.
  for (int i = 0; i < 100; ++i) mFactory.CreateOnce();
  ASSERT_EQ(100u, mItems.size());
  for (_XUIOBJ* element : mItems) {
    if (ItemOf<CatchObjectPhysicalItem>(element)) {
      // A spread of -1 is taken as 1, so a physical item starts at 50 or 51. For normal items -10
      // acts as 10 and gives 95 to 105 again.
      EXPECT_TRUE(Y(element) == 50 || Y(element) == 51) << Y(element);
    } else {
      EXPECT_GE(X(element), 95);
      EXPECT_LE(X(element), 105);
    }
  }
}

}  // namespace
