// The framework module over a stand-in canvas class registered by a test module.
#include "Xui/XuiModule.h"

#include <vector>

#include "Base/InputMessage.h"
#include "Base/ScreenSize.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiBuiltInClasses.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "XuiClassTestSupport.h"

namespace {

// What the canvas saw.
struct CanvasLog {
  // The logs hold copies, because a message's block need not outlive its dispatch.
  std::vector<XUIMessageRender> renders;
  std::vector<XUIMessageSizeChanged> sizes;
  std::vector<XUIMessageMouse> mice;
  std::vector<std::uint32_t> timers;
  int destroyed = 0;
  // Makes the canvas fail XM_GET_BOUNDS, to drive the path where the old size is unknown.
  bool refuseBounds = false;
};
CanvasLog gCanvas;

struct TestCanvas : XuiObjectImplBase<TestCanvas> {
  // Counts the real end of the object, not the request to destroy it, so tests can tell queued
  // from done.
  ~TestCanvas() { ++gCanvas.destroyed; }
  static std::int32_t DispatchMessage(TestCanvas*, XUIMessage* m) {
    // A failing status ends the query here. The messages below are logged and return 0 without
    // being marked handled, so the element class still acts on them.
    if (m->dwMessage == XM_GET_BOUNDS && gCanvas.refuseBounds) return XUI_E_FAIL;
    if (m->dwMessage == XM_SIZE_CHANGED) gCanvas.sizes.push_back(*static_cast<XUIMessageSizeChanged*>(m->pvData));
    if (m->dwMessage == XM_MOUSE_DOWN) gCanvas.mice.push_back(*static_cast<XUIMessageMouse*>(m->pvData));
    if (m->dwMessage == XM_TIMER) gCanvas.timers.push_back(static_cast<XUIMessageTimer*>(m->pvData)->nId);
    return 0;
  }
  std::int32_t OnCreate() {
    // The delegate is bound to this instance, so it is set once the object exists and has its
    // handle.
    XuiRenderDelegate d = XuiRenderDelegate::Bind<TestCanvas, &TestCanvas::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    gCanvas.renders.push_back(*render);
    handled = 1;
    return 0;
  }
};

// Registers the canvas; moves the touch point by (+100, +1000) as a
// camera-aware module would, and hands input on as the Part asks of subclasses.
class TestModule : public Xui::XuiModule {
 public:
  // A negative value makes RegisterXuiClasses fail with that status before it registers anything.
  std::int32_t mRegisterStatus = 0;
  int mRegistered = 0;
  int mUnregistered = 0;

  std::int32_t RegisterXuiClasses() override {
    ++mRegistered;
    if (mRegisterStatus < 0) return mRegisterStatus;
    XUIClass record = TestCanvas::ClassRecord("XuiCanvas", "XuiElement");
    return XuiRegisterClass(&record, &TestCanvas::s_hClass);
  }
  std::int32_t UnregisterXuiClasses() override {
    ++mUnregistered;
    // Also called after a failed or skipped registration, when the handle is null and there is no
    // class to remove.
    if (TestCanvas::s_hClass) XuiUnregisterClass("XuiCanvas");
    TestCanvas::s_hClass = nullptr;
    return 0;
  }
  std::int32_t TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out) override {
    out = tMath::tVector<float, 2>(in.x + 100, in.y + 1000);
    return 0;
  }
  std::int32_t ProcessInput(void const* input) override {
    // The pointer is untyped, so callers must pass an InputMessage.
    InputMessage const& event = *static_cast<InputMessage const*>(input);
    // Only the types from eTouchHit to 7 are read as carrying a point; others are passed on
    // without one.
    if (event.type < InputMessage::eTouchHit || event.type > 7)
      return XuiProcessInputMessage(m_hCanvas, event, nullptr);
    // The low half of b is x and the high half y. Going through int16 keeps the sign: 0xFFFB
    // becomes -5, not 65531.
    tMath::tVector<float, 2> const point(static_cast<float>(static_cast<std::int16_t>(event.b & 0xFFFF)),
                                         static_cast<float>(static_cast<std::int16_t>(event.b >> 16)));
    tMath::tVector<float, 2> moved;
    TransformMousePosition(point, moved);
    return XuiProcessInputMessage(m_hCanvas, event, &moved);
  }
};

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is global, so it starts empty for each test.
    gCanvas = CanvasLog();
    // Only the element class is built in, so the stand-in takes the canvas's name.
    static Xui::XuiBuiltInClass const classes[] = {Xui::XuiElement::BuiltInClass("XuiElement", nullptr)};
    // Must come before Init, which brings up the built-in classes. The array is static so that it
    // stays valid after SetUp returns.
    Xui::XuiSetBuiltInClasses(classes, 1);
  }
  void TearDown() override {
    // Skipped when the test has taken the module down itself or its start failed. The full class
    // library is put back afterwards for tests that follow in the same process.
    if (module.m_bInitialized) module.Uninit();
    Xui::XuiInstallElementLibrary();
  }
  // The element class can be found only while the framework runs, so the lookup serves as the test
  // for it.
  static bool FrameworkUp() { return XuiFindClass("XuiElement") != nullptr; }
  TestModule module;
};

