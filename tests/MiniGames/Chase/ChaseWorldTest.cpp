#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "../Base/ChildInput.h"
#include "Base/InputMessage.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/GameMessage/GameMessage.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/SkelvaneWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

// A runner on the back lane; the world is the fixture's chase world unless
// a test makes another one.
class ChaseWorldTest : public ChaseFixture {
 protected:
  XBaseGameWorld* newWorld() override { return mMake ? mMake() : ChaseFixture::newWorld(); }
  Ruxen* start(const std::string& keys) {
    configure(keys);
    twoLanes();
    return runner<Ruxen>("Ruxen", "ruxen", 100, 0);
  }
  void at(XEntity* e, float x) { e->forceSetPosition(Vec3(x, 240 - 16, e->getDepth())); }

  XBaseGameWorld* (*mMake)() = nullptr;
};

TEST_F(ChaseWorldTest, TheRunnerArrivesOnePixelBeyondTheFinishAndCutScenesComeInTurn) {
  Ruxen* runner = start(intKey("GameLength", 1000) + intKey("CutScenePageTotalNum", 2) + intKey("CutScenePos0", 300) +
                        intKey("CutScenePos1", 200));
  VozOzerAderiWorld& w = world();
  at(runner, 250);
  EXPECT_FALSE(w.isPlayerArrive());
  EXPECT_FALSE(w.isNeedCutScene()) << "250 is past position 1, but 0 comes first";
  at(runner, 301);
  EXPECT_FALSE(w.isPlayerArrive());
  EXPECT_TRUE(w.isNeedCutScene());
  EXPECT_EQ(w.getCurrentCutScene(), 0);
  w.TriggerCutScene(0);
  EXPECT_FALSE(w.isNeedCutScene());
  w.isPlayerArrive();
  EXPECT_TRUE(w.isNeedCutScene()) << "200 was passed meanwhile";
  EXPECT_EQ(w.getCurrentCutScene(), 1);
  w.TriggerCutScene(0);
  w.isPlayerArrive();
  EXPECT_FALSE(w.isNeedCutScene()) << "only two";

  at(runner, 1000);
  EXPECT_FALSE(w.isPlayerArrive()) << "at the finish is not beyond it";
  at(runner, 1001);
  EXPECT_TRUE(w.isPlayerArrive());
  EXPECT_TRUE(w.isWinTheGame());
}

TEST_F(ChaseWorldTest, AfterArrivalNoCutSceneIsAskedFor) {
  Ruxen* runner = start(intKey("GameLength", 100) + intKey("CutScenePageTotalNum", 1) + intKey("CutScenePos0", 500));
  at(runner, 600);
  EXPECT_TRUE(world().isPlayerArrive());
  world().render();
  EXPECT_FALSE(world().isNeedCutScene());
}

TEST_F(ChaseWorldTest, TheCutSceneCountIsCutToFiveAndNoneBelowOne) {
  struct Case {
    const char* count;
    int made;
  };
  const Case cases[] = {{"7", 5}, {"3", 3}, {"0", 0}, {"-1", 0}, {nullptr, 0}};
  std::string positions;
  for (int i = 0; i < 7; ++i) positions += intKey(("CutScenePos" + std::to_string(i)).c_str(), 10 * (i + 1));
  for (const Case& c : cases) {
    configure(positions + (c.count
                               ? X::property("CutScenePageTotalNum", "int", std::string("value=\"") + c.count + "\"")
                               : std::string()));
    VozOzerAderiWorld made;
    EXPECT_EQ(made.getCutSceneCount(), c.made) << (c.count ? c.count : "missing");
    for (int i = 0; i < c.made; ++i) EXPECT_EQ(made.getCutScenePosition(i), 10 * (i + 1));
  }
}

TEST_F(ChaseWorldTest, WhilePausedNeitherTheClockNorADelayedMessageMoves) {
  Ruxen* runner = start(intKey("GameLength", 1000) + floatKey("TotalTime", 30));
  XGameMsg* msg = nullptr;
  ASSERT_TRUE(world().postMessage(&msg, 0.5f));
  msg->mType = XGM_GotItem;
  msg->mReceiver = runner->getObjID();
  world().pause();
  for (int i = 0; i < 60; ++i) world().update(1.0f / 60);
  EXPECT_FLOAT_EQ(world().getChaseHud().getElapsed(), 0);
  EXPECT_EQ(world().getChaseHud().getScore(), 0);
  world().resume();
  for (int i = 0; i < 40; ++i) world().update(1.0f / 60);
  EXPECT_GT(world().getChaseHud().getElapsed(), 0.6f);
  EXPECT_EQ(world().getChaseHud().getScore(), 50) << "delivered once running";
}

