// The engine over the real framework: the module, the start-up table, the
// nine layer roots, input during transitions, popups and the monitor lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "Base/InputMessage.h"
#include "Base/ScreenSize.h"
#include "Base/Trace.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISActiveTextColors.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageModule.h"
#include "StandInMonitor.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// Runs the function and returns what it wrote to standard output, where the traces go. Captures
// cannot be nested, so run must not start one of its own.
std::string Capture(std::function<void()> const& run) {
  ::testing::internal::CaptureStdout();
  run();
  return ::testing::internal::GetCapturedStdout();
}

// A popup root that records the XM_INIT it gets and whether its layer had a
// scene then; it can refuse to be created.
struct RootLog {
  // The value each XM_INIT pointed to, in order of arrival; layerFourTaken grows in step with it,
  // so equal indices belong to the same message.
  std::vector<std::int32_t> inits;
  std::vector<bool> layerFourTaken;
  // Must be set before the start, since OnCreate reads it while the root is being created.
  bool refuse = false;
};
// Global because the engine creates the roots itself and DispatchMessage is static, so a test has
// no object to ask. SetUp resets it.
RootLog gRoots;

// Layers 2, 4 and 8 all use the class this stands in for, so their roots write to the same log.
struct StandInPopupRoot : XuiObjectImplBase<StandInPopupRoot> {
  static std::int32_t DispatchMessage(StandInPopupRoot*, XUIMessage* m) {
    // An XM_INIT without data is passed over, so the log holds just the roots that were given a
    // value.
    if (m->dwMessage == XM_INIT && m->pvData) {
      gRoots.inits.push_back(*static_cast<std::int32_t*>(m->pvData));
      // Asked while the message is being handled: true would mean the layer already had its scene
      // when the root was told.
      gRoots.layerFourTaken.push_back(ISCore_CurrentScene(IStage::eLayer_PopupPage) != nullptr);
    }
    return 0;
  }
  std::int32_t OnCreate() { return gRoots.refuse ? XUI_E_FAIL : XUI_S_OK; }
};

// A scene that answers the monitor query, as a page scene does.
IStage::ISSMonitorInterface* gAnswer = nullptr;
struct StandInPageScene : XuiObjectImplBase<StandInPageScene> {
  static std::int32_t DispatchMessage(StandInPageScene*, XUIMessage* m) {
    // Other messages stay unhandled. The query is marked handled whatever gAnswer holds, so a null
    // answer counts as an answer too.
    if (m->dwMessage == IStage::XM_GET_SPREAD_MONITOR) {
      static_cast<IStage::ISMGetSpreadMonitor*>(m->pvData)->mMonitor = gAnswer;
      m->bHandled = 1;
    }
    return 0;
  }
};

