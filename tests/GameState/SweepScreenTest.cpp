// The main scene over the real engine and overlay: which swipes turn a page,
// the swipe hint, the reading state it starts from and the clock it runs
// the engine by.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../IStage/Core/StandInMonitor.h"
#include "Base/InputMessage.h"
#include "BaseFramework/AppGameManager.h"
#include "GameState/StoryloomGameScene.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageContext.h"
#include "MessageService/RDataStreamShell.h"
#include "TitleTestKit.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUITimelineCtl.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// Shows or hides a HUD control through the message system. The tests use it on the two arrows,
// because a swipe turns a page only in a direction whose arrow is shown.
void Show(_XUIOBJ* control, int show) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
  XuiSendMessage(XuiGetOuter(control), &message);
}

InputMessage Touch(InputMessage::Type type, int x, int y) {
  // Packs y into the high and x into the low 16 bits: (200, 100) becomes 0x006400C8. The mask
  // stops a negative x from spilling into the y half.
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
  // The whole time from touch-down to touch-up, shared evenly among the drags and the release.
  double seconds;
  bool turns;
};

class SweepTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
    // The HUD must have finished appearing before it is looked up and its arrows are used.
    Frames(40);  // the HUD's transition in
    mHud = StoryloomHUD_MiniOnHUDLayer();
    ASSERT_NE(nullptr, mHud);
    // An empty stream: the scene is entered without any parameters.
    RDataStreamShell none(nullptr, 0);
    mScene.EnterScene(none);
  }
  // Plays the swipe; true when it turned a page.
  bool Play(Swipe const& s) {
    // The rate is set for each swipe because the number of drags a turn needs depends on it.
    MeasureFrameRate(s.fps);
    // A page turn is recognised below by the engine's skip flag, so a flag left over from the
    // previous swipe would count as a turn. Running a frame of 0 ms clears it without moving time.
    ISCore_RunFrame(0);  // clears the frame's input skip
    mScene.InputMsgHandler(Touch(InputMessage::eTouchHit, s.downX, s.downY));
    // Three drags in 0.3 s give four steps of 0.075 s. The clock moves before each event, so the
    // release comes exactly `seconds` after the touch-down.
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
  // Both arrows are shown, so the gesture alone decides the result.
  Show(mHud->m_hLeftArrow, 1);
  Show(mHud->m_hRightArrow, 1);
  ASSERT_TRUE(mHud->IsRightArrrowEnableAndShow());
  // The rows come in pairs around each limit. 200 to 180 is 20 px and too short, 200 to 179 is 21
  // and enough. With |dx| 40, a |dy| of 40 passes and 41 fails. One drag is enough at 15 fps but
  // not at 30. A release 40 px from the last drag, with |dx| only 30, fails. In 1.5 s a swipe must
  // reach 167 px, while 21 px will do in 0.3 s.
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
  // Both words start at 0 so that the swipe is seen to set them. The refused swipe must leave them
  // alone, and the one that turns sets both.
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
  // A swipe to the right depends on the left arrow, so hiding that one alone blocks it while the
  // right arrow is still shown.
  Show(mHud->m_hLeftArrow, 0);
  EXPECT_FALSE(Play(back));
}

TEST_F(SweepTest, TheSwipeHintPlaysOnceAfterFiveIdleSecondsOnTheTitleSpread) {
  // The flag is static and lasts for the whole process, so an earlier test could have set it
  // already.
  StoryloomGameScene::sSwipeHintPlayed = false;
  // The stand-in takes the open spread's monitor's place for the test only.
  StandInMonitor monitor;
  // The real monitor is kept and put back at the end, before the local one goes out of scope and
  // before TearDown. The checks in between are EXPECTs, which do not leave the test early, so the
  // restoring line is reached.
  IStage::ISSMonitorInterface* const opened = IStage::g_pIStageContext->m_pSpreadMonitor;
  IStage::g_pIStageContext->m_pSpreadMonitor = &monitor;
  Show(mHud->m_hRightArrow, 0);
  for (int i = 0; i < 100; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(0, mScene.HintIdleTime()) << "no count while the right arrow is hidden";
  Show(mHud->m_hRightArrow, 1);
  // Thirty updates of 0.1 s count as 3000 ms of idling.
  for (int i = 0; i < 30; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(3000, mScene.HintIdleTime());
  // A key restarts the count.
  mScene.InputMsgHandler(InputMessage{InputMessage::eKeyDown, 0x8, 0});
  EXPECT_EQ(0, mScene.HintIdleTime());
  // From 0 again, 49 updates make 4900 ms, just under five seconds; the next one reaches 5000,
  // plays the hint and sets the count back to 0.
  for (int i = 0; i < 49; ++i) mScene.OnUpdate(0.1f);
  EXPECT_FALSE(StoryloomGameScene::sSwipeHintPlayed);
  mScene.OnUpdate(0.1f);
  EXPECT_TRUE(StoryloomGameScene::sSwipeHintPlayed);
  EXPECT_EQ(0, mScene.HintIdleTime());
  // Six more idle seconds would be enough for a second hint, but the count no longer grows once
  // the flag is set.
  for (int i = 0; i < 60; ++i) mScene.OnUpdate(0.1f);
  EXPECT_EQ(0, mScene.HintIdleTime()) << "once per process";
  IStage::g_pIStageContext->m_pSpreadMonitor = opened;
}

}  // namespace

namespace {

// Starts the engine but enters no scene, so that each case can fill the state record first.
class FirstSpreadTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_GE(StartEngine(), 0);
  }
};

