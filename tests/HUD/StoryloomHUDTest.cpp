// The reader's menu over the real engine, opened on the HUD layer above the
// page overlay: its life (opening, closing by itself, by key, arrow and
// background), its tabs and tutorials, the items and the actions they leave
// behind, the contents grid and the parsing of the title's maps and formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

#include "../GameState/TitleTestKit.h"
#include "../IStage/Core/StandInMonitor.h"
#include "Base/InputMessage.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/HUDActionInfo.h"
#include "HUD/StoryloomHUD.h"
#include "HUD/StoryloomHUD_Mini.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/ISSnd.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveTutorial.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUITimelineCtl.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// A spread monitor that keeps the HUD commands it is told.
class CommandMonitor : public StandInMonitor {
 public:
  // Ids are kept in the order they arrive, duplicates included. A null notification or one of
  // another control type is dropped, and the answer is 0 in every case.
  int OnNotify(IStage::ISMonitorNotify* notify) override {
    if (notify && notify->m_nControlType == IStage::kISMonitorNotifyHUDCommand)
      mCommands.push_back(notify->m_nControlId);
    return 0;
  }
  // Nothing in the fixture empties this list, so a test that closes the menu several times has to
  // compare against a running total.
  std::vector<int> mCommands;
};

// GoogleTest allows one capture of standard output at a time, so a run handed to Capture must not
// start another.
std::string Capture(std::function<void()> const& run) {
  ::testing::internal::CaptureStdout();
  run();
  return ::testing::internal::GetCapturedStdout();
}

// A cue is recognised by the trace of its failure: it proves the menu asked for the cue, not that
// a sound was heard. The closing " failed" also keeps a cue name from matching a longer one that
// starts the same way.
bool Played(std::string const& traces, char const* cue) {
  return traces.find(std::string("Play sequence ") + cue + " failed") != std::string::npos;
}

// Named frames over a pad element: {name, frame, stop}.
struct Frame {
  char const* name;
  // Counted in frames, not milliseconds; the contents test converts with XuiFrameToMs before it
  // compares with a timeline's time.
  int time;
  // True ends a range by halting the timeline on this frame; false lets it play on.
  bool stop;
};

// The opacity keys hold the value 1 at both ends, so nothing changes on screen: the track only
// gives the timeline its length. The caller must supply an element with the Id "Pad" beside this
// text, and a length that reaches its last named frame, such as 45 for "EndPress".
std::string Timelines(std::vector<Frame> const& frames, int length) {
  std::string text = "<Timelines><NamedFrames>";
  for (Frame const& f : frames)
    text += std::string("<NamedFrame><Name>") + f.name + "</Name><Time>" + std::to_string(f.time) + "</Time><Command>" +
            (f.stop ? "stop" : "play") + "</Command></NamedFrame>";
  return text +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time>"
         "<Prop>1</Prop></KeyFrame><KeyFrame><Time>" +
         std::to_string(length) + "</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>";
}

// The id and extra go into the XML as they are, without escaping, and extra has to be property
// elements because it lands inside Properties.
std::string Control(char const* cls, std::string const& id, int x, int y, std::string const& extra = "") {
  return std::string("<") + cls + "><Properties><Id>" + id + "</Id><Width>40</Width><Height>40</Height><Position>" +
         std::to_string(x) + "," + std::to_string(y) + ",0</Position>" + extra + "</Properties></" + cls + ">";
}

// The menu skin: the buttons' look with its standard and selection frames.
std::string MenuSkinXml() {
  // Each look is a range from a playing frame to a stopping one: Normal 0 to 10, NormalSel 20 to
  // 30, Press 40 to 45. The starts differ, so a test can tell a highlighted button from a resting
  // one by the time of its timeline alone.
  return "<XuiCanvas version=\"000c\"><Properties><Id>MenuSkin</Id></Properties><XuiVisual><Properties><Id>XuiButton"
         "</Id><Width>40</Width><Height>40</Height></Properties><XuiElement><Properties><Id>Pad</Id></Properties>"
         "</XuiElement>" +
         Timelines({{"Normal", 0, false},
                    {"EndNormal", 10, true},
                    {"NormalSel", 20, false},
                    {"EndNormalSel", 30, true},
                    {"Press", 40, false},
                    {"EndPress", 45, true}},
                   45) +
         "</XuiVisual></XuiCanvas>";
}

// The menu scene; with slowLeave its leaving transition runs 30 frames.
std::string MenuSceneXml(bool slowLeave) {
  std::string body;
  int x = 0;
  for (char const* tab : {"ReadingMode", "ReadingLevel", "TableofContents", "MiniGames", "MyRecord"}) {
    body += Control("XuiButton", tab, x, 0);
    // Buttons are 40 wide, so a step of 45 leaves a gap of 5: the tabs stand at 0, 45, 90, 135 and
    // 180.
    x += 45;
  }
  body += Control("XuiBackButton", "Down_Arrowhead", 400, 0);
  body += Control("XuiButton", "BackGroundButton", 440, 0);
  // The radio buttons sit inside an element named after their group, which matches the "Reading
  // mode\Read to me" form of path that GetControlName gives.
  body += "<XuiElement><Properties><Id>Reading mode</Id></Properties>" +
          Control("XuiRadioButton", "Read to me", 0, 50) + Control("XuiRadioButton", "Read with me", 45, 50) +
          Control("XuiRadioButton", "Read on my own", 90, 50) + "</XuiElement>";
  body += "<XuiElement><Properties><Id>Reading level</Id></Properties>" +
          Control("XuiRadioButton", "ReadingLevel_1", 0, 100) + Control("XuiRadioButton", "ReadingLevel_2", 45, 100) +
          Control("XuiRadioButton", "ReadingLevel_3", 90, 100) + "</XuiElement>";
  // These items share one position. That does not disturb the tests, because they notify a control
  // by its id and never by a point on the screen.
  for (char const* item :
       {"Title page", "Reword page", "Glossary page", "Start recording", "UserRecordSwither", "MiniGameButton2"})
    body += Control("XuiButton", item, 200, 100);
  body +=
      "<XuiGroup><Properties><Id>PreviewGroup</Id><Width>400</Width><Height>100</Height><Position>0,150,0"
      "</Position></Properties>";
  // The previews all start at 0,0 so that any other position a test reads has been set by the
  // menu's grid. Buttons 15 and 16 must stay next to each other in the text: the fourteen-spread
  // test replaces the two as one string.
  for (int n = 1; n <= 16; ++n) body += Control("XuiButton", "PreviewButton" + std::to_string(n), 0, 0);
  body += "</XuiGroup>";
  std::string timeline = "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>";
  // The slow form gives a leaving range of 130 - 100 = 30 frames, long enough for a test to look
  // at the menu midway. The quick form names no leaving range at all, only the one for popping up.
  timeline += slowLeave ? Timelines({{"TransBackFrom", 100, false}, {"EndTransBackFrom", 130, true}}, 130)
                        : Timelines({{"Pop_up_2_up", 0, false}, {"End_Pop_up_2_up", 5, true}}, 5);
  return "<XuiCanvas version=\"000c\"><Properties><Id>MenuRoot</Id></Properties><StoryloomHUD><Properties><Id>Menu"
         "</Id><Width>480</Width><Height>272</Height></Properties>" +
         body + timeline + "</StoryloomHUD></XuiCanvas>";
}

