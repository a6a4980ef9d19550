// The launch of a mini-game's scene on layer 6 and the host scene that runs
// the game, over the started engine with a stand-in loading scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "Base/Trace.h"
#include "Base/sys.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiTimer.h"
#include "IStage/Elements/ISDragableContainer.h"
#include "IStage/Elements/ISDragableImage.h"
#include "IStage/Elements/ISMiniGameScene.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "RenderSystem/GLTextureManager.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "BaseFramework/FSMMachine.h"
#include "StepByStepFixtures.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiDragableContainer.h"
#include "Xui/Class/XuiDragableItem.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// What the test game was told, in order.
std::vector<std::string> gCalls;
// A copy taken in the game's constructor, so a test can look at the parameters without reaching
// for the game itself.
MiniGameParams gParams;
// Set by a test to make the game report its end; TestGame does not change it.
bool gOver = false;
bool gPaused = false;

// Writes the calls it gets to gCalls as short texts, so a test can compare their order and
// arguments at once. The two queries, isMiniGameOver and ispause, answer from the globals and
// leave no entry, so the log doesn't depend on how often the host asks.
class TestGame : public IMiniGameBase {
 public:
  TestGame(MiniGameParams const& params, void* owner) : IMiniGameBase(params, owner) { gParams = params; }
  int enter() override { return Call("enter"); }
  int exit() override { return Call("exit"); }
  int isMiniGameOver() override { return gOver; }
  int pause() override {
    gPaused = true;
    return Call("pause");
  }
  int resume() override {
    gPaused = false;
    return Call("resume");
  }
  int ispause() override { return gPaused; }
  int render(XUIMessageRender*) override { return Call("render"); }
  // std::to_string prints six decimals, so a frame of 0.2 seconds is logged as "update 0.200000".
  int update(float seconds) override { return Call("update " + std::to_string(seconds)); }
  int swichState(int state) override { return Call("state " + std::to_string(state)); }
  int mouseDown(MouseEventArgs& a) override {
    return Call("down " + std::to_string(static_cast<int>(a.x)) + "," + std::to_string(static_cast<int>(a.y)));
  }
  // Logs the flag as it stands on arrival, which shows whether the host had marked the message
  // handled before passing it on.
  int onNotifyPressRelease(XUINotify*, std::int32_t& handled) override {
    return Call("release " + std::to_string(handled));
  }
  int onDragDrop(XUIMessageDragDrop*, std::int32_t&) override { return Call("drop"); }
  int onTransitionStart(XUIMessageTransition*, std::int32_t&) override { return Call("transition"); }

 private:
  static int Call(std::string what) {
    gCalls.push_back(std::move(what));
    return 0;
  }
};

// Has the form the factory registers: it makes a new game for a launch and hands it out as a bare
// pointer.
IMiniGameBase* MakeTestGame(MiniGameParams const& params, void* owner) { return new TestGame(params, owner); }

// The loading scene's part: it keeps the next scene and shows it on its
// slot at its first frame; gone before that, it takes the scene with it (its
// frame timer would outlive the engine).
ISSceneInitData gNext;
// Counts the requests for a loading scene; a launch refused early leaves it at 0.
int gLoadings = 0;
struct StandInLoadingScene : XuiObjectImplBase<StandInLoadingScene> {
  bool mDone = false;
  static std::int32_t DispatchMessage(StandInLoadingScene* self, XUIMessage* m) {
    // An interval of 0 makes the timer due at once, so the scene moves on as soon as timers are
    // run.
    if (m->dwMessage == XM_INIT) XuiSetTimer(self->m_hObj, 7, 0);
    if (m->dwMessage == XM_TIMER && !self->mDone) {
      // Set before navigating: the navigation can destroy this scene, and the destroy branch below
      // must not take down the next scene once it has been handed over.
      self->mDone = true;
      XuiKillTimer(self->m_hObj, 7);
      ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &gNext);
    }
    if (m->dwMessage == XM_DESTROY && !self->mDone && gNext.m_hPreCreatedScene) {
      XuiDestroyObject(gNext.m_hPreCreatedScene);
      // Cleared with the object, so no later use of gNext finds a dead handle.
      gNext.m_hPreCreatedScene = nullptr;
    }
    return 0;
  }
};
// Stands in for the module's own function while a test runs. It copies the whole structure, as the
// loading scene needs it some frames after this call has returned.
std::int32_t KeepNext(_XUIOBJ*, ISSceneInitData* next) {
  gNext = *next;
  ++gLoadings;
  return 0;
}

// A spread monitor that only names the loading scene's files.
class LoadingMonitor : public IStage::ISSpreadMonitor {
 public:
  LoadingMonitor() {
    m_nSpreadResource.m_sPath5 = "Loading.xui";
    m_nSpreadId = 1;
  }
  // Reports success without opening a page, so entering a game leaves the layers as the test set
  // them up.
  int LoadMiniGameIntro(int) override { return 0; }
  int LoadMiniGameOutro() override {
    ++mOutros;
    return 0;
  }
  // The tests' sign that a game was left: the host asks for the outro when it leaves.
  int mOutros = 0;
};