TEST_F(FirstSpreadTest, TheReadingStateComesFromTheStateRecord) {
  struct Case {
    // A saved mode of 0 turns read-to-me on, and 1 or 2 leaves it off. Modes are compared as
    // unsigned, so -1 becomes 4294967295 and is handled like 7: both fall back to mode 1.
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
    // Read-to-me starts off so that the case which enables it shows.
    ISCore_EnableReadToMe(0);
    // No case passes 5, so finding 5 afterwards proves that the user-record word was not handed
    // on.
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
  // Start keys are accepted as int or as unsigned int. With a saved position they are ignored: the
  // keys ask for spread 2, page 2, yet spread 0, page 1 opens.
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
    // Spreads load without the background path here, so a few frames are enough before the checks.
    ISCore_SetAsyncLoadingEnable(0);
    ArchiveMess* record = GetTitleArchiver()->data_of<ArchiveMess>();
    *record = ArchiveMess();
    if (c.saved) {
      // Spread 1, page 2 differs from both the keys and the expected title page, so the result
      // tells which source was used.
      record->SetLatestSpreadId(1);
      record->SetLatestPageId(2);
    }
    {
      // The inner block ends the scene's life before the engine is shut down below.
      StoryloomGameScene scene;
      RDataStreamShell none(nullptr, 0);
      scene.EnterScene(none);
      Frames(5);
      EXPECT_EQ(c.spread, ISCore_GetSpreadIndex()) << c.what;
      EXPECT_EQ(c.page, ISCore_GetPageId()) << c.what;
      // Starts as null and is replaced by an empty string in the comparison, so a scene without an
      // id fails the check instead of crashing it.
      char const* id = nullptr;
      XuiElementGetId(ISCore_CurrentScene(IStage::eLayer_Spread), &id);
      EXPECT_EQ("S" + std::to_string(c.spread), id ? id : "") << c.what;
    }
    // Each case starts its own engine, so the global settings, the record and the visited mark go
    // back to their starting values before the next one.
    ISCore_SetAsyncLoadingEnable(1);
    *record = ArchiveMess();
    IStage::GHasOtherSpreadsVisited = 0;
    ISCore_Uninit();
    IStage::ISRestoreClassGlue();
    mConfig.reset();  // a later configuration's load must not be released by this one
  }
}

}  // namespace

namespace {

// The frames (1-based) in which it got its framework timer.
struct TimerProbe : XuiObjectImplBase<TimerProbe> {
  // Static because DispatchMessage is static. The test writes sFrame before each update, and the
  // probe copies it when the timer message arrives.
  static std::vector<int> sFired;
  static int sFrame;
  static std::int32_t DispatchMessage(TimerProbe*, XUIMessage* m) {
    if (m->dwMessage == XM_TIMER) sFired.push_back(sFrame);
    return 0;
  }
};
std::vector<int> TimerProbe::sFired;
int TimerProbe::sFrame = 0;

// The main scene's frames of 1/60 s over the opened title spread, whose
// timeline is 600 frames long.
class GameSceneClockTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    WriteBook();
    std::string scene;
    // Using the zero character as the delimiter makes getline read the whole text file in one go.
    std::getline(std::ifstream("Data/B/S0/S0.xui"), scene, '\0');
    // 15 is the length of "<Time>30</Time>". The file has to be changed before the engine opens
    // the spread, or the timeline would keep its 30 frames.
    scene.replace(scene.find("<Time>30</Time>"), 15, "<Time>600</Time>");
    WriteText("Data/B/S0/S0.xui", scene);
    ASSERT_GE(StartEngine(BookRows()), 0);
    ISCore_SetAsyncLoadingEnable(0);
    XUIClass const probe = TimerProbe::ClassRecord("TimerProbe", "XuiElement");
    // The class must be registered before an object of it can be created by name.
    ASSERT_EQ(0, XuiRegisterClass(&probe, &TimerProbe::s_hClass));
    ASSERT_EQ(0, XuiCreateObject("TimerProbe", &mProbe));
    TimerProbe::sFired.clear();
    TimerProbe::sFrame = 0;
    RDataStreamShell none(nullptr, 0);
    mScene.EnterScene(none);
    Frames(5);
  }
  void TearDown() override {
    // SetUp can stop at an ASSERT before the probe exists, hence the test. The rest undoes SetUp
    // in reverse: the object goes first, the queue is emptied, the engine ends, and only then is
    // its class unregistered.
    if (mProbe) XuiDestroyObject(mProbe);
    Xui::XuiDestroyObjectInQueue();
    ISCore_SetAsyncLoadingEnable(1);
    ISCore_Uninit();
    XuiUnregisterClass("TimerProbe");
    // The handle is static, so it is cleared to keep the next test from using a class that is no
    // longer registered.
    TimerProbe::s_hClass = nullptr;
    TitleTest::TearDown();
  }
  _XUIOBJ* mProbe = nullptr;
  StoryloomGameScene mScene;
};