// A mono 16-bit WAV of silence.
void WriteSilence(std::string const& path, double seconds) {
  // Twenty seconds give 22050 * 20 = 441000 samples, which is 882000 bytes of data.
  auto const frames = static_cast<std::uint32_t>(22050 * seconds);
  std::ofstream out(path, std::ios::binary);
  // Writes the lowest byte first, as RIFF files need whatever the host's byte order: word(44100,
  // 4) puts out 44 AC 00 00 in hexadecimal.
  auto word = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  out << "RIFF";
  // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk and
  // 8 for the data chunk's header make 36, and then the samples at two bytes each.
  word(36 + frames * 2, 4);
  out << "WAVEfmt ";
  word(16, 4);
  // Format 1 is plain PCM, and the next word is the single channel.
  word(1, 2);
  word(1, 2);
  word(22050, 4);
  // Bytes per second, 22050 samples of 2 bytes; the two words after it are the bytes per sample
  // frame and the bits per sample. All three must agree with the rate above.
  word(44100, 4);
  word(2, 2);
  word(16, 2);
  out << "data";
  word(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) word(0, 2);
}

class MenuTest : public TitleTest {
 protected:
  void TearDown() override {
    // actionInfo is shared by all the tests, so whatever is still waiting is let go while the
    // engine stands, before the base class takes it down.
    actionInfo.release();
    TitleTest::TearDown();
  }

  // The engine with the overlay on layer 1, the menu's keys and the given
  // rows; the monitor stands at spread 2.
  void Start(std::vector<TitleConfig::Row> rows = {}, bool slowLeave = false, bool skin = true) {
    WriteText("Data/Xui/Skin/Menu.xui", MenuSkinXml());
    WriteText("Data/Xui/Menu.xui", MenuSceneXml(slowLeave));
    // The length matters: the voice must still be sounding when a test finds the input halted many
    // frames later, so that only ISSnd_StopSequence ends it.
    WriteSilence(mTitle.path() + "/long.wav", 20.0);
    // Only two cues are given to the book's package. The other menu cues the tests look for cannot
    // play and leave the failure trace that Played searches for, while these two really start and
    // hold the input.
    WriteText(
        "Data/cues0.xml",
        "<SoundCues><SoundCue SoundCueName=\"All_All_All_Tutorial_ReadingMode\"><SoundNode FilePath=\"long.wav\"/>"
        "</SoundCue><SoundCue SoundCueName=\"UI_HUD_Icon_ReadWithME_ReadWithME\"><SoundNode "
        "FilePath=\"long.wav\"/></SoundCue></SoundCues>");
    // The two counts add up to the eight pages that the first test expects in m_nPageTotal.
    std::vector<TitleConfig::Row> all = {
        {"Book.B.SpreadPageCount", "int", "6"},
        {"Book.B.OtherPageCount", "int", "2"},
        {"Book.B.SequencePkg.Pkg_0.AudioFilePath", "string", mTitle.path() + "/"},
        {"Book.B.SequencePkg.Pkg_0.CuesFileFullPath", "string", mTitle.path() + "/Data/cues0.xml"}};
    // Leaving this row out is how a test makes the menu's initialisation fail.
    if (skin) all.push_back({"Book.B.HUDSkin_2", "string", "Data\\Xui\\Skin\\Menu.xui"});
    all.insert(all.end(), rows.begin(), rows.end());
    // An earlier test's tear-down put the placeholders back.
    IStage::ISSetClassGlue(StoryloomHUD::BuiltInClass("StoryloomHUD", "XuiScene"));
    ASSERT_GE(StartEngine(all), 0);
    // The overlay needs some frames to come up, and the check after this depends on it.
    Frames(40);
    ASSERT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer());
    // Put in the context in place of the engine's own monitor, so that the menu's commands end up
    // in mCommands and the menu takes its spread and read mode from the values set here.
    mMonitor = new CommandMonitor;
    mMonitor->mSpread = 2;
    mMonitor->mMode = IStage::eReadMode_ReadOnMyOwn;
    IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;
    // The pending action and the tutorial flags are both reset, since each would change what a
    // test hears: a flag already set makes a tab or item play its short sound instead of its
    // tutorial.
    actionInfo.release();
    *GetTitleArchiver()->data_of<ArchiveTutorial>() = ArchiveTutorial();
  }

  // Navigates the HUD layer to the menu as the overlay's menu arrow does.
  StoryloomHUD* Open() {
    // The scene is read from disk at each opening, so a test may rewrite Menu.xui after Start and
    // still have it used.
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "Data/Xui/", "Menu.xui", nullptr, nullptr, nullptr);
    mOpenStatus = ISCore_NavigateForward(IStage::eLayer_HUD, &data);
    // Navigation takes effect over the following frames. If the menu did not come up the result is
    // null, which is why callers assert on it before using it.
    Frames(10);
    return StoryloomHUDOnHUDLayer();
  }

  // The search goes through all descendants, so the radio buttons and previews are found inside
  // their groups too. For messages and for position or visibility calls, the tests pass the result
  // through XuiGetOuter first.
  _XUIOBJ* Child(StoryloomHUD* menu, char const* id) { return Xui::XuiFindChildAll(menu->m_hObj, id, nullptr); }
  // Goes round touch input: the notification starts at the control itself and bubbles up to the
  // menu, so a hidden or covered button would answer as well. Tests that care about visibility
  // must check it themselves.
  void Notify(StoryloomHUD* menu, char const* id, std::uint32_t code) {
    _XUIOBJ* control = Child(menu, id);
    // A failed ASSERT leaves only this helper, not the test that called it; the id in the message
    // shows which control the scene lacks.
    ASSERT_NE(nullptr, control) << id;
    Xui::XuiBubbleNotify(XuiGetOuter(control), code, XuiGetOuter(control), nullptr, 0);
  }
  // Tabs, contents previews and the background act on the press.
  void Press(StoryloomHUD* menu, char const* id) { Notify(menu, id, XUI_NOTIFY_PRESS); }
  // Items such as a read mode or a level act on the release, which one test sends without any
  // press before it.
  void Release(StoryloomHUD* menu, char const* id) { Notify(menu, id, XUI_NOTIFY_PRESS_RELEASE); }
  // No frame runs between the two, so the menu receives both before it is updated again.
  void Tap(StoryloomHUD* menu, char const* id) {
    Press(menu, id);
    Release(menu, id);
  }
  // What the run traces, on standard output or the debug service.
  std::string Traced(std::function<void()> const& run) {
    // Tracing is on for this run alone and goes back to 0 afterwards, so other steps of a test add
    // nothing to the text.
    setTraceLevel(1);
    ::testing::internal::CaptureStderr();
    std::string const text = Capture(run);
    // The two streams are joined one after the other, so the result shows whether a line was
    // written but not its order against lines of the other stream.
    std::string const errors = ::testing::internal::GetCapturedStderr();
    setTraceLevel(0);
    return text + errors;
  }
  // The configuration replaced by these rows alone (the engine keeps what it read).
  void Reconfigure(std::vector<TitleConfig::Row> const& rows) {
    // The old configuration is destroyed before the new one is built. With the second reset alone
    // the new one would be constructed first, and for a moment two would exist. Rows that are not
    // given again are gone, so a test that opens the menu afterwards must repeat the skin row.
    mConfig.reset();
    mConfig.reset(new TitleConfig(rows));
  }
  bool MenuShown() { return StoryloomHUDOnHUDLayer() != nullptr; }
  int Commands(int command) {
    int n = 0;
    // The comparison binds tighter than the addition, so each match adds 1 and anything else adds
    // 0.
    for (int c : mMonitor->mCommands) n += c == command;
    return n;
  }

  CommandMonitor* mMonitor = nullptr;
  std::int32_t mOpenStatus = 0;
};