TEST_F(ModuleTest, InitBuildsTheScreenCanvasAndUninitTakesEverythingDown) {
  EXPECT_EQ(module.m_bOwnsXui, 1);
  // Needs a successful Init first. The second call below fails with the same status for the
  // opposite reason, a canvas that already exists.
  EXPECT_EQ(module.CreateMainCanvas(), XUI_E_UNEXPECTED);  // not initialised
  ASSERT_EQ(module.Init(nullptr), 0);
  EXPECT_TRUE(FrameworkUp());
  EXPECT_EQ(module.m_bInitialized, 1);
  ASSERT_NE(module.m_pDC, nullptr);
  ASSERT_NE(module.m_hCanvas, nullptr);
  EXPECT_NE(module.m_pCanvas, nullptr);
  Xui::XuiElement* canvas = Xui::XuiElementFromHandle(module.m_hCanvas);
  EXPECT_EQ(canvas->Width, static_cast<float>(GScreenWidth));
  EXPECT_EQ(canvas->Height, static_cast<float>(GScreenHeight));
  EXPECT_EQ(module.CreateMainCanvas(), XUI_E_UNEXPECTED);  // one canvas

  _XUIOBJ* child = nullptr;
  ASSERT_EQ(XuiCreateObject("XuiElement", &child), 0);
  ASSERT_EQ(XuiElementAddChild(module.m_hCanvas, child), 0);
  EXPECT_EQ(module.Uninit(), 0);
  // No RunFrame was called, so Uninit itself must have drained the destroy queue.
  EXPECT_EQ(gCanvas.destroyed, 1);  // the tree died in Uninit, not at a later frame
  EXPECT_EQ(module.m_hCanvas, nullptr);
  EXPECT_EQ(module.m_pDC, nullptr);
  EXPECT_EQ(module.m_bInitialized, 0);
  EXPECT_EQ(module.mUnregistered, 1);
  EXPECT_FALSE(FrameworkUp());
}

TEST_F(ModuleTest, AFailedStartUndoesItself) {
  module.mRegisterStatus = XUI_E_OUTOFMEMORY;
  EXPECT_EQ(module.Init(nullptr), XUI_E_OUTOFMEMORY);
  // Unregistering runs although registering failed, so an override must cope with classes that
  // were never registered.
  EXPECT_EQ(module.mUnregistered, 1);
  EXPECT_EQ(module.m_bInitialized, 0);
  EXPECT_FALSE(FrameworkUp());

  // A canvas class that cannot be created: the same undoing.
  struct : TestModule {
    // Reports success without registering, which moves the failure on to the creation of the
    // canvas, after the framework is up.
    std::int32_t RegisterXuiClasses() override { return 0; }
  } withoutCanvas;
  EXPECT_EQ(withoutCanvas.Init(nullptr), XUI_E_CLASS_NOT_REGISTERED);
  EXPECT_EQ(withoutCanvas.mUnregistered, 1);
  EXPECT_EQ(withoutCanvas.m_pDC, nullptr);
  EXPECT_FALSE(FrameworkUp());
}

TEST_F(ModuleTest, AModuleThatDoesNotOwnTheFrameworkLeavesItRunning) {
  // The test starts the framework itself and so must also end it, after checking that Uninit left
  // it alone.
  ASSERT_EQ(XuiInit(nullptr), 0);
  module.m_bOwnsXui = 0;
  ASSERT_EQ(module.Init(nullptr), 0);
  EXPECT_EQ(module.Uninit(), 0);
  EXPECT_TRUE(FrameworkUp());
  XuiUninit();
}

