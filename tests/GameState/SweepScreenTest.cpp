// The main scene over the real engine and overlay: which swipes turn a page,
// the swipe hint and the reading state it starts from.
#include <gtest/gtest.h>

#include "../IStage/Core/StandInMonitor.h"
#include "Base/InputMessage.h"
#include "BaseFramework/AppGameManager.h"
#include "GameState/StoryloomGameScene.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/IStageContext.h"
#include "MessageService/RDataStreamShell.h"
#include "TitleTestKit.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

void Show(_XUIOBJ* control, int show) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
  XuiSendMessage(XuiGetOuter(control), &message);
}

InputMessage Touch(InputMessage::Type type, int x, int y) {
  return InputMessage{type, 1, (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu)};
}

// The game manager's measured frame rate after half a second of frames.
void MeasureFrameRate(float fps) {
  float const dt = 1.0f / fps;
  for (int i = 0; i < static_cast<int>(fps); ++i) appGet()->Update(dt);
}

struct Swipe {
  char const* what;
  float fps;
  int downX, downY;
  std::vector<int> dragX;  // the drags' x, at the touch-down's y
  int upX, upY;
  double seconds;
  bool turns;
};

class SweepTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
    Frames(40);  // the HUD's transition in
    mHud = StoryloomHUD_MiniOnHUDLayer();
    ASSERT_NE(nullptr, mHud);
    RDataStreamShell none(nullptr, 0);
    mScene.EnterScene(none);
  }
  // Plays the swipe; true when it turned a page.
  bool Play(Swipe const& s) {
    MeasureFrameRate(s.fps);
    ISCore_RunFrame(0);  // clears the frame's input skip
    mScene.InputMsgHandler(Touch(InputMessage::eTouchHit, s.downX, s.downY));
    double const step = s.seconds / (s.dragX.size() + 1);
    for (int x : s.dragX) {
      mClock.seconds += step;
      mScene.InputMsgHandler(Touch(InputMessage::eTouchDragged, x, s.downY));
    }
    mClock.seconds += step;
    mScene.InputMsgHandler(Touch(InputMessage::eTouchReleased, s.upX, s.upY));
    return ISInput_IsSkipOneFrame() != 0;
  }
  StoryloomHUD_Mini* mHud = nullptr;
  StoryloomGameScene mScene;
};

TEST_F(SweepTest, TheSwipeRulesDecideWhichSwipesTurn) {
  Show(mHud->m_hLeftArrow, 1);
  Show(mHud->m_hRightArrow, 1);
  ASSERT_TRUE(mHud->IsRightArrrowEnableAndShow());
  std::vector<Swipe> const swipes = {
      {"40 px in 0.3 s, three drags, 30 fps", 30, 200, 100, {187, 173, 165}, 160, 100, 0.3, true},
      {"one drag at 30 fps", 30, 200, 100, {180}, 160, 100, 0.3, false},
      {"one drag at 15 fps", 15, 200, 100, {180}, 160, 100, 0.3, true},
      {"20 px", 30, 200, 100, {193, 186}, 180, 100, 0.3, false},
      {"21 px", 30, 200, 100, {193, 186}, 179, 100, 0.3, true},
      {"|dy| = |dx|", 30, 200, 100, {190, 180}, 160, 140, 0.3, true},
      {"|dy| > |dx|", 30, 200, 100, {190, 180}, 160, 141, 0.3, false},
      {"the touch-up further than |dx| from the last drag", 30, 200, 100, {205, 210}, 170, 100, 0.3, false},
      {"1.5 s, |dx| 166", 30, 300, 100, {250, 200}, 134, 100, 1.5, false},
      {"1.5 s, |dx| 167", 30, 300, 100, {250, 200}, 133, 100, 1.5, true},
      {"to the right, the left arrow shown", 30, 100, 100, {115, 130}, 140, 100, 0.3, true},
  };
  for (Swipe const& s : swipes) EXPECT_EQ(s.turns, Play(s)) << s.what;
}

TEST_F(SweepTest, AForwardSwipeEndsTheArrowHintsAndAHiddenArrowTurnsNothing) {
  ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
  record->mWord[ArchiveMess::eWord_NextArrowHintDone] = 0;
  record->mWord[ArchiveMess::eWord_MenuArrowHintDone] = 0;
  Swipe const forward{"", 30, 200, 100, {187, 173, 165}, 160, 100, 0.3, true};
  Show(mHud->m_hRightArrow, 0);
  EXPECT_FALSE(Play(forward)) << "the right arrow hidden (last page)";
  EXPECT_EQ(0, record->mWord[ArchiveMess::eWord_NextArrowHintDone]);
  Show(mHud->m_hRightArrow, 1);
  EXPECT_TRUE(Play(forward));
  EXPECT_EQ(1, record->mWord[ArchiveMess::eWord_NextArrowHintDone]);
  EXPECT_EQ(1, record->mWord[ArchiveMess::eWord_MenuArrowHintDone]);
  Swipe const back{"", 30, 100, 100, {115, 130}, 140, 100, 0.3, true};
  Show(mHud->m_hLeftArrow, 0);
  EXPECT_FALSE(Play(back));
}

