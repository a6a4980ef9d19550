/*
 * Decides whether a dragged item may be dropped on a container and keeps a record of the one item
 * docked there. XM_DRAG_ENTER reaches Accepts through DispatchMessage and OnDragEnter; it compares
 * tags first, then position, and a match writes the claim into the payload. The item reads that
 * claim and calls Dock, which releases the item from its previous container and undocks whatever
 * was held here. The record is a path of ids, not a handle, so Dock and Release both depend on
 * XuiDragablePath giving the same text for the same item.
 */
#include "Xui/Class/XuiDragableContainer.h"

#include <cmath>
#include <cstring>

#include "Base/Math/float/tMath.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiDragableItem.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace Xui {

namespace {

// An element's box (0, 0)-(width, height) through a matrix, as an
// axis-aligned centre and half extents.
struct Box {
  float c[3];
  float h[3];
};

// Half the size is both the centre and the half extents of the untransformed box. For 100 x 40
// under a scale of 2 and a move of (10, 5), the centre is (110, 45) and the half extents are (100,
// 40). The absolute values keep the extents positive under rotation or mirroring.
Box Through(XuiMatrix const& m, float width, float height) {
  float const cx = width / 2, cy = height / 2;
  Box b;
  for (int i = 0; i < 3; ++i) b.c[i] = cx * m(0, i) + cy * m(1, i) + m(3, i);
  b.h[0] = cx * std::fabs(m(0, 0)) + cy * std::fabs(m(1, 0));
  b.h[1] = cx * std::fabs(m(0, 1)) + cy * std::fabs(m(1, 1));
  // The box is flat, so Overlap finds two of them touching only when their centre depths are
  // equal.
  b.h[2] = 0;
  return b;
}

// Touching edges count as overlap.
bool Overlap(Box const& a, Box const& b) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(a.c[i] - b.c[i]) > a.h[i] + b.h[i]) return false;
  }
  return true;
}

// The nearest scene above h, or the top of its tree when none is.
XuiElement* Anchor(XuiElement* e) {
  // The search starts at the parent, so an element that is itself a scene is not its own anchor.
  // Without a registered scene class the walk simply ends at the root.
  _XUICLASS* scene = XuiFindClass("XuiScene");
  XuiElement* top = e;
  for (XuiElement* a = e ? e->m_pParent : nullptr; a; a = a->m_pParent) {
    if (scene && XuiIsInstanceOf(a->m_hObj, scene)) return a;
    top = a;
  }
  // Still equal to e when e is null or has no parent.
  return top == e ? nullptr : top;
}

// The "Tag" of whichever level of the item defines it.
bool ItemTag(_XUIOBJ* item, std::string& tag) {
  // Walks from the outermost level down through the base objects. The first level that defines
  // "Tag" decides: if its value cannot be read or is not a string, the answer is false and no
  // deeper level is tried.
  for (_XUIOBJ* level = XuiGetOuter(item); level;) {
    XUIElementPropDef const* row = nullptr;
    if (XuiObjectGetPropertyDef(level, "Tag", &row) >= 0 && row) {
      XUIElementPropVal value;
      XUIElementPropVal_Construct(&value);
      std::int32_t const status = XuiObjectGetProperty(level, row->mIndex, 0, &value);
      bool const ok = status >= 0 && value.mType == kXUIPropValTypeString;
      // Copied before the value is destructed, as the text may belong to it.
      if (ok) tag = value.mString ? value.mString : "";
      XUIElementPropVal_Destruct(&value);
      return ok;
    }
    _XUIOBJ* base = nullptr;
    if (XuiGetBaseObject(level, &base) < 0) break;
    level = base;
  }
  return false;
}

}  // namespace

XuiDragableContainer* XuiDragableContainerFromHandle(_XUIOBJ* h) { return XuiDragableContainer::FromHandle(h); }

// The anchor's own id is left out. A "Card" in a "Panel" directly below the scene gives
// "Panel/Card"; an element without an id leaves an empty segment.
std::string XuiDragablePath(_XUIOBJ* item) {
  XuiElement* e = XuiElementFromHandle(item);
  XuiElement* anchor = Anchor(e);
  if (!e) return std::string();
  std::string path = e->Id ? e->Id : "";
  for (XuiElement* a = e->m_pParent; a && a != anchor; a = a->m_pParent) {
    path = std::string(a->Id ? a->Id : "") + "/" + path;
  }
  return path;
}

XuiDragableContainer::XuiDragableContainer() = default;

