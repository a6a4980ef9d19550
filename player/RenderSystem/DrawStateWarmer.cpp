#include "RenderSystem/DrawStateWarmer.h"

#include <GLES/gl.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Base/ScreenSize.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/QuadIndices.h"
#include "RenderSystem/RH.h"

// The states the sample titles' pages and games draw with: pictures of
// every format through the streams and the quad batch, fonts' atlases with
// and without a colour per letter, pixel art drawn without filtering, and
// the streams' scrolling pictures (a conveyor belt).
const DrawStateWarmer::State DrawStateWarmer::kStates[] = {
    {GL_FIXED, false, GL_RGBA, GL_LINEAR, false},
    {GL_FIXED, false, GL_RGB, GL_LINEAR, false},
    {GL_FIXED, false, GL_LUMINANCE_ALPHA, GL_LINEAR, false},
    {GL_FIXED, false, GL_RGBA, GL_NEAREST, false},
    {GL_FIXED, true, GL_LUMINANCE_ALPHA, GL_LINEAR, false},
    {GL_FIXED, true, GL_RGBA, GL_LINEAR, false},
    {GL_FLOAT, false, GL_RGBA, GL_LINEAR, false},
    {GL_FLOAT, false, GL_RGB, GL_LINEAR, false},
    {GL_FLOAT, false, GL_LUMINANCE_ALPHA, GL_LINEAR, false},
    {GL_FLOAT, false, GL_RGBA, GL_NEAREST, false},
    {GL_FIXED, false, GL_RGBA, GL_LINEAR, true},
    {GL_FIXED, false, GL_RGB, GL_LINEAR, true},
};
const unsigned DrawStateWarmer::kStateCount = sizeof kStates / sizeof kStates[0];

namespace {

const GLfixed kOne = 65536;

// The driver's shaders differ by whether each side, the width and the height
// apart, is a power of two: textures of 2 and 3 texels a side in the four
// pairings (a 560 x 16 belt is one of the mixed), clamped as the texture
// manager's are.
unsigned MakeTexture(const DrawStateWarmer::State& state, int width, int height) {
  static const std::uint8_t kTexels[36] = {};
  GLuint name = 0;
  glGenTextures(1, &name);
  GLPort::tglBindTexture(name, GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(state.format), width, height, 0, state.format, GL_UNSIGNED_BYTE,
               kTexels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, state.filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, state.filter);
  const GLint wrap = state.scroll ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return name;
}

void Draw(const DrawStateWarmer::State& state) {
  static const GLfixed kFixed[8] = {0, 0, 2 * kOne, 0, 2 * kOne, 2 * kOne, 0, 2 * kOne};
  static const GLfixed kFixedTex[8] = {0, 0, kOne, 0, kOne, kOne, 0, kOne};
  static const GLfloat kFloat[8] = {0, 0, 2, 0, 2, 2, 0, 2};
  static const GLfloat kFloatTex[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  static const std::uint8_t kColours[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
  std::uint16_t indices[kIndicesPerQuad];
  fillQuadIndices(indices, 1);
  const bool fixed = state.vertexType == GL_FIXED;
  glVertexPointer(2, state.vertexType, 0, fixed ? static_cast<const void*>(kFixed) : kFloat);
  glTexCoordPointer(2, state.vertexType, 0, fixed ? static_cast<const void*>(kFixedTex) : kFloatTex);
  if (state.colours) {
    GLPort::tglEnableClientState_ColorArray();
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, kColours);
  } else {
    GLPort::tglDisableClientState_ColorArray();
  }
  if (state.scroll) {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatex(kOne / 2, 0, 0);
  }
  glDrawElements(GL_TRIANGLES, kIndicesPerQuad, GL_UNSIGNED_SHORT, indices);
  if (state.scroll) {
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  if (state.colours) GLPort::tglApplyColor4();
}

}  // namespace

void DrawStateWarmer::Warm() {
  RH_Set2DMode(0, 0, GScreenWidth, GScreenHeight);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglBindIndexBuffer(0);
  GLPort::tglDisableClientState_NormalArray();
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglEnableClientState_TextureCoordArray();
  for (const State& state : kStates) {
    for (const auto& [width, height] : {std::pair{2, 2}, {3, 3}, {3, 2}, {2, 3}}) {
      const unsigned name = MakeTexture(state, width, height);
      Draw(state);
      GLPort::tglDeleteTextures(1, &name);
    }
  }
  GLPort::tglDisableClientState_ColorArray();
  GLPort::tglDisableClientState_TextureCoordArray();
  GLPort::tglDisableClientState_VertexArray();
  FrameRecord::Clear(GL_COLOR_BUFFER_BIT);
  // The driver compiles as it draws: done here, not in the first frame.
  glFinish();
}