void WriteFile(std::string const& path, std::string const& text) {
  // The parent folders are made first, because ofstream creates the file but not the folders above
  // it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// A title folder as the working directory with a default skin, a second
// skin and a HUD scene.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests search the trace text, so traces must be on; mTraceLevel took the earlier level
    // when the fixture was constructed, before this line.
    setTraceLevel(1);
    gRoots = RootLog();
    WriteFile("Data/Xui/Skin/Default.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties><XuiVisual><Properties><Id>"
              "XuiButton</Id></Properties></XuiVisual></XuiCanvas>");
    WriteFile("Data/Xui/Skin/Second.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>Skin2</Id></Properties></XuiCanvas>");
    // The HUD comes in over 20 frames.
    WriteFile("Data/Xui/Hud.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>HUD</Id>"
              "<Width>480</Width><Height>272</Height></Properties><XuiElement><Properties><Id>Pad</Id></Properties>"
              "</XuiElement><Timelines><NamedFrames><NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play"
              "</Command></NamedFrame><NamedFrame><Name>EndTransTo</Name><Time>20</Time><Command>stop</Command>"
              "</NamedFrame></NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0"
              "</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame></Timeline>"
              "</Timelines></XuiScene></XuiCanvas>");
  }
  void TearDown() override {
    // Runs whether the test left a context, shut it down itself or failed to start one.
    ISCore_Uninit();
    // Comes after the engine is down, because the class table does not take changes of glue while
    // its classes are registered.
    IStage::ISRestoreClassGlue();
    setTraceLevel(mTraceLevel);
  }

  // The least a start needs in these tests, with the extra rows placed after it. The keys use
  // backslashes as the title's own files do; traces show the paths with forward slashes.
  std::vector<TitleConfig::Row> Keys(std::vector<TitleConfig::Row> more = {}) {
    std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                          {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                          {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                          {"Root.HUD", "string", "Hud.xui"}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  }
  // Init_Context, the book name and Init_Storyloom as the title drives them.
  int Start() {
    // The three steps have a fixed order: the context comes first, and the book name must be known
    // before the last step, which reads keys such as Book.B.VDSkin. A result of 0 or more is a
    // success to the callers.
    if (ISCore_Init_Context(nullptr) != 0) return -1;
    ISCore_SetBookName("B");
    return ISCore_Init_Storyloom(nullptr);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(17);
  }
  // The order of these members matters: the device folder must exist before mConfigured passes its
  // path on, and mConfigured is there so that Configure runs during construction, ahead of SetUp.
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  unsigned mTraceLevel = getTraceLevel();
};

TEST_F(StartupTest, BookModeAndASecondContext) {
  struct Case {
    char const* value;
    int mode;
  } const cases[] = {{"272x480", 1}, {"480x272", 0}, {"272X480", 0}, {nullptr, 0}};
  // Only the exact text 272x480 gives mode 1. The swapped numbers, a capital X and a missing key
  // all give 0.
  for (Case const& c : cases) {
    std::vector<TitleConfig::Row> rows = Keys();
    // A null value leaves the key out altogether, which is a different case from an empty value.
    if (c.value) rows.push_back({"Root.BookMode", "string", c.value});
    TitleConfig config(rows);
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    EXPECT_EQ(c.mode, ISCore_GetBookMode()) << (c.value ? c.value : "missing");
    IStage::IStageContext* first = IStage::g_pIStageContext;
    // A second context is refused while one is alive, and the pointer check after it shows the
    // first one was neither replaced nor freed.
    EXPECT_EQ(IStage::kISFail, ISCore_Init_Context(nullptr));
    EXPECT_EQ(first, IStage::g_pIStageContext);
    EXPECT_NE(nullptr, ISCore_GetCanvas());
    // Without this the next round's Init_Context would be refused as a second context.
    EXPECT_EQ(0, ISCore_Uninit());
    EXPECT_EQ(nullptr, IStage::g_pIStageContext);
  }
}

TEST_F(StartupTest, NineLayersInOrderWithTheirClassesAndSizes) {
  ASSERT_TRUE(IStage::ISSetClassGlue(StandInPopupRoot::BuiltInClass("ISRootPopupScene", "XuiScene")));
  // Two settings that must not stop the start: NONE means no second skin is tried, so no trace
  // mentions it, and a missing VD skin is traced and passed over.
  TitleConfig config(Keys({{"Root.XuiSkin2", "string", "NONE"}, {"Book.B.VDSkin", "string", "Data/Xui/Missing.xui"}}));
  std::string const traces = Capture([&] { EXPECT_GE(Start(), 0); });
  EXPECT_NE(traces.find("Load VD skin Data/Xui/Missing.xui failed"), std::string::npos) << traces;
  EXPECT_EQ(traces.find("skin2"), std::string::npos) << traces;
  ASSERT_NE(nullptr, IStage::g_pIStageContext);

  struct Layer {
    int layer;
    char const* cls;
    bool sized;
  } const layers[] = {{0, "XuiScene", true},  {1, "XuiScene", true},         {2, "ISRootPopupScene", true},
                      {3, "XuiScene", false}, {4, "ISRootPopupScene", true}, {5, "ISDynamicVisualScene", false},
                      {6, "XuiScene", false}, {7, "XuiScene", false},        {8, "ISRootPopupScene", true}};
  for (Layer const& l : layers) {
    _XUIOBJ* root = ISCore_CurrentScene(static_cast<IStage::ISLayer>(l.layer));
    // On this layer the current scene is the HUD and no longer the layer's root, so the checks of
    // class, size and slot below do not apply to it.
    if (l.layer == 1) {
      // The HUD went forward on the root and is coming in.
      ASSERT_NE(nullptr, root);
      char const* id = nullptr;
      XuiElementGetId(root, &id);
      EXPECT_STREQ("HUD", id);
      // No frame has run since the start, so the HUD's 20-frame entry cannot have finished.
      EXPECT_EQ(1, ISCore_InTransition(IStage::eLayer_HUD));
      continue;
    }
    ASSERT_NE(nullptr, root) << l.layer;
    EXPECT_TRUE(XuiIsInstanceOf(root, XuiFindClass(l.cls))) << l.layer;
    float w = 0, h = 0;
    XuiElementGetBounds(root, &w, &h);
    // An unsized root keeps a width of 0, while a sized one takes the 480 of the screen.
    EXPECT_EQ(l.sized ? 480.0f : 0.0f, w) << l.layer;
    // The root carries its layer number as navigation slot, so the layer can be told from the
    // scene alone.
    EXPECT_EQ(Xui::XuiSceneFromHandle(root)->m_dwNavSlot, static_cast<std::uint32_t>(l.layer));
  }
  // Layer 4 alone is told XM_INIT {0}, before it is installed.
  EXPECT_EQ(std::vector<std::int32_t>{0}, gRoots.inits);
  EXPECT_EQ(std::vector<bool>{false}, gRoots.layerFourTaken);

  // Input is dropped while the HUD comes in, and reaches the canvas after.
  InputMessage touch{InputMessage::eTouchHit, 1, 10u | (10u << 16)};
  // The touch packs x into the low 16 bits and y into the high 16, here the point 10, 10. The same
  // message is sent twice, so the differing results come from the transition alone.
  EXPECT_EQ(0, ISInput_Process(&touch));
  // Far more frames than the HUD's 20, so the test does not depend on the exact frame in which the
  // transition ends.
  Frames(120);
  EXPECT_EQ(0, ISCore_InTransition(IStage::eLayer_HUD));
  EXPECT_EQ(1, ISInput_Process(&touch));
}

TEST_F(StartupTest, ColoursAndBranchSettingsComeFromTheKeys) {
  TitleConfig config(Keys({{"Root.SISIColorWhite", "string", "ff0000ff"},
                           {"Book.B.BranchEnable", "bool", "true"},
                           {"Book.B.CulpritID", "int", "3"}}));
  // The colours are static and outlive a context, so black is put to its default first; with no
  // key for it, the start must leave it there.
  IStage::ISActiveTextColors::m_nSISIColorBlack = IStage::ISActiveTextColors::kDefaultSISIColor;
  ASSERT_GE(Start(), 0);
  EXPECT_EQ(0xff0000ffu, IStage::ISActiveTextColors::m_nSISIColorWhite);
  EXPECT_EQ(IStage::ISActiveTextColors::kDefaultSISIColor, IStage::ISActiveTextColors::m_nSISIColorBlack);
  ArchiveReadingPath const& path = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  EXPECT_TRUE(path.mBranchRecording);
  // The key counts from 1 and the archive from 0, so 3 is stored as 2.
  EXPECT_EQ(2, path.mCulpritIndex);
}

TEST_F(StartupTest, AFailingRootLeavesNoContextAndWritesNoArchive) {
  ASSERT_TRUE(IStage::ISSetClassGlue(StandInPopupRoot::BuiltInClass("ISRootPopupScene", "XuiScene")));
  // Every popup root now fails in OnCreate, so the start breaks off while it is building the
  // layers.
  gRoots.refuse = true;
  TitleConfig config(Keys());
  // The archive's folder exists, so a save would leave the file.
  std::string const archive = GetTitleArchiver()->getPath();
  std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
  // Any earlier file is removed, so one found at the end can only have been written by this start.
  std::filesystem::remove(archive);
  int result = 0;
  std::string const traces = Capture([&] { result = Start(); });
  EXPECT_EQ(IStage::kISFail, result);
  EXPECT_NE(traces.find("Init_Storyloom_Resource failed"), std::string::npos) << traces;
  // The test has not called ISCore_Uninit, so the failed start must have taken down its own
  // context.
  EXPECT_EQ(nullptr, IStage::g_pIStageContext);
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(StartupTest, SkinPathsOutsideTheTitleAreRefused) {
  struct Case {
    char const* key;
    char const* value;
    char const* trace;
  } const cases[] = {
      {"Root.XuiDefaultSkin", "../../../etc/passwd", "Load default skin Data/Xui/../../../etc/passwd failed"},
      {"Root.XuiSkin2", "/etc/passwd", "Load default skin2 /etc/passwd failed"},
  };
  for (Case const& c : cases) {
    std::vector<TitleConfig::Row> rows = Keys();
    // Replaces the value of a key that Keys already holds. Root.XuiSkin2 is not among them, so the
    // loop finds nothing and the line below adds the row.
    for (auto& row : rows)
      if (row.key == c.key) row.value = c.value;
    if (std::string(c.key) == "Root.XuiSkin2") rows.push_back({c.key, "string", c.value});
    TitleConfig config(rows);
    int result = 0;
    std::string const traces = Capture([&] { result = Start(); });
    // Unlike the missing VD skin, which is only traced, a refused default skin or second skin ends
    // the start.
    EXPECT_EQ(IStage::kISFail, result) << c.value;
    EXPECT_NE(traces.find("leaves the title folder"), std::string::npos) << traces;
    // The traces show how the path was formed: a relative value is put behind Data/Xui/, while an
    // absolute one stays as it is.
    EXPECT_NE(traces.find(c.trace), std::string::npos) << traces;
    EXPECT_EQ(nullptr, IStage::g_pIStageContext);
  }
}

TEST_F(StartupTest, MonitorLookupAndRebinding) {
  TitleConfig config(Keys());
  ASSERT_EQ(0, ISCore_Init_Context(nullptr));
  // With a context but no started book there is nothing to rebind, so the call fails and says so;
  // the same call succeeds after the start below.
  std::string traces = Capture([&] { EXPECT_EQ(IStage::kISFail, ISCore_RebindMonitorObjects()); });
  EXPECT_NE(traces.find("ISCore_RebindMonitorObjects failed"), std::string::npos);
  ISCore_SetBookName("B");
  ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
  EXPECT_GE(ISCore_RebindMonitorObjects(), 0);

  // Made on the heap and handed to the context; the test does not delete it.
  StandInMonitor* current = new StandInMonitor;
  IStage::g_pIStageContext->m_pSpreadMonitor = current;
  // A null element asks for the context's own monitor. With an element, the answer comes from the
  // page scene around it.
  EXPECT_EQ(current, ISCore_GetSpreadMonitor(nullptr));
  // An element outside any page scene: nobody answers.
  _XUIOBJ* loose = nullptr;
  ASSERT_EQ(0, XuiCreateObject("XuiElement", &loose));
  XuiElementAddChild(ISCore_CurrentScene(IStage::eLayer_Spread), loose);
  // The context has a monitor at this point, yet the result is null: an unanswered query does not
  // fall back to it.
  EXPECT_EQ(nullptr, ISCore_GetSpreadMonitor(loose));

  XUIClass const page = StandInPageScene::ClassRecord("TestPageScene", "XuiScene");
  // Registered directly with the framework and not through the class table, so the test has to
  // remove it again itself.
  ASSERT_EQ(0, XuiRegisterClass(&page, &StandInPageScene::s_hClass));
  _XUIOBJ* scene = nullptr;
  ASSERT_EQ(0, XuiCreateObject("TestPageScene", &scene));
  _XUIOBJ* inner = nullptr;
  XuiCreateObject("XuiElement", &inner);
  XuiElementAddChild(scene, inner);
  StandInMonitor other;
  gAnswer = &other;
  // The query starts at the child and has to climb to the scene, which answers with gAnswer. The
  // context's monitor, still set, is not used.
  EXPECT_EQ(&other, ISCore_GetSpreadMonitor(inner));
  XuiDestroyObject(scene);
  // The scene must be gone before its class is unregistered, so the queue is emptied in between.
  Xui::XuiDestroyObjectInQueue();
  XuiUnregisterClass("TestPageScene");
  // XuiUnregisterClass is given only the name and cannot reach this handle, so it is cleared by
  // hand.
  StandInPageScene::s_hClass = nullptr;
}

TEST_F(StartupTest, PopupsAreSearchedOnFourThenTwoThenEight) {
  TitleConfig config(Keys());
  ASSERT_GE(Start(), 0);
  // A typed null, so that EXPECT_EQ compares two pointers of the same type.
  _XUIOBJ* const none = nullptr;
  EXPECT_EQ(none, ISCore_IsPopupPageVisible());
  // Starts at -1, so the 0 expected below shows that the call wrote the count even with nothing to
  // clear.
  int count = -1;
  EXPECT_EQ(0, ISCore_ClearAllPopupPages(&count));
  EXPECT_EQ(0, count);
  auto popup = [](int layer, char const* cls) {
    _XUIOBJ* p = nullptr;
    XuiCreateObject(cls, &p);
    XuiElementAddChild(ISCore_CurrentScene(static_cast<IStage::ISLayer>(layer)), p);
    return p;
  };
  // The popups arrive in the reverse of the search order, 8, then 2, then 4, so each new one must
  // take over the answer from the last.
  _XUIOBJ* onEight = popup(8, "XuiElement");
  EXPECT_EQ(onEight, ISCore_IsPopupPageVisible());
  _XUIOBJ* onTwo = popup(2, "XuiElement");
  EXPECT_EQ(onTwo, ISCore_IsPopupPageVisible());
  _XUIOBJ* lower = popup(4, "XuiControl");
  // Added after lower, so it lies on top and is found first when no class is asked for.
  _XUIOBJ* upper = popup(4, "XuiElement");
  EXPECT_EQ(upper, ISCore_IsPopupPageVisible());
  EXPECT_EQ(upper, ISCore_GetCurrentPopupPage(nullptr));
  // The class filter skips upper, a plain XuiElement, and reaches lower beneath it. Outer objects
  // are compared, so that two handles to different levels of one object count as equal.
  EXPECT_EQ(XuiGetOuter(lower), XuiGetOuter(ISCore_GetCurrentPopupPage(XuiFindClass("XuiControl"))));
  // Popups are open on layers 2, 4 and 8, yet the result is null: this call looks at the named
  // layer alone.
  EXPECT_EQ(none, ISCore_GetCurrentPopupPageEx(IStage::eLayer_ActivityMenu, nullptr));
  EXPECT_EQ(0,
            ISCore_ClearPopupPages(IStage::eLayer_PopupPage, &count));  // plain elements do not close as message boxes
  // Counts lower and upper on layer 4; the popups on layers 2 and 8 are not included.
  EXPECT_EQ(2, count);
}

TEST(ModuleTest, ProjectionAndTouchMapping) {
  ScopedTempFolder device;
  ZuliHost::DeviceStorage::Get().Configure(device.path(), 1);
  IStage::IStageModule* module = new IStage::IStageModule;
  ASSERT_EQ(0, module->Init(nullptr));
  // Where a point lands in clip space, against where it should.
  auto expect = [](float x, float y, float cx, float cy) {
    // Applies the matrix by hand with columns stored one after another: 0 and 4 scale, 12 and 13
    // shift. For x this gives -1 at 0 and 1 at 480.
    IStage::IStageModule::Matrix const& m = IStage::IStageModule::s_matDefaultProj;
    EXPECT_NEAR(cx, m[0] * x + m[4] * y + m[12], 1e-5) << x << "," << y;
    EXPECT_NEAR(cy, m[1] * x + m[5] * y + m[13], 1e-5) << x << "," << y;
  };
  // Screen y grows downwards and clip y upwards, so the top left corner lands at -1, 1 and the
  // bottom right at 1, -1.
  expect(0, 0, -1, 1);
  expect(480, 272, 1, -1);
  EXPECT_FLOAT_EQ(0.001f, IStage::IStageModule::s_matDefaultProj[10]);
  tMath::tVector<float, 2> out;
  module->TransformMousePosition(tMath::tVector<float, 2>(123, 45), out);
  EXPECT_EQ(123, out.x);
  EXPECT_EQ(45, out.y);

  ASSERT_GE(module->Resize(240, 136), 0);
  // The smaller view is centred on the 480 by 272 page: (480 - 240) / 2 = 120 and (272 - 136) / 2
  // = 68, so x from 120 to 360 and y from 68 to 204 fill clip space.
  expect(120, 68, -1, 1);
  expect(360, 204, 1, -1);
  // The canvas goes before Uninit and the module itself last, the order the other module test
  // keeps too.
  module->DestroyCanvas();
  module->Uninit();
  delete module;
}

// Records the points the module hands its transform.
class SpyModule : public IStage::IStageModule {
 public:
  std::vector<std::pair<float, float>> mPoints;
  // Overrides the mapping and passes the point on unchanged, so what is recorded is the point as
  // ProcessInput unpacked it.
  std::int32_t TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out) override {
    mPoints.emplace_back(in.x, in.y);
    out = in;
    return 0;
  }
};

TEST(ModuleTest, TouchWordsAreSignedAndKeysCarryNoPosition) {
  ScopedTempFolder device;
  ZuliHost::DeviceStorage::Get().Configure(device.path(), 1);
  SpyModule* module = new SpyModule;
  ASSERT_EQ(0, module->Init(nullptr));
  // The high word 65535 is -1 when read as a signed 16-bit number, as in a drag that leaves the
  // top edge. Read as unsigned it would give y = 65535.
  InputMessage drag{InputMessage::eTouchDragged, 1, 16u | (65535u << 16)};
  module->ProcessInput(&drag);
  InputMessage key{InputMessage::eKeyDown, 1, 0};
  module->ProcessInput(&key);
  // One point for two messages: had the key's 0 been unpacked as well, a second point 0, 0 would
  // follow. The extra parentheses keep the commas from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::pair<float, float>>{{16.0f, -1.0f}}), module->mPoints);
  module->DestroyCanvas();
  module->Uninit();
  delete module;
}

}  // namespace
