/*
 * Draws a page and turns screen points into page coordinates, going through the matrices of a
 * camera child when there is one and through the default view and a size ratio otherwise. The
 * camera handle is stored when a transition towards the page starts; drawing, hit testing and
 * point mapping all read it later, so until then they take the path without a camera. Drawing and
 * mapping ask the camera for its matrices on each call. The pick and pointer hooks at the end find
 * the page of an element and use its mapping.
 */
#include "IStage/Elements/ISSceneBase.h"

#include <algorithm>
#include <cstring>

#include "Base/Math/float/tMath.h"
#include "Base/ScreenSize.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Elements/CollisionData.h"
#include "IStage/Elements/ISCamera.h"
#include "IStage/Elements/ISCollisionData.h"
#include "IStage/Elements/ISElementSupport.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiPointerPick.h"
#include "Xui/XuiRender.h"

namespace IStage {

namespace {

// Every page is picked and its touches transformed through its camera.
Xui::XuiBuiltInClass Glue() {
  // Runs while kClass is being initialised, so both hooks are in place as soon as the class is
  // registered.
  Xui::XuiSetPointerPick(&Xui::XuiPickObject_ISSceneWithCamera, &Xui::XuiTransformMousePosition_ISSceneWithCamera);
  return ISSceneBase::BuiltInClass("ISBaseScene", "XuiScene");
}
ISClassRegistration const kClass(Glue());

// Success needs both a good status and the handled flag: a message that went through without being
// handled is no answer, and the callers then work as if the page had no camera.
bool AskCamera(_XUIOBJ* camera, ISMGetCameraMatrices& answer) {
  XUIMessage message;
  ISMessage(&message, XM_GET_CAMERA_MATRICES, &answer, kISMGetCameraMatricesSize);
  return XuiSendMessage(camera, &message) >= 0 && message.bHandled;
}

// The size an element answers; false when it does not.
bool BoundsOf(_XUIOBJ* h, float& width, float& height) {
  if (!h) return false;
  XUIMessage message;
  XUIMessageGetBounds bounds{0, 0};
  XuiMessageGetBounds(&message, &bounds);
  // On failure width and height keep their values, so callers set them to 0 beforehand.
  if (XuiSendMessage(h, &message) < 0) return false;
  width = bounds.cx;
  height = bounds.cy;
  return true;
}

// The rectangle (min x, min y, max x, max y) and the matrix are read only when enabling, which is
// why the call that switches culling off may pass null for both.
void SetCull(XUIMessageRender* render, std::uint32_t enable, float const rect[4], float const* matrix) {
  XUICullInfo* cull = render ? Xui::XuiGetCullInfo(render->hDC) : nullptr;
  if (!cull) return;
  cull->mEnable = enable;
  if (!enable) return;
  cull->mMinX = rect[0];
  cull->mMinY = rect[1];
  cull->mMaxX = rect[2];
  cull->mMaxY = rect[3];
  std::memcpy(cull->mMatrix, matrix, sizeof cull->mMatrix);
}

tMath::tMatrix<float, 4, 4> FromFloats(float const* m) {
  tMath::tMatrix<float, 4, 4> out;
  std::memcpy(out.data(), m, 16 * sizeof(float));
  return out;
}

}  // namespace

std::int32_t ISSceneBase::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISSceneBase, &ISSceneBase::OnRender>(this).Tracked();
  XuiSetRenderDelegate(m_hObj, &d);
  return XUI_S_OK;
}

void ISSceneBase::PefetchCamera() {
  _XUICLASS* cameraClass = XuiFindClass("ISCamera");
  if (!cameraClass) return;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(m_hObj, &child); child;) {
    if (XuiIsInstanceOf(child, cameraClass)) {
      m_hCamera = XuiGetOuter(child);
      return;
    }
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
}

std::int32_t ISSceneBase::OnTransitionStart(XUIMessageTransition const* transition, std::int32_t& handled) {
  // Left unhandled so that the other levels of the scene still get the transition. Transitions
  // away from the page skip the search and keep the stored camera.
  handled = 0;
  if (transition && (transition->dwTransType == kXuiTransitionTo || transition->dwTransType == kXuiTransitionBackTo))
    PefetchCamera();
  return XUI_S_OK;
}

