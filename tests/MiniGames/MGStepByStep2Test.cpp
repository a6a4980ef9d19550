// The cake-decorating game in its host scene over the started engine: the
// countdown with the HUD on layer 7, drops, the pour that holds the cream
// back, the presentation of tiers and decorations, OK, Quit and restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/ChildInput.h"
#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "BaseFramework/FSMMachine.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Elements/ISMiniGameScene.h"
#include "BaseFramework/InputManager.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/SbsMiniGame321State.h"
#include "StepByStepFixtures.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// Counts the leaves to the book's outro.
class OutroMonitor : public IStage::ISSpreadMonitor {
 public:
  OutroMonitor() { m_nSpreadId = 1; }
  int LoadMiniGameOutro() override {
    // The monitor opens no page and reports success, so leaving changes nothing but this count,
    // and a second leave would show as 2.
    ++mOutros;
    return 0;
  }
  int mOutros = 0;
};

// "Name=frame" a play frame, "Name=frame!" a stop frame; a keyframed child
// gives the timeline its length.
std::string Timeline(std::vector<std::string> const& frames, int length) {
  // The child "Pad" holds opacity 1 at both keys, so nothing visible changes; the second key at
  // the given length is there to make the timeline that long.
  std::string text = "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>";
  for (std::string const& f : frames) {
    std::size_t const eq = f.find('=');
    // Each string must be non-empty and hold an '='. For "EndShow=5!" the '=' is at 7 and the size
    // is 10, so the time is 10 - 7 - 1 - 1 = 1 character long, "5", with the "!" cut off.
    bool const stop = f.back() == '!';
    text += "<NamedFrame><Name>" + f.substr(0, eq) + "</Name><Time>" +
            f.substr(eq + 1, f.size() - eq - 1 - (stop ? 1 : 0)) + "</Time><Command>" + (stop ? "stop" : "play") +
            "</Command></NamedFrame>";
  }
  return text +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
         "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>" +
         std::to_string(length) + "</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>";
}

std::string Visual(std::string const& id, std::vector<std::string> const& frames) {
  // The fixed length of 40 lies past every frame this skin names, the latest being 20, so each
  // stop frame is reached before the timeline runs out.
  return "<XuiVisual><Properties><Id>" + id + "</Id><Width>10</Width><Height>10</Height></Properties>" +
         Timeline(frames, 40) + "</XuiVisual>";
}

// Extra markup in "more" goes inside the Properties, as a position or a visual does, while
// "children" follows after them as nested elements.
std::string El(char const* cls, std::string const& id, std::string const& children = "", std::string const& more = "") {
  return std::string("<") + cls + "><Properties><Id>" + id + "</Id><Width>20</Width><Height>20</Height>" + more +
         "</Properties>" + children + "</" + cls + ">";
}

// The game's scene: cups, decorations, the cake item, three dishes with their
// cake, cream and six decoration slots, the buttons, the input mask, and the
// "Outro" range of the scene's own timeline.
std::string CakeScene(bool withOutro = true) {
  std::string items;
  for (int i = 1; i <= 8; ++i) items += El("XuiControl", "D_Cup_0" + std::to_string(i));
  // The order matters to the tests: the game keeps these items by index, so index 3 is
  // "D_Flower01" and index 4 is "D_Flower02".
  for (char const* id : {"D_Strawberry", "D_Blueness", "D_Cherry", "D_Flower01", "D_Flower02"})
    items += El("XuiControl", id);
  // The cake item sits one level deeper than the cups, so a search of the scene's direct children
  // alone would miss it.
  items += El("XuiGroup", "Shelf", El("XuiControl", "D_Cake"));
  std::string dishes;
  // Each dish repeats the ids "Cream", "Decorates" and "Decorate1_1" to "Decorate3_3", so they can
  // be told apart only by searching from the dish itself. Row k holds k slots, 1 + 2 + 3 = 6 for a
  // dish.
  for (int t = 1; t <= 3; ++t) {
    std::string slots;
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= k; ++j)
        slots += El("ISTouchAnimation", "Decorate" + std::to_string(k) + "_" + std::to_string(j));
    dishes += El("XuiGroup", "DishCake" + std::to_string(t),
                 El("ISTouchAnimation", "Cake" + std::to_string(t), "", "<Visual>CakeBase</Visual>") +
                     El("ISTouchAnimation", "Cream", "", "<Visual>DishCake1_1</Visual>") +
                     El("XuiGroup", "Decorates", slots));
  }
  // Undo gets a place of its own because one test taps it by coordinates: from (300,200) with a
  // size of 20 by 20, the point (310,210) is its middle.
  std::string const buttons = El("XuiButton", "Undo", "", "<Position>300,200,0</Position>") + El("XuiButton", "Clear") +
                              El("XuiButton", "OK") + El("XuiButton", "Quit") + El("XuiElement", "InputMask") +
                              El("XuiGroup", "Table");
  return "<XuiCanvas version=\"000c\"><ISMiniGameScene><Properties><Id>Cake</Id><Width>480</Width><Height>272"
         "</Height></Properties>" +
         items + El("XuiGroup", "Cakes", dishes) + buttons +
         (withOutro ? Timeline({"Outro=0", "EndOutro=20!"}, 20) : "") + "</ISMiniGameScene></XuiCanvas>";
}