// The Tag property is left out altogether when no tag is given, which differs from an empty one.
std::string Child(char const* cls, char const* id, char const* tag = nullptr) {
  std::string const tagText = tag ? std::string("<Tag>") + tag + "</Tag>" : "";
  return std::string("<") + cls + "><Properties><Id>" + id + "</Id><Width>20</Width><Height>20</Height>" + tagText +
         "</Properties></" + cls + ">";
}

// The children go in as finished XML behind the root's properties; cls picks the class the root
// object is made of.
std::string SceneText(char const* id, char const* cls = "XuiScene", std::string children = "") {
  return std::string("<XuiCanvas version=\"000c\"><") + cls + "><Properties><Id>" + id +
         "</Id><Width>480</Width><Height>272</Height></Properties>" + children + "</" + cls + "></XuiCanvas>";
}

// Runs the real launch with three parts replaced: the game, the loading scene and the spread
// monitor. Start is left to the tests, since they differ in the configuration keys that must be in
// place before the engine reads them.
class MiniGameHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gParams = MiniGameParams();
    gOver = gPaused = false;
    gLoadings = 0;
    MiniGameFactory::getInstance().registerMiniGame("TestGame", &MakeTestGame);
    // Kept for TearDown: the pointer is static and would otherwise still lead to KeepNext in later
    // tests.
    mPreviousSetNext = IStage::IStageModule::s_pSetNextSceneData;
    IStage::IStageModule::s_pSetNextSceneData = &KeepNext;
    ASSERT_TRUE(IStage::ISSetClassGlue(StandInLoadingScene::BuiltInClass("ISAutoNavigateScene", "XuiScene")));
    WriteTitleFile("Data/Xui/Skin/Default.xui",
                   "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    WriteTitleFile("Data/Xui/Hud.xui", SceneText("HUD"));
    WriteTitleFile("Data/B/Loading.xui", SceneText("Loading", "ISAutoNavigateScene"));
    WriteTitleFile("Data/B/Page.xui", SceneText("Page"));
    WriteTitleFile("Data/B/Games/Two/Game.xui", SceneText("Game2", "ISMiniGameScene"));
    // What the XUI2 game's keys name besides its scene: a game starts only with them.
    WriteTitleFile("Data/B/Hud/Hud.xui", SceneText("GameHud"));
    WriteTitleFile("Data/B/Games/Two/c.xml", "<config/>");
    WriteTitleFile("Data/B/Games/Two/Skin.xui",
                   "<XuiCanvas version=\"000c\"><Properties><Id>Skin2</Id></Properties></XuiCanvas>");
  }
  void TearDown() override {
    ISCore_Uninit();
    IStage::IStageModule::s_pSetNextSceneData = mPreviousSetNext;
    MiniGameFactory::getInstance().registerMiniGame("TestGame", nullptr);
  }
  // MiniGame2 is a complete scene game, MiniGame3 a world game with just a node, and MiniGame4 has
  // its type in lower case and is refused. Rows of a test's own are added at the end.
  std::vector<TitleConfig::Row> Keys(std::vector<TitleConfig::Row> more = {}) {
    std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                          {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                          {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                          {"Root.HUD", "string", "Hud.xui"},
                                          {"Book.B.BasePath", "string", "Data\\B\\"},
                                          {"Book.B.MiniGame2.Name", "string", "TestGame"},
                                          {"Book.B.MiniGame2.Type", "string", "XUI2"},
                                          {"Book.B.MiniGame2.BathPath", "string", "Data\\B\\Games\\Two"},
                                          {"Book.B.MiniGame2.XuiFile", "string", "Game.xui"},
                                          {"Book.B.MiniGame2.XuiSkin", "string", "Data/B/Games/Two/Skin.xui"},
                                          {"Book.B.MiniGame2.HudPath", "string", "Data/B/Hud/"},
                                          {"Book.B.MiniGame2.Hud", "string", "Hud.xui"},
                                          {"Book.B.MiniGame2.HudSkin", "string", "HudSkin.xui"},
                                          {"Book.B.MiniGame2.HudSkin2", "string", ""},
                                          {"Book.B.MiniGame2.Path", "string", "Games.Two"},
                                          {"Book.B.MiniGame2.ConfigFilePath", "string", "Data/B/Games/Two/c.xml"},
                                          {"Book.B.MiniGame3.Name", "string", "TestGame"},
                                          {"Book.B.MiniGame3.Type", "string", "GE2D"},
                                          {"Book.B.MiniGame3.Path", "string", "Book.B.World"},
                                          {"Book.B.MiniGame4.Name", "string", "TestGame"},
                                          {"Book.B.MiniGame4.Type", "string", "xui"}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  }
  void Start() {
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    mMonitor = new LoadingMonitor;
    // The monitor goes in after the book has started, so that the start cannot replace it.
    // mMonitor points to the same object and is good only while the engine runs.
    IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;
    // 120 frames of 17 ms are about two seconds, time for the start to settle before a test acts.
    Frames(120);
  }
  // The book's page on layer 0, which a launch closes.
  void OpenBookPage() {
    ISSceneInitData page;
    ISSceneInitDataInit(&page, "Data/B/", "Page.xui", nullptr, nullptr, nullptr);
    ASSERT_GE(ISCore_NavigateNewPage(IStage::eLayer_Spread, &page), 0);
    Frames(20);
    ASSERT_NE(nullptr, ISCore_CurrentScene(IStage::eLayer_Spread));
  }
  static void Frames(int n, int ms = 17) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(ms);
  }
  // Gives null while layer 6 has no host scene, which the tests of refused launches rely on.
  static IStage::ISMiniGameScene* Host() {
    return IStage::ISMiniGameScene::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGame));
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  IStage::IStageModule::SetNextSceneDataFunc mPreviousSetNext = nullptr;
  LoadingMonitor* mMonitor = nullptr;
};

