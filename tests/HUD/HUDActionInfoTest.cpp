// The HUD action queue over the real engine: an action runs once, after its
// cue has stopped and its transition has ended, with input halted meanwhile.
#include <gtest/gtest.h>

#include "../GameState/TitleTestKit.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/HUDActionInfo.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/ISSnd.h"

namespace {

class ActionQueueTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
    Frames(40);
    ASSERT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer());
    ISCore_SetPlayerManualLevel(1);
    actionInfo.release();
  }
  void TearDown() override {
    actionInfo.release();
    TitleTest::TearDown();
  }
};

TEST_F(ActionQueueTest, AnActionRunsOnceWhicheverOfCueAndTransitionEndsLast) {
  for (bool cueFirst : {true, false}) {
    ISCore_SetPlayerManualLevel(1);
    appGet()->SetInputHalted(1, HUDActionInfo::HAT_LEVEL_3);
    if (cueFirst)
      actionInfo.seqStop(HUDActionInfo::HAT_LEVEL_3);
    else
      actionInfo.transEnd(HUDActionInfo::HAT_LEVEL_3);
    EXPECT_EQ(1, ISCore_GetPlayerManualLevel()) << "waits for the other half";
    EXPECT_FALSE(actionInfo.done(HUDActionInfo::HAT_LEVEL_3));
    if (cueFirst)
      actionInfo.transEnd(HUDActionInfo::HAT_LEVEL_3);
    else
      actionInfo.seqStop(HUDActionInfo::HAT_LEVEL_3);
    EXPECT_EQ(3, ISCore_GetPlayerManualLevel());
    EXPECT_FALSE(appGet()->IsInputHalted());
    EXPECT_FALSE(actionInfo.pending()) << "marks cleared";
    ISCore_SetPlayerManualLevel(2);
    actionInfo.seqStop(HUDActionInfo::HAT_LEVEL_3);
    EXPECT_EQ(2, ISCore_GetPlayerManualLevel()) << "ran once";
    actionInfo.clear();
  }
}

TEST_F(ActionQueueTest, AFailingCueRunsTheActionAtOnceAndHoldingActionsOnlyFreeInput) {
  // The overlay's stop event is bound: the failed cue reaches the queue through it.
  actionInfo.transEnd(HUDActionInfo::HAT_LEVEL_2);
  EXPECT_LT(actionInfo.playSequence("No_Such_Cue", HUDActionInfo::HAT_LEVEL_2, 0), 0);
  EXPECT_EQ(2, ISCore_GetPlayerManualLevel());
  EXPECT_FALSE(appGet()->IsInputHalted());

  // With no stop event bound the queue marks the cue itself.
  ISSnd_ClearSequenceStopEvent();
  actionInfo.transEnd(HUDActionInfo::HAT_LEVEL_3);
  actionInfo.playSequence("No_Such_Cue", HUDActionInfo::HAT_LEVEL_3, 0);
  EXPECT_EQ(3, ISCore_GetPlayerManualLevel());
  EXPECT_FALSE(appGet()->IsInputHalted());

  actionInfo.transEnd(HUDActionInfo::HAT_HOLD_INPUT);
  appGet()->SetInputHalted(1, HUDActionInfo::HAT_HOLD_INPUT);
  actionInfo.mInputHalted = true;
  EXPECT_TRUE(appGet()->IsInputHalted());
  actionInfo.seqStop(HUDActionInfo::HAT_HOLD_INPUT);
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_EQ(3, ISCore_GetPlayerManualLevel());

  // Ids outside the table are ignored.
  appGet()->SetInputHalted(1, 12);
  actionInfo.transEnd(12);
  actionInfo.seqStop(12);
  EXPECT_FALSE(actionInfo.done(12));
  EXPECT_LT(actionInfo.playSequence("No_Such_Cue", 12, 0), 0);
  EXPECT_TRUE(appGet()->IsInputHalted());
  appGet()->SetInputHalted(0, 0);
}

TEST_F(ActionQueueTest, ADelayIsCountedDownByTheOverlaysTimer) {
  actionInfo.mDelay[HUDActionInfo::HAT_LEVEL_2] = 0.5f;
  actionInfo.transEnd(HUDActionInfo::HAT_LEVEL_2);
  actionInfo.seqStop(HUDActionInfo::HAT_LEVEL_2);
  EXPECT_EQ(1, ISCore_GetPlayerManualLevel());
  Frames(12, 20);  // 240 ms: one or two 200-ms ticks
  EXPECT_EQ(1, ISCore_GetPlayerManualLevel());
  Frames(30, 20);
  EXPECT_EQ(2, ISCore_GetPlayerManualLevel());
}

}  // namespace
