/*
 * Steps a render controller through time by hand and checks what it does to drawing, either as the
 * alpha it makes current or as pixels read back from a drawn square. Setting a mode starts it,
 * update advances its time, and the effect exists only between beginRender and endRender. The
 * controller works on shared GL state, the colour stack and the texture environment, so each begin
 * needs its end or later tests would draw with leftovers.
 */
#include "GE2D/XGeneralRenderController.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "RenderSystem/GLPort.h"
#include "RenderTestSupport.h"

namespace {

// The alpha factor the controller pushes now, undone at once.
float AlphaNow(XGeneralRenderController& controller) {
  // The factor can be read only while it is pushed, hence the full begin and end pair. With no
  // mode running, the value is whatever colour was already current.
  controller.beginRender();
  const float alpha = GLPort::tglGetColor4f()[3];
  controller.endRender();
  return alpha;
}

// A textured square drawn between the controller's begin and end, over black.
void DrawSquare(XGeneralRenderController& controller, unsigned texture) {
  // The square covers 100 to 160 on both axes, so the tests sample its centre at 130, 130 and the
  // untouched background at 50, 50.
  static const GLfloat vertices[] = {100, 100, 160, 100, 160, 160, 100, 160};
  static const GLfloat texcoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLPort::tglBindTexture(texture, GL_TEXTURE_2D);
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglEnableClientState_TextureCoordArray();
  // With buffer 0 bound, GL takes the two pointers below as client memory; with another buffer
  // bound it would read them as offsets into that buffer.
  GLPort::tglBindVertexBuffer(0);
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
  controller.beginRender();
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  controller.endRender();
  GLPort::tglDisableClientState_TextureCoordArray();
  GLPort::tglDisableClientState_VertexArray();
  glDisable(GL_BLEND);
}

TEST(XGeneralRenderController, FadeOutFollowsItsKeysThenEnds) {
  XGeneralRenderController controller;
  ASSERT_EQ(controller.setRenderMode(XGeneralRenderController::kFadeOut, 0, 1.0f), 1);
  struct Step {
    float to;
    float alpha;
  } steps[] = {{0.0f, 1.0f}, {0.2f, 0.8f}, {0.4f, 0.6f}, {0.8f, 0.2f}, {1.0f, 0.0f}};
  float at = 0;
  for (const Step& s : steps) {
    // The slack absorbs rounding in the running sum, which could otherwise stop just short of a
    // key and cost an extra step of 0.1. The first entry, at 0, runs no update at all.
    while (at + 1e-4f < s.to) {
      EXPECT_EQ(controller.update(0.1f), 1);
      at += 0.1f;
    }
    EXPECT_NEAR(AlphaNow(controller), s.alpha, 1e-3) << "at " << s.to;
  }
  EXPECT_EQ(controller.update(0.1f), 0) << "the duration has run out";
  EXPECT_EQ(controller.getRenderMode(), XGeneralRenderController::kNone);
  EXPECT_EQ(AlphaNow(controller), 1.0f) << "mode 0 pushes nothing";
}

TEST(XGeneralRenderController, TracksLoopForAsLongAsTheModeLasts) {
  XGeneralRenderController fade;
  // The duration does not stretch the track: the fade still takes one second, and the 2 seconds
  // only decide how long it may repeat.
  fade.setRenderMode(XGeneralRenderController::kFadeOut, 0, 2.0f);
  for (int i = 0; i < 11; ++i) fade.update(0.1f);
  EXPECT_NEAR(AlphaNow(fade), 0.0f, 1e-3) << "past the end: the last key, then the track starts over";
  EXPECT_EQ(fade.getTime(), 0.0f);
  for (int i = 0; i < 4; ++i) fade.update(0.1f);
  EXPECT_NEAR(AlphaNow(fade), 0.6f, 1e-3) << "the second run of the fade";

  XGeneralRenderController blink;
  blink.setRenderMode(XGeneralRenderController::kBlink, 0, 10.0f);
  EXPECT_NEAR(AlphaNow(blink), 0.2f, 1e-3);
  struct Step {
    float dt;
    // The third step moves the time from 0.1 to 0.225, past the end of the track, so the last key,
    // 0.2, shows. The restart is from 0 and drops the excess, which is why the next 0.05 gives 0.6
    // exactly as the first did.
    float alpha;
  } steps[] = {{0.05f, 0.6f}, {0.05f, 1.0f}, {0.125f, 0.2f}, {0.05f, 0.6f}, {0.05f, 1.0f}};
  for (const Step& step : steps) {
    blink.update(step.dt);
    EXPECT_NEAR(AlphaNow(blink), step.alpha, 1e-3) << "at " << blink.getTime();
  }
}

TEST(XGeneralRenderController, SettingTheRunningModeKeepsItsTimeUnlessRestarted) {
  XGeneralRenderController controller;
  controller.setRenderMode(XGeneralRenderController::kFadeIn, 0, 1.0f);
  controller.update(0.3f);
  // Without the restart argument the new duration is ignored too: 1.0 - 0.3 leaves 0.7, not 5.0.
  EXPECT_EQ(controller.setRenderMode(XGeneralRenderController::kFadeIn, 0, 5.0f), 0);
  EXPECT_FLOAT_EQ(controller.getTime(), 0.3f);
  EXPECT_FLOAT_EQ(controller.getRemainTime(), 0.7f);
  // A restart still returns 0, since the mode itself did not change, but it resets the time and
  // takes the new duration.
  EXPECT_EQ(controller.setRenderMode(XGeneralRenderController::kFadeIn, 1, 5.0f), 0);
  EXPECT_EQ(controller.getTime(), 0.0f);
  EXPECT_EQ(controller.getRemainTime(), 5.0f);

  XGeneralRenderController instant;
  instant.setRenderMode(XGeneralRenderController::kDarken, 0, 0);
  EXPECT_EQ(instant.update(0.016f), 0) << "a duration of 0 ends at the first update";
  EXPECT_EQ(instant.getRenderMode(), XGeneralRenderController::kNone);
}

TEST(XGeneralRenderController, AFlashAddsItsColourToTheTexture) {
  beginTestFrame();
  const unsigned texture = makeSolidTexture(100, 50, 0);
  XGeneralRenderController controller;
  controller.setRenderMode(XGeneralRenderController::kFlash, 0, 1.0f);
  controller.update(0.25f);
  DrawSquare(controller, texture);
  GLint environment = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
  EXPECT_EQ(environment, GL_MODULATE) << "the end of the drawing restores modulation";
  const Frame frame;
  // The flash adds 128 to each channel at this moment: 100 becomes 228, 50 becomes 178 and 0
  // becomes 128. Modulation could not lift the blue channel from 0.
  EXPECT_RGB(frame, 130, 130, 228, 178, 128);
  EXPECT_RGB(frame, 50, 50, 0, 0, 0);
  GLPort::tglDeleteTextures(1, &texture);
}

TEST(XGeneralRenderController, AFadeScalesAlphaAndADarkeningScalesColour) {
  const unsigned texture = makeSolidTexture(200, 200, 200);
  XGeneralRenderController fade;
  fade.setRenderMode(XGeneralRenderController::kFadeOut, 0, 1.0f);
  fade.update(0.4f);
  beginTestFrame();
  DrawSquare(fade, texture);
  // After 0.4 the alpha is 0.6, and blending over black gives 200 * 0.6 = 120.
  EXPECT_RGB(Frame(), 130, 130, 120, 120, 120);

  XGeneralRenderController darken;
  darken.setRenderMode(XGeneralRenderController::kDarken, 0, 1.0f);
  darken.update(0.25f);
  beginTestFrame();
  DrawSquare(darken, texture);
  // At 0.25 the colour factor is one half, so 200 becomes 100.
  EXPECT_RGB(Frame(), 130, 130, 100, 100, 100);
  GLPort::tglDeleteTextures(1, &texture);
}

TEST(XGeneralRenderController, AddOnceDrawsOneWhiteFrameThenStops) {
  const unsigned texture = makeSolidTexture(60, 60, 60);
  XGeneralRenderController controller;
  controller.setRenderMode(XGeneralRenderController::kAddOnce, 0, 5.0f);
  beginTestFrame();
  DrawSquare(controller, texture);
  EXPECT_RGB(Frame(), 130, 130, 255, 255, 255);
  // No update has run and the duration was 5 seconds, so it is the drawing itself that ends this
  // mode.
  EXPECT_EQ(controller.getRenderMode(), XGeneralRenderController::kNone);
  beginTestFrame();
  DrawSquare(controller, texture);
  EXPECT_RGB(Frame(), 130, 130, 60, 60, 60);  // plain drawing from the next frame
  GLPort::tglDeleteTextures(1, &texture);
}

TEST(XGeneralRenderController, EndUndoesWhatBeginSetEvenWhenTheModeChangedBetween) {
  const float baseAlpha = GLPort::tglGetColor4f()[3];
  const int depth = GLPort::GGLState.mColorStack.topIndex;
  XGeneralRenderController controller;
  controller.setRenderMode(XGeneralRenderController::kHighlight, 0, 1.0f);
  controller.beginRender();
  // By the time endRender runs the current mode is kNone, so it must undo what beginRender
  // recorded. Going by the current mode would leave the environment changed and a colour on the
  // stack.
  controller.setRenderMode(XGeneralRenderController::kNone, 0, 0);
  controller.endRender();
  GLint environment = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
  EXPECT_EQ(environment, GL_MODULATE);
  EXPECT_EQ(GLPort::tglGetColor4f()[3], baseAlpha);
  EXPECT_EQ(GLPort::GGLState.mColorStack.topIndex, depth) << "the push was popped";
}

}  // namespace
