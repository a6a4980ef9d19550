// The mini-game HUD over the real engine: the values a game hands it, its
// buttons' states for the mini-game scene of layer 6 and its two skins.
#include <gtest/gtest.h>

#include "../GameState/TitleTestKit.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageApiElements.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

using IStage::MiniGameHUD;

// A scene of layer 6 that keeps the mini-game states it is told.
std::vector<int> gStates;
// Static storage outlives a test, so the states gathered in gStates are emptied in SetUp and the
// class handle is reset in TearDown.
struct GameSceneSpy : XuiObjectImplBase<GameSceneSpy> {
  static std::int32_t DispatchMessage(GameSceneSpy*, XUIMessage* m) {
    // The payload is read as an int only when it is there and four bytes long, the size the state
    // message gives it.
    if (m->dwMessage == IStage::XM_MINI_GAME_STATE_CHANGED && m->pvData && m->cbData == 4)
      gStates.push_back(*static_cast<int*>(m->pvData));
    return 0;
  }
};

// A stand-in effect bank that keeps what it is asked to make.
std::vector<std::pair<std::string, _XUIOBJ*>> gEffects;
// What the replaced lookup returns for any effect: null says the last effect has ended, any other
// handle that it still plays.
_XUIOBJ* gLiveEffect = nullptr;
// Answers with the number of effects made so far, so the first gets 1 and no effect is ever given
// 0.
int MakeEffect(char const* visual, _XUIOBJ* parent) {
  gEffects.emplace_back(visual, parent);
  return static_cast<int>(gEffects.size());
}

std::string Label(char const* id) {
  return std::string("<XuiLabel><Properties><Id>") + id +
         "</Id><Width>60</Width><Height>20</Height>"
         "</Properties></XuiLabel>";
}
// With a range up to 100, a percentage handed to the HUD can be read back unchanged as the
// slider's value.
std::string Slider(char const* id) {
  return std::string("<XuiSlider><Properties><Id>") + id +
         "</Id><Width>100</Width><Height>10</Height><RangeMax>100"
         "</RangeMax></Properties></XuiSlider>";
}
std::string Button(char const* id) {
  return std::string("<XuiButton><Properties><Id>") + id +
         "</Id><Width>40</Width><Height>40</Height>"
         "</Properties></XuiButton>";
}

class MiniGameHUDTest : public TitleTest {
 protected:
  // The HUD's class is set before the engine starts, the spy's class once the engine is up, and
  // both scenes are loaded after that, because a scene file can name only classes that are already
  // registered.
  void SetUp() override {
    TitleTest::SetUp();
    IStage::ISSetClassGlue(MiniGameHUD::BuiltInClass("MiniGameHUD", "XuiScene"));
    ASSERT_GE(StartEngine(), 0);
    XUIClass const record = GameSceneSpy::ClassRecord("GameSceneSpy", "XuiScene");
    ASSERT_EQ(0, XuiRegisterClass(&record, &GameSceneSpy::s_hClass));
    // Rebuilt after the registration so that the new class takes its place below XuiScene.
    XuiBuildInheritingTree();
    Frames(10);
    // The labels and sliders the games name, some inside a group.
    std::string buttons;
    // "Other" is a button without a state of its own; it shows that an unknown id sends nothing.
    for (char const* id : {"StartGame", "ExitGame", "Confirm", "Retry", "Continue", "Engine", "Other"})
      buttons += Button(id);
    WriteText("Data/Xui/MiniHUD.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><MiniGameHUD><Properties><Id>HUD"
              "</Id></Properties>" +
                  Label("TimeLeft") + Slider("Time") + Label("Score") +
                  "<XuiGroup><Properties><Id>Panel</Id></Properties>" + Label("YourTime") + Label("TimeRecord") +
                  Slider("Goal") + Slider("EngineSilder") + "</XuiGroup>" + buttons + "</MiniGameHUD></XuiCanvas>");
    WriteText("Data/Xui/Game.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>G</Id></Properties><GameSceneSpy><Properties><Id>Game"
              "</Id></Properties></GameSceneSpy></XuiCanvas>");
    ISSceneInitData game;
    ISSceneInitDataInit(&game, "Data/Xui/", "Game.xui", nullptr, nullptr, nullptr);
    // The game's scene goes onto its layer before the HUD, so the HUD has a scene to tell its
    // states to.
    ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &game), 0);
    // The HUD's own skin holds the sliders' look: a body whose timeline seats the value.
    WriteText("Data/Xui/HUDSkin.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>S</Id></Properties><XuiVisual><Properties><Id>XuiSlider"
              "</Id><Width>100</Width><Height>10</Height></Properties><XuiElement><Properties><Id>SliderBody</Id>"
              "</Properties><Timelines><NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>play"
              "</Command></NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>play</Command>"
              "</NamedFrame></NamedFrames></Timelines></XuiElement></XuiVisual></XuiCanvas>");
    ISSceneInitData hud;
    ISSceneInitDataInit(&hud, "Data/Xui/", "MiniHUD.xui", "HUDSkin.xui", nullptr, nullptr);
    ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGameHUD, &hud), 0);
    Frames(5);
    mHud = MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
    ASSERT_NE(nullptr, mHud);
    // These globals are shared by the tests; clearing them last also drops whatever the navigation
    // above caused.
    gStates.clear();
    gEffects.clear();
    gLiveEffect = nullptr;
  }
  // Undoes the set-up in an order that matters. The effect functions go back first, the engine
  // then lets go of its scenes, and the queue of objects awaiting destruction is emptied before
  // their class is unregistered. The handle is reset so that the next SetUp registers the class
  // anew.
  void TearDown() override {
    IStage::GApiElementOps.dynamicVisualScene = mSavedEffects;
    TitleTest::TearDown();
    Xui::XuiDestroyObjectInQueue();
    XuiUnregisterClass("GameSceneSpy");
    GameSceneSpy::s_hClass = nullptr;
  }
  _XUIOBJ* Find(char const* id) const { return Xui::XuiFindChildAll(mHud->m_hObj, id, nullptr); }
  std::string Text(char const* id) const { return Xui::XuiControlFromHandle(Find(id))->Text; }
  // The cast yields the handle of the object's slider part, and the instance behind that handle
  // holds the value. The id must name a slider, as a failed cast is not checked.
  int Value(char const* id) const {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiDynamicCast(Find(id), Xui::XuiSlider::s_hClass), &instance);
    return static_cast<Xui::XuiSlider*>(instance)->m_currentValue;
  }
  // Builds the HUD's XM_INIT as its navigation does, with two skin files.
  static std::int32_t Init(MiniGameHUD* hud, char const* skin, char const* skin2) {
    // The skins keep their order: the first slot is the HUD's main skin, the second the additional
    // one.
    XuiSceneInitData data{"Data/Xui/", "MiniHUD.xui", {skin, skin2}, nullptr};
    XUIMessageInit init{};
    init.pvInitData = &data;
    XUIMessage message;
    XuiMessage(&message, XM_INIT);
    message.pvData = &init;
    // Calls the handler directly, so the test sees its own status rather than that of a message
    // dispatch.
    return hud->OnInit(&message);
  }

  MiniGameHUD* mHud = nullptr;
  // Read while the fixture is constructed, before a test can replace the functions, and put back
  // in TearDown.
  IStage::ISDynamicVisualSceneOps mSavedEffects = IStage::GApiElementOps.dynamicVisualScene;
};