TEST_F(MenuTest, OpensWithItsSoundAndClosesByItselfAfterFiveSecondsUnlessATabIsUsed) {
  Start();
  StoryloomHUD* menu = nullptr;
  std::string const opened = Traced([&] { menu = Open(); });
  ASSERT_NE(nullptr, menu);
  EXPECT_TRUE(Played(opened, "UI_HUD_Icon_OpenSFX_OpenSFX"));
  EXPECT_EQ(2, menu->m_nCoverIndex);
  EXPECT_EQ(8, menu->m_nPageTotal);

  // 100 ms per tick: still open at 5000 ms, closed once above.
  for (int i = 0; i < 80 && StoryloomHUD::s_nCloseCounterMs < StoryloomHUD::kCloseAfterMs; ++i) Frames(1, 100);
  // Equality can be asked for because ticks of 100 ms land exactly on the limit, after 50 of them.
  // The bound of 80 ends the loop if the counter never gets there.
  ASSERT_EQ(StoryloomHUD::kCloseAfterMs, StoryloomHUD::s_nCloseCounterMs);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(0, Commands(IStage::eHUD_MenuClosed));
  Frames(3, 100);
  EXPECT_FALSE(MenuShown());
  EXPECT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer());
  EXPECT_EQ(1, Commands(IStage::eHUD_MenuClosed));
  // The counter belongs to the class and not to one menu, so a leftover count would shorten the
  // life of the next menu opened.
  EXPECT_EQ(0, StoryloomHUD::s_nCloseCounterMs);

  // A tab press stops the count: the menu stays.
  menu = Open();
  ASSERT_NE(nullptr, menu);
  // Two seconds pass before the press and six after it. The six alone exceed the limit, so a count
  // that merely started again at the press would still close the menu and fail the test.
  Frames(20, 100);
  Press(menu, "MiniGames");
  Frames(60, 100);
  EXPECT_TRUE(MenuShown());
}

TEST_F(MenuTest, KeyFourTheCloseArrowAndTheBackgroundCloseIt) {
  Start();
  struct Case {
    char const* name;
    std::function<void(StoryloomHUD*)> close;
  } const cases[] = {
      {"key 4",
       [&](StoryloomHUD*) {
         ISCore_RunFrame(0);
         InputMessage key{InputMessage::eKeyDown, 0x4, 0};
         ISInput_Process(&key);
       }},
      {"close arrow", [&](StoryloomHUD* m) { Xui::XuiSendPress(XuiGetOuter(Child(m, "Down_Arrowhead")), XM_PRESS); }},
      {"background, pressed twice",
       [&](StoryloomHUD* m) {
         // The second press arrives before any frame has run, while the first closing is still
         // under way; it must not send a second closing command or navigate back past the overlay.
         Press(m, "BackGroundButton");
         Press(m, "BackGroundButton");
       }},
  };
  // Holds the total over all cases, because the monitor's list keeps growing: each way of closing
  // must add exactly one command.
  int closed = 0;
  for (Case const& c : cases) {
    StoryloomHUD* menu = Open();
    ASSERT_NE(nullptr, menu) << c.name;
    c.close(menu);
    Frames(10);
    EXPECT_FALSE(MenuShown()) << c.name;
    EXPECT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer()) << c.name << ": once, back to the overlay";
    EXPECT_EQ(++closed, Commands(IStage::eHUD_MenuClosed)) << c.name;
  }
}

TEST_F(MenuTest, WithoutItsSkinTheMenuFailsAndTheOverlayStays) {
  Start({}, false, false);
  std::string const traces = Traced([&] { Open(); });
  EXPECT_FALSE(MenuShown());
  EXPECT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer());
  EXPECT_NE(std::string::npos, traces.find("[StoryloomHUD] OnInit XuiLoadVisualFromText failed")) << traces;
  // The class's own answer to its initialisation.
  _XUIOBJ* h = nullptr;
  // Created outside any scene, so that the result of XM_INIT can be read directly instead of
  // through the navigation.
  ASSERT_GE(XuiCreateObject("StoryloomHUD", &h), 0);
  XUIMessage init;
  XuiMessage(&init, XM_INIT);
  EXPECT_EQ(XUI_E_FAIL, XuiSendMessage(h, &init));
  XuiDestroyObject(h);
  Xui::XuiDestroyObjectInQueue();
}