TEST_F(MiniGameHostTest, AnXui2GameLoadsItsSceneAndGetsItsParameters) {
  TitleConfig config(Keys());
  Start();
  OpenBookPage();
  // The launch itself just asks for the loading scene. The game's scene comes onto layer 6 in the
  // frames that follow, which is why the host is looked up after them.
  ASSERT_GE(ISCore_LaunchMiniGame("MiniGame2"), 0);
  EXPECT_EQ(1, gLoadings) << "behind the loading scene";
  Frames(60);
  char const* page = nullptr;
  XuiElementGetId(ISCore_CurrentScene(IStage::eLayer_Spread), &page);
  EXPECT_STRNE("Page", page) << "the book's page closed for the game";
  IStage::ISMiniGameScene* host = Host();
  ASSERT_NE(nullptr, host);
  char const* id = nullptr;
  XuiElementGetId(ISCore_CurrentScene(IStage::eLayer_MiniGame), &id);
  EXPECT_STREQ("Game2", id);
  EXPECT_EQ("Data/B/Games/Two/Skin.xui", host->m_sSkin);
  EXPECT_STREQ("MiniGame2", ISCore_GetCurrentMiniGameId());
  EXPECT_EQ("Data/B/Hud/", gParams.hud.path);
  EXPECT_EQ("Hud.xui", gParams.hud.scene);
  EXPECT_EQ("HudSkin.xui", gParams.hud.skin);
  // The key is there with an empty value, and the empty text arrives as it is.
  EXPECT_EQ("", gParams.hud.skin2);
  EXPECT_EQ("Book.B.MiniGame2.", gParams.prefix);
  EXPECT_EQ("Games.Two", gParams.path);
  EXPECT_EQ("Data/B/Games/Two/c.xml", gParams.configFile);
  EXPECT_EQ("", gParams.node) << "no world's node";
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ("enter", gCalls.front()) << "the game enters as the scene loads its resources";
}

// The intro shows for seconds before its start button: the pictures the
// game's first frames open are queued for decoding ahead as it opens. What
// is missing is passed over without a word, left to the launch to report.
TEST_F(MiniGameHostTest, EnteringAGameQueuesItsFirstPicturesAsItsIntroOpens) {
  auto image = [](char const* id, char const* file) {
    return std::string("<XuiImage><Properties><Id>") + id + "</Id><Width>8</Width><Height>8</Height><ImagePath>" +
           file + "</ImagePath></Properties></XuiImage>";
  };
  auto skin = [](char const* id, std::string const& children) {
    return std::string("<XuiCanvas version=\"000c\"><Properties><Id>") + id + "</Id></Properties>" + children +
           "</XuiCanvas>";
  };
  WriteTitleFile("Data/B/Games/Two/Game.xui", SceneText("Game2", "ISMiniGameScene", image("Field", "field.png")));
  WriteTitleFile("Data/B/Games/Two/Skin.xui", skin("Skin2", image("Mole", "mole.png")));
  WriteTitleFile("Data/B/Hud/Hud.xui", SceneText("GameHud", "XuiScene", image("Count", "count.png")));
  WriteTitleFile("Data/B/Hud/HudSkin.xui", skin("HudSkin", image("Exit", "exit.png")));
  for (char const* file :
       {"Data/B/Games/Two/field.png", "Data/B/Games/Two/mole.png", "Data/B/Hud/count.png", "Data/B/Hud/exit.png"})
    WriteTitleFile(file, "picture");
  // MiniGame2 queues four pictures, one from its scene, one from its skin, one from the HUD and
  // one from the HUD's skin. MiniGame3 names a HUD file that does not exist and MiniGame9 has no
  // keys at all, so both queue none and must stay silent.
  struct Case {
    char const* game;
    std::size_t queued;
  } const cases[] = {{"MiniGame2", 4}, {"MiniGame3", 0}, {"MiniGame9", 0}};
  TitleConfig config(
      Keys({{"Book.B.MiniGame3.HudPath", "string", "Data/B/Hud/"}, {"Book.B.MiniGame3.Hud", "string", "Missing.xui"}}));
  Start();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.game);
    auto* game = new IStage::MinigameInfo;
    game->m_sName = c.game;
    mMonitor->m_nMiniGameInfoList.assign(1, game);
    // Pictures queued by an earlier case may still be waiting, so the test compares the growth and
    // not the total.
    std::size_t const before = gxGetTextureManager().DecodeAheadPending();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, ISCore_EnterMiniGame(0, 0));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(before + c.queued, gxGetTextureManager().DecodeAheadPending());
    ISCore_ExitMiniGame(IStage::eMiniGameExit_KeepSpread);
    // The monitor's list holds bare pointers. The entry is freed after the game is left, and the
    // list is emptied right behind it so that no later frame meets the dead pointer.
    delete game;
    mMonitor->m_nMiniGameInfoList.clear();
  }
}

