/*
 * Runs a drag from press to release by moving a clone of the item's visual while the item's own
 * transform stays as it was. OnMouseDown creates the clone and fills m_dragContext, a parentless
 * transform state; OnMouseMove changes only that state and sets m_bDragContextDirty. The matrices
 * are recomputed lazily, when OnRender draws or when OnMouseUp needs the final placement for the
 * containers' tests. The clone lives until OnMouseUp or OnDestroy, and Dragging gates the move,
 * release and custom drawing paths.
 */
#include "Xui/Class/XuiDragableItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Math/float/tMath.h"
#include "Base/StillScene.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiDragableContainer.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace Xui {

namespace {

// A grab closer to the centre than this has no usable direction.
constexpr float kUnitEpsilon = 0.0001f;

XuiMatrix Identity() {
  XuiMatrix m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = r == c ? 1.0f : 0.0f;
  return m;
}

// A point through the inverse of a world matrix, x and y kept.
void ToLocal(XuiMatrix const& world, float const point[2], float out[2]) {
  // The matrices act on row vectors, with the translation in row 3, and the point's depth is taken
  // as 0. Under a scale of 2 and a move of (10, 5), the point (110, 45) comes back as (50, 20).
  XuiMatrix const inverse = tMath::tMatrixInvert<float>(world);
  out[0] = point[0] * inverse(0, 0) + point[1] * inverse(1, 0) + inverse(3, 0);
  out[1] = point[0] * inverse(0, 1) + point[1] * inverse(1, 1) + inverse(3, 1);
}

}  // namespace

XuiDragableItem* XuiDragableItemFromHandle(_XUIOBJ* h) { return XuiDragableItem::FromHandle(h); }

XuiDragableItem::XuiDragableItem() : m_dragContext() {}

XUIElementPropDef const* XuiDragableItem::_GetPropDef(unsigned long* count) {
  typedef XuiDragableItem D;
  static XUIElementPropDef rows[3] = {
      XuiPropRow<D>("Dragging", kXUIPropValTypeBool, XuiPropOffset(&D::Dragging), XuiDefault_False(), 0,
                    "lineedit string"),
      XuiPropRow<D>("RockEnabled", kXUIPropValTypeBool, XuiPropOffset(&D::RockEnabled), XuiDefault_False(), 0,
                    "lineedit string"),
      XuiPropRow<D>("Tag", kXUIPropValTypeString, XuiPropOffset(&D::Tag), XuiDefault_EmptyString(),
                    kXUIPropDefFlagLibraryString, "lineedit string"),
  };
  static bool const prepared = [] {
    // Row 2 is "Tag" only until the table is sorted, so its accessors are attached first.
    rows[2].mGetter = &XuiDragableItem_GetTag;
    rows[2].mSetter = &XuiDragableItem_SetTag;
    XuiSortPropDefTable(rows, 3);
    return true;
  }();
  (void)prepared;
  if (count) *count = 3;
  return rows;
}

std::int32_t XuiDragableItem_GetTag(std::uint32_t, void* instance, XUIElementPropVal* out) {
  return XUIElementPropVal_SetString(out, static_cast<XuiDragableItem*>(instance)->Tag.c_str());
}

std::int32_t XuiDragableItem_SetTag(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  static_cast<XuiDragableItem*>(instance)->Tag = value->mString ? value->mString : "";
  return XUI_S_OK;
}

// The delegate is bound to this instance and leads drawing to OnRender; a failure to set it
// becomes the result of the creation.
std::int32_t XuiDragableItem::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiDragableItem, &XuiDragableItem::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &delegate);
}

// m_hDockContainer is left alone; a later Dock elsewhere still calls Release on that container,
// which does nothing if it now holds another item.
void XuiDragableItem::UnDock() {
  m_bDocked = 0;
  Dragging = 0;
  if (XuiElement* e = XuiElementFromHandle(m_hObj)) e->SetTransfromInfoChangeBits(kTransformParent);
}

void XuiDragableItem::DirtyVisual() {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(m_hObj, &visual) >= 0 && visual) {
    if (XuiElement* v = XuiElementFromHandle(visual)) v->SetTransfromInfoChangeBits(kTransformAll);
  }
}

// The change bits are not part of the context, so a caller that borrows the element must save them
// separately.
void XuiDragableItem::GetXFormContext(XuiElement* element, XFormContext& context) {
  std::memcpy(context.Pivot, element->Pivot, sizeof(context.Pivot));
  std::memcpy(context.Position, element->Position, sizeof(context.Position));
  std::memcpy(context.Scale, element->Scale, sizeof(context.Scale));
  std::memcpy(context.Rotation, element->Rotation, sizeof(context.Rotation));
  context.m_matXForm = element->m_matXForm;
  context.m_matScaleRot = element->m_matScaleRot;
  context.m_matFullXForm = element->m_matFullXForm;
}