std::int32_t ISSceneBase::OnHittest(XUIMessageHittest* hit, std::int32_t& handled) {
  handled = 1;
  if (!hit) return XUI_S_OK;
  _XUIOBJ* base = nullptr;
  XuiGetBaseObject(m_hObj, &base);
  XUIMessage message;
  XUIMessageHittest probe;
  XuiMessageHittest(&message, &probe, hit->x, hit->y);
  if (base) Xui::XuiSendToChain(base, &message);
  // The camera is asked only when the base levels report a miss, so a hit on either counts. The
  // message is set up again with its own record, because the first one still points at probe.
  if (!probe.bHit && m_hCamera) {
    XUIMessageHittest second;
    XuiMessageHittest(&message, &second, hit->x, hit->y);
    XuiSendMessage(m_hCamera, &message);
    probe.bHit = second.bHit;
  }
  hit->bHit = probe.bHit;
  return XUI_S_OK;
}

std::int32_t ISSceneBase::RenderBase(XUIMessageRender* render) { return ISRenderBaseLevel(m_hObj, render); }

std::int32_t ISSceneBase::OnRender(XUIMessageRender* render, int& handled) {
  // Marked handled because RenderBase draws the base level from here; passing the message on as
  // well would draw the page twice.
  handled = 1;
  if (Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj)) e->UpdateXForm();
  ISMGetCameraMatrices camera;
  if (m_hCamera && AskCamera(m_hCamera, camera)) {
    // The current matrices are saved first and put back after drawing. Without that, whatever is
    // drawn after this page would also go through its camera. The status is held in a local so
    // that the restore and the end of culling come before the return.
    float projection[16], view[16];
    RHI::GetMatrix(RHI::eProjection, projection);
    RHI::GetMatrix(RHI::eView, view);
    RHI::SetMatrix(RHI::eProjection, camera.mProjection);
    RHI::SetMatrix(RHI::eView, camera.mView);
    SetCull(render, 1, camera.mVisibleRect, camera.mView);
    std::int32_t const status = RenderBase(render);
    RHI::SetMatrix(RHI::eProjection, projection);
    RHI::SetMatrix(RHI::eView, view);
    SetCull(render, 0, nullptr, nullptr);
    return status;
  }
  float w = 0, h = 0;
  if (IStageModule::s_ModuleInst) BoundsOf(IStageModule::s_ModuleInst->m_hCanvas, w, h);
  // Min and max keep the rectangle ordered even for a negative size: w = -800 and h = 600 give
  // {-800, 0, 0, 600}.
  float const rect[4] = {std::min(0.0f, w), std::min(0.0f, h), std::max(0.0f, w), std::max(0.0f, h)};
  // A canvas of no size culls nothing rather than everything.
  SetCull(render, w != 0 && h != 0 ? 1 : 0, rect, IStageModule::s_matDefaultView.data());
  std::int32_t const status = RenderBase(render);
  SetCull(render, 0, nullptr, nullptr);
  return status;
}

std::int32_t ISSceneBase::TransformMousePosition(Point const& in, Point& out) {
  float const W = static_cast<float>(GScreenWidth), H = static_cast<float>(GScreenHeight);
  ISMGetCameraMatrices camera;
  if (m_hCamera && W > 0 && H > 0 && AskCamera(m_hCamera, camera)) {
    // Pixels become device coordinates from -1 to 1 with y pointing up: on a screen 800 wide, x =
    // 400 gives nx = 0, and y = 0 gives ny = 1.
    float const nx = 2 * in.x / W - 1;
    float const ny = 1 - 2 * in.y / H;
    camera.mProjection[10] = 2.0f;
    tMath::tMatrix<float, 4, 4> const m =
        tMath::FMatrixMultiply_4x4(FromFloats(camera.mView), FromFloats(camera.mProjection));
    // The inverse of view times projection leads from device coordinates back to the page. The
    // sums below multiply the row vector (nx, ny, 1, 1) by it and keep the x and y components.
    tMath::tMatrix<float, 4, 4> const i = tMath::tMatrixInvert<float>(m);
    float const x = nx * i(0, 0) + ny * i(1, 0) + i(2, 0) + i(3, 0);
    float const y = nx * i(0, 1) + ny * i(1, 1) + i(2, 1) + i(3, 1);
    out.x = x;
    out.y = y;
    return XUI_S_OK;
  }
  // The lines below read and write only out, so the result is the same when the caller passes one
  // point as both arguments.
  out = in;
  float pw = 0, ph = 0;
  // A page of no size (or one that does not answer) is taken as the screen.
  if (!BoundsOf(m_hObj, pw, ph) || pw <= 0 || ph <= 0 || W <= 0 || H <= 0) return XUI_S_OK;
  // The scaling keeps the screen's centre fixed. With a screen 1024 wide and a page 2048 wide, sw
  // is 512, so x = 256 maps to 0, 512 stays 512 and 768 maps to 1024. A page as large as the
  // screen leaves the point unchanged.
  float const sw = static_cast<float>(GScreenWidth * GScreenWidth) / pw;
  float const sh = static_cast<float>(GScreenHeight * GScreenHeight) / ph;
  out.x = W * (out.x - (W - sw) * 0.5f) / sw;
  out.y = H * (out.y - (H - sh) * 0.5f) / sh;
  return XUI_S_OK;
}

