// A mole's effects drawn into the pbuffer and read back.
#include <GLES/gl.h>

#include <cstdint>

#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MoleTestKit.h"
#include "XuiFillTestKit.h"
#include "RenderSystem/RH.h"
#include "Xui/Class/XuiElementMessages.h"

namespace {

using Morvanta::Zuli::ZuliOpenGLConfig;

// Fills its rectangle in white under its full transform.
struct FillQuad : XuiObjectImplBase<FillQuad> {
  // Messages get no treatment of their own here; the drawing is reached through the delegate bound
  // in OnCreate.
  static std::int32_t DispatchMessage(FillQuad*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<FillQuad, &FillQuad::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    // The transform is brought up to date before the fill, which would otherwise be drawn with the
    // element's previous placement.
    e->UpdateXForm();
    FillElementRect(e, 1.0f);
    return e->OnRender(render, handled);
  }
};

class MoleEffectDrawTest : public moletest::MoleSceneTest {
 protected:
  void RegisterClasses() override {
    Register(FillQuad::ClassRecord("FillQuad", "XuiElement"), &FillQuad::s_hClass);
    XuiBuildInheritingTree();
  }
  // A 20 x 20 white square; "Glow" stops at its end, "Loop" keeps playing.
  std::string ExtraVisuals() override {
    // Opacity is 1 at both key frames, 0 and 40, so the square stays fully white wherever either
    // range has got to.
    return "<XuiVisual><Properties><Id>GlowPic</Id><Width>20</Width><Height>20</Height></Properties>"
           "<FillQuad><Properties><Id>Fill</Id><Width>20</Width><Height>20</Height></Properties></FillQuad>"
           "<Timelines><NamedFrames><NamedFrame><Name>Glow</Name><Time>0</Time><Command>play</Command></NamedFrame>"
           "<NamedFrame><Name>EndGlow</Name><Time>5</Time><Command>stop</Command></NamedFrame>"
           "<NamedFrame><Name>Loop</Name><Time>6</Time><Command>play</Command></NamedFrame>"
           "<NamedFrame><Name>EndLoop</Name><Time>30</Time><Command>gotoandplay</Command></NamedFrame>"
           "</NamedFrames><Timeline><Id>Fill</Id><TimelineProp>Opacity</TimelineProp>"
           "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>1</Prop></KeyFrame>"
           "</Timeline></Timelines></XuiVisual>";
  }
  void TearDown() override {
    // The scene is torn down before its class is unregistered. The handle is static and outlives
    // the test, so it is cleared too.
    MoleSceneTest::TearDown();
    XuiUnregisterClass("FillQuad");
    FillQuad::s_hClass = nullptr;
  }
  // Grey level at (x, y) from the top-left corner of the run's pbuffer.
  static int Grey(int x, int y) {
    glFinish();
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    // GL counts rows from the bottom, so y = 0 reads row kHeight - 1. Red alone is enough, as the
    // picture is white on black.
    glReadPixels(x, ZuliOpenGLConfig::kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
  }
  static void Draw(MoleInfo& mole) {
    glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The 2D area matches the viewport, so one unit is one pixel and the sampled positions can be
    // taken from the placements.
    RH_Set2DMode(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    XUIMessageRender render{};
    render.dwColorFactor = 0xFFFFFFFFu;
    mole.renderEffect(&render);
  }
};

TEST_F(MoleEffectDrawTest, EffectsAreDrawnWhereTheMoleWasAndARunningOneGoesWhenTheMoleEnds) {
  Child(mTypes, "Glow", "GlowPic");
  MoleInfo mole;
  mole.status = eMolePhase_Outro;
  mole.xuiObj = Picture(Child(mTypes, "Body"));
  Place(mole.xuiObj, 40, 50);
  mole.addEffect("Glow", "Glow", "EndGlow");
  // Moving the mole must not drag the first effect along: it stays at 40, 50 and covers x up to
  // 60, so 45 is lit and 65 is black. The second starts at 200, 100, which puts 215, 115 inside
  // it.
  Place(mole.xuiObj, 200, 100);
  mole.addEffect("Glow", "Loop", "EndLoop");
  Draw(mole);
  EXPECT_EQ(255, Grey(45, 55));
  EXPECT_EQ(255, Grey(215, 115));
  EXPECT_EQ(0, Grey(120, 80));
  EXPECT_EQ(0, Grey(65, 55));  // 20 wide

  for (int i = 0; i < 12; ++i) XuiAnimRun(17);  // the first stops, the second loops
  MoleType type;
  // A rule that always passes lets a single act call end the outro, which the assertion confirms
  // before the second drawing. The stopped effect is then still drawn, while the looping one is
  // gone.
  type.actions[eMolePhase_Outro].nextRule = &nextAction_Always;
  type.act(mole, 0.1f);
  ASSERT_TRUE(mole.finished);
  Draw(mole);
  EXPECT_EQ(255, Grey(45, 55));
  EXPECT_EQ(0, Grey(215, 115));
}

}  // namespace
