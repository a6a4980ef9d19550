/*
 * Implements the base element of the screen tree: sibling lists with an id index, cached matrices,
 * message handling and the property table. Moving, scaling or relinking an element only marks it
 * and its subtree with pending bits; UpdateXForm rebuilds the matrices later, and rendering calls
 * it on a parent before its children because a world matrix builds on the parent's. Being in a
 * parent's list (m_pListOwner) and having a parent to transform against (m_pParent) are separate
 * states, and an unlinked element keeps the second. Messages come in through DispatchMessage,
 * property writes through the accessor functions at the end.
 */
#include "Xui/Class/XuiElement.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Base/Math/float/FloatHack.h"
#include "Base/Math/float/tMath.h"
#include "Base/StillScene.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"

namespace Xui {

namespace {

// Ids are interned, so equal ids share one address and the child index can compare pointers
// instead of text.
typedef tStringID<char, 1, 512> XuiName;

constexpr float kUnitEpsilon = 0.0001f;

void SetIdentity(XuiMatrix& m) {
  m = XuiMatrix();
  for (int i = 0; i < 4; ++i) m(i, i) = 1.0f;
}

// Absorbs rounding noise: a scale of 1.00005 differs from 1 by less than the epsilon and is
// treated as no scaling.
bool NearZero(float v) { return FloatHack::LessThan(std::fabs(v), kUnitEpsilon); }

// Compares bits, not values: 0.0 and -0.0 count as different, while a NaN equals the same NaN and
// does not mark the subtree again.
bool SameFloats(float const* a, float const* b, int n) { return std::memcmp(a, b, sizeof(float) * n) == 0; }

// The cast from void* is valid only if the pointer was a XuiElement* when it was passed in, as
// OnCreate does with this.
XuiElement* Self(void* instance) { return static_cast<XuiElement*>(instance); }

}  // namespace

// The liveness test comes first, so the node of a dead handle is not read.
XuiElement* XuiElementFromHandle(_XUIOBJ* handle) {
  return XuiIsLiveNode(handle) ? XuiNode(handle)->mElement : nullptr;
}

// The world matrix starts as identity so that a child computed before this element's first
// UpdateXForm multiplies by something neutral. Id points at a real string from the start because
// Find compares against it.
XuiElement::XuiElement() : Id(XuiName::s_EmptyString) {
  SetIdentity(m_matXForm);
  SetIdentity(m_matScaleRot);
  SetIdentity(m_matFullXForm);
}

XuiElement::~XuiElement() {
  StillScene::Mark();
  // A child destroyed on its own leaves its parent's list and index, so the
  // parent never walks a freed element; children left behind lose their link.
  if (m_pParent && m_pParent->HasChild(this)) Unlink(false);
  // Unlink, now or earlier, leaves this element in the parent's m_detached set. The entry has to
  // go here, or the parent's destructor would later write through a freed pointer.
  AttachToParent(nullptr);
  for (XuiElement* c = m_pFirstChild; c; c = c->m_pNext) {
    // AttachToParent can give a listed child another parent without taking it off this list, so
    // only links that still point here are cleared.
    if (c->m_pParent == this) c->m_pParent = nullptr;
    c->m_pListOwner = nullptr;
  }
  for (XuiElement* c : m_detached) c->m_pParent = nullptr;
  // An element freed without its destroy message (a failed creation) still
  // owns its timeline.
  XuiDeleteTimeline(m_pTimeline);
}

// Registers the render callback, then sends the defaults through the row setters, the same path as
// later property writes. A failing setter ends creation with m_bShowState still 0, which keeps
// OnRender from drawing the element.
std::int32_t XuiElement::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiElement, &XuiElement::OnRender>(this).QuadsOnly().Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  for (unsigned long i = 0; i < count; ++i) {
    // A row lacking a setter or a default is passed over, and its field keeps the value of its
    // member initializer.
    if (!rows[i].mSetter || !rows[i].mDefault) continue;
    std::int32_t status = rows[i].mSetter(rows[i].mIndex, this, rows[i].mDefault);
    if (status < 0) return status;
  }
  m_bShowState = 1;
  return XUI_S_OK;
}