// A world game, and a scene game that names a HUD, open the HUD in the
// tutorial or the countdown, after the launch: the HUD's pictures uploaded
// while the intro showed wait for it, and it takes them without reading
// their files again.
TEST_F(MiniGameHostTest, AGamesLaterHudTakesThePicturesUploadedInItsIntro) {
  // A real picture is needed here, unlike in the queueing test, because it has to be decoded and
  // uploaded.
  std::ifstream png(PAGEBOOK_TITLE "/Data/PageBook/MiniGame/start.png", std::ios::binary);
  // The empty braces make the end iterator, so the whole file is read, byte for byte.
  std::string const picture(std::istreambuf_iterator<char>(png), {});
  // MiniGame3 is a world game, MiniGame2 a scene game (XUI2); each HUD its own.
  struct Case {
    char const* game;
    std::string folder;
  } const cases[] = {{"MiniGame3", "Data/B/Hud3/"}, {"MiniGame2", "Data/B/Hud/"}};
  for (Case const& c : cases) {
    WriteTitleFile(c.folder + "Hud.xui",
                   SceneText("GameHud", "XuiScene",
                             "<XuiImage><Properties><Id>Count</Id><Width>8</Width><Height>8"
                             "</Height><ImagePath>count.png</ImagePath></Properties></XuiImage>"));
    WriteTitleFile(c.folder + "count.png", picture);
  }
  TitleConfig config(
      Keys({{"Book.B.MiniGame3.HudPath", "string", "Data/B/Hud3/"}, {"Book.B.MiniGame3.Hud", "string", "Hud.xui"}}));
  Start();
  OpenBookPage();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.game);
    auto* game = new IStage::MinigameInfo;
    game->m_sName = c.game;
    mMonitor->m_nMiniGameInfoList.assign(1, game);
    ASSERT_EQ(0, ISCore_EnterMiniGame(0, 0));
    GLTextureManager& textures = gxGetTextureManager();
    // No engine frame is run here, so the test counts the frames up itself and gives each step a
    // new one. The limit of four keeps a picture that is never finished from hanging the test.
    for (int i = 0; i < 4 && textures.DecodeAheadPending() > 0; ++i) {
      ++sys::GFrameCount;
      textures.DecodeAheadStep();
    }
    // One picture is expected: count.png is the only one the entry's files name.
    ASSERT_EQ(1u, textures.UploadedAheadCount());
    ASSERT_GE(ISCore_LaunchMiniGame(c.game), 0);
    Frames(60);
    EXPECT_EQ(1u, textures.UploadedAheadCount()) << "kept past the launch for the HUD";
    // With the file gone, a HUD that tried to read it again would have to complain, and the
    // captured text would show its name.
    std::filesystem::remove(c.folder + "count.png");
    testing::internal::CaptureStderr();
    MiniGameHud_Open(gParams.hud);
    std::string const said = testing::internal::GetCapturedStderr();
    // Looks for the picture's name alone, so messages about other things, such as the HUD skin not
    // written here, do not fail the test.
    EXPECT_EQ(std::string::npos, said.find("count.png")) << said;
    // Falls from 1 to 0 because the HUD has taken the waiting picture over.
    EXPECT_EQ(0u, textures.UploadedAheadCount());
    ISCore_ExitMiniGame(IStage::eMiniGameExit_KeepSpread);
    delete game;
    mMonitor->m_nMiniGameInfoList.clear();
  }
}

