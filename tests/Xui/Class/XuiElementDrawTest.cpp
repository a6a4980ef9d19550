// Trees built in code drawn into the pbuffer and read back.
#include <GLES/gl.h>

#include <cstdint>
#include <vector>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/XuiRender.h"
#include "XuiClassTestSupport.h"
#include "XuiFillTestKit.h"
#include "XuiTimelineTestKit.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/XuiElementTimeline.h"

namespace {

using Morvanta::Zuli::ZuliOpenGLConfig;

// A drawing class over the element: fills its rectangle in white under the
// world matrix and the current alpha, then lets the element draw the children.
struct TestQuad : XuiObjectImplBase<TestQuad> {
  // Handles no message itself. Drawing reaches this class through the delegate bound in OnCreate.
  static std::int32_t DispatchMessage(TestQuad*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<TestQuad, &TestQuad::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  // The transform is brought up to date first because FillElementRect loads the stored full
  // matrix. The element's opacity is pushed just long enough to read the product with the
  // inherited alpha. It is popped again before OnRender, which applies the opacity for the
  // children, so leaving it pushed would count it twice.
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    if (e->Show && e->m_bShowState) {
      e->UpdateXForm();
      GLPort::tglPushMulAlpha(e->Opacity);
      float const a = GLPort::tglGetAlpha();
      GLPort::tglPopAlpha();
      FillElementRect(e, a);
    }
    return e->OnRender(render, handled);
  }
};

class ElementDrawTest : public ElementTest {
 protected:
  // The class has to be registered before XuiBuildInheritingTree links it to its base, and the
  // context must be current before the first GL call. The 2D mode spans the whole frame, so
  // element units equal pixels in the checks below.
  void SetUp() override {
    ElementTest::SetUp();
    XUIClass record = TestQuad::ClassRecord("TestQuad", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&record, &TestQuad::s_hClass), 0);
    XuiBuildInheritingTree();
    xuiTestGL().MakeCurrent();
    glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
  }
  // Runs the base teardown while TestQuad is still registered, then resets the static class handle
  // so that no stale one carries over to the next test.
  void TearDown() override {
    ElementTest::TearDown();
    XuiUnregisterClass("TestQuad");
    TestQuad::s_hClass = nullptr;
  }
  // The position is relative to the parent, so a quad at (150, 0) in a parent at (10, 10) starts
  // at pixel (160, 10).
  _XUIOBJ* Quad(_XUIOBJ* parent, float x, float y, float w, float h) {
    _XUIOBJ* q = Make("TestQuad", parent);
    float const p[3] = {x, y, 0};
    XuiElementSetPosition(q, p);
    XuiElementSetBounds(q, w, h);
    return q;
  }
  // Grey level at (x, y) from the top-left corner.
  int At(int x, int y) {
    // Pending drawing must be complete before the frame is read.
    glFinish();
    std::vector<std::uint8_t> rgba;
    xuiTestGL().ReadFrame(rgba);
    // Four bytes per pixel, of which the first is read. The quads are grey, so one colour channel
    // is enough.
    return rgba[(static_cast<std::size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4];
  }
  void Draw(_XUIOBJ* root) {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, nullptr, 0xFFFFFFFFu, 0);
    ASSERT_EQ(XuiInvokeRender(root, &m), 0);
  }
};

TEST_F(ElementDrawTest, ParentMovesChildrenOpacityMultipliesHiddenDrawsNothing) {
  _XUIOBJ* root = Make();
  _XUIOBJ* parent = Quad(root, 10, 10, 100, 100);
  Quad(parent, 150, 0, 20, 20);  // outside the parent, still moved with it
  _XUIOBJ* dim = Quad(root, 300, 10, 50, 50);
  XuiElementSetOpacity(dim, 0.5f);
  _XUIOBJ* dimmer = Quad(dim, 0, 60, 20, 20);
  XuiElementSetOpacity(dimmer, 0.5f);
  _XUIOBJ* hidden = Quad(root, 400, 10, 50, 50);
  Quad(hidden, 0, 60, 20, 20);
  XuiElementSetShow(hidden, 0);
  Draw(root);
  EXPECT_EQ(At(20, 20), 255);
  // The child covers x 160 to 180 and y 10 to 30, beyond the parent's right edge at 110, so this
  // also shows that children are not clipped to it.
  EXPECT_EQ(At(165, 15), 255);
  // 0.5 * 255 is about 128. The nested quad on the next line gets 0.5 * 0.5 * 255, about 64.
  EXPECT_NEAR(At(310, 20), 128, 2);
  EXPECT_NEAR(At(305, 75), 64, 2);
  EXPECT_EQ(At(410, 20), 0);
  // The child has its own Show still set, so black here means that hiding the parent skips its
  // whole subtree.
  EXPECT_EQ(At(405, 75), 0);

  float const moved[3] = {10, 150, 0};
  XuiElementSetPosition(parent, moved);
  // Read before the next draw, because UpdateXForm clears these bits.
  EXPECT_EQ(Xui::XuiElementFromHandle(parent)->m_pFirstChild->m_dwTransformChangeBits, 8u | 16u);
  // Without the clear, the pixels of the first draw would still be there and the check for 0 at
  // the old place would fail.
  glClear(GL_COLOR_BUFFER_BIT);
  Draw(root);
  EXPECT_EQ(At(165, 15), 0);
  EXPECT_EQ(At(165, 155), 255);
}