TEST_F(SweepTest, TheSwipeHintPlaysOnceAfterFiveIdleSecondsOnTheTitleSpread) {
  StoryloomGameScene::sSwipeHintPlayed = false;
  // The stand-in takes the open spread's monitor's place for the test only.
  StandInMonitor monitor;
  IStage::ISSMonitorInterface* const opened = IStage::g_pIStageContext->m_pSpreadMonitor;
  IStage::g_pIStageContext->m_pSpreadMonitor = &monitor;
  Show(mHud->m_hRightArrow, 0);
  for (int i = 0; i < 100; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(0, mScene.HintIdleTime()) << "no count while the right arrow is hidden";
  Show(mHud->m_hRightArrow, 1);
  for (int i = 0; i < 30; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(3000, mScene.HintIdleTime());
  // A key restarts the count.
  mScene.InputMsgHandler(InputMessage{InputMessage::eKeyDown, 0x8, 0});
  EXPECT_EQ(0, mScene.HintIdleTime());
  for (int i = 0; i < 49; ++i) mScene.OnUpdate(0.1f);
  EXPECT_FALSE(StoryloomGameScene::sSwipeHintPlayed);
  mScene.OnUpdate(0.1f);
  EXPECT_TRUE(StoryloomGameScene::sSwipeHintPlayed);
  EXPECT_EQ(0, mScene.HintIdleTime());
  for (int i = 0; i < 60; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(0, mScene.HintIdleTime()) << "once per process";
  IStage::g_pIStageContext->m_pSpreadMonitor = opened;
}

}  // namespace

namespace {

class FirstSpreadTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
  }
};

TEST_F(FirstSpreadTest, TheReadingStateComesFromTheStateRecord) {
  struct Case {
    int savedMode;
    int userRecord;
    bool readToMe;
    int userRecordAfter;  // the flag was set to 5 before
  } const cases[] = {
      {0, 1, true, 1},     // read to me: the wish is on
      {7, 0, false, 0},    // above 2: mode 1
      {-1, -1, false, 5},  // -1 above 2 as unsigned; a user-record word of -1 is not passed
      {2, 1, false, 1},
  };
  for (Case const& c : cases) {
    ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
    *record = ArchiveMess();
    record->mWord[ArchiveMess::eWord_ReadMode] = c.savedMode;
    record->mWord[ArchiveMess::eWord_UserRecord] = c.userRecord;
    ISCore_EnableReadToMe(0);
    ISCore_SetUserRecordEnable(5);
    StoryloomGameScene scene;
    RDataStreamShell none(nullptr, 0);
    scene.EnterScene(none);
    EXPECT_EQ(c.readToMe, ISCore_IsReadToMeEnable() != 0) << c.savedMode;
    EXPECT_EQ(c.userRecordAfter, ISCore_IsUserRecordEnable()) << c.userRecord;
  }
}

}  // namespace

namespace {

// The first spread the main scene opens over a real book: the start keys
// without a saved position, the title page with one.
TEST_F(TitleTest, TheFirstSpreadIsTheStartKeysOrWithASavedPositionTheTitlePage) {
  struct Case {
    char const* what;
    bool saved;
    std::vector<TitleConfig::Row> keys;
    int spread, page;
  } const cases[] = {
      {"no keys", false, {}, 0, 1},
      {"int keys", false, {{"Root.StartSpread", "int", "2"}, {"Root.StartPage", "int", "2"}}, 2, 2},
      {"uint keys", false, {{"Root.StartSpread", "unsigned int", "1"}, {"Root.StartPage", "unsigned int", "2"}}, 1, 2},
      {"saved", true, {{"Root.StartSpread", "int", "2"}, {"Root.StartPage", "int", "2"}}, 0, 1},
  };
  WriteBook();
  for (Case const& c : cases) {
    std::vector<TitleConfig::Row> rows = BookRows();
    rows.insert(rows.end(), c.keys.begin(), c.keys.end());
    ASSERT_GE(StartEngine(rows), 0) << c.what;
    ISCore_SetAsyncLoadingEnable(0);
    ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
    *record = ArchiveMess();
    if (c.saved) {
      record->SetLatestSpreadId(1);
      record->SetLatestPageId(2);
    }
    {
      StoryloomGameScene scene;
      RDataStreamShell none(nullptr, 0);
      scene.EnterScene(none);
      Frames(5);
      EXPECT_EQ(c.spread, ISCore_GetSpreadIndex()) << c.what;
      EXPECT_EQ(c.page, ISCore_GetPageId()) << c.what;
      char const* id = nullptr;
      XuiElementGetId(ISCore_CurrentScene(0), &id);
      EXPECT_EQ("S" + std::to_string(c.spread), id ? id : "") << c.what;
    }
    ISCore_SetAsyncLoadingEnable(1);
    *record = ArchiveMess();
    IStage::GHasOtherSpreadsVisited = 0;
    ISCore_Uninit();
    IStage::ISRestoreClassPlaceholders();
    mConfig.reset();  // a later configuration's load must not be released by this one
  }
}

}  // namespace