TEST_F(MiniGameHostTest, AWorldGameGetsItsNodeAndTheTreesPathStays) {
  TitleConfig config(Keys());
  Start();
  OpenBookPage();
  // The launch looks up its keys in the same tree. This sets a known path, so the check after it
  // shows that the launch put the path back.
  gConfigFile.setCurrentPath("Root");
  ASSERT_GE(ISCore_LaunchMiniGame("MiniGame3"), 0);
  EXPECT_EQ("Root", gConfigFile.getCurrentPath());
  EXPECT_FALSE(gParams.saveRecord);
  // A world game gets the value of its Path key as its node and no prefix; a scene game gets it
  // the other way round.
  EXPECT_EQ("Book.B.World", gParams.node);
  EXPECT_EQ("", gParams.prefix);
}

// Random play counts the games it reached by this line.
TEST_F(MiniGameHostTest, AGameThatStartsIsTracedOnceByItsEntryAndItsGameAndARefusedOneNot) {
  TitleConfig config(Keys());
  Start();
  OpenBookPage();
  testing::internal::CaptureStdout();
  // The refused entry comes first, so a line traced for it would be a second " runs " in the
  // output.
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame("MiniGame4"));
  EXPECT_GE(ISCore_LaunchMiniGame("MiniGame2"), 0);
  Frames(60);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("[MiniGame] MiniGame2 runs TestGame\n")) << out;
  // The first and the last match fall together when there is one match or none, and the line above
  // has ruled out none.
  EXPECT_EQ(out.find(" runs "), out.rfind(" runs ")) << "one line, and none for the refused entry\n" << out;
}

TEST_F(MiniGameHostTest, UnknownTypesAndOverlongNodesAreRefused) {
  // MiniGame5 has a node name of 256 characters, and MiniGame6 a scene path that climbs out of its
  // folder.
  TitleConfig config(Keys({{"Book.B.MiniGame5.Type", "string", "GE2D"},
                           {"Book.B.MiniGame5.Path", "string", std::string(256, 'a')},
                           {"Book.B.MiniGame6.Type", "string", "XUI2"},
                           {"Book.B.MiniGame6.XuiFile", "string", "../../etc/x.xui"}}));
  Start();
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame("MiniGame4")) << "\"xui\" is not \"XUI\"";
  // The id is set even though the launch failed, so an id alone does not prove that a game is
  // running.
  EXPECT_STREQ("MiniGame4", ISCore_GetCurrentMiniGameId()) << "the id is kept";
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame("MiniGame5"));
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame("MiniGame6"));
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame(""));
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame(nullptr));
  // The refusals come before a loading scene is asked for, so the player would not see one flash
  // up.
  EXPECT_EQ(0, gLoadings);
  EXPECT_EQ(nullptr, Host());
}

TEST_F(MiniGameHostTest, TheCakeGameLaunchesFromItsEntryUnderItsOwnConfigurationNode) {
  TitleConfig config(Keys({{"Book.B.MiniGame7.Name", "string", "StepByStep2"},
                           {"Book.B.MiniGame7.Type", "string", "XUI2"},
                           {"Book.B.MiniGame7.BathPath", "string", "Data\\B\\Games\\Two"},
                           {"Book.B.MiniGame7.XuiFile", "string", "Game.xui"}}));
  Start();
  OpenBookPage();
  ASSERT_GE(ISCore_LaunchMiniGame("MiniGame7"), 0);
  Frames(60);
  IStage::ISMiniGameScene* host = Host();
  ASSERT_NE(nullptr, host);
  // The cast gives null for a game of another class, so the check below also proves which class
  // the factory made.
  auto* game = dynamic_cast<MGStepByStep2*>(host->m_pGame);
  ASSERT_NE(nullptr, game) << "the factory knows the cake game";
  EXPECT_EQ(XuiGetOuter(ISCore_CurrentScene(IStage::eLayer_MiniGame)), game->scene()) << "the game's scene is its host";
  // The prefix "Book.B.MiniGame7." loses its last dot and becomes the tree's current path. Unlike
  // the world game's launch, this one leaves the path moved.
  EXPECT_EQ("Book.B.MiniGame7", gConfigFile.getCurrentPath()) << "its entry's node, from the prefix without the dot";
  ASSERT_NE(nullptr, game->getStateMachine());
  EXPECT_EQ(3, game->getStateMachine()->getCurrentState()->getStateID()) << "it starts with the countdown";
}