std::string CakeSkin() {
  // Show runs from 0 to its stop at 5 and Hide from 6 to its stop at 10, so the two ranges share
  // no frame and one cannot run into the other.
  std::string visuals = Visual("CakeBase", {"Show=0", "EndShow=5!", "Hide=6", "EndHide=10!"});
  for (int i = 1; i <= 8; ++i) {
    visuals += Visual("DishCake1_" + std::to_string(i), {"Show=0", "EndShow=5!", "Hide=6", "EndHide=10!"});
    // Cup 8 has no pour: its cream must not wait for an end that never comes.
    if (i < 8) visuals += Visual("Cup_" + std::to_string(i), {"Use=0", "EndUse=20!"});
  }
  // These are names of visuals, not of the items dropped: "blueness" begins in lower case here
  // though its item is "D_Blueness", and the names must match what the game asks for.
  for (char const* id : {"Strawberry", "blueness", "Cherry", "Flower02", "Flower01"})
    visuals += Visual(id, {"Show=0", "EndShow=5!", "Hide=6", "EndHide=10!"});
  for (char const* id : {"EffectStar1", "EffectStar2", "EffectStar3", "EffectStar_Fruit Press"})
    visuals += Visual(id, {"Show=0", "EndShow=10!"});
  return "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties>" + visuals + "</XuiCanvas>";
}

// The HUD's timeline: tutorial 0-30, countdown 31-60, then 60-70 to the stop.
std::string HudScene() {
  // Only "Go" stops the timeline. The end markers at 30 and 60 are play frames, so the tutorial
  // runs on into the countdown without a halt.
  return "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>CakeHud</Id><Width>0</Width><Height>0</Height>"
         "</Properties>" +
         Timeline({"Tutorial=0", "EndTutorial=30", "321Page=31", "End321Page=60", "Go=70!"}, 70) +
         "</XuiScene></XuiCanvas>";
}

