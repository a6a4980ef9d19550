// The activity overlay over the real engine: pushed on layer 3 by the
// engine's activity menu, it shows the engine's texts, leaves the activity
// and restarts it, the first time after its instruction voice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../GameState/TitleTestKit.h"
#include "../IStage/Core/StandInMonitor.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/ActivityHUD.h"
#include "HUD/HUDActionInfo.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/ISSnd.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// Keeps what the overlay tells the open spread.
class NotedMonitor : public StandInMonitor {
 public:
  // Copies the whole notification, so a test can read it after the call has returned. The source
  // pointer inside is copied as a pointer and should be compared, not followed.
  int OnNotify(IStage::ISMonitorNotify* notify) override {
    mNotes.push_back(*notify);
    return 0;
  }
  std::vector<IStage::ISMonitorNotify> mNotes;
};

// The ids are what the overlay looks its controls up by, so they must match those in the overlay's
// code.
std::string ActivityMenuXml() {
  std::string text =
      "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><ActivityHUD><Properties><Id>Menu</Id>"
      "</Properties>";
  for (char const* id : {"ActivityTime", "CorrectAnswer", "WrongAnswer"})
    text += std::string("<XuiLabel><Properties><Id>") + id +
            "</Id><Width>60</Width><Height>20</Height>"
            "</Properties></XuiLabel>";
  for (char const* id : {"ButtonExit", "ButtonRestart"})
    text += std::string("<XuiButton><Properties><Id>") + id +
            "</Id><Width>40</Width><Height>40</Height>"
            "</Properties></XuiButton>";
  return text + "</ActivityHUD></XuiCanvas>";
}

class ActivityHUDTest : public TitleTest {
 protected:
  // The order matters: the overlay's class and scene file are in place before the engine starts,
  // the monitor goes in once the engine has run some frames, and the menu is opened last, so that
  // the monitor is there for every press a test makes.
  void SetUp() override {
    TitleTest::SetUp();
    // The base set-up silences traces, but Played reads them, so the level goes up again. The base
    // tear-down restores the level from before the test.
    setTraceLevel(1);
    // An earlier test's tear-down put the placeholder back.
    IStage::ISSetClassGlue(ActivityHUD::BuiltInClass("ActivityHUD", "XuiScene"));
    WriteText("Data/Xui/Activity.xui", MenuXml());
    ASSERT_GE(StartEngine({{"Root.ActivityHUDTop", "string", "Activity.xui"}}), 0);
    Frames(40);
    mMonitor = new NotedMonitor;
    IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;  // the engine deletes it
    // The action queue is a global shared between tests; emptying it keeps an action left pending
    // elsewhere from running here.
    actionInfo.release();
    // The record belongs to the archiver. It is overwritten with a fresh one so that the restart
    // instruction counts as not yet heard.
    mRecord = GetTitleArchiver()->data_of<ArchiveMess>();
    *mRecord = ArchiveMess();
    ASSERT_GE(ISCore_ShowActivityMenu(1), 0);
    Frames(5);
    // The overlay can be fetched once the frames above have let the menu's navigation take place.
    mHud = ActivityHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_ActivityMenu));
    ASSERT_NE(nullptr, mHud);
  }
  void TearDown() override {
    actionInfo.release();
    TitleTest::TearDown();
  }
  // Called from SetUp, so an override must have its text ready before it calls this class's SetUp.
  virtual std::string MenuXml() const { return ActivityMenuXml(); }
  std::string Text(_XUIOBJ* label) const { return Xui::XuiControlFromHandle(label)->Text; }
  // Gathers what is written to standard output while run executes. Calls must not be nested, since
  // gtest allows one capture of a stream at a time.
  static std::string Traced(std::function<void()> const& run) {
    ::testing::internal::CaptureStdout();
    run();
    return ::testing::internal::GetCapturedStdout();
  }
  // A cue is recognised by the trace of its failure, as the test title brings no sounds. A true
  // result means the cue was asked for, not that it was heard.
  static bool Played(std::string const& traces, char const* cue) {
    return traces.find(std::string("Play sequence ") + cue + " failed") != std::string::npos;
  }
  // Sends the press and then its release to the button's outer object, the whole course of one
  // click.
  void Release(char const* id) {
    _XUIOBJ* button = XuiGetOuter(Xui::XuiFindChildAll(mHud->m_hObj, id, nullptr));
    Xui::XuiSendPress(button, XM_PRESS);
    Xui::XuiSendPress(button, XM_PRESS_RELEASE);
  }
  // Lists the command ids in order of arrival since SetUp. Nothing is cleared between calls, so a
  // second click adds to the first one's entry.
  std::vector<int> Commands() const {
    std::vector<int> commands;
    for (IStage::ISMonitorNotify const& n : mMonitor->mNotes) {
      EXPECT_EQ(IStage::eControlType_HUDButton, n.m_nControlType);
      EXPECT_EQ(0, n.m_nValue);
      EXPECT_NE(nullptr, n.m_pSource) << "the button";
      commands.push_back(n.m_nControlId);
    }
    return commands;
  }

  NotedMonitor* mMonitor = nullptr;
  ArchiveMess* mRecord = nullptr;
  ActivityHUD* mHud = nullptr;
};