// The table is built once in static storage and shared by all elements, so callers must not free
// it. The count pointer may be null.
XUIElementPropDef const* XuiElement::_GetPropDef(unsigned long* count) {
  typedef XuiElement E;
  static XUIElementPropDef rows[16] = {
      XuiPropRow<E>("Id", kXUIPropValTypeString, XuiPropOffset(&E::Id), XuiDefault_EmptyString(), 0, "lineedit string"),
      XuiPropRow<E>("Pivot", kXUIPropValTypeVector, XuiPropOffset(&E::Pivot), XuiDefault_Vector(), 0,
                    "lineedit vector"),
      XuiPropRow<E>("Opacity", kXUIPropValTypeFloat, XuiPropOffset(&E::Opacity), XuiDefault_FloatOne(), 0,
                    "lineedit float"),
      XuiPropRow<E>("Position", kXUIPropValTypeVector, XuiPropOffset(&E::Position), XuiDefault_Vector(), 0,
                    "lineedit vector"),
      XuiPropRow<E>("Rotation", kXUIPropValTypeQuaternion, XuiPropOffset(&E::Rotation), XuiDefault_Quaternion(), 0,
                    "spinbox rotation"),
      XuiPropRow<E>("Scale", kXUIPropValTypeVector, XuiPropOffset(&E::Scale), XuiDefault_ScaleVector(), 0,
                    "lineedit vector"),
      XuiPropRow<E>("Width", kXUIPropValTypeFloat, XuiPropOffset(&E::Width), XuiDefault_FloatZero(), 0,
                    "lineedit float"),
      XuiPropRow<E>("Height", kXUIPropValTypeFloat, XuiPropOffset(&E::Height), XuiDefault_FloatZero(), 0,
                    "lineedit float"),
      XuiPropRow<E>("Anchor", kXUIPropValTypeUint, XuiPropOffset(&E::Anchor), XuiDefault_UnsignedZero(), 0,
                    "combobox unsigned anchor"),
      XuiPropRow<E>("BlendMode", kXUIPropValTypeUint, XuiPropOffset(&E::BlendMode), XuiDefault_UnsignedZero(), 0,
                    "combobox unsigned blendmode"),
      XuiPropRow<E>("ColorWriteFlags", kXUIPropValTypeUint, XuiPropOffset(&E::ColorWriteFlags),
                    XuiDefault_UnsignedZero(), 0, "dialog unsigned colorflag"),
      XuiPropRow<E>("DisableTimelineRecursion", kXUIPropValTypeBool, XuiPropOffset(&E::DisableTimelineRecursion),
                    XuiDefault_False(), 0, "checkbox bool"),
      XuiPropRow<E>("DisableFocusRecursion", kXUIPropValTypeBool, XuiPropOffset(&E::DisableFocusRecursion),
                    XuiDefault_False(), 0, "checkbox bool"),
      XuiPropRow<E>("ClipChildren", kXUIPropValTypeBool, XuiPropOffset(&E::ClipChildren), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<E>("Show", kXUIPropValTypeBool, XuiPropOffset(&E::Show), XuiDefault_True(), 0, "checkbox bool"),
      XuiPropRow<E>("EnableEffects", kXUIPropValTypeBool, XuiPropOffset(&E::EnableEffects), XuiDefault_False(), 0,
                    "checkbox bool"),
  };
  // Setters are assigned by declaration index (3 is Position, 14 is Show), so this has to run
  // before the sort, which may move rows. A new row means changing the array size, the sort count,
  // the returned count and the indices of rows behind it.
  static bool const prepared = [] {
    rows[0].mSetter = &XuiElement_SetId;
    rows[1].mSetter = &XuiElement_SetPivot;
    rows[1].mGetter = &XuiElement_GetPivot;
    rows[2].mSetter = &XuiElement_SetOpacity;
    rows[3].mGetter = &XuiElement_GetPosition;
    rows[3].mSetter = &XuiElement_SetPosition;
    rows[4].mSetter = &XuiElement_SetRotation;
    rows[5].mSetter = &XuiElement_SetScale;
    rows[6].mSetter = &XuiElement_SetWidth;
    rows[7].mSetter = &XuiElement_SetHeight;
    rows[14].mSetter = &XuiElement_SetShow;
    rows[15].mSetter = &XuiElement_SetEnableEffects;
    XuiSortPropDefTable(rows, 16);
    return true;
  }();
  (void)prepared;
  if (count) *count = 16;
  return rows;
}

// ---- transforms ----

void XuiElement::UpdateXForm(int* changed, XuiMatrix const* override, bool force) {
  std::uint32_t const bits = m_dwTransformChangeBits & kTransformAll;
  if (!bits && !force) return;
  if (changed) *changed = 1;
  // A move alone (bit 8), or a forced call with nothing pending, skips this block and reuses the
  // cached m_matScaleRot.
  if (bits & (kTransformPivot | kTransformScale | kTransformRotation | kTransformParent)) {
    XuiMatrix m;
    SetIdentity(m);
    // Moving the pivot to the origin first makes scale and rotation act around it; the pivot is
    // added back below. With pivot (50, 20), scale (2, 1) and position (10, 0), row 3 goes from
    // (-50, -20) to (-100, -20) and ends as (-40, 0). The pivot point then lands at 50 * 2 - 40 =
    // 60, its own x plus the position.
    m(3, 0) = -Pivot[0];
    m(3, 1) = -Pivot[1];
    m(3, 2) = -Pivot[2];
    if (!NearZero(Scale[0] - 1.0f)) {
      // The loop includes row 3, so the pivot offset is scaled along with the axes.
      for (int r = 0; r < 4; ++r) m(r, 0) *= Scale[0];
    }
    if (!NearZero(Scale[1] - 1.0f)) {
      for (int r = 0; r < 4; ++r) m(r, 1) *= Scale[1];
    }
    float const x = Rotation[0], y = Rotation[1], z = Rotation[2], w = Rotation[3];
    // A quaternion and its negation describe the same rotation, so w near -1 is identity just as w
    // near 1 is.
    if (NearZero(x) && NearZero(y) && NearZero(z) && NearZero(std::fabs(w) - 1.0f)) {
      m_matScaleRot = m;
    } else {
      XuiMatrix rot;
      SetIdentity(rot);
      // Standard quaternion to matrix conversion for row vectors. It assumes unit length, as
      // nothing normalizes here. For 90 degrees about z, z and w are both about 0.7071, so rot(0,
      // 1) is 1 and rot(0, 0) is 0, which turns (1, 0) into (0, 1).
      rot(0, 0) = 1 - 2 * (y * y + z * z);
      rot(0, 1) = 2 * (x * y + w * z);
      rot(0, 2) = 2 * (x * z - w * y);
      rot(1, 0) = 2 * (x * y - w * z);
      rot(1, 1) = 1 - 2 * (x * x + z * z);
      rot(1, 2) = 2 * (y * z + w * x);
      rot(2, 0) = 2 * (x * z + w * y);
      rot(2, 1) = 2 * (y * z - w * x);
      rot(2, 2) = 1 - 2 * (x * x + y * y);
      m_matScaleRot = tMath::FMatrixMultiply_4x4(m, rot);
    }
  }
  // Position is added after the cached part, which is why a pure move needs no new scale and
  // rotation.
  m_matXForm = m_matScaleRot;
  m_matXForm(3, 0) += Pivot[0] + Position[0];
  m_matXForm(3, 1) += Pivot[1] + Position[1];
  // Clearing only this element's bits is enough: the children received their own when the change
  // was made.
  m_dwTransformChangeBits &= ~static_cast<std::uint32_t>(kTransformAll);
  if (override) {
    m_matFullXForm = tMath::FMatrixMultiply_4x4(m_matXForm, *override);
  } else if (m_pParent) {
    m_matFullXForm = tMath::FMatrixMultiply_4x4(m_matXForm, m_pParent->m_matFullXForm);
  } else {
    m_matFullXForm = m_matXForm;
  }
}

// Marks the whole subtree at the time of the change, so the cost grows with the number of
// descendants. The setters below return early on equal values to avoid this walk.
void XuiElement::SetTransfromInfoChangeBits(std::uint32_t bits) {
  StillScene::Mark();
  m_dwTransformChangeBits |= bits;
  // A control's visual is no child, but it moves with the control.
  XuiControl const* control = XuiControlFromHandle(m_hObj);
  if (XuiElement* visual = control ? XuiElementFromHandle(control->m_hVisual) : nullptr) {
    visual->SetTransfromInfoChangeBits(bits | kTransformParent);
  }
  for (XuiElement* c = m_pFirstChild; c; c = c->m_pNext) c->SetTransfromInfoChangeBits(bits | kTransformParent);
}

void XuiElement::SetPosition(float const v[3]) {
  if (SameFloats(Position, v, 3)) return;
  std::memcpy(Position, v, sizeof(Position));
  SetTransfromInfoChangeBits(kTransformPosition);
}

void XuiElement::SetPivot(float const v[3]) {
  if (SameFloats(Pivot, v, 3)) return;
  std::memcpy(Pivot, v, sizeof(Pivot));
  SetTransfromInfoChangeBits(kTransformPivot);
}

void XuiElement::SetScale(float const v[3]) {
  if (SameFloats(Scale, v, 3)) return;
  std::memcpy(Scale, v, sizeof(Scale));
  SetTransfromInfoChangeBits(kTransformScale);
}

void XuiElement::SetRotation(float const q[4]) {
  if (SameFloats(Rotation, q, 4)) return;
  std::memcpy(Rotation, q, sizeof(Rotation));
  SetTransfromInfoChangeBits(kTransformRotation);
}

// ---- hierarchy ----

bool XuiElement::HasChild(XuiElement const* child) const { return child->m_pListOwner == this; }

// Erases by stored iterator, so siblings with the same id are untouched. The iterator is dead
// afterwards until FinishAdd or SetId stores a new one, so this may run only while the child is
// indexed.
void XuiElement::RemoveFromIndex(XuiElement const* child) { m_childById.erase(child->m_indexEntry); }

// Run before any link changes, so a refused add leaves both trees as they were. A child already in
// this list is refused too; to move it within the list, unlink it first.
std::int32_t XuiElement::CheckAdd(XuiElement const* child) const {
  if (!child) return XUI_E_POINTER;
  if (HasChild(child)) return XUI_E_FAIL;
  // An ancestor added below its descendant would make the tree a cycle.
  for (XuiElement const* a = this; a; a = a->m_pParent) {
    if (a == child) return XUI_E_INVALIDARG;
  }
  return XUI_S_OK;
}

// Leaves m_pListOwner and the sibling links alone and sets no transform bits. An element outside
// the new parent's list goes into its m_detached set, so the parent can clear the link when it
// dies.
void XuiElement::AttachToParent(XuiElement* parent) {
  StillScene::Mark();
  if (m_pParent) m_pParent->m_detached.erase(this);
  m_pParent = parent;
  if (parent && !parent->HasChild(this)) parent->m_detached.insert(this);
}

// Expects a child that is in no list, since its old sibling links are overwritten without being
// repaired. A null prev means the front: with list A, B and prev null, the child becomes first and
// A's m_pPrev points to it; with prev B, next is null and the child becomes last.
void XuiElement::LinkAfter(XuiElement* child, XuiElement* prev) {
  StillScene::Mark();
  if (child->m_pParent) child->m_pParent->m_detached.erase(child);
  XuiElement* next = prev ? prev->m_pNext : m_pFirstChild;
  child->m_pPrev = prev;
  child->m_pNext = next;
  if (prev) {
    prev->m_pNext = child;
  } else {
    m_pFirstChild = child;
  }
  if (next) {
    next->m_pPrev = child;
  } else {
    m_pLastChild = child;
  }
  child->m_pParent = this;
  child->m_pListOwner = this;
}

// Completes an add after LinkAfter. Links, transform bits and index are all in place before the
// messages go out, so a handler sees the finished tree. The status of the first message is dropped
// and that of the second returned.
std::int32_t XuiElement::FinishAdd(XuiElement* child, bool notify) {
  child->SetTransfromInfoChangeBits(kTransformParent);
  child->m_indexEntry = m_childById.emplace(child->Id, child->m_hObj);
  if (!notify) return XUI_S_OK;
  _XUIOBJ* outer = XuiGetOuter(m_hObj);
  XUIMessage message;
  XUIMessageParentChanged changed;
  XuiMessageParentChanged(&message, &changed, kXUIParentChangedAdded, outer, outer);
  XuiSendMessage(outer, &message);
  XUIMessageChildAdded added;
  XuiMessageChildAdded(&message, &added, XuiGetOuter(child->m_hObj));
  return XuiSendMessage(outer, &message);
}

// With notify the result is the status of the child-added message, otherwise that of the unlink
// from the old parent.
std::int32_t XuiElement::AddChildEnd(XuiElement* child, bool notify) {
  std::int32_t const refused = CheckAdd(child);
  if (refused < 0) return refused;
  std::int32_t const unlinked = child->Unlink(notify);
  LinkAfter(child, m_pLastChild);
  std::int32_t const sent = FinishAdd(child, notify);
  return notify ? sent : unlinked;
}

// The front of the list is drawn first and hit-tested last, so this puts the child beneath its
// siblings.
std::int32_t XuiElement::AddChildTop(XuiElement* child, bool notify) {
  std::int32_t const refused = CheckAdd(child);
  if (refused < 0) return refused;
  child->Unlink(notify);
  LinkAfter(child, nullptr);
  FinishAdd(child, notify);
  return XUI_S_OK;
}

// When both neighbours are given, prev decides. A prev that is last, or no neighbour at all,
// becomes an append; a lone next that is first becomes an insert at the front.
std::int32_t XuiElement::InsertChild(XuiElement* child, XuiElement* prev, XuiElement* next, bool notify) {
  if (!prev && !next) return AddChildEnd(child, notify);
  if (prev && !prev->m_pNext) return AddChildEnd(child, notify);
  if (!prev && !next->m_pPrev) return AddChildTop(child, notify);
  // A neighbour of another list would splice this list into that one.
  if (!HasChild(prev ? prev : next)) return AddChildEnd(child, notify);
  std::int32_t const refused = CheckAdd(child);
  if (refused < 0) return refused;
  child->Unlink(notify);
  // The unlink may have moved the neighbours: link against them as they are now.
  LinkAfter(child, prev ? prev : next->m_pPrev);
  FinishAdd(child, notify);
  return XUI_S_OK;
}

// Takes the element out of the list but keeps m_pParent, so it still transforms against the old
// parent until it is linked or attached elsewhere. Its own m_pPrev and m_pNext keep their old
// values; only m_pListOwner tells whether it is in a list.
std::int32_t XuiElement::Unlink(bool notify) {
  XuiElement* parent = m_pParent;
  if (!parent || !parent->m_pFirstChild) return XUI_S_OK;
  if (!parent->HasChild(this)) return XUI_E_CHILD_NOT_FOUND;
  StillScene::Mark();
  if (m_pPrev) {
    m_pPrev->m_pNext = m_pNext;
  } else {
    parent->m_pFirstChild = m_pNext;
  }
  if (m_pNext) {
    m_pNext->m_pPrev = m_pPrev;
  } else {
    parent->m_pLastChild = m_pPrev;
  }
  m_pListOwner = nullptr;
  parent->RemoveFromIndex(this);
  // Registers the remaining parent link, so the old parent can clear it if it dies first.
  parent->m_detached.insert(this);
  if (!notify) return XUI_S_OK;
  XUIMessage message;
  XUIMessageParentChanged changed;
  XuiMessageParentChanged(&message, &changed, kXUIParentChangedRemoved, XuiGetOuter(parent->m_hObj), nullptr);
  return XuiSendMessage(XuiGetOuter(m_hObj), &message);
}

// ---- ids ----

_XUIOBJ* XuiElement::ChildById(char const* id) const {
  auto found = m_childById.find(XuiName::AddString(id));
  return found == m_childById.end() ? nullptr : found->second;
}

// The argument must come from the intern table, or ChildById would not find the element by
// address. The old entry is dropped and a new one made because a map key cannot be changed in
// place.
void XuiElement::SetId(char const* interned) {
  bool const indexed = m_pParent && m_pParent->HasChild(this);
  if (indexed) m_pParent->RemoveFromIndex(this);
  Id = interned;
  if (indexed) m_indexEntry = m_pParent->m_childById.emplace(Id, m_hObj);
}

_XUIOBJ* XuiElement::Find(char const* path, _XUICLASS* cls) const {
  // The added slash closes the last segment, so "a/b" is read as "a" and "b". A null or empty path
  // gives one empty segment, which matches only a child with an empty id.
  std::string const text = std::string(path ? path : "") + "/";
  XuiElement const* level = this;
  XuiElement const* found = nullptr;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '/' && text[i] != '\\') continue;
    std::string const segment = text.substr(start, i - start);
    start = i + 1;
    found = nullptr;
    // Takes the first match and does not backtrack: if two siblings are named "a" and only the
    // second holds "b", "a/b" is not found.
    for (XuiElement const* c = level->m_pFirstChild; c; c = c->m_pNext) {
      if (segment == c->Id) {
        found = c;
        break;
      }
    }
    if (!found) return nullptr;
    level = found;
  }
  if (!found) return nullptr;
  // The class is tested on the final element only, not on those along the path.
  if (cls && !XuiIsInstanceOf(found->m_hObj, cls)) return nullptr;
  return found->m_hObj;
}