TEST_F(MiniGameHostTest, ACatchSceneLaunchesAsTheRootOfItsEntrysSceneAndARefusedOneLeavesOnItsFirstTick) {
  // The ids matter: the scene's layer, vehicle and blocker are given under these names in both the
  // good and the failing cases, so the configuration file is what sets the cases apart.
  std::string const parts =
      "<XuiElement><Properties><Id>LettersWillAppearInThisLayer</Id></Properties></XuiElement>"
      "<ISCatchObjectVehicle><Properties><Id>Vehicle</Id></Properties></ISCatchObjectVehicle>"
      "<ISCatchObjectBlocker><Properties><Id>Blocker_Control</Id></Properties></ISCatchObjectBlocker>";
  WriteTitleFile("Data/B/Games/Berry/Berry.xui",
                 "<XuiCanvas version=\"000c\"><Properties><Id>C</Id><Width>480</Width><Height>272</Height>"
                 "</Properties><ISBerryCatchScene><Properties><Id>Berry</Id><Width>480</Width><Height>272</Height>"
                 "</Properties>" +
                     parts + "</ISBerryCatchScene></XuiCanvas>");
  WriteTitleFile("Data/B/Games/Berry/berry.xml", TitleConfig::Xml({{"CatchObject.Game.TotalTime", "float", "30"},
                                                                   {"CatchObject.Game.Goal", "int", "3"},
                                                                   {"CatchObject.Vehicle.Speed", "float", "600"}}));
  // A configuration file the title does not hold is refused at launch; a
  // game without one refuses itself on its first tick.
  struct Case {
    // The empty name passes the launch and fails on the first tick. short.xml is never written, so
    // the launch itself fails. Both are expected to end in one call for the outro.
    char const* config;
    bool runs, launched;
  } const cases[] = {
      {"Data/B/Games/Berry/berry.xml", true, true}, {"", false, true}, {"Data/B/Games/Berry/short.xml", false, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.config);
    // Made anew for each case, and before Start, because the cases differ in the last key.
    TitleConfig config(Keys({{"Book.B.MiniGame1.Name", "string", "BerryCatch"},
                             {"Book.B.MiniGame1.Type", "string", "XUI2"},
                             {"Book.B.MiniGame1.BathPath", "string", "Data\\B\\Games\\Berry"},
                             {"Book.B.MiniGame1.XuiFile", "string", "Berry.xui"},
                             {"Book.B.MiniGame1.HudPath", "string", "Data/Xui/"},
                             {"Book.B.MiniGame1.Hud", "string", "Hud.xui"},
                             {"Book.B.MiniGame1.ConfigFilePath", "string", c.config}}));
    Start();
    OpenBookPage();
    EXPECT_EQ(c.launched, ISCore_LaunchMiniGame("MiniGame1") >= 0);
    Frames(60);
    _XUIOBJ* game = ISCore_CurrentScene(IStage::eLayer_MiniGame);
    // Stays null when the layer is empty; the comparison below then uses an empty text in its
    // place.
    char const* id = nullptr;
    if (game) XuiElementGetId(game, &id);
    if (c.runs) {
      ASSERT_NE(nullptr, game);
      EXPECT_STREQ("Berry", id);
      EXPECT_EQ(0, mMonitor->mOutros);
    } else {
      EXPECT_STRNE("Berry", id ? id : "") << "the game left its layer";
      // Start makes a new monitor for each case, so the count begins at 0 and belongs to this case
      // alone.
      EXPECT_EQ(1, mMonitor->mOutros) << "the book goes on to the game's outro";
    }
    // Closes the engine inside the loop, so the next case can start it again with its own keys.
    ISCore_Uninit();
  }
}

// Makes the host scene directly, without a launch, and sends it messages by hand. That gives a
// test control over the order of messages and the length of a frame.
class HostSceneTest : public MiniGameHostTest {
 protected:
  void SetUp() override {
    MiniGameHostTest::SetUp();
    mConfig.reset(new TitleConfig(Keys()));
    Start();
    // Two draggables and two containers with tags to match: itemA and box0 carry "hat", itemB
    // carries "cap". The escaped text is the tag <any> once the XML is read.
    WriteTitleFile("Data/B/Host.xui", SceneText("Host", "ISMiniGameScene",
                                                Child("XuiElement", "Exit") + Child("XuiDragableItem", "itemA", "hat") +
                                                    Child("ISDragableImage", "itemB", "cap") +
                                                    Child("ISDragableContainer", "any", "&lt;any&gt;") +
                                                    Child("ISDragableContainer", "box0", "hat")));
    ASSERT_EQ(0, XuiSceneCreate("", "Data/B/Host.xui", nullptr, &mScene));
    mHost = IStage::ISMiniGameScene::FromHandle(mScene);
    ASSERT_NE(nullptr, mHost);
    // GameName is virtual and is called from SetUp, when the whole object exists, so a derived
    // fixture's game is the one hosted.
    SetParams(GameName());
  }
  virtual char const* GameName() const { return "TestGame"; }
  // The scene must go while the engine still stands, and the queue is emptied so that no object
  // waits beyond it. The configuration goes last, as closing the engine may still read it.
  void TearDown() override {
    if (mScene) XuiDestroyObject(mScene);
    Xui::XuiDestroyObjectInQueue();
    MiniGameHostTest::TearDown();
    mConfig.reset();
  }
  // Returns the scene's answer, which is negative when the scene already has its parameters.
  std::int32_t SetParams(char const* name) {
    IStage::ISMessageMiniGameParams payload{name, {}};
    payload.m_Params.basePath = "Data/B/";
    payload.m_Params.spread = 1;
    payload.m_Params.page = 2;
    return IStage::ISSendMiniGameParams(mScene, payload);
  }
  // Returns the handled flag, by which a sender learns whether the host dealt with the state
  // itself.
  std::int32_t State(int value) {
    IStage::ISMessageMiniGameState state{value};
    XUIMessage m;
    XuiMessage(&m, IStage::XM_MINI_GAME_STATE_CHANGED);
    m.pvData = &state;
    m.cbData = 4;
    XuiSendMessage(mScene, &m);
    return m.bHandled;
  }
  // The timer message carries nothing but an id, so the length of the frame is set in the module,
  // where the host reads it.
  void Tick(int frameMs) {
    IStage::g_pIStageContext->m_pModule->m_nFrameTime = frameMs;
    XUIMessage m;
    XUIMessageTimer timer{1};
    XuiMessage(&m, XM_TIMER);
    m.pvData = &timer;
    m.cbData = 4;
    XuiSendMessage(mScene, &m);
  }
  std::unique_ptr<TitleConfig> mConfig;
  _XUIOBJ* mScene = nullptr;
  IStage::ISMiniGameScene* mHost = nullptr;
};