// Starts the whole engine over title files in a temporary folder, then creates the game's scene by
// itself, outside the layers. Tests reach the game through mGame and send it messages directly, so
// the input mask does not stand between them unless a test puts the scene on its layer.
class MGStepByStep2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // These files stand where the configuration below points: the base path joined with
    // "Skin\\Default.xui" and with "Hud.xui". They are written before the engine starts.
    WriteTitleFile("Data/Xui/Skin/Default.xui",
                   "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    WriteTitleFile("Data/Xui/Hud.xui",
                   "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>HUD</Id></Properties>"
                   "</XuiScene></XuiCanvas>");
    WriteTitleFile("Data/B/Cake/Hud.xui", HudScene());
    WriteTitleFile("Data/B/Cake/Skin.xui", CakeSkin());
    // WithOutro() is called here and not in a constructor, so the override of a derived fixture
    // takes effect.
    WriteTitleFile("Data/B/Cake/Game.xui", CakeScene(WithOutro()));
    mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"},
                                   {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                   {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                   {"Root.HUD", "string", "Hud.xui"},
                                   {"Book.B.BasePath", "string", "Data\\B\\"}}));
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    // The context comes first, as the book's name, the game's name and the monitor are all set on
    // it; the book is named before Storyloom starts.
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    IStage::g_pIStageContext->m_sMiniGameName = "MiniGame2";
    // The archive is reached through a free function and not held by the fixture, so blank objects
    // are assigned to keep the counts of one test out of the next.
    ArchiveAchievement& achievements = *GetTitleArchiver()->data_of<ArchiveAchievement>();
    achievements = ArchiveAchievement();
    achievements.initialCounterType(IStage::eAchievement_MiniGame2, 5);
    mMonitor = new OutroMonitor;
    // The context gets the monitor; mMonitor stays as a plain pointer for reading the count, and
    // the fixture does not delete it.
    IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;
    // Sixty frames of 17 ms give the started engine about one second before the scene is made.
    Frames(60);
    // The scene loads the game's skin under a prefix of its own.
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "", "Data/B/Cake/Game.xui", "Data/B/Cake/Skin.xui", "", nullptr);
    ASSERT_EQ(0, XuiSceneCreate("", "Data/B/Cake/Game.xui", &data, &mScene));
    IStage::ISMessageMiniGameParams payload{"StepByStep2", {}};
    // The prefix ends in a dot here, and the game's configuration path is later checked to be the
    // same text without it.
    payload.m_Params.prefix = "Book.B.MiniGame2.";
    payload.m_Params.hud.path = "Data/B/Cake/";
    payload.m_Params.hud.scene = "Hud.xui";
    ASSERT_EQ(0, IStage::ISSendMiniGameParams(mScene, payload));
    // The parameters are sent before this broadcast, and the game object is read from the scene
    // only after it.
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiBroadcastMessage(mScene, &m);
    // The cast gives null for a game of another class, so the check below covers both a missing
    // game and a wrong one.
    mGame = dynamic_cast<MGStepByStep2*>(IStage::ISMiniGameScene::FromHandle(mScene)->m_pGame);
    ASSERT_NE(nullptr, mGame) << "the factory makes the game for \"StepByStep2\"";
  }
  void TearDown() override {
    // A scene on a layer belongs to that layer, and destroying it here as well would free it
    // twice.
    if (mScene && !mOnLayer) XuiDestroyObject(mScene);
    // Destroys that were put off are carried out while the engine still runs; the configuration is
    // dropped last, after the engine has shut down.
    Xui::XuiDestroyObjectInQueue();
    ISCore_Uninit();
    mConfig.reset();
  }
  virtual bool WithOutro() const { return true; }

  static void Frames(int n, int ms = 17) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(ms);
  }
  // The numbers the tests use: 3 is the countdown, 4 play, 5 the won card after OK, 7 a restart
  // that passes on to 3, and 8 the game left. Without a machine or a current state the answer is
  // -1, so a check fails and nothing is dereferenced.
  int State() const {
    FSMState const* s = mGame->getStateMachine() ? mGame->getStateMachine()->getCurrentState() : nullptr;
    return s ? s->getStateID() : -1;
  }
  // One touch on the screen over one frame.
  void Touch() {
    TouchScreen& touch = InputManager::instance().getTouchScreen();
    // Each change of the touch data is followed by update() before the frame runs, so one frame
    // sees the press and the next the release.
    touch.setTpData({100, 100, true});
    touch.update();
    Frames(1);
    touch.setTpData({100, 100, false});
    touch.update();
    Frames(1);
    touch.reset();
  }
  // Into the play state without the countdown.
  void Play() {
    Frames(1);
    // The jump skips the countdown, and the two frames after it let the new state take over. A
    // failing ASSERT in this helper ends the helper alone; the calling test goes on.
    mGame->swichState(4);
    Frames(2);
    ASSERT_EQ(4, State());
  }
  // The search covers the whole scene and gives the outer handle, so other handles are passed
  // through XuiGetOuter before they are compared with it. For ids that repeat in each dish use the
  // game's elements() instead.
  _XUIOBJ* Find(char const* id) const { return XuiGetOuter(Xui::XuiFindChildAll(mScene, id, nullptr)); }
  void Drop(_XUIOBJ* item) {
    // The drop is told to the scene straight away with no pointer moved, so it arrives even under
    // the mask or from a disabled item. A drop without effect therefore shows the game's own
    // refusal.
    XUIMessageDragDrop drop{0, 0, item, nullptr};
    XUIMessage m;
    XuiMessageDragDrop(&m, &drop, 0, 0, item, nullptr);
    XuiSendMessage(mScene, &m);
  }
  void Notify(std::uint32_t code, _XUIOBJ* source, void* data = nullptr) {
    // The notification and the message live on the stack, so they hold only for the length of the
    // send; the handler's effects can be checked as soon as it returns.
    XUINotify notify{code, source, 0, data};
    XUIMessage m;
    XuiMessage(&m, XM_NOTIFY);
    m.pvData = &notify;
    XuiSendMessage(mScene, &m);
  }
  // The button's release is reported without a touch, so it reaches the game even when the button
  // is disabled or masked.
  void Release(char const* id) { Notify(XUI_NOTIFY_PRESS_RELEASE, Find(id)); }
  bool MaskShown() const { return XuiElementIsShown(Find("InputMask")) != 0; }
  static bool Enabled(_XUIOBJ* h) { return XuiControlIsEnabled(h) != 0; }
  static bool Shown(_XUIOBJ* h) { return XuiElementIsShown(h) != 0; }
  static std::string VisualName(_XUIOBJ* h) {
    Xui::XuiControl* control = Xui::XuiControlFromHandle(h);
    // A missing control or one without a visual gives an empty string, since a std::string must
    // not be built from a null pointer.
    return control && control->Visual ? control->Visual : "";
  }
  static int Children(_XUIOBJ* h) {
    int n = 0;
    _XUIOBJ* c = nullptr;
    // The walk counts direct children only, and an element without any leaves c null and gives 0.
    XuiElementGetFirstChild(h, &c);
    for (; c; XuiElementGetNext(c, &c)) ++n;
    return n;
  }
  // The count of the achievement of "MiniGame2", the game's id here.
  static std::uint32_t Achievements() {
    return GetTitleArchiver()->data_of<ArchiveAchievement>()->mCounters[IStage::eAchievement_MiniGame2].count;
  }

  // Members are built in this order and destroyed in reverse: the device folder must exist before
  // mConfigured uses its path, and mRows outlives all the rest.
  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  // The flag is there for its initializer, which sets up the device storage while the fixture is
  // built, before SetUp() starts the engine.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  OutroMonitor* mMonitor = nullptr;
  _XUIOBJ* mScene = nullptr;
  bool mOnLayer = false;  // the game's layer owns the scene
  MGStepByStep2* mGame = nullptr;
};