TEST_F(ChaseWorldTest, AnEndedRunWaitsForATouchToSetTheExitFlag) {
  Ruxen* runner = start(intKey("GameLength", 100) + floatKey("TotalTime", 30));
  at(runner, 200);
  TouchScreen& touch = InputManager::instance().getTouchScreen();
  world().update(1.0f / 60);
  EXPECT_FALSE(world().isExitGame());
  EXPECT_FLOAT_EQ(world().getChaseHud().getElapsed(), 0) << "frozen";
  touch.setTpData(TPData{100, 100, true});
  touch.update();
  world().update(1.0f / 60);
  EXPECT_TRUE(world().isExitGame());
  touch.reset();
}

TEST_F(ChaseWorldTest, ARunThatStepsPastTheFinishKeepsItsTimeThoughTheHudSawItShort) {
  // The HUD takes the runner at the finish ("at or beyond"), but the world
  // freezes it from the frame the runner is beyond: one that never stands
  // exactly on the finish is seen by the HUD only short of it.
  mess().mWord[ArchiveMess::eWord_MiniGameRecord0] = 0;
  Ruxen* runner = start(intKey("GameLength", 1000) + floatKey("TotalTime", 100));
  ChildPressesAButton();  // the child plays the round
  at(runner, 998);
  world().update(12.5f);
  ASSERT_FALSE(world().getChaseHud().isArrived());
  at(runner, 1002);
  world().update(1.0f / 60);
  EXPECT_FLOAT_EQ(world().getChaseHud().getElapsed(), 12.5f) << "frozen";
  mWorld.reset();
  EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0], 12);
}

TEST_F(ChaseWorldTest, TheRecordWorldLosesOnAnEqualTimeAndSkelvaneOnePointShort) {
  mess().mWord[ArchiveMess::eWord_MiniGameRecord0] = 60;
  mMake = [] { return static_cast<XBaseGameWorld*>(new VozOzerAderiWorldSaveRecord); };
  struct Case {
    float elapsed;
    bool win;
  };
  for (const Case& c : {Case{60.0f, false}, Case{59.9f, true}}) {
    Ruxen* runner = start(intKey("GameLength", 1000) + floatKey("TotalTime", 100));
    ChildPressesAButton();  // the child plays the round
    world().getChaseHud().update(c.elapsed);
    at(runner, 1001);
    EXPECT_EQ(world().isWinTheGame() != 0, c.win) << c.elapsed;
  }

  mMake = [] { return static_cast<XBaseGameWorld*>(new SkelvaneWorld); };
  for (int score : {49, 50}) {
    mWorld.reset();
    mess().mWord[ArchiveMess::eWord_MiniGameRecord0] = 60;
    Ruxen* runner = start(intKey("GameLength", 1000) + intKey("ScoreRequied", 50) + intKey("CutScenePageTotalNum", 2));
    EXPECT_EQ(world().getCutSceneCount(), 0);
    world().getChaseHud().addScore(score);
    at(runner, 1001);
    world().getChaseHud().update(30.0f);
    EXPECT_EQ(world().isWinTheGame() != 0, score >= 50) << score;
    mWorld.reset();
    // A run lost at the finish for want of score keeps no time.
    EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0], score >= 50 ? 30 : 60) << score;
  }
}

TEST_F(ChaseWorldTest, TheDodgeKeyAndATouchDownMakeTheRunnerDodgeATouchUpDoesNot) {
  struct Case {
    uint32_t type, a;
    bool dodges;
  };
  const Case cases[] = {
      {InputMessage::eKeyDown, 5, true},        {InputMessage::eTouchHit, 0, true},
      {InputMessage::eTouchReleased, 0, false}, {InputMessage::eKeyDown, 4, false},
      {InputMessage::eTouchDragged, 0, false},
  };
  for (const Case& c : cases) {
    Ruxen* runner = start(intKey("GameLength", 1000));
    runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    InputMessage message{};
    message.type = c.type;
    message.a = c.a;
    EXPECT_EQ(world().InputMsgHandler(message), 1);
    EXPECT_EQ(runner->getLayerSwitcher().isSwitching(), c.dodges) << c.type << " " << c.a;
  }
}