void XuiDragableItem::SetXFormContext(XuiElement* element, XFormContext const& context) {
  StillScene::Mark();
  std::memcpy(element->Pivot, context.Pivot, sizeof(context.Pivot));
  std::memcpy(element->Position, context.Position, sizeof(context.Position));
  std::memcpy(element->Scale, context.Scale, sizeof(context.Scale));
  std::memcpy(element->Rotation, context.Rotation, sizeof(context.Rotation));
  element->m_matXForm = context.m_matXForm;
  element->m_matScaleRot = context.m_matScaleRot;
  element->m_matFullXForm = context.m_matFullXForm;
}

// The context's matrices are those of a parentless element with its state:
// the element's own transform code computes them on a borrowed element.
void XuiDragableItem::UpdateDuplicateXForm(XuiElement* element) {
  // A null element returns before the flag is cleared, so the work is still due on the next call.
  if (!m_bDragContextDirty || !element) return;
  m_bDragContextDirty = 0;
  XFormContext saved;
  GetXFormContext(element, saved);
  std::uint32_t const bits = element->m_dwTransformChangeBits;
  SetXFormContext(element, m_dragContext);
  // All bits are set so that the borrowed state is computed in full, and the identity matrix
  // stands in for the parent.
  element->m_dwTransformChangeBits = kTransformAll;
  XuiMatrix const identity = Identity();
  element->UpdateXForm(nullptr, &identity, true);
  GetXFormContext(element, m_dragContext);
  // State and change bits are both put back. Without this the item itself would take the
  // duplicate's place, or lose an update that was pending before the call.
  SetXFormContext(element, saved);
  element->m_dwTransformChangeBits = bits;
}

void XuiDragableItem::PlaceDuplicate() {
  XuiElement* duplicate = XuiElementFromHandle(m_hDuplicate);
  if (!duplicate) return;
  UpdateDuplicateXForm(XuiElementFromHandle(m_hObj));
  // The duplicate's own state has not changed, only the matrix it is placed under, so the parent
  // bit is what has to be raised.
  duplicate->SetTransfromInfoChangeBits(kTransformParent);
  duplicate->UpdateXForm(nullptr, &m_dragContext.m_matFullXForm, true);
}

void XuiDragableItem::DestroyDuplicate() {
  if (m_hDuplicate) XuiDestroyObject(m_hDuplicate);
  // Cleared so that the next press clones anew and a second call does nothing.
  m_hDuplicate = nullptr;
}

// Advances the rocking by one step per call, so its speed follows the number of drawn frames. It
// then places the duplicate and draws it with the item's blend mode and opacity.
std::int32_t XuiDragableItem::RenderDuplicate(XUIMessageRender* render) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!m_hDuplicate || !e) return XUI_S_OK;
  if (RockEnabled && m_rockDirection != 0) {
    m_rockAngle += static_cast<float>(m_rockDirection) * m_rockStep;
    // At the limit the swing shrinks and turns round. With the default values the angle passes
    // 0.785 on the eighth step, at 0.8; the amplitude becomes about 0.471, the angle is set to
    // that value and the direction changes to -1.
    if (m_rockAmplitude <= std::fabs(m_rockAngle)) {
      m_rockAmplitude *= m_rockDamping;
      if (m_rockAmplitude <= 0) {
        m_rockDirection = 0;
        m_rockAngle = 0;
      }
      m_rockAngle = m_rockAngle > 0 ? m_rockAmplitude : -m_rockAmplitude;
      m_rockDirection = -m_rockDirection;
    }
    // A quaternion for a turn about z holds the sine and cosine of half the angle. A rock of 0.2
    // with a grab angle of 1.0 gives a half angle of 0.6.
    float const half = (m_rockAngle + m_grabAngle) / 2;
    m_dragContext.Rotation[0] = 0;
    m_dragContext.Rotation[1] = 0;
    m_dragContext.Rotation[2] = tMath::tSin(half);
    m_dragContext.Rotation[3] = tMath::tCos(half);
    m_bDragContextDirty = 1;
  }
  PlaceDuplicate();
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, e->BlendMode);
  // The push and the pop must stay paired, so the status is kept and returned only after the pop.
  GLPort::tglPushMulAlpha(e->Opacity);
  std::int32_t const status = XuiInvokeRender(XuiGetOuter(m_hDuplicate), &message);
  GLPort::tglPopAlpha();
  return status;
}