// ---- messages ----

std::int32_t XuiElement::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  if (!Show || !m_bShowState) return XUI_S_OK;
  // Must come before the loop, as the children multiply by this element's world matrix.
  UpdateXForm();
  GLPort::tglPushMulAlpha(Opacity);
  for (XuiElement* c = m_pFirstChild; c; c = c->m_pNext) {
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, BlendMode);
    std::int32_t status = Xui::XuiInvokeRenderOfLive(c->m_hObj, &message);
    if (status < 0) {
      // The alpha pushed above has to be popped on this way out too, or it would carry over into
      // later drawing.
      GLPort::tglPopAlpha();
      return status;
    }
  }
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

// Works on the matrices of the last UpdateXForm. An element without children is hit anywhere in
// its bounds; one with children only where a child is hit, and a child reaching outside these
// bounds cannot be hit there.
std::int32_t XuiElement::OnHitTest(XUIMessageHittest* hit, int& handled) {
  handled = 1;
  if (!hit) return XUI_S_OK;
  XUIMessage message;
  XUIMessageShowState shown;
  XuiMessageShowState(&message, &shown, XM_GET_SHOW_STATE, 0);
  // Asked by message to the outer object, so that a derived class can answer for its own
  // visibility.
  if (XuiSendMessage(XuiGetOuter(m_hObj), &message) < 0 || !message.bHandled || !shown.bShow) return XUI_S_OK;
  XuiMatrix const inverse = tMath::tMatrixInvert<float>(m_matFullXForm);
  // Brings the point into local space. For an unscaled element at world position (100, 50), the
  // point (120, 60) becomes (20, 10), which is then compared with Width and Height, edges
  // included.
  float const lx = hit->x * inverse(0, 0) + hit->y * inverse(1, 0) + inverse(3, 0);
  float const ly = hit->x * inverse(0, 1) + hit->y * inverse(1, 1) + inverse(3, 1);
  if (lx < 0 || lx > Width || ly < 0 || ly > Height) {
    hit->bHit = 0;
    return XUI_S_OK;
  }
  if (!m_pFirstChild) {
    hit->bHit = 1;
    return XUI_S_OK;
  }
  hit->bHit = 0;
  // Runs from last to first because later siblings are drawn over earlier ones, so the topmost
  // child answers first. Each child gets the original point, as it inverts its own full matrix.
  for (XuiElement* c = m_pLastChild; c; c = c->m_pPrev) {
    XUIMessageHittest probe;
    XuiMessageHittest(&message, &probe, hit->x, hit->y);
    if (XuiSendMessage(XuiGetOuter(c->m_hObj), &message) >= 0 && probe.bHit) {
      hit->bHit = 1;
      break;
    }
  }
  return XUI_S_OK;
}