TEST_F(MenuTest, TabsSpeakTheirTutorialOnceWithInputHeldThenTheirSound) {
  Start();
  struct Case {
    char const* tab;
    ETutorialType flag;
    char const* tutorial;
    char const* sound;
  } const cases[] = {
      {"ReadingLevel", eTutorial_ReadingLevel, "All_All_All_Tutorial_ReadingLevel",
       "UI_HUD_Icon_ReadingLevel_ReadingLevel"},
      {"TableofContents", eTutorial_StoryMap, "All_All_All_Tutorial_StoryMap", "UI_HUD_Icon_StoryMap_StoryMap"},
      {"MiniGames", eTutorial_Game, "All_All_All_Tutorial_Game", "UI_HUD_Icon_Game_Game"},
      {"MyRecord", eTutorial_Microphone, "All_All_All_Tutorial_Microphone", "UI_HUD_Icon_Microphone_Microphone"},
  };
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  ArchiveTutorial* tutorials = GetTitleArchiver()->data_of<ArchiveTutorial>();
  for (Case const& c : cases) {
    // The first press finds the flag clear, so it asks for the tutorial and sets the flag; the
    // second press below finds it set and asks for the tab's own sound.
    std::string first = Traced([&] { Press(menu, c.tab); });
    EXPECT_TRUE(tutorials->IsTutorialChecked(c.flag)) << c.tab;
    EXPECT_TRUE(Played(first, c.tutorial)) << c.tab << first;
    EXPECT_FALSE(appGet()->IsInputHalted()) << c.tab << ": a cue that cannot play holds nothing";
    EXPECT_EQ(c.tab, menu->m_sCurrentTab);
    std::string second = Traced([&] { Press(menu, c.tab); });
    EXPECT_TRUE(Played(second, c.sound)) << c.tab << second;
    EXPECT_FALSE(Played(second, c.tutorial)) << c.tab;
  }

  // "ReadingMode" has its tutorial in the book's package: input stays halted
  // until the voice stops.
  Press(menu, "ReadingMode");
  EXPECT_TRUE(tutorials->IsTutorialChecked(eTutorial_ReadingMode));
  EXPECT_TRUE(appGet()->IsInputHalted());
  Frames(5);
  EXPECT_TRUE(appGet()->IsInputHalted());
  // The voice is addressed by the id HAT_HOLD_INPUT. The two frames after it let the end be
  // noticed, and only then is the input given back.
  ISSnd_StopSequence(1, HUDActionInfo::HAT_HOLD_INPUT, 0);
  Frames(2);
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_FALSE(actionInfo.pending());
  // The whole word is compared, so a flag set by mistake fails the test as surely as a missing
  // one.
  EXPECT_EQ(1u << eTutorial_ReadingMode | 1u << eTutorial_ReadingLevel | 1u << eTutorial_StoryMap |
                1u << eTutorial_Game | 1u << eTutorial_Microphone,
            tutorials->mTutorialBits);
  // The read mode's radio button is checked.
  XUIMessage message;
  XUIMessageCheckState state{0};
  // Ties state to the message, so the control's answer arrives in dwState; that stays 0 if nothing
  // answers.
  XuiMessageCheckState(&message, &state, XM_GET_CHECK_STATE, 0);
  XuiSendMessage(XuiGetOuter(Child(menu, "Read on my own")), &message);
  EXPECT_EQ(1u, state.dwState);
}

// A menu opened again shows at once what the child chose before: no tab
// needs a touch to mark the mode and the level in use.
TEST_F(MenuTest, OpeningMarksTheModeAndTheLevelInUseBeforeAnyTab) {
  Start();
  // Set before opening, since the menu has to mark it while it opens.
  ISCore_SetPlayerManualLevel(3);
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  auto checked = [&](char const* id) {
    XUIMessage message;
    XUIMessageCheckState state{0};
    XuiMessageCheckState(&message, &state, XM_GET_CHECK_STATE, 0);
    XuiSendMessage(XuiGetOuter(Child(menu, id)), &message);
    return state.dwState;
  };
  EXPECT_EQ(1u, checked("Read on my own"));
  EXPECT_EQ(0u, checked("Read to me"));
  EXPECT_EQ(1u, checked("ReadingLevel_3"));
  EXPECT_EQ(0u, checked("ReadingLevel_1"));
  EXPECT_TRUE(menu->m_sCurrentTab.empty()) << "no tab was opened";
}