TEST_F(HostSceneTest, FramesTickTheGameInSecondsAndLongOnesGiveItNothing) {
  gCalls.clear();
  // 200 ms is the longest frame that counts and gives 0.2 seconds. One millisecond more gives the
  // game 0, so a long stall does not make it jump ahead.
  Tick(200);
  Tick(201);
  EXPECT_EQ((std::vector<std::string>{"update 0.200000", "update 0.000000"}), gCalls);
  EXPECT_LT(SetParams("TestGame"), 0) << "one set of parameters per scene";
}

TEST_F(HostSceneTest, HudStatesPauseResumeAndSwitch) {
  gCalls.clear();
  EXPECT_EQ(1, State(1));
  EXPECT_EQ(0, State(6));
  EXPECT_EQ(0, State(8));
  State(1);
  State(0);
  State(10);
  State(4);
  // Seven messages leave five calls. A state may reach the game as pause or resume, under another
  // number or not at all, so the log is compared as a whole.
  EXPECT_EQ((std::vector<std::string>{"pause", "state 8", "state 8", "resume", "state 4"}), gCalls);
}

TEST_F(HostSceneTest, ExitLeavesOnceAndTheGameStillHearsTheRelease) {
  _XUIOBJ* exitButton = ISCore_FindObject("Exit", mScene, nullptr);
  ASSERT_NE(nullptr, exitButton);
  gCalls.clear();
  // The second press stands for a player who taps again while the game is closing. The game hears
  // both, but the outro is asked for once.
  for (int i = 0; i < 2; ++i) {
    XUINotify notify{XUI_NOTIFY_PRESS_RELEASE, exitButton, 0, nullptr};
    XUIMessage m;
    XuiMessage(&m, XM_NOTIFY);
    m.pvData = &notify;
    XuiSendMessage(mScene, &m);
    EXPECT_EQ(1, m.bHandled);
  }
  EXPECT_EQ((std::vector<std::string>{"release 1", "release 1"}), gCalls);
  EXPECT_EQ(1, mMonitor->mOutros) << "left once";
}

TEST_F(HostSceneTest, ATouchAfterTheGameIsOverLeaves) {
  XUIMessage m;
  XUIMessageMouse mouse{};
  mouse.x = 12;
  mouse.y = 34;
  XuiMessage(&m, XM_MOUSE_DOWN);
  m.pvData = &mouse;
  XuiSendMessage(mScene, &m);
  EXPECT_EQ(0, mMonitor->mOutros);
  // The same message is sent again, so the different outcome can come from nothing but the game
  // being over.
  gOver = true;
  XuiSendMessage(mScene, &m);
  EXPECT_EQ(1, mMonitor->mOutros);
  EXPECT_EQ("down 12,34", gCalls.back());
}

TEST_F(HostSceneTest, OnlyAForwardArrivalTellsTheGame) {
  gCalls.clear();
  // Two arrivals are sent, the return first, and the log must hold a single entry for them.
  for (std::uint32_t kind : {kXuiTransitionBackTo, kXuiTransitionTo}) {
    XUIMessageTransition transition{kind, 6, mScene, 0, 0};
    XUIMessage m;
    XuiMessage(&m, XM_TRANSITION_START);
    m.pvData = &transition;
    XuiSendMessage(mScene, &m);
  }
  EXPECT_EQ(std::vector<std::string>{"transition"}, gCalls);
}