TEST_F(ModuleTest, FramesDrainDestroysThenRunTimers) {
  ASSERT_EQ(module.Init(nullptr), 0);
  _XUIOBJ* doomed = nullptr;
  ASSERT_EQ(XuiCreateObject("XuiCanvas", &doomed), 0);
  XuiDestroyObject(doomed);
  // Destroying only queues the object; the next RunFrame deletes it.
  EXPECT_EQ(gCanvas.destroyed, 0);
  // Timer 7 is due after 30. The first frame of 16 falls short, and the second brings the total to
  // 32, so it fires once.
  ASSERT_EQ(XuiSetTimer(module.m_hCanvas, 7, 30), 0);
  EXPECT_EQ(module.RunFrame(16), 0);
  EXPECT_EQ(gCanvas.destroyed, 1);
  EXPECT_TRUE(gCanvas.timers.empty());
  EXPECT_EQ(module.RunFrame(16), 0);
  EXPECT_EQ(gCanvas.timers, std::vector<std::uint32_t>{7});
  XuiKillTimer(module.m_hCanvas, 7);
}

TEST_F(ModuleTest, RenderHandsTheContextDownAndResizeReportsOldAndNewSizes) {
  EXPECT_EQ(module.Render(), XUI_E_INVALID_HANDLE);  // no canvas yet
  ASSERT_EQ(module.Init(nullptr), 0);
  // An unusual value, so that finding it in the render message shows it was read from the context.
  module.m_pDC->mBlendMode = 5;
  EXPECT_EQ(module.Render(), 0);
  ASSERT_EQ(gCanvas.renders.size(), 1u);
  EXPECT_EQ(gCanvas.renders[0].hDC, module.m_pDC);
  EXPECT_EQ(gCanvas.renders[0].dwColorFactor, 0xFFFFFFFFu);
  EXPECT_EQ(gCanvas.renders[0].nBlendMode, 5u);
  EXPECT_EQ(gCanvas.renders[0].reserved0, 0u);

  EXPECT_EQ(module.Resize(320, 240), 0);
  ASSERT_EQ(gCanvas.sizes.size(), 1u);
  XUIMessageSizeChanged const& s = gCanvas.sizes[0];
  // The old size is the one from before the call, so it has to be asked for before the new bounds
  // are set.
  EXPECT_EQ(s.oldWidth, static_cast<float>(GScreenWidth));
  EXPECT_EQ(s.oldHeight, static_cast<float>(GScreenHeight));
  EXPECT_EQ(s.newWidth, 320.0f);
  EXPECT_EQ(s.newHeight, 240.0f);
  EXPECT_EQ(Xui::XuiElementFromHandle(module.m_hCanvas)->Width, 320.0f);

  gCanvas.refuseBounds = true;  // no answer: the old size is 0 x 0
  EXPECT_EQ(module.Resize(100, 50), 0);
  ASSERT_EQ(gCanvas.sizes.size(), 2u);
  EXPECT_EQ(gCanvas.sizes[1].oldWidth, 0.0f);
  EXPECT_EQ(gCanvas.sizes[1].oldHeight, 0.0f);
  // A refused query does not stop the resize: the new size is still reported.
  EXPECT_EQ(gCanvas.sizes[1].newWidth, 100.0f);
}

TEST_F(ModuleTest, TouchesReachTheCanvasThroughTheModulesTransform) {
  ASSERT_EQ(module.Init(nullptr), 0);
  // The override adds (100, 1000) to (-5, 300), so the canvas must see (95, 1300). A lost sign
  // would give x = 65631.
  InputMessage const touch{InputMessage::eTouchHit, 1, (300u << 16) | 0xFFFBu};  // (-5, 300)
  EXPECT_EQ(module.ProcessInput(&touch), 0);
  ASSERT_EQ(gCanvas.mice.size(), 1u);
  EXPECT_EQ(gCanvas.mice[0].x, 95.0f);
  EXPECT_EQ(gCanvas.mice[0].y, 1300.0f);

  // The base transform passes the point through.
  tMath::tVector<float, 2> out;
  // The qualified call bypasses TestModule's override and reaches the base version.
  EXPECT_EQ(module.XuiModule::TransformMousePosition(tMath::tVector<float, 2>(3, 4), out), 0);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_EQ(out.y, 4.0f);

  module.SetMouseUser(2);
  EXPECT_EQ(module.GetMouseUser(), 2u);
  EXPECT_EQ(XuiGetMouseUser(), 2u);
  // The mouse user is shared state that outlives the module, so it is set back to 0 for later
  // tests.
  module.SetMouseUser(0);
}

}  // namespace
