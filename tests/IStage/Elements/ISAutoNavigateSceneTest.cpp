// The loading scene between spreads: its steps frame by frame over a real
// canvas slot, its progress bar, the texture step and its failures.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "IStage/Core/ISCore.h"
#include "RenderSystem/GLTextureManager.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiAnim.h"
#include "PageSceneTestKit.h"

namespace {

using IStage::ISAutoNavigateScene;

class LoadingSceneTest : public PageSceneTest {
 protected:
  void SetUp() override {
    PageSceneTest::SetUp();
    mCanvas = Make("XuiCanvas");
    XuiElementSetBounds(mCanvas, 480, 272);
    mContext->m_pModule->m_hCanvas = mCanvas;
    _XUIOBJ* first = nullptr;
    XuiCreateObject("XuiScene", &first);
    XuiElementSetBounds(first, 480, 272);
    ASSERT_EQ(XuiSceneNavigateFirst(mCanvas, first, 255), 0);
    Canvas()->m_mapNavScenes[0].m_hScene = first;
    mSavedBudget = GLTextureManager::s_MaxVRamSize;
    // The bar's look: a body whose timeline seats the value.
    std::string const slider =
        "<XuiVisual><Properties><Id>XuiSlider</Id><Width>200</Width><Height>20</Height></Properties>"
        "<XuiElement><Properties><Id>SliderBody</Id></Properties><XuiElement><Properties><Id>Knob</Id></Properties>"
        "</XuiElement><Timelines><NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command>"
        "</NamedFrame><NamedFrame><Name>EndNormal</Name><Time>100</Time><Command>play</Command></NamedFrame>"
        "</NamedFrames><Timeline><Id>Knob</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>0"
        "</Prop></KeyFrame><KeyFrame><Time>100</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></XuiElement>"
        "</XuiVisual>";
    ASSERT_EQ(XuiLoadVisualFromText(Skin("bar", slider).c_str(), nullptr), 0);
  }
  void TearDown() override {
    GLTextureManager::instance().ClearAsynLoadingCache();
    GLTextureManager::s_MaxVRamSize = mSavedBudget;
    mContext->m_pModule->m_hCanvas = nullptr;
    PageSceneTest::TearDown();
  }
  Xui::XuiCanvas* Canvas() { return Xui::XuiCanvasFromHandle(mCanvas); }

  // A loading scene with a slider (authored enabled or not, or none) that
  // leads to a page scene made beforehand.
  _XUIOBJ* Loading(int slider, ISSceneInitData const& init = ISSceneInitData()) {
    _XUIOBJ* scene = nullptr;
    EXPECT_EQ(XuiCreateObject("ISAutoNavigateScene", &scene), 0);
    XuiElementSetBounds(scene, 480, 272);
    if (slider >= 0) {
      mSlider = Control("XuiSlider", scene, 200, 20);
      SetInt(mSlider, "RangeMax", 100);
      InitResources(mSlider);
      if (!slider) {
        XUIMessage m;
        XUIMessageEnableState s;
        XuiMessageEnableState(&m, &s, XM_SET_ENABLE_STATE, 0);
        Send(mSlider, &m);
      }
    }
    ISSceneInitData data = init;
    EXPECT_EQ(Xui::XuiSendInitMessage(scene, &data), 0);
    mPage = Page();
    mRoots.pop_back();  // the canvas owns it once shown
    return scene;
  }
  // Hands the loading scene its page and navigates the slot to it, as the
  // engine's loading page does.
  std::int32_t Show(_XUIOBJ* loading, _XUIOBJ* page) {
    ISSceneInitData next;
    next.m_hPreCreatedScene = page;
    ISSceneInitData load;
    load.m_hPreCreatedScene = loading;
    return ISCore_LoadLoadingPage(IStage::eLayer_Spread, &next, &load);
  }
  void QueueTextures(int now, int later) {
    GLTextureManager& textures = GLTextureManager::instance();
    textures.SetLoadingMode(GLTextureManager::kLoadQueued);
    for (int i = 0; i < now + later; ++i) {
      std::string const file = mFolder + "_tex" + std::to_string(mTextures++) + ".udi";
      WriteTextureFile(file, 8, 8, [](unsigned, unsigned) { return std::array<unsigned char, 4>{255, 0, 0, 255}; });
      mFiles.push_back(file);
      textures.SetDeferred(i >= now ? 1 : 0);
      textures.LoadTexture(file.c_str(), nullptr, nullptr, false);
    }
    textures.SetDeferred(0);
    textures.SetLoadingMode(GLTextureManager::kLoadNow);
  }
  struct Frame {
    int status;
    int value;
  };
  // Frames until the page is the slot's scene (at most n): the status
  // before each frame's drawing and the bar's value after it.
  std::vector<Frame> Run(_XUIOBJ* loading, int n = 40) {
    std::vector<Frame> frames;
    ISAutoNavigateScene* scene = ISAutoNavigateScene::FromHandle(loading);
    for (int i = 0; i < n && Canvas()->CurrentScene(0) != XuiGetOuter(mPage); ++i) {
      XuiAnimRun(16);
      int const status = scene->m_nLoadingStatus;
      ClearScreen();
      Draw(mCanvas);
      frames.push_back({status, mSlider ? Xui::XuiSlider::FromHandle(mSlider)->m_currentValue : -1});
    }
    for (int i = 0; i < 5; ++i) XuiAnimRun(16);
    Xui::XuiDestroyObjectInQueue();
    return frames;
  }
  static std::vector<int> Values(std::vector<Frame> const& frames, int status) {
    std::vector<int> values;
    for (Frame const& f : frames)
      if (f.status == status) values.push_back(f.value);
    return values;
  }