TEST_F(MenuTest, ItemReleasesCloseTheMenuAndLeaveTheirActionForAfterwards) {
  // With level type 0 the third level speaks the cue numbered 4, which is what the first case
  // expects.
  Start({{"Book.B.levelType", "string", "0"}});
  ArchiveTutorial* tutorials = GetTitleArchiver()->data_of<ArchiveTutorial>();
  struct Case {
    char const* item;
    bool closes;
    // Null where a case makes no claim about a sound.
    char const* voice;
  } const cases[] = {
      {"ReadingLevel_3", true, "UI_HUD_Icon_ReadingLevel4_ReadingLevel4"},
      {"Read on my own", true, "All_All_All_Tutorial_ReadOnMyOwn"},
      {"Title page", true, nullptr},
      {"Reword page", false, nullptr},
      {"UserRecordSwither", false, "UI_HUD_Icon_MyVoiceon_MyVoiceon"},
      {"MiniGameButton2", true, "UI_HUD_Icon_GamesSelect_GamesSelect"},
      // Last: opening the menu again leaves read-to-me for read on my own.
      {"Read to me", true, "All_All_All_Tutorial_ReadToMe"},
  };
  for (Case const& c : cases) {
    StoryloomHUD* menu = Open();
    ASSERT_NE(nullptr, menu) << c.item;
    std::string const traces = Traced([&] {
      // The tap and the frames after it are traced together, because the closing sound and the
      // action left behind may come only in later frames.
      Tap(menu, c.item);
      Frames(10);
    });
    EXPECT_EQ(!c.closes, MenuShown()) << c.item;
    // The close cue sounds once: twice at once it doubles its level.
    std::string const close = "Play sequence UI_HUD_Icon_CloseSFX_CloseSFX failed";
    int closes = 0;
    // Searching on from at + 1 finds each further occurrence, so a doubled closing sound gives 2
    // and fails.
    for (std::size_t at = traces.find(close); at != std::string::npos; at = traces.find(close, at + 1)) ++closes;
    EXPECT_EQ(c.closes ? 1 : 0, closes) << c.item << traces;
    if (c.voice) {
      EXPECT_TRUE(Played(traces, c.voice)) << c.item << traces;
    }
    EXPECT_FALSE(appGet()->IsInputHalted()) << c.item;
    // An item that leaves the menu open is followed by a plain step back, so each case begins with
    // a newly opened menu.
    if (MenuShown()) ISCore_NavigateBack(IStage::eLayer_HUD);
    Frames(10);
  }
  // Left by the first case, and not disturbed by the items tapped after it.
  EXPECT_EQ(3, ISCore_GetPlayerManualLevel());
  EXPECT_EQ(IStage::eReadMode_ReadToMe, ISCore_GetReadMode());
  EXPECT_TRUE(tutorials->IsTutorialChecked(eTutorial_ReadOnMyOwn));
  EXPECT_TRUE(tutorials->IsTutorialChecked(eTutorial_ReadToMe));
  EXPECT_EQ(1, ISCore_IsUserRecordEnable());

  // The second time a read mode speaks its short sound; the switch turns
  // recording off again; the mini-game that is not there is traced.
  StoryloomHUD* menu = Open();
  std::string traces = Traced([&] { Tap(menu, "UserRecordSwither"); });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_MyVoiceoff_MyVoiceoff"));
  EXPECT_EQ(0, ISCore_IsUserRecordEnable());
  traces = Traced([&] {
    Tap(menu, "Read to me");
    Frames(10);
  });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_ReadingToMe_ReadToMe")) << traces;
  menu = Open();
  traces = Traced([&] {
    Tap(menu, "MiniGameButton2");
    Frames(10);
  });
  EXPECT_TRUE(Played(traces, "UI_HUD_Icon_GamesStart_GamesStart")) << traces;
  // Buttons count from 1 and mini-games from 0, so MiniGameButton2 asks for game 1.
  EXPECT_NE(std::string::npos, traces.find("ISCore_EnterMiniGame 1 failed")) << traces;
}

TEST_F(MenuTest, ReadWithMeWaitsForBothTheLeavingAndTheVoiceInEitherOrder) {
  // Voice first: its cue cannot play, the slow leaving runs on.
  Start({}, true);
  ArchiveTutorial* tutorials = GetTitleArchiver()->data_of<ArchiveTutorial>();
  // With the tutorial already heard, the item uses its short cue. That one is in the book's
  // package and really plays, whereas the tutorial cue is not there and would end at once.
  tutorials->SetTutorialChecked(eTutorial_ReadWithMe);
  ISCore_SetPlayerManualLevel(1);
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  Tap(menu, "ReadingLevel_2");
  // Three frames fall well inside the 30 of the leaving, and the 60 below go beyond its end.
  Frames(3);
  EXPECT_EQ(1, ISCore_GetPlayerManualLevel()) << "the level waits for the leaving to end";
  Frames(60);
  EXPECT_EQ(2, ISCore_GetPlayerManualLevel());
  EXPECT_FALSE(MenuShown());

  // Leaving first: the voice (a long cue of the book's package) still plays.
  menu = Open();
  ASSERT_NE(nullptr, menu);
  Tap(menu, "Read with me");
  Frames(60);
  EXPECT_FALSE(MenuShown());
  // The leaving is over but the voice is not, so the old mode still holds; the new one is set only
  // after the sequence is stopped below.
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, ISCore_GetReadMode());
  EXPECT_TRUE(appGet()->IsInputHalted());
  ISSnd_StopSequence(1, HUDActionInfo::HAT_READ_WITH_ME, 0);
  Frames(2);
  EXPECT_EQ(IStage::eReadMode_ReadWithMe, ISCore_GetReadMode());
  EXPECT_FALSE(appGet()->IsInputHalted());
}

TEST_F(MenuTest, LevelSoundsFollowTheLevelType) {
  // Type 1 uses the level's own number for the cue, type 0 the next one up: level 1 speaks cue 2
  // and level 3 speaks cue 4.
  struct Case {
    char const* type;
    int level;
    char const* cue;
  } const cases[] = {{"1", 1, "UI_HUD_Icon_ReadingLevel1_ReadingLevel1"},
                     {"1", 3, "UI_HUD_Icon_ReadingLevel3_ReadingLevel3"},
                     {"0", 1, "UI_HUD_Icon_ReadingLevel2_ReadingLevel2"},
                     {"0", 3, "UI_HUD_Icon_ReadingLevel4_ReadingLevel4"}};
  Start();
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  for (Case const& c : cases) {
    // The same menu stays open through all cases, so the level type has to be read when the sound
    // is asked for and not when the menu opens.
    Reconfigure({{"Book.B.levelType", "string", c.type}});
    std::string const traces = Traced([&] { menu->PlayLevalSound(c.level); });
    EXPECT_TRUE(Played(traces, c.cue)) << c.type << " " << c.level << traces;
  }
}