XUIElementPropDef const* XuiDragableContainer::_GetPropDef(unsigned long* count) {
  typedef XuiDragableContainer D;
  static XUIElementPropDef rows[2] = {
      XuiPropRow<D>("Tag", kXUIPropValTypeString, XuiPropOffset(&D::Tag), XuiDefault_EmptyString(),
                    kXUIPropDefFlagLibraryString, "lineedit string"),
      XuiPropRow<D>("UsePointedIntersection", kXUIPropValTypeBool, XuiPropOffset(&D::UsePointedIntersection),
                    XuiDefault_False(), 0, "checkbox bool"),
  };
  static bool const prepared = [] {
    // The setter is attached before sorting, because sorting may move "Tag" away from index 0. The
    // static initializer makes this happen once.
    rows[0].mSetter = &XuiDragableContainer_SetTag;
    XuiSortPropDefTable(rows, 2);
    return true;
  }();
  (void)prepared;
  if (count) *count = 2;
  return rows;
}

std::int32_t XuiDragableContainer_SetTag(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  static_cast<XuiDragableContainer*>(instance)->Tag = value->mString ? value->mString : "";
  return XUI_S_OK;
}

std::int32_t XuiDragableContainer::OnCreate() { return XUI_S_OK; }

// Tags must be equal as text, so a container with an empty Tag takes only items whose Tag is empty
// too, unless it is set to the any tag.
bool XuiDragableContainer::Accepts(_XUIOBJ* item, float x, float y) {
  std::string tag;
  if (!ItemTag(item, tag)) return false;
  if (Tag != XUI_CONTAINER_TAG_ANY && Tag != tag) return false;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e) return false;
  e->UpdateXForm();
  if (UsePointedIntersection) {
    float const point[2] = {x, y};
    float local[2] = {0, 0};
    XuiElement_GetLocalHotPoint(e, point, local);
    return local[0] >= 0 && local[0] <= e->Width && local[1] >= 0 && local[1] <= e->Height;
  }
  // By box: the dragged picture where it is drawn.
  XuiDragableItem* dragged = XuiDragableItemFromHandle(item);
  XuiElement* itemElement = XuiElementFromHandle(item);
  XuiElement* duplicate = dragged ? XuiElementFromHandle(dragged->m_hDuplicate) : nullptr;
  if (!dragged || !itemElement || !duplicate) return false;
  // The item's size goes through the duplicate's matrix, so that matrix must be current; OnMouseUp
  // calls PlaceDuplicate before it asks.
  return Overlap(Through(duplicate->m_matFullXForm, itemElement->Width, itemElement->Height),
                 Through(e->m_matFullXForm, e->Width, e->Height));
}

// Success is returned with or without a claim, and the message is not marked handled here.
std::int32_t XuiDragableContainer::OnDragEnter(XUIMessageDragEnter* enter) {
  if (!enter || !enter->hItem || !Accepts(enter->hItem, enter->x, enter->y)) return XUI_S_OK;
  enter->bAccepted = 1;
  enter->hContainer = m_hObj;
  return XUI_S_OK;
}

void XuiDragableContainer::Dock(_XUIOBJ* item) {
  XuiDragableItem* incoming = XuiDragableItemFromHandle(item);
  // The item leaves the container that held it before.
  if (incoming && incoming->m_hDockContainer && XuiHandleIsValid(incoming->m_hDockContainer) &&
      XuiGetOuter(incoming->m_hDockContainer) != XuiGetOuter(m_hObj)) {
    if (XuiDragableContainer* previous = XuiDragableContainerFromHandle(incoming->m_hDockContainer)) {
      previous->Release(item);
    }
  }
  if (!m_dockedItem.empty()) {
    XuiElement* anchor = Anchor(XuiElementFromHandle(m_hObj));
    _XUIOBJ* held = anchor ? XuiFindChild(anchor->m_hObj, m_dockedItem.c_str(), nullptr) : nullptr;
    XuiDragableItem* docked = held ? XuiDragableItemFromHandle(held) : nullptr;
    // When the same item is docked again it must not be undocked by its own arrival.
    if (docked && docked != incoming) docked->UnDock();
  }
  m_dockedItem = XuiDragablePath(item);
}

// UnDock leaves m_hDockContainer set, so an item that was replaced here can still ask for its
// release later. The path comparison keeps that call from clearing the record of its successor.
void XuiDragableContainer::Release(_XUIOBJ* item) {
  if (!m_dockedItem.empty() && m_dockedItem == XuiDragablePath(item)) m_dockedItem.clear();
}

std::int32_t XuiDragableContainer::DispatchMessage(XuiDragableContainer* self, XUIMessage* message) {
  if (message->dwMessage == XM_DRAG_ENTER) {
    return self->OnDragEnter(static_cast<XUIMessageDragEnter*>(message->pvData));
  }
  return XUI_S_OK;
}

}  // namespace Xui