TEST_F(MGStepByStep2Test, EnteringFindsTheSceneAndMasksInputUntilPlay) {
  MGStepByStep2::UIElements const& ui = mGame->elements();
  for (_XUIOBJ* cup : ui.cups) EXPECT_NE(nullptr, cup);
  for (_XUIOBJ* item : ui.decorates) EXPECT_NE(nullptr, item);
  EXPECT_EQ(Find("D_Flower01"), ui.decorates[3]);
  EXPECT_EQ(Find("D_Cake"), ui.cakeItem) << "searched below the shelf";
  for (int t = 0; t < 3; ++t) {
    EXPECT_NE(nullptr, ui.cakes[t]);
    EXPECT_NE(nullptr, ui.creams[t]);
    for (_XUIOBJ* slot : ui.decorateSlots[t]) EXPECT_NE(nullptr, slot);
  }
  EXPECT_NE(ui.creams[0], ui.creams[1]) << "each dish its own cream";
  char const* id = nullptr;
  // The loop above shows that the slots exist but not their order. Index 4 of the second dish is
  // the fifth slot, which is row 3, place 2.
  XuiElementGetId(ui.decorateSlots[1][4], &id);
  EXPECT_STREQ("Decorate3_2", id) << "the slots in the order (1,1) (2,1) (2,2) (3,1) (3,2) (3,3)";
  // None of these four is in the scene's markup; the game makes them while it enters.
  for (_XUIOBJ* made : {ui.pourAnim, ui.vfxGroup, ui.tableVfxGroup, ui.sharedVfx}) EXPECT_NE(nullptr, made);
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(ui.tableVfxGroup, &parent);
  EXPECT_EQ(Find("Table"), XuiGetOuter(parent));
  XuiElementGetParent(ui.vfxGroup, &parent);
  EXPECT_EQ(Find("Cakes"), XuiGetOuter(parent));
  float w = 0, h = 0;
  // The group has the size of the scene, 480 by 272, and not the 20 by 20 of the "Cakes" group it
  // hangs in.
  XuiElementGetBounds(ui.vfxGroup, &w, &h);
  EXPECT_EQ(480.0f, w);
  EXPECT_EQ(272.0f, h);
  EXPECT_EQ("Book.B.MiniGame2", gConfigFile.getCurrentPath()) << "the prefix without its dot";
  EXPECT_TRUE(MaskShown());
  Play();
  EXPECT_FALSE(MaskShown());
}

TEST_F(MGStepByStep2Test, TheCountdownOpensTheHudAndGoesToPlayWhenItsTimelineStops) {
  Frames(2);
  EXPECT_EQ(3, State());
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  ASSERT_NE(nullptr, hud) << "the HUD is pushed on layer 7";
  char const* id = nullptr;
  XuiElementGetId(hud, &id);
  EXPECT_STREQ("CakeHud", id);
  // By now 32 frames have run of the HUD's 70, so it is still under way; the 60 that follow bring
  // the sum to 92, well past the stop.
  Frames(30);
  EXPECT_EQ(3, State()) << "the tutorial and countdown still play";
  Frames(60);
  EXPECT_EQ(4, State());
  EXPECT_FALSE(MaskShown());
}