TEST_F(MenuTest, TheContentsGridPlacesHighlightsAndMapsItsPreviews) {
  // The maps use different directions: the first turns a preview into the spread it opens, the
  // second turns a spread into the preview that shows it. The angle brackets are written as
  // entities because the rows end up in XML.
  Start({{"Book.B.TocMap", "string", "x&lt;3,5&gt;"},
         {"Book.B.TocDisplayMap", "string", "&lt;2,7&gt;"},
         {"Root.HUDPreview", "string", "Data\\%s\\preview_%d.png"}});
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  Press(menu, "TableofContents");
  struct Place {
    char const* id;
    float x, y;
  } const places[] = {{"PreviewButton7", 90, 45}, {"PreviewButton9", 15, 0}, {"PreviewButton1", 15, 0}};
  // Previews are 70 wide in steps of 75, starting at 15. Button 7 is the second in the second row,
  // so it stands at 15 + 75 = 90 and 45. Button 9 lies beyond the eight counted pages and is
  // expected at the first place, like button 1.
  for (Place const& p : places) {
    _XUIOBJ* button = XuiGetOuter(Child(menu, p.id));
    float position[3] = {};
    XuiElementGetPosition(button, position);
    float width = 0, height = 0;
    XuiElementGetBounds(button, &width, &height);
    EXPECT_EQ(p.x, position[0]) << p.id;
    EXPECT_EQ(p.y, position[1]) << p.id;
    EXPECT_EQ(70.0f, width) << p.id;
    EXPECT_EQ(40.0f, height) << p.id;
  }
  // The current spread 2 shows as preview 8; the others rest.
  auto playing = [&](char const* id) {
    _XUIOBJ* visual = nullptr;
    XuiControlGetVisual(Child(menu, id), &visual);
    XUITimeline* timeline = nullptr;
    XuiElementGetTimeline(visual, &timeline);
    // A visual without a timeline gives -1, which matches no frame, so the check fails instead of
    // following a null pointer.
    return timeline ? timeline->mTime : -1;
  };
  // The pair <2,7> turns spread 2 into 7, and as button names count from 1 that is PreviewButton8.
  // Frame 20 is the start of the selection look, frame 0 of the resting one.
  EXPECT_EQ(Xui::XuiFrameToMs(20), playing("PreviewButton8"));
  EXPECT_EQ(Xui::XuiFrameToMs(0), playing("PreviewButton3"));
  char const* image = nullptr;
  XUIMessage message;
  XUIMessageSourceImage source{};
  XuiMessage(&message, XM_GET_SOURCE_DATA_IMAGE);
  _XuiMessageExtra(&message, &source, sizeof(source));
  XuiSendMessage(XuiGetOuter(Child(menu, "PreviewButton4")), &message);
  image = source.szPath;
  // The image takes the button's own number, not the mapped spread, and the backslashes of the
  // format become slashes.
  EXPECT_STREQ("Data/B/preview_4.png", image);

  // The fourth preview opens spread 5; a preview of the open spread turns to page 1.
  Press(menu, "PreviewButton4");
  // Button 4 stands for index 3, which the pair <3,5> turns into 5. Button 3 stands for index 2,
  // which no pair names, so it stays 2, the spread already open.
  EXPECT_EQ(5, menu->m_nTargetSpread);
  Press(menu, "PreviewButton3");
  EXPECT_EQ(2, menu->m_nTargetSpread);
  mMonitor->mPage = 2;
  Release(menu, "PreviewButton3");
  Frames(10);
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, ISCore_GetReadMode());
}

// A book of fourteen spreads, the group in the samples' place: a row of nine
// places holds seven page buttons between the page arrows. A child's tap on
// each button, on its page, chooses its spread; the forward arrow shows the
// second seven and the back arrow the first again, the menu staying open.
TEST_F(MenuTest, EveryButtonOfAFourteenSpreadContentsIsTappedOnItsPageAndChoosesItsSpread) {
  Start();
  std::string scene = MenuSceneXml(false);
  // Changes the first match only, and asserts that there is one, so a change in the wording of the
  // scene is noticed here and not as a puzzling failure later.
  auto replace = [&](std::string const& from, std::string const& to) {
    std::size_t const at = scene.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    scene.replace(at, from.size(), to);
  };
  replace("<Position>0,150,0</Position>", "<Position>40,200,0</Position>");
  replace(Control("XuiButton", "PreviewButton15", 0, 0) + Control("XuiButton", "PreviewButton16", 0, 0),
          Control("XuiButton", "ContentsBack", 0, 0) + Control("XuiButton", "ContentsForward", 0, 0));
  WriteText("Data/Xui/Menu.xui", scene);
  // The counts make 10 + 4 = 14 previews, two pages of seven.
  Reconfigure({{"Book.B.HUDSkin_2", "string", "Data/Xui/Skin/Menu.xui"},
               {"Book.B.SpreadPageCount", "int", "10"},
               {"Book.B.OtherPageCount", "int", "4"}});
  StoryloomHUD* menu = nullptr;
  auto shown = [&](std::string const& id) { return XuiElementIsShown(XuiGetOuter(Child(menu, id.c_str()))) != 0; };
  // A child's tap on a button of the contents: it is shown, drawn whole on
  // the screen inside the place the grid gave it, 40 wide (the group stands
  // at 40, 200).
  auto tap = [&](std::string const& id, int place) {
    _XUIOBJ* button = XuiGetOuter(Child(menu, id.c_str()));
    ASSERT_TRUE(shown(id)) << id;
    float position[3] = {}, scale[3] = {};
    XuiElementGetPosition(button, position);
    XuiElementGetScale(button, scale);
    float width = 0, height = 0;
    XuiElementGetBounds(button, &width, &height);
    // The bounds are given without the element's scale, so the size seen on screen is their
    // product; the multiplication is also why the width is compared with a small tolerance.
    width *= scale[0], height *= scale[1];
    // Places 0 to 8 start at 0 to 360, so the last button, 40 wide, ends exactly at the group's
    // width of 400.
    EXPECT_EQ(place * 45.0f, position[0]) << id;
    EXPECT_GE(position[1], 0.0f) << id;
    EXPECT_LE(position[1] + height, 40.0f) << id;
    EXPECT_NEAR(width, 40.0f, 0.01f) << id;
    EXPECT_LE(200 + position[1] + height, 272.0f) << id;
    Tap(menu, id.c_str());
  };
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE("button " + std::to_string(n));
    // Choosing a spread closes the menu, so each button needs one of its own.
    menu = Open();
    ASSERT_NE(nullptr, menu);
    Press(menu, "TableofContents");
    // The reader is on spread 2: the contents open on the first page.
    ASSERT_EQ(0, menu->m_nContentsPage);
    EXPECT_FALSE(shown("ContentsBack"));
    // Buttons 8 to 14 are on the second page. Going forward, back and forward again proves both
    // arrows before the button is tapped.
    if (n > 7) {
      tap("ContentsForward", 8);
      ASSERT_TRUE(MenuShown());
      ASSERT_EQ(1, menu->m_nContentsPage);
      EXPECT_FALSE(shown("ContentsForward"));
      tap("ContentsBack", 0);
      ASSERT_EQ(0, menu->m_nContentsPage);
      tap("ContentsForward", 8);
    }
    EXPECT_EQ(n <= 7, shown("ContentsForward"));
    EXPECT_EQ(n > 7, shown("ContentsBack"));
    // Only the buttons of the page on show are shown.
    for (int other = 1; other <= 14; ++other)
      EXPECT_EQ((other - 1) / 7 == (n - 1) / 7, shown("PreviewButton" + std::to_string(other))) << other;
    // A value that no button gives, so the check after the tap cannot pass on an old target.
    menu->m_nTargetSpread = -1;
    // Place 0 belongs to the back arrow and place 8 to the forward one, so the buttons use 1 to 7:
    // button 9 stands at 1 + 8 % 7 = 2 and chooses spread 8.
    tap("PreviewButton" + std::to_string(n), 1 + (n - 1) % 7);
    EXPECT_EQ(n - 1, menu->m_nTargetSpread);
    Frames(10);
    EXPECT_FALSE(MenuShown());
  }
}