// The payload is an untyped pointer whose type depends on the kind: a float for the time left, an
// int for bars and score, and an array of two strings for the record, the player's time first.
TEST_F(MiniGameHUDTest, TheGamesValuesReachTheirLabelsAndSliders) {
  float seconds = 7.9f;
  mHud->setHudData(MiniGameHUD::eHudData_TimeLeft, &seconds);
  // The fraction is dropped and the number padded to two places, so 7.9 becomes a blank and a 7.
  EXPECT_EQ(" 7", Text("TimeLeft"));
  int percent = 40;
  mHud->setHudData(MiniGameHUD::eHudData_TimeBar, &percent);
  EXPECT_EQ(40, Value("Time"));
  // Hidden first, so that the check below proves the record call shows the label again.
  XuiElementSetShow(Find("YourTime"), 0);
  char const* times[2] = {"0:41", "0:38"};
  mHud->setHudData(MiniGameHUD::eHudData_Record, times);
  EXPECT_EQ("0:41", Text("YourTime"));
  EXPECT_EQ("0:38", Text("TimeRecord"));
  EXPECT_NE(0, XuiElementIsShown(Find("YourTime")));
  int score = 42;
  mHud->setHudData(MiniGameHUD::eHudData_Score, &score);
  EXPECT_EQ("42", Text("Score"));
  percent = 30;
  mHud->setHudData(MiniGameHUD::eHudData_GoalBar, &percent);
  EXPECT_EQ(30, Value("Goal"));
  mHud->setHudData(static_cast<MiniGameHUD::eHudDataType>(7), &percent);
  mHud->setHudData(MiniGameHUD::eHudData_Score, nullptr);
  EXPECT_EQ("42", Text("Score")) << "other kinds and no payload change nothing";
}

TEST_F(MiniGameHUDTest, AFullEngineBarRestartsItsEffectOnceTheLastHasEnded) {
  IStage::GApiElementOps.dynamicVisualScene.CreateSFX = &MakeEffect;
  // The lookup ignores the id it is given; the test decides through gLiveEffect whether an effect
  // is still running.
  IStage::GApiElementOps.dynamicVisualScene.FindHandleFrom = [](int) { return gLiveEffect; };
  // The effect starts from 99 upwards. With no live effect, 98 adds none while 99 and 100 add one
  // each, which gives the two entries expected below.
  for (int value : {98, 99, 100}) {
    mHud->setHudData(MiniGameHUD::eHudData_EngineBar, &value);
    EXPECT_EQ(value, Value("EngineSilder"));
  }
  ASSERT_EQ(2u, gEffects.size()) << "not at 98";
  EXPECT_EQ("Red MaskOver", gEffects[0].first);
  // Both sides are taken to their outer object, since the two handles may name different parts of
  // the same slider.
  EXPECT_EQ(XuiGetOuter(Find("EngineSilder")), XuiGetOuter(gEffects[0].second));
  // While the last effect still plays a full bar starts no other.
  gLiveEffect = Find("Time");
  int full = 100;
  mHud->setHudData(MiniGameHUD::eHudData_EngineBar, &full);
  EXPECT_EQ(2u, gEffects.size());
  gLiveEffect = nullptr;
  // The same value of 100 starts an effect again: what counts is that the last one has ended, not
  // that the bar has changed.
  mHud->setHudData(MiniGameHUD::eHudData_EngineBar, &full);
  EXPECT_EQ(3u, gEffects.size());
}