  _XUIOBJ* mCanvas = nullptr;
  _XUIOBJ* mSlider = nullptr;
  _XUIOBJ* mPage = nullptr;
  int mTextures = 0;
  unsigned mSavedBudget = 0;
};

TEST_F(LoadingSceneTest, OnlyTheLoadingSceneClassLeadsOn) {
  _XUIOBJ* plain = nullptr;
  XuiCreateObject("XuiScene", &plain);
  _XUIOBJ* page = Page();
  EXPECT_EQ(Show(plain, page), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(IStage::GAsyncLoadingCount, 0);
}

TEST_F(LoadingSceneTest, TheStepsRunOneAFrameUntilThePageIsShown) {
  struct Case {
    char const* what;
    int slider;  // -1 none, 0 authored disabled, 1 enabled
    int now, later;
    bool lowMemory;
    std::vector<int> texturing;  // the bar while the textures load
    int textureFrames;
  } const cases[] = {
      {"no slider", -1, 2, 0, false, {-1, -1}, 2},
      // The goal grows past the last texture while memory is free.
      {"enabled, two textures", 1, 2, 0, false, {50, 66}, 2},
      {"enabled, empty queue", 1, 0, 0, false, {0}, 1},
      {"low memory stops at the goal", 1, 2, 2, true, {50, 100}, 2},
      {"free memory loads the rest", 1, 2, 2, false, {50, 66, 75, 80}, 4},
      {"no goal counts as none", 1, 0, 2, true, {0}, 1},
  };
  for (Case const& c : cases) {
    mSlider = nullptr;
    GLTextureManager::instance().ClearAsynLoadingCache();
    GLTextureManager::s_MaxVRamSize =
        GLTextureManager::s_uiTotalTextualSizeInMem + (c.lowMemory ? ISAutoNavigateScene::kLowVideoMemory : 0x900000);
    _XUIOBJ* loading = Loading(c.slider);
    QueueTextures(c.now, c.later);
    ASSERT_GE(Show(loading, mPage), 0) << c.what;
    EXPECT_EQ(IStage::GAsyncLoadingCount, 1) << c.what;
    std::vector<Frame> const frames = Run(loading);
    ASSERT_EQ(Canvas()->CurrentScene(0), XuiGetOuter(mPage)) << c.what;
    EXPECT_EQ(Values(frames, ISAutoNavigateScene::eLoadTextures), c.texturing) << c.what;
    EXPECT_EQ(static_cast<int>(Values(frames, ISAutoNavigateScene::eLoadTextures).size()), c.textureFrames) << c.what;
    for (int status : {1, 2, 3, 4}) {
      for (int v : Values(frames, status)) EXPECT_EQ(v, c.slider == 1 ? 0 : v) << c.what << " status " << status;
    }
    if (c.slider == 1) {
      EXPECT_EQ(frames.back().value, 100) << c.what;
    }
    // The loading scene is gone and has given back input, HUD and count.
    EXPECT_EQ(IStage::GAsyncLoadingCount, 0) << c.what;
  }
}

TEST_F(LoadingSceneTest, AnAuthoredDisabledBarRunsRoundOneStepAFrame) {
  _XUIOBJ* loading = Loading(0);
  QueueTextures(3, 0);
  ASSERT_GE(Show(loading, mPage), 0);
  std::vector<Frame> const frames = Run(loading);
  ASSERT_GE(frames.size(), 5u);
  // After each frame the bar stands one further than the frame before.
  for (std::size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i].value, frames[i - 1].value + 1) << i;
}

TEST_F(LoadingSceneTest, APageThatCannotBeMadeLeavesTheLayerEmpty) {
  // No page made beforehand and no file: the scene cannot be created.
  _XUIOBJ* loading = Loading(1);
  XuiDestroyObject(mPage);
  ISSceneInitData next;
  ISSceneInitDataInit(&next, "nowhere/", "missing.xur", nullptr, nullptr, nullptr);
  ISSceneInitData load;
  load.m_hPreCreatedScene = loading;
  std::int32_t const shown = ISCore_LoadLoadingPage(IStage::eLayer_Spread, &next, &load);
  ASSERT_GE(shown, 0);
  ::testing::internal::CaptureStdout();
  std::int32_t worst = 0;
  for (int i = 0; i < 20; ++i) {
    XuiAnimRun(16);
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, nullptr, 0xFFFFFFFFu, 0);
    worst = std::min(worst, XuiInvokeRender(mCanvas, &m));
  }
  Xui::XuiDestroyObjectInQueue();
  std::string const out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CreateScene failed: BasePath = nowhere/, File = missing.xur"), std::string::npos) << out;
  // The frame that failed is not drawn.
  EXPECT_EQ(worst, static_cast<std::int32_t>(0x80004005u));
  _XUIOBJ* now = Canvas()->CurrentScene(0);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(ISAutoNavigateScene::FromHandle(now), nullptr);
  EXPECT_EQ(IStage::GAsyncLoadingCount, 0);
}