std::int32_t XuiDragableItem::OnRender(XUIMessageRender* render, int& handled) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  // Returning with handled untouched leaves an item that is not being dragged, or is hidden, to
  // the normal drawing.
  if (!Dragging || !e || !e->Show || !e->m_bShowState) return XUI_S_OK;
  handled = 1;
  UpdateDuplicateXForm(e);
  DirtyVisual();
  // The item stays visible in place under its duplicate.
  _XUIOBJ* base = nullptr;
  // The message goes to the base level rather than to the item, whose own render would lead back
  // here.
  if (XuiGetBaseObject(m_hObj, &base) >= 0 && base) {
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, e->BlendMode);
    XuiInvokeRender(base, &message);
  }
  return RenderDuplicate(render);
}

std::int32_t XuiDragableItem::OnInit() {
  XUIMessage ask;
  XUIMessageGetBounds bounds;
  XuiMessageGetBounds(&ask, &bounds);
  // Without a handled answer the size keeps its initial zeros.
  if (XuiSendMessage(m_hObj, &ask) >= 0 && ask.bHandled) {
    m_width = bounds.cx;
    m_height = bounds.cy;
  }
  return XUI_S_OK;
}

std::int32_t XuiDragableItem::OnDestroy() {
  DestroyDuplicate();
  return XUI_S_OK;
}

// Picks the item up: clone the visual, raise the item among its siblings, capture its transform,
// then re-express that state around the pressed point. Dragging is set only once a duplicate
// exists, so the early returns leave the item at rest. Any press also clears m_bDocked, while
// m_hDockContainer is kept for the next Dock.
std::int32_t XuiDragableItem::OnMouseDown(XUIMessageMouse const* mouse) {
  Dragging = 0;
  m_bDocked = 0;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  // An item without a parent, or without a visual to duplicate, cannot be
  // picked up: it is treated like a disabled one.
  if (!mouse || !e || !e->m_pParent || !XuiControlIsEnabled(XuiGetOuter(m_hObj))) return XUI_S_OK;
  if (!m_hDuplicate) XuiCloneVisualFromControl(m_hObj, &m_hDuplicate);
  XuiElement* duplicate = XuiElementFromHandle(m_hDuplicate);
  if (!duplicate) {
    m_hDuplicate = nullptr;
    return XUI_S_OK;
  }
  Dragging = 1;
  XuiVisualPlayRange(m_hDuplicate, "Drag", "Drag", "EndDrag");
  duplicate->UpdateXForm();

  // Drawn above the other draggable items of its parent.
  for (XuiElement* c = e->m_pParent->m_pLastChild; c; c = c->m_pPrev) {
    // Walking back from the last child, the first draggable one found is the topmost. With
    // children A, B, C all draggable and A pressed, A and C change places. The loop must end
    // there, since the order has just changed.
    if (!XuiIsInstanceOf(c->m_hObj, s_hClass)) continue;
    if (c != e) XuiSwapOrder(c, e);
    break;
  }

  float const press[2] = {mouse->x, mouse->y};
  // Brought up to date before the copy, or the context would start from old matrices.
  e->UpdateXForm();
  GetXFormContext(e, m_dragContext);
  float derived[3] = {0, 0, 0};
  XuiElementGetDerivedPosition(m_hObj, derived);
  // The context is computed without a parent, so the element's parent-relative position is
  // replaced by its derived one.
  std::memcpy(m_dragContext.Position, derived, sizeof(derived));
  m_lastPointer[0] = press[0];
  m_lastPointer[1] = press[1];
  float local[2] = {0, 0};
  XuiElement_GetLocalHotPoint(e, press, local);
  // The pressed point becomes the pivot, so that rocking turns the picture about the place where
  // it is held.
  m_dragContext.Pivot[0] = local[0];
  m_dragContext.Pivot[1] = local[1];

  ToLocal(tMath::FMatrixMultiply_4x4(e->m_matFullXForm, duplicate->m_matFullXForm), press, m_grabOffset);
  duplicate->SetTransfromInfoChangeBits(kTransformPosition);

  XUIMessage ask;
  XUIMessageGetBounds bounds;
  XuiMessageGetBounds(&ask, &bounds);
  // With no answer the bounds count as zero, and the grab direction is then measured from the
  // item's origin.
  if (XuiSendMessage(XuiGetOuter(m_hObj), &ask) < 0 || !ask.bHandled) bounds = {0, 0};
  float const u[3] = {m_dragContext.Pivot[0] - bounds.cx / 2, m_dragContext.Pivot[1] - bounds.cy / 2,
                      m_dragContext.Pivot[2]};
  float const length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  m_grabAngle = 0;
  if (length >= kUnitEpsilon) {
    // The angle between straight up and the line from the centre to the grab point, negative on
    // the right side. On a 100 x 40 item a press at (50, 0) gives 0 and one at (100, 20) gives -pi
    // / 2. The clamp keeps rounding from pushing the arc cosine's argument out of its range.
    float const up = std::clamp(-u[1] / length, -1.0f, 1.0f);
    m_grabAngle = tMath::tACos(up);
    if (u[0] > 0) m_grabAngle = -m_grabAngle;
  }

  m_bDragContextDirty = 1;
  return XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS);
}