TEST_F(GameSceneClockTest, SixtyFramesASecondRunTheEngineOnRealTime) {
  IStage::ISSpreadMonitor* monitor = IStage::g_pIStageContext->SpreadMonitor();
  ASSERT_NE(nullptr, monitor);
  _XUIOBJ* const spread = ISCore_CurrentScene(IStage::eLayer_Spread);
  ASSERT_NE(nullptr, spread);
  // A control of the page that waits 10 s, a framework timer of 10 s and the
  // spread's timeline of 600 frames (10 s at 60 frames a second).
  auto* delayed = new IStage::CommonControlInfo;
  delayed->m_nControlType = IStage::eControlType_Animation;
  delayed->m_nPageId = 1;
  delayed->m_nDelayTime = 10000;
  monitor->m_nControlList.push_back(delayed);
  // The control was appended last, so its index is the list's size minus one. A result of 1 means
  // the monitor has taken up its delay.
  ASSERT_EQ(1, monitor->shouldControlWait(delayed, static_cast<int>(monitor->m_nControlList.size()) - 1));
  ASSERT_EQ(0, XuiSetTimer(mProbe, 1, 10000));
  ASSERT_EQ(0, XuiElementPlayTimeline(spread, 0, 0, -1, 0, 0));
  XUITimeline* timeline = nullptr;
  ASSERT_EQ(0, XuiElementGetTimeline(spread, &timeline));
  ASSERT_EQ(600, timeline->mLength);

  // Frames already ran in SetUp, so the total time is compared from this point and not from 0.
  int const start = ISCore_GetFrameTotalTime();
  std::vector<int> firstSteps;
  int delayFired = 0, timelineEnded = 0, timelineMoves = 0, timelineAt = 0;
  for (int frame = 1; frame <= 6000; ++frame) {
    // Set before the update, because the timer message is sent during it.
    TimerProbe::sFrame = frame;
    mScene.OnUpdate(1.0f / 60.0f);
    if (frame <= 6) firstSteps.push_back(ISCore_GetFrameDeltaTime());
    // Frames count from 1, so 0 stands for "not yet" and only the first frame with the started
    // state is kept.
    if (!delayFired && delayed->m_nState == IStage::kStateStarted) delayFired = frame;
    if (timeline->mTime != timelineAt) ++timelineMoves;
    timelineAt = timeline->mTime;
    if (!timelineEnded && ISSpread_TimelineIsStopped(spread)) timelineEnded = frame;
  }
  // A frame is 16.67 ms but steps are whole milliseconds, with the fraction carried on: the totals
  // 16, 33 and 50 give steps of 16, 17 and 17, and every three frames come to exactly 50 ms.
  EXPECT_EQ(firstSteps, (std::vector<int>{16, 17, 17, 16, 17, 17}));
  // 6000 frames of 1/60 s are 100 s. The 1 ms of tolerance covers a fraction still being carried.
  EXPECT_NEAR(ISCore_GetFrameTotalTime() - start, 100000, 1);
  EXPECT_EQ(delayFired, 600);
  // The timer repeats without drifting: 10000 ms are 600 frames, and the tenth firing is still on
  // frame 6000.
  EXPECT_EQ(TimerProbe::sFired, (std::vector<int>{600, 1200, 1800, 2400, 3000, 3600, 4200, 4800, 5400, 6000}));
  // The timeline's clock takes 16 ms steps and pays back 2 ms every third:
  // a 17 ms frame drops a millisecond, and the timeline keeps 60 frames a second.
  EXPECT_EQ(timelineAt, Xui::XuiFrameToMs(600));
  // The timeline's time changed in exactly 600 updates, one for each of its frames, so none was
  // skipped on the way to the end.
  EXPECT_EQ(timelineMoves, 600);
  // The stop is noticed only after the last of the 600 frames has been shown, within four updates.
  EXPECT_GT(timelineEnded, 600);
  EXPECT_LT(timelineEnded, 605);
}

}  // namespace