std::int32_t ISSceneBase::DispatchMessage(ISSceneBase* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_HITTEST:
      return self->OnHittest(static_cast<XUIMessageHittest*>(message->pvData), message->bHandled);
    case XM_TRANSITION_START:
      return self->OnTransitionStart(static_cast<XUIMessageTransition const*>(message->pvData), message->bHandled);
    default:
      return XUI_S_OK;
  }
}

void _ISCollisionData_Finder::operator()(_XUIOBJ* element) const {
  ISCollisionData* data = ISCollisionData::FromHandle(element);
  if (!data || !mShapes) return;
  if (CollisionData* shape = data->CreateInstanceData()) mShapes->push_back(shape);
}

}  // namespace IStage

namespace Xui {

namespace {

IStage::ISSceneBase* PageOf(_XUIOBJ* h) { return h ? IStage::ISSceneBase::FromHandle(h) : nullptr; }

// Starts from the incoming point, so an object that is not a page passes it on unchanged.
XuiPoint PagePoint(XuiPoint const& point, _XUIOBJ* object) {
  XuiPoint p = point;
  if (IStage::ISSceneBase* page = PageOf(object)) page->TransformMousePosition(point, p);
  return p;
}

}  // namespace

std::int32_t XuiTransformMousePosition_ISSceneBase(_XUIOBJ* element, tMath::tVector<float, 2> const& in,
                                                   tMath::tVector<float, 2>& out) {
  if (IStage::ISSceneBase* page = PageOf(element)) return page->TransformMousePosition(in, out);
  out = in;
  return XUI_S_OK;
}

std::int32_t XuiTransformMousePosition_ISSceneWithCamera(tMath::tVector<float, 2>& point, _XUIOBJ* element) {
  _XUIOBJ* page = element ? XuiFindParent(element, IStage::ISSceneBase::s_hClass) : nullptr;
  if (IStage::ISSceneBase* base = PageOf(page)) base->TransformMousePosition(point, point);
  return XUI_S_OK;
}

_XUIOBJ* XuiPickObject_ISSceneWithCamera(tMath::tVector<float, 2> const& point, _XUIOBJ* object, _XUICLASS* wanted,
                                         tMath::tVector<float, 2>* local) {
  _XUIOBJ* const hit = XuiPickObjectThrough(point, object, wanted, local, &PagePoint);
  if (hit) {
    char const* path = XuiElementGetAbsPath(hit);
    XuiTrace("[ISSceneBase] Current hit: %s", path ? path : "");
  }
  return hit;
}

// The finder travels by value, so the copy returned from the recursion has to be assigned back or
// anything it gathered below this child would be lost. The next sibling is read after the visit,
// so a finder must not remove or destroy the child it is given.
template <class Finder>
Finder XuiElement_ForEach(_XUIOBJ* root, Finder finder, int recursive) {
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(root, &child); child;) {
    finder(XuiGetOuter(child));
    if (recursive) finder = XuiElement_ForEach(child, finder, recursive);
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  return finder;
}

// The template's body is in this source file, so other sources can link only against finder types
// instantiated here; a new finder type needs its own line.
template IStage::_ISCollisionData_Finder XuiElement_ForEach<IStage::_ISCollisionData_Finder>(
    _XUIOBJ*, IStage::_ISCollisionData_Finder, int);

}  // namespace Xui
