// The page overlay over the real engine: its controls at start, what a page
// change hides, keys and presses, and the action queue it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "../GameState/TitleTestKit.h"
#include "../IStage/Core/StandInMonitor.h"
#include "Base/InputMessage.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/HUDActionInfo.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageContext.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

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
  ASSERT_TRUE(mHud->m_hLeftArrow && mHud->m_hRightArrow && mHud->m_hMenuArrow && mHud->m_hRepeat && mHud->m_hActivity &&
              mHud->m_hReadTheStory);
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
  ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &data), 0);
  Frames(5);
  ASSERT_TRUE(XuiIsInstanceOf(ISCore_CurrentScene(IStage::eLayer_MiniGame), MiniGameSceneSpy::s_hClass));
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

// The overlay over a real book: when the arrows come, in which reading
// modes, and what a full message pool changes.
class OverlayOnABookTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    WriteBook();
    ASSERT_GE(StartEngine(BookRows()), 0);
    ISCore_SetAsyncLoadingEnable(0);
    Frames(40);
    mHud = StoryloomHUD_MiniOnHUDLayer();
    ASSERT_NE(nullptr, mHud);
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
  }
  void TearDown() override {
    actionInfo.release();
    ISCore_SetAsyncLoadingEnable(1);
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    IStage::GHasOtherSpreadsVisited = 0;
    TitleTest::TearDown();
  }
  // Opens the spread in the mode and lets whatever the opening posted be
  // delivered. The book has no narration, so read to me is set on the
  // monitor itself.
  void Open(int spread, int page, int mode) {
    ASSERT_GE(ISCore_OpenSpread(spread, page, mode), 0);
    Frames(5);
    IStage::g_pIStageContext->SpreadMonitor()->SetReadMode(static_cast<IStage::READ_MODE>(mode), 1);
    Frames(200);
    ASSERT_EQ(mode, ISCore_GetReadMode());
  }
  // What the spread scene tells the HUD when its timeline starts or stops.
  void AnimStateChanged() {
    XUIMessage message;
    IStage::ISSpreadAnimStateChanged state;
    IStage::ISMessage(&message, IStage::XM_SPREAD_ANIM_STATE_CHANGED, &state, IStage::kISSpreadAnimStateChangedSize);
    XuiSendMessage(XuiGetOuter(mHud->m_hObj), &message);
  }
  // Seconds of 10-ms frames until the control shows, or -1 within the limit.
  double SecondsUntilShown(_XUIOBJ* control, double limit) {
    for (double t = 0.0; t <= limit; t += 0.01) {
      if (Shown(control)) return t;
      Frames(1, 10);
    }
    return -1.0;
  }
  StoryloomHUD_Mini* mHud = nullptr;
};

TEST_F(OverlayOnABookTest, ReadingOnMyOwnTheArrowsComeAboutOneAndAHalfSecondsAfterTheSpreadStopsAnimating) {
  Open(1, 1, IStage::eReadMode_ReadWithMe);
  ASSERT_TRUE(Shown(mHud->m_hRightArrow)) << "the settled page offers its arrows";
  _XUIOBJ* spread = ISCore_CurrentScene(IStage::eLayer_Spread);
  ASSERT_GE(XuiElementPlayTimeline(spread, 0, 0, 30, 0, 1), 0);
  AnimStateChanged();
  EXPECT_FALSE(Shown(mHud->m_hRightArrow)) << "hidden while the spread animates";
  EXPECT_FALSE(Shown(mHud->m_hLeftArrow));
  for (int i = 0; i < 200 && !ISSpread_TimelineIsStopped(spread); ++i) Frames(1, 10);
  ASSERT_TRUE(ISSpread_TimelineIsStopped(spread));
  AnimStateChanged();
  // The delay is counted by the 200-ms timer, whose first tick also counts
  // the time before the post: within one tick of 1.5 s.
  double const tick = StoryloomHUD_Mini::kTimerPeriodMs / 1000.0;
  double const after = SecondsUntilShown(mHud->m_hRightArrow, 3.0);
  EXPECT_GE(after, StoryloomHUD_Mini::kShowDelay - tick - 0.01);
  EXPECT_LE(after, StoryloomHUD_Mini::kShowDelay + tick + 0.02);
  EXPECT_TRUE(Shown(mHud->m_hLeftArrow)) << "spread 0 comes before";
  EXPECT_TRUE(Shown(mHud->m_hMenuArrow));
}

