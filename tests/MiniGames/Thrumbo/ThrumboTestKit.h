/*
 * Swaps the game's outside calls for recorders and builds a full game scene that tests can drive
 * by hand. The fixture's SetUp saves the call table, clears the log and installs the recorders;
 * TearDown puts the saved table back. In between, a test calls Start to write the configuration,
 * create the elements and send the parameters and resources. It then moves the game along with
 * presses, sequencer messages and timed frames, and reads the results from the log or from the
 * elements. The log and its clock are static, so they are shared by all tests in the process and
 * have to be cleared for each one.
 */
#pragma once
// The bongo driving game's scene over the framework: the game's classes as
// the engine module registers them, the engine's and the sequencer's calls
// recorded, and a scene with every element the game looks for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../ConfigSystem/ConfigTestFiles.h"
#include "Base/tStringID.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSequencerMessages.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboDriver.h"
#include "MiniGames/Thrumbo/ISThrumboObject.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiTimer.h"
#include "XuiControlTestKit.h"

namespace thrumbo {

// One PlaySequence call. The owner is kept only as whether there was one, and the argument between
// package and owner is dropped.
struct Cue {
  std::string name;
  unsigned long caller;
  int type;
  int package;
  bool owned;
  int notify;
};
struct Stop {
  int notify;
  unsigned long caller;
  int package;
};
// One PlayVisualRange call, with the element's id and the first and last frame names. The middle
// name is not kept.
struct Range {
  std::string id;
  std::string start;
  std::string end;
};

// The recording lambdas capture nothing, so everything they write or answer from has to be static.
struct Record {
  static inline std::vector<Cue> sCues;
  static inline std::vector<Stop> sStops;
  static inline std::vector<Range> sRanges;
  static inline std::vector<std::string> sTimelines;
  // Callers that IsSequencePlaying reports as playing. PlaySequence and StopSequence leave this
  // set alone, so a test that needs a running sequence inserts its caller here itself.
  static inline std::set<unsigned long> sPlaying;
  // The clock the game reads: the length of the last frame and the running total, both moved by
  // Frame.
  static inline int sDelta = 0;
  static inline int sTotal = 0;
  static inline int sExits = 0;
  static inline int sAchievements = 0;
  static inline int sStopAll = 0;
  static inline std::vector<int> sPackages;  // +n loaded, -n unloaded

