/*
 * Keeps a single GL context for all drawing tests and offers a clean starting frame, a textured
 * rectangle and a read-back of the picture. The context is created on first request, so a run that
 * draws nothing never makes one.
 */
#include "WidgetTestGL.h"

#include <gtest/gtest.h>

#include <memory>

#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/GLTextureManager.h"

using Morvanta::Zuli::ZuliOpenGLConfig;

namespace {

std::unique_ptr<ZuliOpenGLConfig> sGL;

// Mesa keeps allocations per context, so every test shares one.
class WidgetGLEnvironment : public ::testing::Environment {
 public:
  // The context is made current first and released last, because the two sDestroy calls free GL
  // objects that belong to it.
  void TearDown() override {
    if (!sGL) return;
    sGL->MakeCurrent();
    AnimatedModel2DRender::sDestroy();
    GLTextureManager::sDestroy();
    sGL.reset();
  }
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetGLEnvironment);

}  // namespace

ZuliOpenGLConfig& WidgetTestGL() {
  if (!sGL) sGL.reset(new ZuliOpenGLConfig(4, 12));
  return *sGL;
}

void BeginWidgetTestFrame() {
  WidgetTestGL().MakeCurrent();
  glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
  glClearColorx(0, 0, 0, 65536);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Passing the height as bottom and 0 as top makes y grow downwards, with one unit per pixel.
  glOrthox(0, ZuliOpenGLConfig::kWidth * 65536, ZuliOpenGLConfig::kHeight * 65536, 0, -65536, 65536);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4x(65536, 65536, 65536, 65536);
}

WidgetFrame::WidgetFrame() {
  glFinish();
  WidgetTestGL().ReadFrame(mRgba);
}

WidgetRgba WidgetFrame::at(int x, int y) const {
  // Four bytes per pixel, rows top to bottom: (2, 1) starts at (kWidth + 2) * 4. The caller must
  // keep x and y inside the frame.
  const uint8_t* p = &mRgba[(static_cast<size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4];
  return WidgetRgba{p[0], p[1], p[2], p[3]};
}

void DrawWidgetTestTexture(unsigned texID, int x, int y, int w, int h) {
  const GLfixed one = 65536;
  const GLfixed v[8] = {x * one, y * one, (x + w) * one, y * one, x * one, (y + h) * one, (x + w) * one, (y + h) * one};
  const GLfixed t[8] = {0, 0, one, 0, 0, one, one, one};
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texID);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FIXED, 0, v);
  glTexCoordPointer(2, GL_FIXED, 0, t);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // The arrays point at locals of this function, so they are switched off before those go out of
  // scope. Texturing stays on.
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}