// The contents offer the badge board and the glossary only in a title that
// has them.
TEST_F(MenuTest, TheContentsOfferOnlyThePagesTheTitleHas) {
  Start();
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  // The last false checks that the buttons are hidden again after having been shown, within one
  // menu: each press of the tab must look at the title's pages anew.
  for (bool has : {false, true, false}) {
    SCOPED_TRACE(has ? "with the pages" : "without them");
    IStage::g_pIStageContext->m_nRewardSpreadId = has ? 6 : IStage::kISNoSpread;
    IStage::g_pIStageContext->m_nGlossarySpreadId = has ? 5 : IStage::kISNoSpread;
    Press(menu, "TableofContents");
    for (char const* item : {"Reword page", "Glossary page"})
      EXPECT_EQ(has ? 1 : 0, XuiElementIsShown(XuiGetOuter(Child(menu, item)))) << item;
  }
}

TEST_F(MenuTest, MissingPageCountsAreTracedAndCountNothing) {
  Start();
  Reconfigure({{"Book.B.HUDSkin_2", "string", "Data/Xui/Skin/Menu.xui"}, {"Book.B.SpreadPageCount", "int", "3"}});
  StoryloomHUD* menu = nullptr;
  std::string const traces = Traced([&] { menu = Open(); });
  ASSERT_NE(nullptr, menu);
  // The missing count adds 0 to the 3 that was found, and the menu opens all the same.
  EXPECT_EQ(3, menu->m_nPageTotal);
  EXPECT_NE(std::string::npos, traces.find("Can not find Book.B.OtherPageCount, please check configure file."));
  ISCore_NavigateBack(IStage::eLayer_HUD);
  Frames(10);
  // A negative count and a huge one must neither stop the menu nor give a wild total: the result
  // is held at kMaxPageTotal.
  Reconfigure({{"Book.B.HUDSkin_2", "string", "Data/Xui/Skin/Menu.xui"},
               {"Book.B.SpreadPageCount", "int", "-4"},
               {"Book.B.OtherPageCount", "int", "2000000000"}});
  menu = Open();
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(StoryloomHUD::kMaxPageTotal, menu->m_nPageTotal);
}

TEST_F(MenuTest, StartRecordingSpeaksItsTutorialOnceAndStartsTheRecorderAfterClosing) {
  Start();
  ArchiveTutorial* tutorials = GetTitleArchiver()->data_of<ArchiveTutorial>();
  const struct {
    char const* voice;
    // The value of the switch before the tap. It differs between the runs, so leaving it as it was
    // is proved for both off and on. The second run also finds the tutorial flag set by the first,
    // hence its other voice.
    int voiceSwitch;
  } runs[] = {{"All_All_All_Tutorial_MicrophoneAppLaunch", 0}, {"UI_HUD_Icon_Record_Record", 1}};
  for (auto const& run : runs) {
    char const* voice = run.voice;
    ISCore_SetUserRecordEnable(run.voiceSwitch);
    StoryloomHUD* menu = Open();
    ASSERT_NE(nullptr, menu);
    std::string const traces = Traced([&] {
      Tap(menu, "Start recording");
      Frames(10);
    });
    EXPECT_TRUE(Played(traces, voice)) << traces;
    EXPECT_NE(std::string::npos, traces.find("Start recording!")) << traces;
    // No widget is installed: nothing is pushed, the reader is told in one
    // line, the voice switch stays as it was and the book goes on.
    char const line[] =
        "Storyloom: \"Start recording\": the voice recorder Larkspur is not installed (no Widgets/Larkspur); nothing "
        "is recorded and the voice switch stays as it was\n";
    EXPECT_NE(std::string::npos, traces.find(line)) << traces;
    // The first and the last occurrence are the same, so the reader is told exactly once.
    EXPECT_EQ(traces.find(line), traces.rfind(line)) << traces;
    EXPECT_EQ(run.voiceSwitch, ISCore_IsUserRecordEnable());
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(appGet()->IsInputHalted());
    EXPECT_TRUE(tutorials->IsTutorialChecked(eTutorial_MicrophoneAppLaunch));
  }
}

TEST_F(MenuTest, AMenuDestroyedWithAnActionPendingFreesTheInput) {
  Start({}, true);
  // Makes the item use the cue that is really in the package; otherwise no voice would hold the
  // input.
  GetTitleArchiver()->data_of<ArchiveTutorial>()->SetTutorialChecked(eTutorial_ReadWithMe);
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  Release(menu, "Read with me");
  Frames(2);
  // The voice plays and the menu goes before its leaving has ended: no
  // transition end would ever reach the waiting action.
  ASSERT_TRUE(appGet()->IsInputHalted());
  // No frame runs between this and the checks, so the input must be freed by the menu's
  // destruction itself and not by a later update.
  XuiDestroyObject(XuiGetOuter(menu->m_hObj));
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(appGet()->IsInputHalted());
  EXPECT_FALSE(actionInfo.pending());
  EXPECT_NE(nullptr, StoryloomHUD_MiniOnHUDLayer());
}