TEST_F(MGStepByStep2Test, DropsFollowThePhaseAndTheTierCount) {
  Play();
  MGStepByStep2::UIElements const& ui = mGame->elements();
  // With no tier standing, a cup and a decoration must leave neither an entry in the history nor a
  // command waiting.
  Drop(ui.cups[0]);
  Drop(ui.decorates[0]);
  EXPECT_TRUE(mGame->cake().mHistory.empty()) << "before the first tier only the cake item counts";
  EXPECT_FALSE(mGame->commandInQueue());
  EXPECT_FALSE(Enabled(ui.undo));
  EXPECT_FALSE(Enabled(ui.ok));

  Drop(ui.cakeItem);
  EXPECT_EQ(1, mGame->cake().mCakeCount);
  EXPECT_TRUE(Shown(ui.cakes[0]));
  EXPECT_TRUE(Enabled(ui.undo));
  EXPECT_TRUE(Enabled(ui.clear));
  EXPECT_TRUE(Enabled(ui.ok));
  // The tier is counted at once, but the mask of allowed drops is read only after the state has
  // had two frames to change its phase.
  Frames(2);
  // Only the low three bits are compared, so other bits of the mask may be set without failing the
  // test.
  EXPECT_EQ(MGStepByStep2::kDropCake | MGStepByStep2::kDropCup | MGStepByStep2::kDropDecorate, mGame->dropMask() & 7)
      << "the decorate phase";

  Drop(ui.decorates[0]);
  Drop(ui.decorates[3]);
  EXPECT_EQ((std::deque<std::int32_t>{0, 3}), mGame->cake().mDecorates);
  // Two decorations take slots 2 and 3 of the tier's list, the newest first;
  // the item "D_Flower01" shows the visual "Flower02".
  EXPECT_EQ("Flower02", VisualName(ui.decorateSlots[0][1]));
  EXPECT_EQ("Strawberry", VisualName(ui.decorateSlots[0][2]));
  EXPECT_TRUE(Shown(ui.decorateSlots[0][1]));
  // A third decoration moves all of them to the next row: two used slots 1 and 2, three use 3 to
  // 5. For n decorations the row starts at n(n-1)/2, so 1 for two and 3 for three.
  Drop(ui.decorates[4]);
  EXPECT_EQ("Flower01", VisualName(ui.decorateSlots[0][3]));
  EXPECT_EQ("Flower02", VisualName(ui.decorateSlots[0][4]));
  EXPECT_EQ("Strawberry", VisualName(ui.decorateSlots[0][5]));

  Drop(ui.cakeItem);
  Drop(ui.cakeItem);
  EXPECT_EQ(3, mGame->cake().mCakeCount);
  EXPECT_FALSE(Enabled(ui.cakeItem)) << "no fourth tier";
  // The item is disabled by now, yet the drop is sent all the same, to show that the count holds
  // at 3 without relying on the disabled control.
  Drop(ui.cakeItem);
  EXPECT_EQ(3, mGame->cake().mCakeCount);
  // Undo takes back the last step, here the third tier, which makes room for a tier again and so
  // enables the item.
  Release("Undo");
  EXPECT_EQ(2, mGame->cake().mCakeCount);
  EXPECT_TRUE(Enabled(ui.cakeItem));
  Release("Clear");
  EXPECT_EQ(0, mGame->cake().mCakeCount);
  EXPECT_FALSE(Shown(ui.cakes[0]));
  EXPECT_FALSE(Shown(ui.decorateSlots[0][3]));
  EXPECT_FALSE(Enabled(ui.undo));
  EXPECT_FALSE(Enabled(ui.clear));
  EXPECT_FALSE(Enabled(ui.ok));
}