// A loading scene that leaves its slot before it asked for its page (a
// mini-game left while it loads) takes the page made for it along; once it
// has asked, the page is the canvas's.
TEST_F(LoadingSceneTest, GoneBeforeItAskedForItsPageItTakesThePageAlong) {
  _XUIOBJ* loading = Loading(-1);
  ASSERT_GE(Show(loading, mPage), 0);
  // The way in ends; no frame is drawn, so the page is not asked for.
  for (int i = 0; i < 30; ++i) XuiAnimRun(16);
  ASSERT_EQ(Canvas()->CurrentScene(0), XuiGetOuter(loading));
  ASSERT_GE(Canvas()->NavigateNewPage(0, nullptr), 0);
  for (int i = 0; i < 30; ++i) XuiAnimRun(16);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(loading));
  EXPECT_FALSE(XuiHandleIsValid(mPage));

  _XUIOBJ* second = Loading(-1);
  ASSERT_GE(Show(second, mPage), 0);
  Run(second);
  ASSERT_EQ(Canvas()->CurrentScene(0), XuiGetOuter(mPage));
  EXPECT_TRUE(XuiHandleIsValid(mPage)) << "shown, it outlives the loading scene";
}

TEST_F(LoadingSceneTest, ASpreadLoadStoresThePositionAndNamesThePage) {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  ArchiveMess const saved = *mess;
  mMonitor.mSpread = 3;
  mMonitor.mPage = 2;
  mMonitor.mHasFiles = true;
  mMonitor.mFiles.m_sPath0 = "Book\\Spread3\\";
  mMonitor.mFiles.m_sXuiFile = "Page.xur";
  mMonitor.mFiles.m_sXuiSkinFile = "Skin.xui";
  ISSceneInitData init;
  init.m_bLoadSpread = 1;
  init.m_nSpreadId = 3;
  init.m_nPageId = 2;
  ::testing::internal::CaptureStdout();
  _XUIOBJ* loading = Loading(1, init);
  ISAutoNavigateScene* scene = ISAutoNavigateScene::FromHandle(loading);
  // Loaded at XM_INIT, so status 2 loads nothing more.
  scene->m_nLoadingStatus = ISAutoNavigateScene::eLoadSpread;
  Draw(loading);
  std::string const out = ::testing::internal::GetCapturedStdout();
  std::size_t const first = out.find("LoadSpread failed: Spread = 3, Page = 2");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("LoadSpread failed: ", first + 1), std::string::npos) << out;
  // Stored although the data did not load.
  EXPECT_EQ(mess->GetLatestSpreadId(), 3);
  EXPECT_EQ(mess->GetLatestPageId(), 2);
  EXPECT_EQ(scene->m_sNextBasePath, "Book\\Spread3\\");
  EXPECT_EQ(scene->m_sNextSceneFile, "Page.xur");
  EXPECT_EQ(scene->m_sNextVisualFile, "Book/Spread3/Skin.xui");
  // An empty request without a scene leaves the next scene as it was.
  scene->SetNextSceneData(XuiSceneInitData{"", "Other.xur", {nullptr, nullptr}, nullptr});
  EXPECT_EQ(scene->m_sNextSceneFile, "Page.xur");
  XuiDestroyObject(loading);
  XuiDestroyObject(mPage);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(IStage::GAsyncLoadingCount, 0);
  *mess = saved;
}

