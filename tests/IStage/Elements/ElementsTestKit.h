#pragma once
#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"

#include "IStage/Elements/ISAnimation.h"
#include "IStage/Elements/ISCollisionData.h"
#include "IStage/Elements/ISSortedRenderGroup.h"
#include "IStage/Elements/ISSoundSequence.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUITimelineCtl.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/XuiElementTimeline.h"
#include "XuiControlTestKit.h"
#include "XuiFillTestKit.h"

// A drawing leaf: records its id and the alpha it draws with, fills its
// rectangle in the grey level of its user data (white without), then lets the element draw
// its children.
struct Leaf : XuiObjectImplBase<Leaf> {
  struct Drawn {
    std::string id;
    float alpha;
  };
  static inline std::vector<Drawn> sDrawn;
  static std::int32_t DispatchMessage(Leaf*, XUIMessage*) { return 0; }
  // Leaf handles no messages of its own, so drawing reaches it only through the delegate bound
  // here to this instance.
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<Leaf, &Leaf::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    // A hidden leaf is neither recorded nor filled, but the call still goes on to the element's
    // own OnRender.
    if (!e->Show || !e->m_bShowState) return e->OnRender(render, handled);
    e->UpdateXForm();
    // The alpha in force times the element's own opacity, so 0.5 outside and 0.5 here record 0.25.
    // At 0 nothing is recorded, though the rectangle is still filled, with grey 0.
    float const a = GLPort::tglGetAlpha() * e->Opacity;
    if (a > 0) sDrawn.push_back({e->Id ? e->Id : "", a});
    // The grey is already scaled by alpha: user data 51 at alpha 0.5 gives 51 / 255 * 0.5 = 0.1.
    // User data 0 counts as unset and gives white, so a black leaf cannot be asked for this way.
    float const grey = static_cast<float>(e->m_dwUserData ? e->m_dwUserData : 255) / 255.0f * a;
    FillElementRect(e, grey);
    return e->OnRender(render, handled);
  }
};

// The page-element classes registered over the framework's test classes.
// Bases the framework does not have yet get stand-ins.
class PageElementTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Standin("XuiRadioGroup", "XuiControl");
    Standin("XuiSoundXAudio", "XuiElement");
    Register(IStage::ISAnimation::ClassRecord("ISAnimation", "XuiControl"), &IStage::ISAnimation::s_hClass);
    Register(IStage::ISCollisionData::ClassRecord("ISCollisionData", "XuiElement"), &IStage::ISCollisionData::s_hClass);
    Register(IStage::ISSortedRenderGroup::ClassRecord("ISSortedRenderGroup", "XuiRadioGroup"),
             &IStage::ISSortedRenderGroup::s_hClass);
    Register(IStage::ISSoundSequence::ClassRecord("ISSoundSequence", "XuiSoundXAudio"),
             &IStage::ISSoundSequence::s_hClass);
    Register(Leaf::ClassRecord("Leaf", "XuiElement"), &Leaf::s_hClass);
    XuiBuildInheritingTree();
    // The list is static and outlives a test, so each test starts by emptying it.
    Leaf::sDrawn.clear();
  }
  void TearDown() override {
    ControlTest::TearDown();
    for (char const* name : {"ISAnimation", "ISCollisionData", "ISSortedRenderGroup", "ISSoundSequence", "Leaf"})
      XuiUnregisterClass(name);
    // The handles are static too; left set, they would still point at unregistered classes when
    // the next test starts.
    IStage::ISAnimation::s_hClass = IStage::ISCollisionData::s_hClass = nullptr;
    IStage::ISSortedRenderGroup::s_hClass = IStage::ISSoundSequence::s_hClass = nullptr;
    Leaf::s_hClass = nullptr;
    for (std::string const& name : mStandins) XuiUnregisterClass(name.c_str());
    mStandins.clear();
  }

  struct Standin_ : XuiObjectImplBase<Standin_> {
    static std::int32_t DispatchMessage(Standin_*, XUIMessage*) { return 0; }
  };
  void Standin(char const* name, char const* base) {
    // A class that already exists is used as it is and stays out of mStandins, so tear-down
    // removes just what was registered here.
    if (XuiFindClass(name)) return;
    _XUICLASS* handle = nullptr;
    XUIClass record = Standin_::ClassRecord(name, base);
    ASSERT_EQ(XuiRegisterClass(&record, &handle), 0);
    mStandins.push_back(name);
  }

  template <class T>
  static T* Instance(_XUIOBJ* h, _XUICLASS* cls) {
    void* instance = nullptr;
    // The cast picks the part of the object that belongs to cls, so T must be the type registered
    // under that class; the result is unchecked.
    XuiObjectFromHandle(XuiDynamicCast(h, cls), &instance);
    return static_cast<T*>(instance);
  }
  static void SetValue(_XUIOBJ* h, char const* name, XUIElementPropVal const& v, std::int32_t expected = 0) {
    std::uint32_t id = 0;
    // An unknown name ends the helper here, so the value is never set under id 0. The expected
    // code lets a test demand that a value is refused.
    ASSERT_GE(XuiObjectGetPropertyId(XuiGetOuter(h), name, &id), 0) << name;
    EXPECT_EQ(XuiObjectSetProperty(XuiGetOuter(h), id, 0, &v), expected) << name;
  }
  static void SetInt(_XUIOBJ* h, char const* name, std::int32_t value, std::int32_t expected = 0) {
    XUIElementPropVal v;
    XUIElementPropVal_ConstructFromInt(&v, value);
    SetValue(h, name, v, expected);
  }
  static void SetBool(_XUIOBJ* h, char const* name, bool value) {
    XUIElementPropVal v;
    XUIElementPropVal_Construct(&v);
    XUIElementPropVal_SetBool(&v, value ? 1 : 0);
    SetValue(h, name, v);
  }
  static void Place(_XUIOBJ* h, float x, float y, float z = 0) {
    float const p[3] = {x, y, z};
    XuiElementSetPosition(h, p);
  }

  // A black screen in 2-D mode, the render interface's view and projection
  // (what clipping measures by) the same pixel mapping.
  static void ClearScreen() {
    xuiTestGL().MakeCurrent();
    glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
    float projection[16] = {};
    // Maps pixels to clip space with y pointing down: x = 0 gives -1 and x = kWidth gives 1, while
    // y = 0 gives 1 and y = kHeight gives -1.
    projection[0] = 2.0f / Morvanta::Zuli::ZuliOpenGLConfig::kWidth;
    projection[5] = -2.0f / Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = 1;
    projection[15] = 1;
    RHI::SetMatrixIdentity(RHI::eView);
    RHI::SetMatrix(RHI::eProjection, projection);
  }
  static void Draw(_XUIOBJ* h) {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, nullptr, 0xFFFFFFFFu, 0);
    ASSERT_EQ(XuiInvokeRender(XuiGetOuter(h), &m), 0);
  }
  static std::vector<std::uint8_t> Frame() {
    // Waits until all drawing is done before the pixels are read.
    glFinish();
    std::vector<std::uint8_t> rgba;
    xuiTestGL().ReadFrame(rgba);
    return rgba;
  }
  static int Grey(int x, int y) {
    // First of the pixel's four bytes. Each call reads back the whole frame, so a test with many
    // samples does better to keep one Frame().
    return Frame()[(static_cast<std::size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4];
  }

  std::vector<std::string> mStandins;
};
