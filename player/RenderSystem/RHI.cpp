/*
 * Keeps float copies of the scene matrices and passes changes on to GL's fixed-function stacks in
 * fixed point. The matrix setters all end in tSetMatrix, which stores the input, rebuilds the
 * world-view product when world or view changed, and loads the result. The getters read the CPU
 * copies, so they cost no GL query. The viewport has no copy here and is read from and written to
 * GL directly.
 */
#include "RenderSystem/RHI.h"

#include <GLES/gl.h>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Math/float/tMath.h"

namespace RHI {

namespace {
const float kIdentity[16] = {
    1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
};

Matrix4 identity() {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) m[i] = kIdentity[i];
  return m;
}

float toFloat(float v) { return v; }
float toFloat(Fixed v) { return v.toFloat(); }

// The stored order is GL's order, so the 16 values go to GL as they are.
void load(GLenum glMode, const Matrix4& m) {
  GLfixed fixed[16];
  for (int i = 0; i < 16; ++i) fixed[i] = tMath::FloatToGLFixed(m[i]);
  // The matrix mode stays at glMode afterwards: after a projection load, a raw GL matrix call
  // lands on the projection stack until someone switches the mode.
  glMatrixMode(glMode);
  glLoadMatrixx(fixed);
}

const Matrix4* matrixOf(MatrixMode mode) {
  switch (mode) {
    case eWorld:
      return &GWorldMatrix;
    case eView:
      return &GViewMatrix;
    case eProjection:
      return &GProjectionMatrix;
    case eWorldView:
      return &GWorldViewMatrix;
  }
  return nullptr;
}
}  // namespace

Matrix4 GWorldMatrix = identity();
Matrix4 GViewMatrix = identity();
Matrix4 GProjectionMatrix = identity();
Matrix4 GWorldViewMatrix = identity();

int Init() {
  GWorldMatrix = GViewMatrix = GProjectionMatrix = GWorldViewMatrix = identity();
  return 1;
}

template <class T>
void tSetMatrix(MatrixMode mode, T const* m) {
  Matrix4* target = nullptr;
  if (mode == eWorld)
    target = &GWorldMatrix;
  else if (mode == eView)
    target = &GViewMatrix;
  else if (mode == eProjection)
    target = &GProjectionMatrix;
  // World-view leaves target null because it is derived; a stored value would be lost at the next
  // world or view change.
  if (!target || !m) return;
  for (int i = 0; i < 16; ++i) (*target)[i] = toFloat(m[i]);
  if (mode == eProjection) {
    load(GL_PROJECTION, GProjectionMatrix);
    return;
  }
  tMath::tMatrixMultiply(GWorldViewMatrix, GWorldMatrix, GViewMatrix);
  load(GL_MODELVIEW, GWorldViewMatrix);
}

// The template body is visible only in this source file, so other files can link to just these two
// instantiations.
template void tSetMatrix<float>(MatrixMode, float const*);
template void tSetMatrix<Fixed>(MatrixMode, Fixed const*);

void SetMatrix(MatrixMode mode, float const* m) { tSetMatrix(mode, m); }

void SetMatrix(MatrixMode mode, Fixed const* m) { tSetMatrix(mode, m); }

void SetMatrixIdentity(MatrixMode mode) { tSetMatrix(mode, kIdentity); }

void GetMatrix(MatrixMode mode, float* out) {
  const Matrix4* m = matrixOf(mode);
  if (!m || !out) return;
  for (int i = 0; i < 16; ++i) out[i] = (*m)[i];
}

void GetMatrix(MatrixMode mode, Fixed* out) {
  const Matrix4* m = matrixOf(mode);
  if (!m || !out) return;
  for (int i = 0; i < 16; ++i) out[i] = Fixed((*m)[i]);
}

void GetWorldViewMatrix(float* out) { GetMatrix(eWorldView, out); }

void GetWorldViewMatrix(Fixed* out) { GetMatrix(eWorldView, out); }

void GetViewport(Viewport* viewport) {
  if (!viewport) return;
  // The zeros are what the caller gets if GL reports an error and writes nothing.
  GLint v[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, v);
  viewport->x = v[0];
  viewport->y = v[1];
  viewport->width = v[2];
  viewport->height = v[3];
}

void SetViewport(Viewport const* viewport) {
  if (viewport) glViewport(viewport->x, viewport->y, viewport->width, viewport->height);
}

}  // namespace RHI