TEST(MenuMaps, PairTextsParseWithoutOverflowAndDropBrokenPairs) {
  struct Case {
    char const* text;
    // Only complete pairs are expected here. Letters after a number are ignored, 16777216 is the
    // largest number taken, a pair with a number above it is dropped while later pairs survive,
    // and in "<1,<2,3>" the second bracket starts afresh.
    std::vector<StoryloomHUD::TocPair> pairs;
  } const cases[] = {
      {"<3,5>", {{3, 5}}},
      {"<3,5><5,9>", {{3, 5}, {5, 9}}},
      {" a<1x,2y> z ", {{1, 2}}},
      {"<3,5", {}},
      {"3,5>", {}},
      {"<3>", {}},
      {"<,5>", {}},
      {"<99999999999999999999999,1><2,3>", {{2, 3}}},
      {"<16777216,1>", {{16777216, 1}}},
      {"<16777217,1>", {}},
      {"<1,<2,3>", {{2, 3}}},
      {"", {}},
  };
  for (Case const& c : cases) {
    std::vector<StoryloomHUD::TocPair> pairs;
    StoryloomHUD::MakeTocMap(c.text, pairs);
    EXPECT_EQ(c.pairs, pairs) << c.text;
  }
  std::vector<StoryloomHUD::TocPair> none;
  StoryloomHUD::MakeTocMap(nullptr, none);
  EXPECT_TRUE(none.empty());
  std::vector<StoryloomHUD::TocPair> chain;
  StoryloomHUD::MakeTocMap("<1,4><4,6><2,3>", chain);
  // The result of one pair is fed to the next: 1 becomes 4 by the first pair and then 6 by the
  // second. A number that no pair names, such as 9, comes back unchanged.
  EXPECT_EQ(6, StoryloomHUD::MapThrough(chain, 1));
  EXPECT_EQ(3, StoryloomHUD::MapThrough(chain, 2));
  EXPECT_EQ(9, StoryloomHUD::MapThrough(chain, 9));
}

TEST_F(MenuTest, PreviewFormatsNeedOneStringThenOneNumberAndAPathInsideTheTitle) {
  Start();
  StoryloomHUD* menu = Open();
  ASSERT_NE(nullptr, menu);
  struct Case {
    // Flags and small widths are kept, so %02d gives "04" and %-3d gives "4" with two spaces, and
    // %% stands for a percent sign. Refused are a wrong order or number of conversions, other
    // kinds, a very large width, a precision, a lone percent sign at the end and a path that leads
    // outside.
    char const* format;
    char const* path;  // null: refused
  } const cases[] = {
      {"Data/%s/p%d.png", "Data/B/p4.png"},
      {"Data\\%s\\p%02d.png", "Data/B/p04.png"},
      {"Data/%s/100%%_%d.png", "Data/B/100%_4.png"},
      {"Data/%d/%s.png", nullptr},
      {"Data/%s/%s.png", nullptr},
      {"Data/%s.png", nullptr},
      {"Data/%s/%d%n.png", nullptr},
      {"Data/%s/%d/%x.png", nullptr},
      {"Data/%s/%-3d.png", "Data/B/4  .png"},
      {"Data/%s/%999d.png", nullptr},
      {"Data/%s/%.9d.png", nullptr},
      {"Data/%s/%d%", nullptr},
      {"../%s/%d.png", nullptr},
      {"Data/%s/../../%d.png", nullptr},
      {"/etc/%s%d", nullptr},
  };
  _XUIOBJ* button = XuiGetOuter(Child(menu, "PreviewButton4"));
  for (Case const& c : cases) {
    Reconfigure({{"Root.HUDPreview", "string", c.format}});
    XUIMessage set;
    XUIMessageSourceImage none{};
    XuiMessage(&set, XM_SET_SOURCE_DATA_IMAGE);
    _XuiMessageExtra(&set, &none, sizeof(none));
    // The image is cleared before each case, so a refused format can be told by the path still
    // being empty and not left from the case before.
    none.szPath = "";
    XuiSendMessage(button, &set);
    std::string const traces = Traced([&] {
      EXPECT_EQ(c.path ? 1 : 0, StoryloomHUD::setPreviewImage(menu->m_hObj, "PreviewButton4", "Root.HUDPreview", 4))
          << c.format;
    });
    XUIMessage get;
    XUIMessageSourceImage source{};
    XuiMessage(&get, XM_GET_SOURCE_DATA_IMAGE);
    _XuiMessageExtra(&get, &source, sizeof(source));
    XuiSendMessage(button, &get);
    // A null path counts as empty here, since EXPECT_STREQ would treat the two as different.
    EXPECT_STREQ(c.path ? c.path : "", source.szPath ? source.szPath : "") << c.format;
    if (!c.path) {
      EXPECT_NE(std::string::npos, traces.find("refused")) << c.format;
    }
  }
}

TEST(MenuNames, ControlNamesAndTheirBigRanges) {
  struct Case {
    // Modes are numbered from 0 and levels from 1, so 3 is no mode and 0 is no level.
    int index, group;
    char const* name;
    char const* start;
    char const* end;
  } const cases[] = {
      {0, StoryloomHUD::eGroup_Mode, "Reading mode\\Read to me", "Read to me_big", "End_Read to me_big"},
      {1, StoryloomHUD::eGroup_Mode, "Reading mode\\Read with me", "Read with me_big", "End_Read with me_big"},
      {2, StoryloomHUD::eGroup_Mode, "Reading mode\\Read on my own", "Read on my own_big", "End_Read on my own_big"},
      {1, StoryloomHUD::eGroup_Level, "Reading level\\ReadingLevel_1", "ReadingLevel_1_big", "End_ReadingLevel_1_big"},
      {3, StoryloomHUD::eGroup_Level, "Reading level\\ReadingLevel_3", "ReadingLevel_3_big", "End_ReadingLevel_3_big"},
      {3, StoryloomHUD::eGroup_Mode, "unchanged", "unchanged", "unchanged"},
      {0, StoryloomHUD::eGroup_Level, "unchanged", "unchanged", "unchanged"},
  };
  for (Case const& c : cases) {
    // The strings start with a known word because an index outside its group must leave the
    // outputs untouched, not empty them.
    std::string name = "unchanged", start = "unchanged", end = "unchanged";
    StoryloomHUD::GetControlName(c.index, c.group, name);
    StoryloomHUD::GetAnimationString(c.index, c.group, start, end);
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(c.start, start);
    EXPECT_EQ(c.end, end);
  }
}

TEST(TitleDataPaths, RelativePathsThatStayInside) {
  // Two dots are refused only as a whole step of the path, so names that merely contain or begin
  // with them, such as "a..b" and "..a", pass.
  for (char const* good : {"Data/a.png", "Data\\B\\x.png", "a..b/c", "..a"})
    EXPECT_TRUE(StoryloomConfig::IsTitleDataPath(good)) << good;
  // Both kinds of slash count, at the start and between steps. A step upwards is refused wherever
  // it stands, even in "Data/..", which would not leave the title's folder.
  for (char const* bad : {"", "/etc/passwd", "\\x", "..", "../a", "Data/../../a", "Data\\..\\a", "Data/.."})
    EXPECT_FALSE(StoryloomConfig::IsTitleDataPath(bad)) << bad;
}

}  // namespace