TEST_F(MGStepByStep2Test, ACreamWaitsForItsPourAndEverythingElseWaitsWithIt) {
  Play();
  MGStepByStep2::UIElements const& ui = mGame->elements();
  Drop(ui.cakeItem);
  Frames(2);
  // Index 2 becomes number 3 in the names: the pour is "Cup_3" and the cream that follows it
  // "DishCake1_3", while mCurrentCream keeps the index 2.
  Drop(ui.cups[2]);
  ASSERT_TRUE(mGame->commandInQueue());
  EXPECT_TRUE(MaskShown());
  EXPECT_EQ("Cup_3", VisualName(ui.pourAnim));
  EXPECT_EQ(-1, mGame->cake().mCurrentCream);
  // Another cup, a decoration, a tier, Undo and OK are all tried during the pour, and none may act
  // or line up behind it.
  Drop(ui.cups[5]);
  Drop(ui.decorates[1]);
  Drop(ui.cakeItem);
  Release("Undo");
  Release("OK");
  EXPECT_EQ(4, State());
  EXPECT_EQ(1u, mGame->cake().mHistory.size()) << "nothing acts while the cream is queued";
  // Five frames are only a part of the pour's 20, so the command has to be waiting still; the 50
  // further on are more than enough to end it.
  Frames(5);
  EXPECT_TRUE(mGame->commandInQueue()) << "the pour plays on";
  // The pour's own end, told by the touch animation, lets the cream in.
  Frames(50);
  EXPECT_FALSE(mGame->commandInQueue());
  EXPECT_FALSE(MaskShown());
  EXPECT_EQ(2, mGame->cake().mCurrentCream);
  EXPECT_TRUE(Shown(ui.creams[0]));
  EXPECT_EQ("DishCake1_3", VisualName(ui.creams[0]));
}

TEST_F(MGStepByStep2Test, ACupWithoutAPourAppliesItsCreamAtOnce) {
  Play();
  MGStepByStep2::UIElements const& ui = mGame->elements();
  Drop(ui.cakeItem);
  Frames(2);
  // Index 7 is the eighth cup, for which the skin has no "Cup_8" visual. No frame is run before
  // the checks, so the cream must be in place when the drop returns.
  Drop(ui.cups[7]);
  EXPECT_FALSE(mGame->commandInQueue()) << "no end of a pour would ever come";
  EXPECT_FALSE(MaskShown());
  EXPECT_EQ(7, mGame->cake().mCurrentCream);
}

TEST_F(MGStepByStep2Test, EffectsPlayInTheirGroupAndRemoveThemselvesWhenDone) {
  Play();
  MGStepByStep2::UIElements const& ui = mGame->elements();
  Drop(ui.cakeItem);
  ASSERT_EQ(1, Children(ui.vfxGroup)) << "the stars on the new tier";
  _XUIOBJ* star = nullptr;
  XuiElementGetFirstChild(ui.vfxGroup, &star);
  EXPECT_EQ("EffectStar2", VisualName(star));
  // The effect is removed inside the call, so the star from the tier is still the one child left.
  mGame->add_vfx("NoSuchVisual", "Show", ui.cakes[0], 0);
  EXPECT_EQ(1, Children(ui.vfxGroup)) << "an effect without its visual is removed at once";
  // The star's Show range stops at frame 10, so 50 frames leave ample time for its end to be told
  // and the element removed.
  Frames(50);
  EXPECT_EQ(0, Children(ui.vfxGroup)) << "the star's end removed it";
}

TEST_F(MGStepByStep2Test, OkWithATierPlaysTheOutroAndLeavesOnceCountingTheCake) {
  Play();
  ChildPressesAButton();  // the child plays the round
  Release("OK");
  EXPECT_EQ(4, State()) << "no tier, no OK";
  EXPECT_EQ(0u, Achievements());
  Drop(mGame->elements().cakeItem);
  Release("OK");
  // No frame has run since the release, so the state, the finished flag, the buttons and the
  // achievement all change within the handling of OK.
  EXPECT_EQ(5, State());
  EXPECT_TRUE(mGame->finished());
  for (_XUIOBJ* button : {mGame->elements().undo, mGame->elements().clear, mGame->elements().ok})
    EXPECT_FALSE(XuiControlIsEnabled(button)) << "no button lit beside the card";
  EXPECT_EQ(1u, Achievements()) << "counted as its won card shows, before it is left";
  EXPECT_EQ(0, mMonitor->mOutros);
  // Twice the length of the scene's 20-frame outro passes, so the wait that follows is for the
  // touch and not for the timeline.
  Frames(40);
  EXPECT_EQ(5, State()) << "the card waits once the scene's outro ended";
  EXPECT_EQ(0, mMonitor->mOutros);
  Touch();
  EXPECT_EQ(8, State()) << "a touch goes on";
  EXPECT_EQ(1, mMonitor->mOutros);
  EXPECT_EQ(1u, Achievements());
  EXPECT_EQ(-1, MGStepByStep2::musicId);
  // Quit comes after the game has already been left, and it must neither load the outro again nor
  // count the cake twice.
  Release("Quit");
  EXPECT_EQ(1, mMonitor->mOutros) << "left once";
  EXPECT_EQ(1u, Achievements());
}