TEST_F(ElementDrawTest, ScaleIgnoresZ) {
  _XUIOBJ* root = Make();
  _XUIOBJ* q = Quad(root, 10, 10, 10, 10);
  float const s[3] = {2, 3, 5};
  XuiElementSetScale(q, s);
  Draw(root);
  // Scaled by 2 and 3, the 10 by 10 quad covers x 10 to 30 and y 10 to 40. The three points lie
  // inside, just right of it and just below it.
  EXPECT_EQ(At(28, 38), 255);
  EXPECT_EQ(At(32, 15), 0);
  EXPECT_EQ(At(15, 42), 0);
}

TEST_F(ElementDrawTest, BlendModeIsSetOnlyOnChange) {
  _XUIDC* dc = nullptr;
  ASSERT_EQ(Xui::XuiRenderCreateDC(&dc), 0);
  // Sets GL directly, without the DC knowing, so a later change of the factors must come from
  // XuiSetBlendMode.
  glBlendFunc(GL_ONE, GL_ONE);
  ASSERT_EQ(Xui::XuiSetBlendMode(dc, 2), 0);
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_ZERO);
  EXPECT_EQ(dst, GL_SRC_COLOR);
  glBlendFunc(GL_ONE, GL_ONE);
  ASSERT_EQ(Xui::XuiSetBlendMode(dc, 2), 0);  // same mode: no GL call
  glGetIntegerv(GL_BLEND_SRC, &src);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(Xui::XuiSetBlendMode(nullptr, 2), XUI_E_INVALID_HANDLE);
  // Puts blending back so that the factors set here do not affect later drawing in this context.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  Xui::XuiRenderDestroyDC(dc);
}

TEST_F(ElementDrawTest, AKeyframedOpacityDrawsTheInterpolatedAlpha) {
  _XUIOBJ* root = Make();
  _XUIOBJ* quad = Quad(root, 10, 10, 40, 40);
  // The root's timeline fades the quad from 0 at frame 0 to 1 at frame 60.
  ASSERT_EQ(XuiElementSetTimeline(root, timelinetest::MakeTimeline(root, {}, {{quad, 60}})), 0);
  ASSERT_EQ(XuiElementPlayTimeline(root, 0, 0, -1, 0, 1), 0);
  // The track's own clock gives the expected value: 60 frames last 1000 ms, so the opacity is
  // mTime / 1000.
  XUISubtimeline const& track = Xui::XuiElementFromHandle(root)->m_pTimeline->mSubtimelines[0];
  int shown[2] = {};
  // Samples once past 250 ms and once past 750 ms. The steps may overshoot these marks, so the
  // expected value comes from the time really reached.
  for (int i = 0; i < 2; ++i) {
    while (track.mTime < (i ? 750 : 250)) Xui::_XuiAnimRun(16);
    float const expected = static_cast<float>(track.mTime) / 1000.0f;
    EXPECT_NEAR(E(quad)->Opacity, expected, 0.001f);
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(root);
    shown[i] = At(20, 20);
    EXPECT_NEAR(shown[i], expected * 255.0f, 2.0f) << "at " << track.mTime << " ms";
  }
  // Fixed values of 0.25 * 255 and 0.75 * 255 confirm that the fade moved on between the two
  // samples.
  EXPECT_NEAR(shown[0], 64, 4);
  EXPECT_NEAR(shown[1], 191, 4);
}

}  // namespace