TEST_F(ActivityHUDTest, TheOverlayShowsTheEnginesTextsAndHidesItsRestartButton) {
  EXPECT_EQ(1, ISCore_IsActivityMenuShown());
  EXPECT_EQ(0, XuiElementIsShown(mHud->m_hRestart));
  struct Case {
    int ms;
    char const* text;
  };
  // Part seconds are dropped and minutes stop at 99: 59999 ms is 59 whole seconds, 125000 ms is 2
  // * 60 + 5 seconds, and 6000000 ms would be 100 minutes but shows "99:00". Zero empties the
  // label.
  for (Case const& c : {Case{0, ""}, Case{59999, "00:59"}, Case{125000, "02:05"}, Case{6000000, "99:00"}}) {
    EXPECT_EQ(0, ISActivity_SetTimerText(c.ms));
    EXPECT_EQ(c.text, Text(mHud->m_hActivityTime)) << c.ms;
  }
  ISActivity_SetCAText(3);
  ISActivity_SetWaText(2);
  EXPECT_EQ("3", Text(mHud->m_hCorrectAnswer));
  EXPECT_EQ("2", Text(mHud->m_hWrongAnswer));
  // A count of zero is shown as an empty label, not as "0".
  ISActivity_SetWaText(0);
  EXPECT_EQ("", Text(mHud->m_hWrongAnswer));
  EXPECT_EQ("3", Text(mHud->m_hCorrectAnswer)) << "left alone";

  // Without the overlay on layer 3 the setters do nothing.
  ISCore_ShowActivityMenu(0);
  Frames(5);
  EXPECT_EQ(0, ISCore_IsActivityMenuShown());
  EXPECT_EQ(0, ISActivity_SetTimerText(1000));
}

TEST_F(ActivityHUDTest, ExitLeavesTheActivity) {
  std::string const traces = Traced([&] { Release("ButtonExit"); });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_stopIcon_Stopicon")) << traces;
  EXPECT_EQ(std::vector<int>{IStage::eHUD_LeaveActivity}, Commands());
}

TEST_F(ActivityHUDTest, TheFirstRestartWaitsForItsInstructionWithInputHaltedLaterOnesRestartAtOnce) {
  // A stop event that only records, so the instruction voice "plays" until
  // the test ends it.
  std::vector<unsigned long> stopped;
  // The lambda holds a reference to the local list, so the event has to be cleared before this
  // test returns.
  ISSnd_BindSequenceStopEvent([&](unsigned long id) {
    stopped.push_back(id);
    return 0;
  });
  std::string traces = Traced([&] { Release("ButtonRestart"); });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_Repeat_Instr_Repeat_Instr")) << traces;
  // The cue fails to play, yet its stop is still reported through the bound event, with the id of
  // the action that waits for it.
  EXPECT_EQ(std::vector<unsigned long>{HUDActionInfo::HAT_MONITOR_NOTIFY}, stopped);
  EXPECT_TRUE(appGet()->IsInputHalted());
  EXPECT_TRUE(Commands().empty()) << "waits for the voice";
  // The mark is set as the instruction starts, not when it ends.
  EXPECT_EQ(1, mRecord->mWord[ArchiveMess::eWord_RestartInstructionHeard]);

  // Ends the voice by hand. The queue now runs the waiting action, which sends the command, plays
  // the button's own cue and frees input.
  traces = Traced([&] { actionInfo.seqStop(HUDActionInfo::HAT_MONITOR_NOTIFY); });
  EXPECT_EQ(std::vector<int>{IStage::eHUD_ReplayQuestion}, Commands());
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_RepeatButton_RepeatButton")) << traces;
  EXPECT_FALSE(appGet()->IsInputHalted());

  traces = Traced([&] { Release("ButtonRestart"); });
  // Two entries: the first restart's command is still in the list.
  EXPECT_EQ((std::vector<int>{IStage::eHUD_ReplayQuestion, IStage::eHUD_ReplayQuestion}), Commands());
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_RepeatButton_RepeatButton")) << "on the press";
  EXPECT_FALSE(Played(traces, "UI_HUD_Icon_Repeat_Instr_Repeat_Instr"));
  EXPECT_FALSE(appGet()->IsInputHalted());
  ISSnd_ClearSequenceStopEvent();
}

// The fixture title's two overlay scenes hold the five controls.
class PageBookActivityMenuTest : public ActivityHUDTest, public ::testing::WithParamInterface<char const*> {
 protected:
  // The scene is read first because the base SetUp writes it out through MenuXml; read later, the
  // overlay would be built from an empty file.
  void SetUp() override {
    std::ifstream in(std::string(PAGEBOOK_TITLE "/Data/Xui/") + GetParam(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    mScene = text.str();
    ActivityHUDTest::SetUp();
  }
  std::string MenuXml() const override { return mScene; }
  std::string mScene;
};

TEST_P(PageBookActivityMenuTest, TheOverlayFindsItsFiveControls) {
  EXPECT_NE(nullptr, mHud->m_hActivityTime);
  EXPECT_NE(nullptr, mHud->m_hCorrectAnswer);
  EXPECT_NE(nullptr, mHud->m_hWrongAnswer);
  ASSERT_NE(nullptr, mHud->m_hRestart);
  EXPECT_EQ(0, XuiElementIsShown(mHud->m_hRestart));
  EXPECT_NE(nullptr, Xui::XuiFindChildAll(mHud->m_hObj, "ButtonExit", nullptr));
  ISActivity_SetTimerText(125000);
  EXPECT_EQ("02:05", Text(mHud->m_hActivityTime));
}
// Each scene file gets its own run, with a fresh engine and title folder.
INSTANTIATE_TEST_SUITE_P(Placements, PageBookActivityMenuTest,
                         ::testing::Values("ActivityHUDTop.xui", "ActivityHUDBottom.xui"));

}  // namespace