TEST_F(MGStepByStep2Test, QuitLeavesFromAnyStateWithoutFinishing) {
  Frames(1);
  EXPECT_EQ(3, State());
  Release("Quit");
  EXPECT_EQ(8, State());
  EXPECT_FALSE(mGame->finished());
  EXPECT_EQ(1, mMonitor->mOutros);
  EXPECT_EQ(0u, Achievements());
}

TEST_F(MGStepByStep2Test, ARestartKeepsTheCakeAndItsControls) {
  Play();
  Drop(mGame->elements().cakeItem);
  Frames(2);
  // State 7 goes on to the countdown by itself within two frames; the test then jumps to play
  // without waiting for the HUD.
  mGame->swichState(7);
  Frames(2);
  EXPECT_EQ(3, State());
  mGame->swichState(4);
  Frames(3);
  EXPECT_EQ(1, mGame->cake().mCakeCount);
  EXPECT_TRUE(Enabled(mGame->elements().ok)) << "OK stays usable over a standing tier";
  EXPECT_TRUE(Enabled(mGame->elements().undo));
}

// The one rule of every game: a tap in the countdown, while the mask takes
// every touch, is kept and acts as play starts, through the player's input
// as a touch does (here "Undo" on the tier a restart kept); a tap that
// skips a tutorial heard before has done its part; without one nothing
// acts.
TEST_F(MGStepByStep2Test, ATapInTheCountdownActsAsPlayStarts) {
  // The screen takes the size of the scene, so the touch coordinates used below are the scene's
  // own.
  ASSERT_GE(ISCore_Resize(480, 272), 0);
  ISSceneInitData data;
  ISSceneInitDataInit(&data, "", "Data/B/Cake/Game.xui", "Data/B/Cake/Skin.xui", "", nullptr);
  // Navigation is handed the scene that exists already, so mGame still belongs to the page shown.
  // The scene must be on its layer here because these taps go through the real input and not
  // through messages.
  data.m_hPreCreatedScene = mScene;
  ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &data), 0);
  mOnLayer = true;
  Frames(30);
  ASSERT_EQ(XuiGetOuter(ISCore_CurrentScene(IStage::eLayer_MiniGame)), XuiGetOuter(mScene));
  // Placed as a drawn frame places it: the pick reads each element's
  // transform, which drawing brings up to date.
  std::vector<Xui::XuiElement*> chain;
  // Inserting at the front turns the walk from child to parent into a list that starts at the
  // root, so each parent's transform is brought up to date before its child's.
  for (Xui::XuiElement* e = Xui::XuiElementFromHandle(Find("Undo")); e; e = e->m_pParent)
    chain.insert(chain.begin(), e);
  for (Xui::XuiElement* e : chain) e->UpdateXForm(nullptr, nullptr, true);
  TouchScreen& touch = InputManager::instance().getTouchScreen();
  // Counted from the restart, a tap at 40 falls in the countdown's range of 31 to 60 and later
  // undoes the tier, leaving 0. A tap at 5 falls in the tutorial and is used up by the skip, so
  // the tier stays.
  const struct {
    const char* what;
    int at;  // frames after the restart; -1: no tap
    int tiers;
  } cases[] = {{"tapped on Undo in the countdown", 40, 0}, {"a tap that skips the tutorial", 5, 1}, {"no tap", -1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play();
    // The first case ends with its tier undone, so the next needs a new one; after the others the
    // tier still stands and a second would spoil the count.
    if (mGame->cake().mCakeCount == 0) Drop(mGame->elements().cakeItem);
    Frames(2);
    ASSERT_EQ(1, mGame->cake().mCakeCount);
    mGame->swichState(7);
    Frames(2);
    ASSERT_EQ(3, State());
    if (c.at >= 0) {
      Frames(c.at);
      ASSERT_EQ(3, State());
      touch.setTpData({310, 210, true});
      touch.update();
      Frames(1);
      touch.setTpData({310, 210, false});
      touch.update();
      Frames(1);
      touch.reset();
    }
    EXPECT_EQ(1, mGame->cake().mCakeCount) << "masked in the countdown";
    // The wait ends as soon as play starts, and its limit of 90 frames is longer than the HUD's
    // 70, so a countdown that hangs fails the check below.
    for (int i = 0; i < 90 && State() != 4; ++i) Frames(1);
    ASSERT_EQ(4, State());
    Frames(2);
    EXPECT_EQ(c.tiers, mGame->cake().mCakeCount) << "as play starts";
  }
}

