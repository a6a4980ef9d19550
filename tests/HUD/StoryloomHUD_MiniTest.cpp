// The page overlay over the real engine: its controls at start, what a page
// change hides, keys and presses, and the action queue it drives.
#include <gtest/gtest.h>

#include "../GameState/TitleTestKit.h"
#include "../IStage/Core/StandInMonitor.h"
#include "BaseFramework/AppGameManager.h"
#include "BaseFramework/InputMessage.h"
#include "HUD/HUDActionInfo.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"

namespace {

void Show(_XUIOBJ* control, int show) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
  XuiSendMessage(XuiGetOuter(control), &message);
}

bool Shown(_XUIOBJ* control) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_GET_SHOW_STATE, 0);
  XuiSendMessage(XuiGetOuter(control), &message);
  return state.bShow != 0;
}

// A press and its release on a control, as a tap gives them.
void Tap(_XUIOBJ* control) {
  Xui::XuiSendPress(XuiGetOuter(control), XM_PRESS);
  Xui::XuiSendPress(XuiGetOuter(control), XM_PRESS_RELEASE);
}

// A scene of layer 6 that records the mini-game states it is told.
std::vector<int> gMiniGameStates;
struct MiniGameSceneSpy : XuiObjectImplBase<MiniGameSceneSpy> {
  static std::int32_t DispatchMessage(MiniGameSceneSpy*, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_MINI_GAME_STATE_CHANGED && m->pvData)
      gMiniGameStates.push_back(static_cast<IStage::ISMessageMiniGameState*>(m->pvData)->mState);
    return 0;
  }
};

class OverlayTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
    Frames(40);
    mHud = StoryloomHUD_MiniOnHUDLayer();
    ASSERT_NE(nullptr, mHud);
    actionInfo.release();
    mRecord = GetTitleArchiver()->data_of<ArchiveMess>();
    *mRecord = ArchiveMess();
  }
  void TearDown() override {
    actionInfo.release();
    TitleTest::TearDown();
  }
  void Key(std::uint32_t mask) {
    ISCore_RunFrame(0);
    InputMessage key{InputMessage::eKeyDown, mask, 0};
    ISInput_Process(&key);
  }
  StoryloomHUD_Mini* mHud = nullptr;
  ArchiveMess* mRecord = nullptr;
};

TEST_F(OverlayTest, TheButtonsAtStartAndAPageChangeHidesRepeatAndActivity) {
  ASSERT_TRUE(mHud->m_hLeftArrow && mHud->m_hRightArrow && mHud->m_hMenuArrow && mHud->m_hRepeat &&
              mHud->m_hActivity && mHud->m_hReadTheStory);
  EXPECT_FALSE(Shown(mHud->m_hLeftArrow));
  EXPECT_FALSE(Shown(mHud->m_hRepeat));
  EXPECT_FALSE(Shown(mHud->m_hActivity));
  EXPECT_FALSE(Shown(mHud->m_hReadTheStory));
  EXPECT_TRUE(Shown(mHud->m_hMenuArrow));

  IStage::g_pIStageContext->m_pSpreadMonitor = new StandInMonitor;
  Show(mHud->m_hRepeat, 1);
  Show(mHud->m_hActivity, 1);
  XUIMessage message;
  IStage::ISStagePageChanged page{2};
  IStage::ISMessage(&message, IStage::XM_STAGE_PAGE_CHANGED, &page, IStage::kISStagePageChangedSize);
  XuiSendMessage(XuiGetOuter(mHud->m_hObj), &message);
  EXPECT_FALSE(Shown(mHud->m_hRepeat));
  EXPECT_FALSE(Shown(mHud->m_hActivity));
}

TEST_F(OverlayTest, KeysOneTwoAndThreeTurnForwardBackAndPressTheMenuArrow) {
  // Key 2 with the left arrow hidden turns nothing.
  Key(0x2);
  EXPECT_FALSE(ISInput_IsSkipOneFrame());
  Show(mHud->m_hLeftArrow, 1);
  Key(0x2);
  EXPECT_TRUE(ISInput_IsSkipOneFrame());
  Show(mHud->m_hRightArrow, 0);
  Key(0x1);
  EXPECT_FALSE(ISInput_IsSkipOneFrame());
  Show(mHud->m_hRightArrow, 1);
  Key(0x1);
  EXPECT_TRUE(ISInput_IsSkipOneFrame());
  // Key 3 presses the menu arrow: the press ends both arrow hints.
  EXPECT_EQ(0, mRecord->mWord[ArchiveMess::eWord_MenuArrowHintDone]);
  Key(0x8);
  EXPECT_TRUE(ISInput_IsSkipOneFrame());
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_NextArrowHintDone]);
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_MenuArrowHintDone]);
}

TEST_F(OverlayTest, TheRightArrowsReleaseEndsTheHintsAndActivateHearsItsInstructionOnce) {
  Show(mHud->m_hRightArrow, 1);
  ISCore_RunFrame(0);
  Tap(mHud->m_hRightArrow);
  EXPECT_TRUE(ISInput_IsSkipOneFrame());
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_NextArrowHintDone]);
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_MenuArrowHintDone]);

  // The instruction cue cannot play here: its action runs at once and the
  // input is free again.
  Show(mHud->m_hActivity, 1);
  Tap(mHud->m_hActivity);
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_ActivityInstructionHeard]);
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_FALSE(actionInfo.pending());
}

TEST_F(OverlayTest, ActionElevenRestartsTheMiniGameSceneOfLayerSix) {
  XUIClass const record = MiniGameSceneSpy::ClassRecord("MiniGameSceneSpy", "XuiScene");
  ASSERT_EQ(0, XuiRegisterClass(&record, &MiniGameSceneSpy::s_hClass));
  XuiBuildInheritingTree();
  WriteText("Data/Game.xui",
            "<XuiCanvas version=\"000c\"><Properties><Id>G</Id></Properties><MiniGameSceneSpy><Properties><Id>Game"
            "</Id></Properties></MiniGameSceneSpy></XuiCanvas>");
  ISSceneInitData data;
  ISSceneInitDataInit(&data, "Data/", "Game.xui", nullptr, nullptr, nullptr);
  ASSERT_GE(ISCore_NavigateNewPage(6, &data), 0);
  Frames(5);
  ASSERT_TRUE(XuiIsInstanceOf(ISCore_CurrentScene(6), MiniGameSceneSpy::s_hClass));
  gMiniGameStates.clear();
  actionInfo.transEnd(HUDActionInfo::HAT_MINI_GAME_RESTART);
  EXPECT_TRUE(gMiniGameStates.empty());
  actionInfo.seqStop(HUDActionInfo::HAT_MINI_GAME_RESTART);
  EXPECT_EQ(std::vector<int>{7}, gMiniGameStates);
  ISCore_Uninit();
  Xui::XuiDestroyObjectInQueue();
  XuiUnregisterClass("MiniGameSceneSpy");
  MiniGameSceneSpy::s_hClass = nullptr;
}

TEST_F(OverlayTest, AnOverlayDestroyedWhileAnActionWaitsLeavesTheInputFree) {
  actionInfo.transEnd(HUDActionInfo::HAT_ENTER_ACTIVITY);
  appGet()->SetInputHalted(1, HUDActionInfo::HAT_ENTER_ACTIVITY);
  actionInfo.mInputHalted = true;
  ASSERT_TRUE(appGet()->IsInputHalted());
  XuiDestroyObject(XuiGetOuter(mHud->m_hObj));
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_FALSE(actionInfo.pending());
}

}  // namespace