// The HUD over one run: a stored record, the current mini-game index, the
// keys, the time run in one update and where the runner is then.
// The record is kept as the world ends the run at the finish, before the
// world is gone: a device stopped on the card finds it saved.
TEST_F(ChaseWorldTest, TheHudShowsTheTimesAndKeepsANewRecordOfAnArrivedRun) {
  struct Case {
    int stored, index;
    const char* defaultRecord;
    int length;
    float total, elapsed, x;
    const char* yourTime;
    const char* record;
    int progress, slider;
    int storedAfter;
  };
  const Case cases[] = {
      // At the finish counts for the bar; a faster run is the record at
      // once, kept when the world ends it beyond the finish.
      {60, 0, nullptr, 1000, 100, 59.6f, 1000, "00:59", "00:59", 100, 40, 60},
      {60, 0, nullptr, 1000, 100, 59.6f, 1001, "00:59", "00:59", 100, 40, 59},
      {60, 0, nullptr, 1000, 100, 60.0f, 1001, "01:00", "01:00", 100, 40, 60},
      {0, 1, "45", 1000, 100, 30.0f, 1001, "00:30", "00:30", 100, 70, 30},
      // Time up: nothing stored, and the default, never run, is no record.
      {0, 0, nullptr, 1000, 10, 10.0f, 100, "00:10", "--:--", 10, 0, 0},
      {0, 0, nullptr, 1000, 10, 0.0f, 500, "00:00", "--:--", 50, 100, 0},
      {0, 0, nullptr, 0, 0, 1.0f, 100, "00:01", "00:01", 100, 0, 1},          // no length, no time
      {0, 3, nullptr, 1000, 100, 5.0f, 1001, "00:05", "00:05", 100, 95, -1},  // no record slot
  };
  for (const Case& c : cases) {
    mess() = ArchiveMess();
    mess().mWord[ArchiveMess::eWord_MiniGameIndex] = c.index;
    if (c.index < 3) mess().mWord[ArchiveMess::eWord_MiniGameRecord0 + c.index] = c.stored;
    const std::string keys = intKey("GameLength", c.length) + floatKey("TotalTime", c.total) +
                             (c.defaultRecord ? intKey("DefaultRecordTime", std::atoi(c.defaultRecord)) : "");
    Ruxen* runner = start(keys);
    ChildPressesAButton();  // the child plays the round
    at(runner, c.x);
    ChaseHud& hud = world().getChaseHud();
    hud.update(c.elapsed);
    EXPECT_EQ(hud.getYourTimeText(), c.yourTime) << c.elapsed;
    EXPECT_EQ(hud.getRecordText(), c.record) << c.elapsed;
    EXPECT_EQ(hud.getProgress(), c.progress) << c.elapsed;
    EXPECT_EQ(hud.getTimeSlider(), c.slider) << c.elapsed;
    world().isPlayerArrive();
    if (c.index < 3) {
      EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0 + c.index], c.storedAfter) << c.elapsed;
    } else {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0 + i], 0);
    }
    mWorld.reset();
  }
}

// The world ends a run at a finish the HUD last saw the runner short of:
// the best shows the run's time at once, the time kept at once.
TEST_F(ChaseWorldTest, AFinishTheHudSawShortOfItShowsItsTimeAsTheBest) {
  mess() = ArchiveMess();
  Ruxen* runner = start(intKey("GameLength", 1000) + floatKey("TotalTime", 30));
  ChildPressesAButton();  // the child plays the round
  at(runner, 990);
  ChaseHud& hud = world().getChaseHud();
  hud.update(10.5f);
  EXPECT_EQ(hud.getRecordText(), "--:--");
  at(runner, 1010);
  EXPECT_TRUE(world().isPlayerArrive());
  EXPECT_EQ(hud.getYourTimeText(), "00:10");
  EXPECT_EQ(hud.getRecordText(), "00:10");
  EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameRecord0], 10);
}

TEST(ChaseHudTest, ConversionsSaturateAndNaNIsZero) {
  struct Case {
    float in;
    int out;
  };
  const Case cases[] = {{59.6f, 59},
                        {-1.7f, -1},
                        {3e9f, 2147483647},
                        {-3e9f, -2147483647 - 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ChaseHud::truncated(c.in), c.out) << c.in;
}

}  // namespace