TEST_F(MGStepByStep2Test, TenQuietSecondsPromptOnceWithOrWithoutATier) {
  Play();
  // 500 frames of 17 ms are 8500 ms, short of the ten seconds; 100 more make 10200, so the count
  // has begun again and stands far below 2000.
  Frames(500);
  EXPECT_GT(mGame->cake().mIdleTime, 8000) << "a child who has not begun is prompted too";
  Frames(100);
  EXPECT_LT(mGame->cake().mIdleTime, 2000) << "the prompt came and the count began again";
  Drop(mGame->elements().cakeItem);
  EXPECT_EQ(0, mGame->cake().mIdleTime) << "a new tier begins the count again";
  Frames(500);
  EXPECT_GT(mGame->cake().mIdleTime, 8000);
  Frames(100);
  EXPECT_LT(mGame->cake().mIdleTime, 2000) << "the prompt came and the count began again";
  // Frames of 1/60 s count as the time that passed, not 16 or 17 ms each.
  mGame->cake().mIdleTime = 0;
  // update() is called directly with seconds because ISCore_RunFrame takes whole milliseconds.
  // Rounding each step would give 600 * 16 = 9600 or 600 * 17 = 10200 in place of 10000.
  for (int i = 0; i < 600; ++i) mGame->update(1.0f / 60.0f);
  EXPECT_EQ(10000, mGame->cake().mIdleTime);
}

TEST_F(MGStepByStep2Test, OnlyAReturningPlayerSkipsTheTutorialWithATouch) {
  TouchScreen& touch = InputManager::instance().getTouchScreen();
  int* seenWord = &GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial2];
  // The first countdown opens the HUD; each case is a restart over it.
  Frames(90);
  ASSERT_EQ(4, State());
  for (bool const seen : {false, true}) {
    // The word is set before the restart because entering the countdown sets it to 1, whatever it
    // held before.
    SCOPED_TRACE(seen ? "seen before" : "first time");
    *seenWord = seen ? 1 : 0;
    mGame->swichState(7);
    Frames(2);
    ASSERT_EQ(3, State());
    EXPECT_EQ(1, *seenWord) << "the tutorial counts as seen from now on";
    Frames(3);
    touch.setTpData({100, 100, true});
    touch.update();
    Frames(1);
    touch.setTpData({100, 100, false});
    touch.update();
    // The whole HUD range takes some 70 frames; the skip leaves its last 10.
    Frames(25);
    EXPECT_EQ(seen ? 4 : 3, State());
    Frames(60);
    EXPECT_EQ(4, State());
  }
  touch.reset();
}

TEST_F(MGStepByStep2Test, ARestartReplaysTheTutorialOnTheSameHudAndTheHintsRunOnce) {
  Frames(2);
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  // The cast holds because the countdown is the current state here. The pointer is used again
  // after the state was left, which needs the machine to keep the same state object for the next
  // round.
  auto const* countdown = static_cast<SbsMiniGame321State const*>(mGame->getStateMachine()->getCurrentState());
  EXPECT_EQ(-1, countdown->hintStep());
  Frames(80);
  ASSERT_EQ(4, State());
  int const hintsBefore = countdown->hintStep();
  EXPECT_EQ(0, hintsBefore) << "the cups blinked at 0.6 s";
  mGame->swichState(7);
  Frames(2);
  ASSERT_EQ(3, State());
  EXPECT_EQ(hud, ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) << "no second HUD";
  EXPECT_GE(countdown->hintStep(), hintsBefore) << "the hints go on where they were";
  Frames(80);
  EXPECT_EQ(4, State()) << "the tutorial played again and stopped";
  // The step went from -1 to 0 in the first round and to 1 in the second, so a restart does not
  // set it back.
  EXPECT_EQ(1, countdown->hintStep());
}

// Runs the same setup with a game scene that has no timeline at all, so the "Outro" range cannot
// be found.
class MGStepByStep2NoOutroTest : public MGStepByStep2Test {
  bool WithOutro() const override { return false; }
};

TEST_F(MGStepByStep2NoOutroTest, AGameSceneWithoutItsOutroStillLeaves) {
  Play();
  Drop(mGame->elements().cakeItem);
  Release("OK");
  // With no outro to play, two frames lead from OK to the left state without a touch, and the
  // book's outro is still loaded once.
  Frames(2);
  EXPECT_EQ(8, State());
  EXPECT_EQ(1, mMonitor->mOutros);
}

}  // namespace