// The fixture book's loading scene and camera page, built from their files.
TEST_F(LoadingSceneTest, TheFixtureBooksLoadingSceneAndCameraPage) {
  std::string const book = std::string(PAGEBOOK_TITLE) + "/Data/PageBook/";
  std::string const skin = book + "Loading/LoadingSkin.xui";
  ISSceneInitData init;
  init.m_szVisualFile = skin.c_str();
  _XUIOBJ* loading = nullptr;
  ASSERT_EQ(XuiSceneCreate((book + "Loading/").c_str(), (book + "Loading/Loading.xui").c_str(), &init, &loading), 0);
  ISAutoNavigateScene* scene = ISAutoNavigateScene::FromHandle(loading);
  ASSERT_NE(scene, nullptr);
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiBroadcastMessage(loading, &resources);
  ASSERT_NE(scene->m_hProgressSlider, nullptr);
  EXPECT_EQ(scene->m_bSliderEnabled, 1);
  // The knob grows with the value: half the bar at 50.
  EXPECT_EQ(scene->SetProgressValue(50), 1);
  _XUIOBJ* visual = nullptr;
  XuiControlGetVisual(scene->m_hProgressSlider, &visual);
  ASSERT_NE(visual, nullptr);
  _XUIOBJ* knob = Xui::XuiFindChildAll(visual, "Knob", nullptr);
  ASSERT_NE(knob, nullptr);
  for (int i = 0; i < 3; ++i) XuiAnimRun(16);
  EXPECT_NEAR(E(knob)->Width, 200, 8);
  XuiDestroyObject(loading);

  _XUIOBJ* page = nullptr;
  ASSERT_EQ(XuiSceneCreate((book + "Spread01/").c_str(), (book + "Spread01/Spread01.xui").c_str(), nullptr, &page), 0);
  ASSERT_NE(Scene(page), nullptr);
  Transition(page, XM_TRANSITION_START, kXuiTransitionTo);
  ASSERT_NE(Base(page)->m_hCamera, nullptr);
  // Through the camera at scale 2 the screen's (290, 160) is page (580, 320), on the button.
  tMath::tVector<float, 2> at(0, 0);
  Xui::XuiTransformMousePosition_ISSceneBase(page, tMath::tVector<float, 2>(290, 160), at);
  EXPECT_NEAR(at.x, 580, 0.05);
  EXPECT_NEAR(at.y, 320, 0.05);
  _XUIOBJ* ask = Xui::XuiFindChild(page, "Ask", IStage::ISButton::s_hClass);
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(Hit(ask, at.x, at.y)) << at.x << "," << at.y;
  XuiDestroyObject(page);
  Xui::XuiDestroyObjectInQueue();
}

}  // namespace