std::int32_t XuiElement::OnDestroy() {
  if (m_pTimeline) {
    // The timeline leaves the animation system before it is deleted, and the pointer is nulled so
    // the destructor does not delete it again.
    XuiAnimRemoveTimeline(m_pTimeline);
    XuiDeleteTimeline(m_pTimeline);
    m_pTimeline = nullptr;
  }
  XuiElement* c = m_pFirstChild;
  while (c) {
    // Read before the call, since destroying the child can free it. A child that fails is logged
    // and the loop goes on to its siblings.
    XuiElement* next = c->m_pNext;
    if (XuiDestroyObject(XuiGetOuter(c->m_hObj)) < 0) {
      TraceCategoryGuard guard(kTraceCategoryAll);
      trace(nullptr, 0, true, false, false, "[XuiElement] %s %s XM_DESTROY message not handled!",
            "[Xui Runtime] Error:", c->Id);
    }
    c = next;
  }
  return XUI_S_OK;
}

// Messages not listed here return success with bHandled untouched, so a sender must look at
// bHandled to learn whether anyone answered.
std::int32_t XuiElement::DispatchMessage(XuiElement* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_HITTEST:
      return self->OnHitTest(static_cast<XUIMessageHittest*>(message->pvData), message->bHandled);
    case XM_GET_BOUNDS: {
      XUIMessageGetBounds* bounds = static_cast<XUIMessageGetBounds*>(message->pvData);
      if (bounds) {
        // The plain size in local units, without the element's scale.
        bounds->cx = self->Width;
        bounds->cy = self->Height;
      }
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_GET_SHOW_STATE: {
      XUIMessageShowState* state = static_cast<XUIMessageShowState*>(message->pvData);
      // Visible takes both flags: the Show property and the state set by message.
      if (state) state->bShow = (self->Show && self->m_bShowState) ? 1 : 0;
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_SET_SHOW_STATE: {
      XUIMessageShowState* state = static_cast<XUIMessageShowState*>(message->pvData);
      // Showing sets both flags, so it also overrides a Show property of 0. Hiding clears only
      // m_bShowState and leaves the property as it was.
      if (state && state->bShow) {
        self->Show = state->bShow;
        self->m_bShowState = 1;
      } else if (state) {
        self->m_bShowState = 0;
      }
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_TIMELINE_END:
      message->bHandled = 1;
      return XuiElementOnTimelineEnd(self);
    case XM_TIMELINE_PAUSE:
    case XM_TIMELINE_RESUME:
      return XuiElementOnTimelinePause(self, message->dwMessage);
    case XM_INIT:
    case XM_INIT_RESOURCES:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_GET_DISABLE_FOCUS_RECURSION: {
      // The focus recursion messages borrow the show-state payload; bShow carries the flag here.
      XUIMessageShowState* value = static_cast<XUIMessageShowState*>(message->pvData);
      if (value) value->bShow = self->DisableFocusRecursion;
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_SET_DISABLE_FOCUS_RECURSION: {
      XUIMessageShowState* value = static_cast<XUIMessageShowState*>(message->pvData);
      if (value) self->DisableFocusRecursion = value->bShow;
      message->bHandled = 1;
      return XUI_S_OK;
    }
    default:
      return XUI_S_OK;
  }
}

// ---- property accessors ----

std::int32_t XuiElement_SetId(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetId(XuiName::AddString(value->mString ? value->mString : ""));
  return XUI_S_OK;
}

std::int32_t XuiElement_SetPivot(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeVector) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetPivot(value->mFloats);
  return XUI_S_OK;
}

std::int32_t XuiElement_SetPosition(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeVector) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetPosition(value->mFloats);
  return XUI_S_OK;
}

std::int32_t XuiElement_SetScale(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeVector) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetScale(value->mFloats);
  return XUI_S_OK;
}