TEST_F(OverlayOnABookTest, ReadToMeHidesTheArrowsExceptOnTheRewardSpread) {
  struct Case {
    int spread;
    bool shown;
  } const cases[] = {{1, false}, {2, true}};
  for (Case const& c : cases) {
    Open(c.spread, 1, IStage::eReadMode_ReadToMe);
    mHud->UpdateUI();
    Frames(150, 20);
    EXPECT_EQ(c.shown, Shown(mHud->m_hLeftArrow)) << c.spread;
    EXPECT_EQ(c.shown, Shown(mHud->m_hRightArrow)) << c.spread;
  }
}

TEST_F(OverlayOnABookTest, AFullMessagePoolShowsAtOnceWhatWouldWaitOneAndAHalfSeconds) {
  // Read to me on the reward spread's last page: no next page, so only the
  // delayed show brings the right arrow.
  Open(2, 2, IStage::eReadMode_ReadToMe);
  ASSERT_EQ(0, ISCore_IsNextValid());
  mHud->UpdateArrowButtonEnableState(1);
  EXPECT_FALSE(Shown(mHud->m_hRightArrow)) << "waits with room in the pool";
  EXPECT_GE(SecondsUntilShown(mHud->m_hRightArrow, 2.0), StoryloomHUD_Mini::kShowDelay - 0.01);

  mHud->flush();
  Show(mHud->m_hRightArrow, 0);
  for (unsigned i = 0; i < StoryloomHUD_Mini::kMessagePool; ++i) {
    HUDMsg* msg = nullptr;
    ASSERT_TRUE(mHud->postMessage(&msg, 100.0f)) << i;
    msg->mType = 0;
  }
  mHud->UpdateArrowButtonEnableState(1);
  EXPECT_TRUE(Shown(mHud->m_hRightArrow)) << "a full pool shows it at once";
  mHud->flush();
}

// The fixture book PageBook's overlay and skin over the book: its arrows'
// look glows over the "Blink" range.
class OverlayBlinkTest : public OverlayOnABookTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Data/Xui");
    std::filesystem::copy(PAGEBOOK_TITLE "/Data/Xui/Skin", "Data/Xui/Skin", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(PAGEBOOK_TITLE "/Data/Xui/Hud.xui", "Data/Xui/Hud.xui");
    OverlayOnABookTest::SetUp();
  }
  // The lowest and highest opacity of the control's glow over a second of
  // 10-ms frames.
  std::pair<float, float> GlowRange(_XUIOBJ* control) {
    _XUIOBJ* visual = nullptr;
    EXPECT_GE(XuiControlGetVisual(control, &visual), 0);
    _XUIOBJ* glow = visual ? Xui::XuiFindChild(visual, "Glow", nullptr) : nullptr;
    EXPECT_NE(nullptr, glow);
    std::pair<float, float> range{2.0f, -1.0f};
    for (int i = 0; glow && i < 100; ++i) {
      Frames(1, 10);
      float opacity = -1.0f;
      XuiElementGetOpacity(glow, &opacity);
      range.first = std::min(range.first, opacity);
      range.second = std::max(range.second, opacity);
    }
    return range;
  }
};

TEST_F(OverlayBlinkTest, OnSpreadZeroOfANewSaveTheArrowsBlinkUntilTheReaderTurnsForward) {
  Open(0, 1, IStage::eReadMode_ReadWithMe);
  ASSERT_TRUE(Shown(mHud->m_hRightArrow));
  _XUIOBJ* const arrows[] = {mHud->m_hRightArrow, mHud->m_hMenuArrow};
  for (_XUIOBJ* arrow : arrows) {
    std::pair<float, float> const glow = GlowRange(arrow);
    EXPECT_LT(glow.first, 0.1f) << "it pulses";
    EXPECT_GT(glow.second, 0.9f) << "it pulses";
  }
  // A forward turn by the right arrow ends both hints: from the overlay's
  // next refresh on spread 0 is steady.
  Tap(mHud->m_hRightArrow);
  Frames(5);
  ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
  EXPECT_EQ(1, record->mWord[ArchiveMess::eWord_NextArrowHintDone]);
  EXPECT_EQ(1, record->mWord[ArchiveMess::eWord_MenuArrowHintDone]);
  mHud->UpdateArrowButtonEnableState(1);
  for (_XUIOBJ* arrow : arrows) EXPECT_LT(GlowRange(arrow).second, 0.01f) << "steady";

  // Blinking again, then on another spread: the hints stay on spread 0.
  *record = ArchiveMess();
  mHud->UpdateArrowButtonEnableState(1);
  ASSERT_GT(GlowRange(mHud->m_hRightArrow).second, 0.9f);
  Open(1, 1, IStage::eReadMode_ReadWithMe);
  mHud->UpdateArrowButtonEnableState(1);
  for (_XUIOBJ* arrow : arrows) EXPECT_LT(GlowRange(arrow).second, 0.01f) << "steady on spread 1";
}

}  // namespace