TEST_F(HostSceneTest, AnUnknownGameHostsNothingAndLeavesOnItsFirstTick) {
  _XUIOBJ* other = nullptr;
  // A fresh host is needed, since the fixture's scene already has its parameters and would refuse
  // a second set.
  ASSERT_EQ(0, XuiCreateObject("ISMiniGameScene", &other));
  IStage::ISMessageMiniGameParams payload{"NoSuchGame", {}};
  IStage::ISSendMiniGameParams(other, payload);
  XUIMessage m;
  EXPECT_EQ(nullptr, IStage::ISMiniGameScene::FromHandle(other)->m_pGame);
  // There is no game to pause here, so the host must answer the state without reaching for one,
  // and must not leave because of it.
  IStage::ISMessageMiniGameState state{1};
  XuiMessage(&m, IStage::XM_MINI_GAME_STATE_CHANGED);
  m.pvData = &state;
  XuiSendMessage(other, &m);
  EXPECT_EQ(1, m.bHandled);
  EXPECT_FALSE(IStage::ISMiniGameScene::FromHandle(other)->m_bLeft);
  XUIMessageTimer timer{1};
  XuiMessage(&m, XM_TIMER);
  m.pvData = &timer;
  m.cbData = 4;
  XuiSendMessage(other, &m);
  EXPECT_TRUE(IStage::ISMiniGameScene::FromHandle(other)->m_bLeft) << "its first tick leaves the mini-game";
  // The fixture destroys just its own scene, so this one has to be destroyed by the test while the
  // engine still runs.
  XuiDestroyObject(other);
}

// The step-by-step game hosted: its monitor answers the elements, drops
// report the container that takes the picture's tag.
class StepHostTest : public HostSceneTest {
 protected:
  void SetUp() override {
    // The step's data comes first, because the base SetUp starts the engine and names the game
    // that reads it. Container 0 sits at box0 and container 1 at the element "any".
    WriteStepGameBook(InnerSpread(
        "<Step><A><Animation Id=\"10\" ControlType=\"0\" Type=\"2\" TriggerType=\"1\" SourceName=\"itemB\" "
        "StartFrameLabel=\"5\"/></A><B/><C/><D/><E/><F/>"
        "<G><Container Id=\"0\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box0\"/>"
        "<Container Id=\"1\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"any\"/></G></Step>"));
    HostSceneTest::SetUp();
    XUIMessage m;
    // Sent after the base SetUp has passed the parameters on, so the host already knows its game
    // when the resources are to be loaded.
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiBroadcastMessage(mScene, &m);
  }
  char const* GameName() const override { return "StepByStep"; }
  // The ids are looked up below the fixture's scene on each call; both must be ids of its
  // children, or the message carries a null.
  void Drop(char const* item, char const* container) {
    XUIMessageDragDrop drop{0, 0, ISCore_FindObject(item, mScene, nullptr),
                            ISCore_FindObject(container, mScene, nullptr)};
    XUIMessage m;
    XuiMessage(&m, XM_DRAG_DROP);
    m.pvData = &drop;
    XuiSendMessage(mScene, &m);
  }
  // The 6 is the ControlType of both containers in the step's XML. The node is used without a
  // check, so id must be 0 or 1.
  int ContainerState(int id) { return mHost->m_pStepMonitor->findInfoNode(id, 6)->m_nState; }
};

TEST_F(StepHostTest, ADropOnAnAnyContainerCountsForTheContainerOfThePicturesTag) {
  ASSERT_NE(nullptr, mHost->m_pStepMonitor);
  // An element inside the game's scene is answered by the step monitor and not by the book's
  // monitor in the context.
  EXPECT_EQ(mHost->m_pStepMonitor, ISCore_GetSpreadMonitor(ISCore_FindObject("box0", mScene, nullptr)));
  // The tags of itemA and box0 are both "hat", so the state staying 0 comes from the item's class
  // and not from its tag.
  Drop("itemA", "box0");
  EXPECT_EQ(0, ContainerState(0)) << "a plain draggable item is no picture";
  Drop("itemB", "any");
  EXPECT_EQ(0, ContainerState(0)) << "no container takes the tag \"cap\"";
  EXPECT_EQ(0, ContainerState(1));

  // With the tag on the container, the drop counts for it.
  Xui::XuiDragableItemFromHandle(ISCore_FindObject("itemB", mScene, nullptr))->Tag = "hat";
  // The same drop as before, but the tag is now "hat". It lands on "any", yet container 0 at box0
  // goes from 0 to 3 because it takes that tag, and container 1 stays at 0.
  Drop("itemB", "any");
  EXPECT_EQ(3, ContainerState(0));
  EXPECT_EQ(0, ContainerState(1));
}

}  // namespace