  static void Clear() {
    sCues.clear();
    sStops.clear();
    sRanges.clear();
    sTimelines.clear();
    sPlaying.clear();
    sDelta = sTotal = sExits = sAchievements = sStopAll = 0;
    sPackages.clear();
  }
  // Overwrites entries of the global table in place, so the caller must copy the table first to be
  // able to restore it. Entries not assigned here keep their previous functions.
  static void Install() {
    IStage::ISThrumboCalls& c = IStage::GThrumboCalls;
    c.FrameDeltaTime = [] { return sDelta; };
    c.FrameTotalTime = [] { return sTotal; };
    // The comma operator counts the call and then yields 0 as the result; the other one-line
    // recorders work the same way.
    c.ExitMiniGame = [](IStage::MiniGameExit) { return ++sExits, 0; };
    c.CheckMiniGameAchievement = [] { return ++sAchievements, 0; };
    c.PlaySequence = [](char const* name, unsigned long caller, int type, int package, unsigned long, _XUIOBJ* owner,
                        int notify) {
      // A std::string may not be built from a null pointer, so a null name is stored as an empty
      // one.
      sCues.push_back({name ? name : "", caller, type, package, owner != nullptr, notify});
      return 0;
    };
    c.StopSequence = [](int notify, unsigned long caller, int package) {
      sStops.push_back({notify, caller, package});
      return 0;
    };
    c.StopAllSequencer = [] { return ++sStopAll, 0; };
    c.IsSequencePlaying = [](unsigned long caller) { return static_cast<int>(sPlaying.count(caller)); };
    c.LoadSequencerPackage = [](int n) { return sPackages.push_back(n), 0; };
    c.UnloadSequencerPackage = [](int n) { return sPackages.push_back(-n), 0; };
    c.PlayVisualRange = [](_XUIOBJ* h, char const* start, char const*, char const* end) -> std::int32_t {
      // An element without an id is logged under an empty id, while start and end must not be
      // null.
      char const* id = Xui::XuiObjectId(h);
      sRanges.push_back({id ? id : "", start, end});
      return 0;
    };
    c.PlayTimeline = [](_XUIOBJ*, char const* start, char const*, std::int32_t, std::int32_t) -> std::int32_t {
      // Only the start name is kept, so timelines of different elements share one list in call
      // order.
      sTimelines.push_back(start);
      return 0;
    };
  }
  // The starts of the ranges played on the element of that id, in order.
  static std::string RangesOf(std::string const& id) {
    // Ranges starting at "A" and then "B" on the element give "A B"; an element that played
    // nothing gives an empty string.
    std::string out;
    for (Range const& r : sRanges)
      if (r.id == id) out += (out.empty() ? "" : " ") + r.start;
    return out;
  }
  static std::vector<Cue> CuesOf(unsigned long caller) {
    std::vector<Cue> out;
    for (Cue const& c : sCues)
      if (c.caller == caller) out.push_back(c);
    return out;
  }
};

// The values a test changes; the rest are the game's usual tuning.
struct Tuning {
  int count = 0;
  int width = 20;
  int height = 20;
  int totalTime = 60;
  // The speeds are text because they go into the configuration exactly as written, with no float
  // formatting in between.
  std::string speedUp = "50";
  std::string speedDown = "0";
  std::string gadSpeed = "0";
  std::string terminal = "1000";
  // Four pairs, each closed by a semicolon; read as points they are the corners of a 1000 by 100
  // rectangle.
  std::string track = "0,0;1000,0;1000,100;0,100;";
};

class ThrumboGameTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Standin("XuiRadioGroup", "XuiControl");
    IStage::ISRegisterClassTable();
    XuiBuildInheritingTree();
    // The copy has to be taken before Install, or TearDown would put the recorders back instead of
    // the former calls.
    mSaved = IStage::GThrumboCalls;
    Record::Clear();
    Record::Install();
    // The word lives in the title archive, outside the fixture, so a value left by an earlier test
    // would otherwise carry over.
    TutorialWord() = 0;
    // Sliders seat a body by value; robots take the configured visual.
    std::string const slider =
        "<XuiVisual><Properties><Id>XuiSlider</Id><Width>100</Width><Height>20</Height></Properties>"
        "<XuiElement><Properties><Id>SliderBody</Id></Properties></XuiElement></XuiVisual>";
    ASSERT_EQ(XuiLoadVisualFromText(Skin("thrumbo", slider + Visual("Robot", 7, {})).c_str(), nullptr), 0);
  }
  // Objects go first, including those waiting in the destroy queue, and their classes are
  // unregistered only afterwards. The call table is restored last, so calls made during the
  // teardown still reach the recorders.
  void TearDown() override {
    for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
    mRoots.clear();
    Xui::XuiDestroyObjectInQueue();
    IStage::ISUnregisterClassTable();
    for (std::string const& name : mStandins) XuiUnregisterClass(name.c_str());
    mStandins.clear();
    ControlTest::TearDown();
    IStage::GThrumboCalls = mSaved;
  }

  // A class body that answers every message with 0 and does nothing else.
  struct Standin_ : XuiObjectImplBase<Standin_> {
    static std::int32_t DispatchMessage(Standin_*, XUIMessage*) { return 0; }
  };
  // A class that is already registered is left alone and not listed, so TearDown unregisters only
  // what was added here.
  void Standin(char const* name, char const* base) {
    if (XuiFindClass(name)) return;
    _XUICLASS* handle = nullptr;
    XUIClass record = Standin_::ClassRecord(name, base);
    ASSERT_EQ(XuiRegisterClass(&record, &handle), 0);
    mStandins.push_back(name);
  }

  // Returned by reference, so a test can set the word before Start as well as read it afterwards.
  static int& TutorialWord() {
    return GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial3];
  }

  std::string ConfigText(Tuning const& t) {
    namespace X = ConfigXml;
    // The value is placed between the quotes unescaped, so a tuning string must not contain a
    // quote or markup characters.
    auto str = [](char const* n, std::string const& v) { return X::property(n, "string", "value=\"" + v + "\""); };
    auto num = [](char const* n, int v) { return X::property(n, "int", "value=\"" + std::to_string(v) + "\""); };
    auto real = [](char const* n, std::string const& v) { return X::property(n, "float", "value=\"" + v + "\""); };
    return X::document(
        X::node("Visual", X::properties(str("ClankardVisual", "Robot"))) +
        X::node("ConstValue",
                X::properties(num("ClankardCount", t.count) + num("ClankardWidth", t.width) +
                              num("ClankardHeight", t.height) + num("TotalTime", t.totalTime) +
                              real("SpeedUp", t.speedUp) + real("SpeedDown", t.speedDown) + str("TrackInfo", t.track) +
                              real("ClankardGadSpeed", t.gadSpeed) + real("TerminalSpeed", t.terminal))) +
        X::node("SoundSequence",
                X::properties(str("LeftBongo_0", "L0") + str("LeftBongo_1", "L1") + str("LeftBongo_2", "L2") +
                              str("RightBongo_0", "R0") + str("RightBongo_1", "R1") + str("RightBongo_2", "R2") +
                              str("CatchRobot", "Catch") + str("DriverMove", "Move") + str("BackgroundMusic", "Music") +
                              str("TimesUp", "TimesUp") + str("Tutorial", "Tutorial") + str("YouWin", "YouWin"))));
  }

  // Needs mScene, since the new element is made as its child. The size stays zero unless a test
  // depends on it.
  _XUIOBJ* Child(char const* cls, char const* id, float width = 0, float height = 0) {
    _XUIOBJ* h = Make(cls, mScene);
    E(h)->SetId(tStringID<char, 1, 512>::AddString(id));
    XuiElementSetBounds(h, width, height);
    return h;
  }

  // The scene with its elements, its parameters and its resources, up to the
  // first start 1.5 s later unless told otherwise.
  void Start(Tuning const& t, bool firstStart = true) {
    mFolder.write("Thrumbo.xml", ConfigText(t));
    // Title data names its files inside the title, the working folder here.
    std::string const path = "Thrumbo.xml";
    // The scene comes first because every Child below is attached to it.
    mScene = Make("ISThrumboScene");
    mDriver = Child("ISThrumboDriver", "Driver", 40, 40);
    mGroup = Child("ISThrumboGroup", "ObjectGroup", 480, 272);
    mGo = Child("ISThrumboVisualControl", "321Go");
    mWin = Child("ISThrumboVisualControl", "YouWin");
    mTimesUp = Child("XuiControl", "TimesUp");
    Child("XuiControl", "Continue");
    mRetry = Child("XuiControl", "Retry");
    mLeft = Child("XuiControl", "BongosLeft");
    mRight = Child("XuiControl", "BongosRight");
    mExit = Child("XuiControl", "HUDExit");
    mTime = Child("XuiSlider", "CountDownTime");
    mScore = Child("XuiSlider", "Score");
    mCardCount = Child("XuiLabel", "CardCount");
    for (_XUIOBJ* slider : {mTime, mScore}) {
      Xui::XuiSlider::FromHandle(slider)->RangeMax = 100;
      InitResources(slider);
    }

    // The configuration file is already on disk at this point, and the parameters go out before
    // the driver and the scene are sent their resources.
    IStage::ISMessageMiniGameParams params{"Thrumbo", {}};
    params.m_Params.configFile = path;
    IStage::ISSendMiniGameParams(mScene, params);
    SendResources(mDriver);
    SendResources(mScene);
    // This runs the timers directly and not through Frame, so the recorded clock still reads 0
    // when Start returns.
    if (firstStart) XuiTimersRun(1500);
  }
  static void SendResources(_XUIOBJ* h) {
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(h, &m);
  }

  IStage::ISThrumboScene* Scene() { return IStage::ISThrumboScene::FromHandle(mScene); }
  IStage::ISThrumboDriver* Driver() { return IStage::ISThrumboDriver::FromHandle(mDriver); }
  static IStage::ISThrumboScene::Vec3 Pos(_XUIOBJ* h) { return IStage::ISThrumboScene::PositionOf(h); }

  void Press(_XUIOBJ* h) { Xui::XuiBubbleNotify(h, XUI_NOTIFY_PRESS, h, nullptr, 0); }
  void Release(_XUIOBJ* h) { Xui::XuiBubbleNotify(h, XUI_NOTIFY_PRESS_RELEASE, h, nullptr, 0); }
  void Sequencer(unsigned long caller, int newState) {
    // The message carries a pointer to this local, which is valid only until the send returns.
    IStage::ISSequencerStateChanged change{caller, 1, newState, 0};
    XUIMessage m;
    XuiMessage(&m, IStage::XM_SEQUENCER_STATE_CHANGED);
    m.pvData = &change;
    XuiSendMessage(mScene, &m);
  }
  static void TimelineEnd(_XUIOBJ* control) {
    XUIMessage m;
    XuiMessage(&m, XM_TIMELINE_END);
    XuiSendMessage(control, &m);
  }
  // One frame of the framework's timers, dt milliseconds long.
  static void Frame(int dt) {
    // The clock moves before the timers run, so their handlers see the new frame. Two calls of
    // Frame(16) leave a delta of 16 and a total of 32.
    Record::sDelta = dt;
    Record::sTotal += dt;
    XuiTimersRun(dt);
  }
  static std::int32_t SliderValue(_XUIOBJ* h) { return Xui::XuiSlider::FromHandle(h)->m_currentValue; }
  // The robots aboard as the result cards say them.
  std::string CardCount() const { return Xui::XuiControlFromHandle(mCardCount)->Text; }

  IStage::ISThrumboCalls mSaved;
  ScopedTempFolder mFolder{true};
  std::vector<std::string> mStandins;
  // The handles stay null until Start has run, so the helpers that use them must not be called
  // earlier.
  _XUIOBJ* mScene = nullptr;
  _XUIOBJ* mDriver = nullptr;
  _XUIOBJ* mGroup = nullptr;
  _XUIOBJ* mGo = nullptr;
  _XUIOBJ* mWin = nullptr;
  _XUIOBJ* mTimesUp = nullptr;
  _XUIOBJ* mRetry = nullptr;
  _XUIOBJ* mLeft = nullptr;
  _XUIOBJ* mRight = nullptr;
  _XUIOBJ* mExit = nullptr;
  _XUIOBJ* mTime = nullptr;
  _XUIOBJ* mScore = nullptr;
  _XUIOBJ* mCardCount = nullptr;
};

}  // namespace thrumbo
