/*
 * Turns an element's rectangle into the view and projection matrices through which a page is seen,
 * and itself draws nothing and takes no touch. OnCreate copies the depth range from the engine
 * module and sets both matrices to identity. Each XM_GET_CAMERA_MATRICES rebuilds the projection
 * from size and scale, but the view only when the element's transform has changed, so m_matView
 * carries over between requests.
 */
#include "IStage/Elements/ISCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Math/float/ttyper.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageModule.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISCamera::BuiltInClass("ISCamera", "XuiControl"));

void SetIdentity(ISCamera::Matrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = r == c ? 1.0f : 0.0f;
}

// The sign of w is ignored because q and -q are the same rotation.
bool IsUnitRotation(float const q[4]) {
  float const e = ttyper<float>::Epsilon;
  return std::fabs(q[0]) < e && std::fabs(q[1]) < e && std::fabs(q[2]) < e && std::fabs(std::fabs(q[3]) - 1) < e;
}

// The inverse of "rotate by q, then move to p": the transposed rotation and
// minus it applied to p.
void BuildView(ISCamera::Matrix& view, float const q[4], float px, float py) {
  SetIdentity(view);
  // Without a turn the inverse is a plain shift: p = (512, 384) gives the last row -512, -384.
  if (IsUnitRotation(q)) {
    view(3, 0) = -px;
    view(3, 1) = -py;
    return;
  }
  float const x = q[0], y = q[1], z = q[2], w = q[3];
  // Written for row vectors, with the translation in row 3. A quarter turn about z (z = w =
  // 0.7071) makes the first row about 0, 1, 0.
  float const rot[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                           {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                           {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) view(r, c) = rot[c][r];
  // Chosen so that p itself lands on the origin. With that quarter turn and p = (10, 20) the row
  // starts -20, 10, and p maps to (20 - 20, -10 + 10).
  for (int c = 0; c < 3; ++c) view(3, c) = -(px * view(0, c) + py * view(1, c));
}

}  // namespace

XUIElementPropDef const* ISCamera::_GetPropDef(unsigned long* count) {
  typedef ISCamera S;
  static XUIElementPropDef rows[3] = {
      XuiPropRow<S>("NearZ", kXUIPropValTypeFloat, Xui::XuiPropOffset(&S::NearZ), XuiDefault_FloatZero()),
      XuiPropRow<S>("FarZ", kXUIPropValTypeFloat, Xui::XuiPropOffset(&S::FarZ), XuiDefault_FloatOne()),
      XuiPropRow<S>("Perspective", kXUIPropValTypeBool, Xui::XuiPropOffset(&S::Perspective), XuiDefault_EmptyString()),
  };
  // The rows have no accessors: the framework refuses reading and writing
  // them (0x80004005), and the camera keeps what its creation sets.
  static bool const sorted = [] {
    for (XUIElementPropDef& row : rows) {
      row.mGetter = nullptr;
      row.mSetter = nullptr;
    }
    Xui::XuiSortPropDefTable(rows, 3);
    return true;
  }();
  (void)sorted;
  // Callers may pass null for count when they need just the rows.
  if (count) *count = 3;
  return rows;
}

std::int32_t ISCamera::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISCamera, &ISCamera::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  NearZ = IStageModule::s_fProjNearZ;
  FarZ = IStageModule::s_fProjFarZ;
  SetIdentity(m_matView);
  SetIdentity(m_matProjection);
  return XUI_S_OK;
}

std::int32_t ISCamera::OnGetCameraMatrices(ISMGetCameraMatrices* answer, std::int32_t& handled) {
  handled = 1;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!answer || !e) return XUI_S_OK;
  int changed = 0;
  // Has to run before m_matFullXForm is read below; it also reports whether the view must be
  // rebuilt.
  e->UpdateXForm(&changed);
  // Half extents after scaling: a width of 1024 at scale 0.5 gives 256, and 1 / 256 then maps x =
  // 256 to the edge at 1.
  float const hx = 0.5f * e->Width * e->Scale[0];
  float const hy = 0.5f * e->Height * e->Scale[1];
  SetIdentity(m_matProjection);
  float const depth = FarZ - NearZ;
  // Keeps the divisions below from a zero or infinite extent. A negative scale passes and mirrors
  // the picture.
  if (hx != 0 && hy != 0 && depth != 0 && std::isfinite(hx) && std::isfinite(hy)) {
    m_matProjection(0, 0) = 1 / hx;
    // The minus flips the vertical axis: y = hy maps to -1.
    m_matProjection(1, 1) = -1 / hy;
    m_matProjection(2, 2) = 2 / depth;
    // Together with the term above this maps NearZ to -1 and FarZ to 1. For 0 and 1 the terms are
    // 2 and -1, so z = 0 gives -1 and z = 1 gives 1.
    m_matProjection(3, 2) = (NearZ + FarZ) / (NearZ - FarZ);
  } else {
    // A camera without an area (or without depth) sees as the engine does.
    std::copy(IStageModule::s_matDefaultProj.begin(), IStageModule::s_matDefaultProj.end(), m_matProjection.data());
  }
  if (changed) {
    // The view is centred on the middle of the rectangle, not its corner: 200 by 100 with a pure
    // shift of (30, 40) gives px = 130, py = 90.
    float const centre[4] = {e->Width / 2, e->Height / 2, 0, 1};
    Matrix const& full = e->m_matFullXForm;
    float const px = centre[0] * full(0, 0) + centre[1] * full(1, 0) + full(3, 0);
    float const py = centre[0] * full(0, 1) + centre[1] * full(1, 1) + full(3, 1);
    BuildView(m_matView, e->Rotation, px, py);
  }
  std::memcpy(answer->mView, m_matView.data(), sizeof answer->mView);
  std::memcpy(answer->mProjection, m_matProjection.data(), sizeof answer->mProjection);
  // A mirrored camera has a negative half extent; min and max keep the rectangle ordered as left,
  // top, right, bottom.
  answer->mVisibleRect[0] = std::min(-hx, hx);
  answer->mVisibleRect[1] = std::min(-hy, hy);
  answer->mVisibleRect[2] = std::max(-hx, hx);
  answer->mVisibleRect[3] = std::max(-hy, hy);
  return XUI_S_OK;
}

std::int32_t ISCamera::OnRender(XUIMessageRender*, int& handled) {
  handled = 1;
  return XUI_S_OK;
}

std::int32_t ISCamera::DispatchMessage(ISCamera* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_GET_CAMERA_MATRICES:
      return self->OnGetCameraMatrices(static_cast<ISMGetCameraMatrices*>(message->pvData), message->bHandled);
    case XM_RENDER:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_HITTEST:
      if (auto* hit = static_cast<XUIMessageHittest*>(message->pvData)) hit->bHit = 0;
      message->bHandled = 1;
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