std::int32_t XuiDragableItem::OnMouseMove(XUIMessageMouse const* mouse) {
  if (!Dragging || !mouse) return XUI_S_OK;
  float const dx = mouse->x - m_lastPointer[0];
  float const dy = mouse->y - m_lastPointer[1];
  // Only the pointer's change is added, so the picture does not jump to the pointer. From (100,
  // 50) to (110, 45) the position moves by (10, -5).
  m_dragContext.Position[0] += dx;
  m_dragContext.Position[1] += dy;
  m_bDragContextDirty = 1;
  m_lastPointer[0] = mouse->x;
  m_lastPointer[1] = mouse->y;
  // Sideways movement restores the full amplitude but does not disturb a swing in progress;
  // direction and angle are set only when the item was still. Vertical movement has no effect on
  // rocking.
  if (RockEnabled && dx != 0) {
    m_rockAmplitude = m_rockStartAmplitude;
    if (m_rockDirection == 0) {
      m_rockAngle = 0;
      m_rockDirection = dx < 0 ? -1 : 1;
    }
  }
  // The duplicate follows the pointer through the drag context alone.
  return XUI_S_OK;
}

std::int32_t XuiDragableItem::OnMouseUp(XUIMessageMouse const* mouse) {
  if (!Dragging) return XUI_S_OK;
  // Cleared before any message goes out, so a repeated release during the handlers returns at
  // once.
  Dragging = 0;
  std::uint8_t const user = XuiGetMouseUser();
  if (XuiElementGetUserFocus(user) == XuiGetOuter(m_hObj)) XuiElementSetUserFocus(nullptr, user);
  // A release without mouse data ends the drag at the last known pointer.
  float const x = mouse ? mouse->x : m_lastPointer[0];
  float const y = mouse ? mouse->y : m_lastPointer[1];
  // Containers test the picture where it is drawn now.
  PlaceDuplicate();
  XUIMessage enter;
  XUIMessageDragEnter claim;
  XuiMessageDragEnter(&enter, &claim, x, y, m_hObj);
  XuiBubbleMessage(m_hObj, &enter);
  XuiElement* e = XuiElementFromHandle(m_hObj);
  XuiDragableContainer* container = claim.bAccepted ? XuiDragableContainerFromHandle(claim.hContainer) : nullptr;
  if (container) {
    // Must come before m_hDockContainer is overwritten, because Dock reads the old value to find
    // the container the item is leaving.
    container->Dock(m_hObj);
    m_hDockContainer = XuiGetOuter(claim.hContainer);
    m_bDocked = 1;
    if (e) e->SetTransfromInfoChangeBits(kTransformParent);
    // Only the drag context takes the container's position; the item's element is not moved here.
    XuiElementGetPosition(claim.hContainer, m_dragContext.Position);
    m_bDragContextDirty = 1;
    XUIMessage drop;
    XUIMessageDragDrop dropped;
    XuiMessageDragDrop(&drop, &dropped, x, y, m_hObj, claim.hContainer);
    // Sent after the docking state is recorded, so its receivers see the item as docked.
    XuiBubbleMessage(m_hObj, &drop);
  } else {
    m_bDocked = 0;
    if (e) e->SetTransfromInfoChangeBits(kTransformParent);
  }
  // Comes last because the containers' box test needs the duplicate while XM_DRAG_ENTER is
  // bubbling.
  DestroyDuplicate();
  return XUI_S_OK;
}

// Mouse messages are marked handled even when the item ignores them, for instance while disabled.
// Rendering decides for itself through the reference to bHandled, and XM_INIT and XM_DESTROY are
// not marked here.
std::int32_t XuiDragableItem::DispatchMessage(XuiDragableItem* self, XUIMessage* message) {
  XUIMessageMouse const* mouse = static_cast<XUIMessageMouse const*>(message->pvData);
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_INIT:
      return self->OnInit();
    case XM_MOUSE_DOWN:
      message->bHandled = 1;
      return self->OnMouseDown(mouse);
    case XM_MOUSE_UP:
      message->bHandled = 1;
      return self->OnMouseUp(mouse);
    case XM_MOUSE_MOVE:
      message->bHandled = 1;
      return self->OnMouseMove(mouse);
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