TEST_F(MiniGameHUDTest, ButtonReleasesBecomeTheGamesStates) {
  for (char const* id : {"StartGame", "ExitGame", "Confirm", "Retry", "Continue", "Engine", "Other"}) {
    _XUIOBJ* button = XuiGetOuter(Find(id));
    Xui::XuiSendPress(button, XM_PRESS);
    Xui::XuiSendPress(button, XM_PRESS_RELEASE);
  }
  // Seven clicks give six states: ExitGame and Confirm share 6, and Other adds none. The list also
  // shows that a click sends its state once, though it consists of a press and a release.
  EXPECT_EQ((std::vector<int>{4, 6, 6, 7, 8, 9}), gStates);
}

TEST_F(MiniGameHUDTest, AFailingFirstSkinFailsTheHUDAndBothSkinsGoWithIt) {
  auto skin = [](char const* id) {
    return std::string("<XuiCanvas version=\"000c\"><Properties><Id>S</Id></Properties><XuiVisual><Properties><Id>") +
           id + "</Id></Properties></XuiVisual></XuiCanvas>";
  };
  WriteText("Data/Xui/One.xui", skin("One"));
  WriteText("Data/Xui/Two.xui", skin("Two"));
  // A HUD of its own, outside the layers.
  _XUIOBJ* h = nullptr;
  // The test owns this object, as no layer holds it, and destroys it itself further down.
  ASSERT_GE(XuiCreateObject("MiniGameHUD", &h), 0);
  MiniGameHUD* hud = MiniGameHUD::FromHandle(h);
  ASSERT_NE(nullptr, hud);
  // A failing first skin gives the general failure code E_FAIL, even though the second file
  // exists.
  EXPECT_EQ(static_cast<std::int32_t>(0x80004005), Init(hud, "Missing.xui", "Two.xui"));
  // The next check reads a trace from standard output, and the base set-up had turned traces off.
  setTraceLevel(1);
  ::testing::internal::CaptureStdout();
  EXPECT_LT(Init(hud, "One.xui", "Missing.xui"), 0) << "the second skin's status";
  std::string const traces = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, traces.find("XuiLoadVisualFromText failed : Data/Xui/Missing.xui")) << traces;
  // The same HUD is initialised again after two failures, so a failed attempt must leave it
  // usable.
  ASSERT_GE(Init(hud, "One.xui", "Two.xui"), 0);
  XUIMessage ask;
  XUIMessageGetSetVisualPrefix prefix;
  // Each HUD keeps its visuals under a prefix of its own, and this message asks for it.
  XuiMessageVisualPrefix(&ask, &prefix);
  XuiSendMessage(h, &ask);
  ASSERT_NE(nullptr, prefix.szPrefix);
  // Copied into a string because the lookups at the end need the name after the HUD is gone.
  std::string const name = prefix.szPrefix;
  XUIObjectData* data = nullptr;
  EXPECT_GE(XuiVisualFind("One", name.c_str(), &data, nullptr), 0);
  // The second skin is registered under the same prefix with "skin2" added, which keeps the
  // visuals of the two apart.
  EXPECT_GE(XuiVisualFind("Two", (name + "skin2").c_str(), &data, nullptr), 0);

  XuiDestroyObject(h);
  // Destruction is completed through the queue, so the visuals are looked up again only once it
  // has been emptied.
  Xui::XuiDestroyObjectInQueue();
  EXPECT_LT(XuiVisualFind("One", name.c_str(), &data, nullptr), 0);
  EXPECT_LT(XuiVisualFind("Two", (name + "skin2").c_str(), &data, nullptr), 0);
}

TEST(MiniGameStateMessageTest, TheBlockCarriesTheStateInItsData) {
  XUIMessage message;
  int data = 0;
  // The state is written into the caller's int and the message merely points at it, so that int
  // must live as long as the message is in use. For state 7, data changes from 0 to 7 and the
  // payload size is 4, which is the size GameSceneSpy checks for.
  ISMessageMiniGameStateChanaged(&message, &data, 7);
  EXPECT_EQ(20u, message.cbSize);
  EXPECT_EQ(0x8000079u, message.dwMessage);
  EXPECT_EQ(0, message.bHandled);
  EXPECT_EQ(4u, message.cbData);
  EXPECT_EQ(&data, message.pvData);
  EXPECT_EQ(7, data);
}

}  // namespace
