#pragma once
#include <cstdint>

#include "Base/Math/float/tMatrix.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageHittest;

namespace IStage {

struct ISMGetCameraMatrices;

// An invisible element through which its page looks at its content: the
// camera's rectangle (its size times its scale, centred on its position)
// fills the screen. Animating it pans, turns and zooms the page.
class ISCamera : public XuiObjectImplBase<ISCamera> {
 public:
  typedef tMath::tMatrix<float, 4, 4> Matrix;

  float NearZ = 0;
  float FarZ = 1;
  Matrix m_matView;
  Matrix m_matProjection;
  std::int32_t Perspective = 0;  // stored, never used: the projection is orthographic

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISCamera* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnGetCameraMatrices(ISMGetCameraMatrices* answer, std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

}  // namespace IStage