std::int32_t XuiElement_SetRotation(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeQuaternion) return XUI_E_PROPERTY_TYPE;
  Self(instance)->SetRotation(value->mFloats);
  return XUI_S_OK;
}

std::int32_t XuiElement_GetPosition(std::uint32_t, void* instance, XUIElementPropVal* out) {
  XUIElementPropVal_SetVector(out, Self(instance)->Position);
  return XUI_S_OK;
}

std::int32_t XuiElement_GetPivot(std::uint32_t, void* instance, XUIElementPropVal* out) {
  XUIElementPropVal_SetVector(out, Self(instance)->Pivot);
  return XUI_S_OK;
}

namespace {
// Writes the field without setting transform bits; opacity, width and height play no part in
// UpdateXForm.
std::int32_t SetFloatField(float& field, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeFloat) return XUI_E_PROPERTY_TYPE;
  field = value->mFloats[0];
  return XUI_S_OK;
}
}  // namespace

std::int32_t XuiElement_SetOpacity(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  return SetFloatField(Self(instance)->Opacity, value);
}

std::int32_t XuiElement_SetWidth(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  return SetFloatField(Self(instance)->Width, value);
}

std::int32_t XuiElement_SetHeight(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  return SetFloatField(Self(instance)->Height, value);
}

// Changes the property only. An element hidden by XM_SET_SHOW_STATE stays hidden even when Show
// becomes true.
std::int32_t XuiElement_SetShow(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeBool) return XUI_E_PROPERTY_TYPE;
  Self(instance)->Show = value->mInt;
  return XUI_S_OK;
}

std::int32_t XuiElement_SetEnableEffects(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  XuiElement* self = Self(instance);
  self->EnableEffects = value->mInt;
  // Sticky: once effects have been enabled the mark stays 1, even after they are turned off again.
  if (self->EnableEffects) self->m_bEffectsUsed = 1;
  return XUI_S_OK;
}

}  // namespace Xui
