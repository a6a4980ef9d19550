#pragma once
#include <cstdint>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tMatrix.h"

// The world, view and projection matrices of the scene code, kept in float on
// the CPU and loaded into GL's fixed-function pipeline as model-view =
// world x view (row vectors: world applies first) and projection.
namespace RHI {

enum MatrixMode : unsigned { eWorld = 0, eView = 1, eProjection = 2, eWorldView = 3 };

struct Viewport {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

typedef tMath::tMatrix<float, 4, 4> Matrix4;

extern Matrix4 GWorldMatrix;
extern Matrix4 GViewMatrix;
extern Matrix4 GProjectionMatrix;
extern Matrix4 GWorldViewMatrix;  // always GWorldMatrix x GViewMatrix

// All four matrices to identity; GL is not told. Returns 1.
int Init();

// World or view: stored, world-view recomputed and loaded as GL's model-view.
// Projection: stored and loaded. World-view and unknown modes are ignored.
template <class T>
void tSetMatrix(MatrixMode mode, T const* m);
void SetMatrix(MatrixMode mode, float const* m);
void SetMatrix(MatrixMode mode, Fixed const* m);
void SetMatrixIdentity(MatrixMode mode);

// An unknown mode leaves the output untouched.
void GetMatrix(MatrixMode mode, float* out);
void GetMatrix(MatrixMode mode, Fixed* out);
void GetWorldViewMatrix(float* out);
void GetWorldViewMatrix(Fixed* out);

void GetViewport(Viewport* viewport);
void SetViewport(Viewport const* viewport);

}  // namespace RHI
