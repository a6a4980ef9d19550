/*
 * Sets up what page scene tests need: the scene, camera and button classes registered in the
 * framework, and a global engine context whose module and monitor belong to the test. Messages go
 * to an element through the fixture's senders, and what the page reports back lands in the
 * recording monitor. Two helper elements stand in for parts of a page: one answers camera queries
 * with preset matrices, the other draws a quad through its world matrix. Teardown undoes the setup
 * and detaches the monitor before the context is deleted.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "../Core/StandInMonitor.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Elements/ISAutoButton.h"
#include "IStage/Elements/ISAutoNavigateScene.h"
#include "IStage/Elements/ISButton.h"
#include "IStage/Elements/ISCamera.h"
#include "IStage/Elements/ISScene.h"
#include "IStage/Elements/ISSceneBase.h"
#include "ElementsTestKit.h"
#include "Xui/XuiRender.h"

// A spread monitor that records the reports of its page.
class PageMonitor : public StandInMonitor {
 public:
  int OnNotify(IStage::ISMonitorNotify* notify) override {
    // Stores a copy of the notification, so a test can read it after the sender's own is gone.
    mNotes.push_back(*notify);
    return 0;
  }
  // The new count is also the return value, so the first call returns 1.
  int TriggerEnterSceneControls() override { return ++mEntries; }
  int LoadMiniGameOutro() override { return ++mOutros; }
  // Null until a test sets mHasFiles, which stands for a page without resource files.
  IStage::SpreadResourceData const* GetSpreadResource() const override { return mHasFiles ? &mFiles : nullptr; }
  std::vector<IStage::ISMonitorNotify> mNotes;
  int mEntries = 0;
  int mOutros = 0;
  bool mHasFiles = false;
  IStage::SpreadResourceData mFiles;
};

// Answers the camera query with the matrices a test gives it.
struct FakeCamera : XuiObjectImplBase<FakeCamera> {
  // Shared by all cameras and not reset by the fixture, so a test that queries one sets the
  // matrices first.
  static inline IStage::ISMGetCameraMatrices sAnswer{};
  static std::int32_t DispatchMessage(FakeCamera*, XUIMessage* m) {
    // Other messages stay unhandled; only the matrix query is copied into the caller's buffer and
    // marked as handled.
    if (m->dwMessage != IStage::XM_GET_CAMERA_MATRICES) return 0;
    *static_cast<IStage::ISMGetCameraMatrices*>(m->pvData) = sAnswer;
    m->bHandled = 1;
    return 0;
  }
};

// A rectangle in the grey of its user data (white without), drawn through
// the renderer's world matrix as picture elements are, so the view counts.
struct ViewQuad : XuiObjectImplBase<ViewQuad> {
  static std::int32_t DispatchMessage(ViewQuad*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<ViewQuad, &ViewQuad::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    // Brings the full transform up to date before it is handed to the renderer; otherwise the quad
    // could appear at an old position.
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    Xui::XuiDrawQuad(e->Width, e->Height, 0xFFFFFFFFu);
    // The world matrix is renderer state that outlives this call, so it goes back to identity
    // before OnRender and whatever is drawn next.
    RHI::SetMatrixIdentity(RHI::eWorld);
    return e->OnRender(render, handled);
  }
};

// The page scene classes over the framework, an engine context with a
// module and a monitor of the test.
class PageSceneTest : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    Register(IStage::ISSceneBase::ClassRecord("ISBaseScene", "XuiScene"), &IStage::ISSceneBase::s_hClass);
    Register(IStage::ISScene::ClassRecord("ISScene", "ISBaseScene"), &IStage::ISScene::s_hClass);
    Register(IStage::ISCamera::ClassRecord("ISCamera", "XuiControl"), &IStage::ISCamera::s_hClass);
    Register(IStage::ISButton::ClassRecord("ISButton", "XuiButton"), &IStage::ISButton::s_hClass);
    Register(IStage::ISAutoButton::ClassRecord("ISAutoButton", "XuiButton"), &IStage::ISAutoButton::s_hClass);
    Register(IStage::ISAutoNavigateScene::ClassRecord("ISAutoNavigateScene", "XuiScene"),
             &IStage::ISAutoNavigateScene::s_hClass);
    Register(FakeCamera::ClassRecord("FakeCamera", "XuiElement"), &FakeCamera::s_hClass);
    Register(ViewQuad::ClassRecord("ViewQuad", "XuiElement"), &ViewQuad::s_hClass);
    // Built after the last registration, because classes name their base by string: ISScene, for
    // example, rests on ISBaseScene from the same list.
    XuiBuildInheritingTree();
    mContext = new IStage::IStageContext;
    mContext->m_bSaveOnDestroy = false;
    mContext->m_pModule = new IStage::IStageModule;
    // The monitor is a member of the fixture and is only lent to the context.
    mContext->m_pSpreadMonitor = &mMonitor;
    IStage::g_pIStageContext = mContext;
    // These globals outlive a test, so each one starts from the same state: nothing loading, not a
    // first visit, no answer awaited.
    IStage::GAsyncLoadingCount = 0;
    Xui::GIsNotFirstVisit = 1;
    Xui::GWaitForAnswerForFirstVisit = 0;
  }
  void TearDown() override {
    // Runs first, while the classes and the context still exist for whatever the base fixture
    // takes down.
    PageElementTest::TearDown();
    for (char const* name : {"ISBaseScene", "ISScene", "ISCamera", "ISButton", "ISAutoButton", "ISAutoNavigateScene",
                             "FakeCamera", "ViewQuad"})
      XuiUnregisterClass(name);
    // The handles are static and would otherwise still point at classes that are no longer
    // registered.
    IStage::ISSceneBase::s_hClass = IStage::ISScene::s_hClass = IStage::ISCamera::s_hClass = nullptr;
    IStage::ISButton::s_hClass = IStage::ISAutoButton::s_hClass = nullptr;
    IStage::ISAutoNavigateScene::s_hClass = FakeCamera::s_hClass = ViewQuad::s_hClass = nullptr;
    IStage::g_pIStageContext = nullptr;
    // The lent monitor is detached and the module deleted and set to null first, so the context's
    // destructor meets neither of them.
    mContext->m_pSpreadMonitor = nullptr;
    delete mContext->m_pModule;
    mContext->m_pModule = nullptr;
    delete mContext;
    IStage::GAsyncLoadingCount = 0;
  }
  _XUIOBJ* Page(char const* cls = "ISScene", float w = 480, float h = 272) {
    _XUIOBJ* page = Make(cls);
    XuiElementSetBounds(page, w, h);
    return page;
  }
  static IStage::ISSceneBase* Base(_XUIOBJ* h) { return IStage::ISSceneBase::FromHandle(h); }
  static IStage::ISScene* Scene(_XUIOBJ* h) { return IStage::ISScene::FromHandle(h); }
  static void Send(_XUIOBJ* h, XUIMessage* m) { XuiSendMessage(XuiGetOuter(h), m); }
  static void Transition(_XUIOBJ* h, std::uint32_t id, std::uint32_t kind) {
    // The payload is a local of this method, so a receiver may use it only until Send returns. The
    // same holds for Mouse and Hit.
    XUIMessageTransition t{kind, 0, XuiGetOuter(h), 0, 0};
    XUIMessage m;
    XuiMessage(&m, id);
    m.pvData = &t;
    m.cbData = 20;
    Send(h, &m);
  }
  static void Mouse(_XUIOBJ* h, std::uint32_t id, float x, float y) {
    XUIMessage m;
    XUIMessageMouse mouse{};
    XuiMessage(&m, id);
    mouse.x = x;
    mouse.y = y;
    m.pvData = &mouse;
    m.cbData = kXUIMessageMouseSize;
    Send(h, &m);
  }
  static bool Hit(_XUIOBJ* h, float x, float y) {
    XUIMessage m;
    XUIMessageHittest hit;
    XuiMessageHittest(&m, &hit, x, y);
    Send(h, &m);
    return hit.bHit != 0;
  }

  PageMonitor mMonitor;
  IStage::IStageContext* mContext = nullptr;
};
