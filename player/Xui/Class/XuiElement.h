#pragma once
#include <cstdint>
#include <map>
#include <set>

#include "Base/Math/float/tMatrix.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUITimeline;
struct XUIMessageRender;
struct XUIMessageHittest;
struct XUIElementPropVal;

namespace Xui {

// Pending transform changes of an element.
enum TransformBits : std::uint32_t {
  kTransformPivot = 1,
  kTransformScale = 2,
  kTransformRotation = 4,
  kTransformPosition = 8,
  kTransformParent = 16,
  kTransformAll = 31,
};

typedef tMath::tMatrix<float, 4, 4> XuiMatrix;

// The root class of everything shown on screen: tree links, transforms, size,
// opacity, show flags, id and the element-level properties. Every level of an
// object shares this one instance.
class XuiElement : public XuiObjectImplBase<XuiElement> {
 public:
  XuiElement* m_pParent = nullptr;
  XuiElement* m_pFirstChild = nullptr;
  XuiElement* m_pLastChild = nullptr;
  XuiElement* m_pPrev = nullptr;
  XuiElement* m_pNext = nullptr;
  // What a frame reads of every element it steps and draws, next to the
  // links and then the world matrix: a walk over hundreds of elements whose
  // lines the drawing has pushed out of the cache pays a miss for each line.
  std::uint32_t m_dwTransformChangeBits = kTransformAll;
  std::int32_t m_bShowState = 0;
  std::int32_t Show = 0;
  float Opacity = 0;
  std::uint32_t BlendMode = 0;
  std::int32_t ClipChildren = 0;
  float Width = 0;
  float Height = 0;
  float Position[3] = {};
  XuiMatrix m_matFullXForm;
  XuiMatrix m_matXForm;
  XuiMatrix m_matScaleRot;
  std::uint32_t m_dwUserData = 0;
  std::int32_t m_bInputEnabled = 1;
  XUITimeline* m_pTimeline = nullptr;
  std::int32_t m_nCullSkip = 0;
  // Children by interned id; equal keys keep insertion order.
  typedef std::multimap<char const*, _XUIOBJ*> ChildIndex;
  ChildIndex m_childById;
  // Elements unlinked from here that still transform relative to this one;
  // they lose the link when this element dies.
  std::set<XuiElement*> m_detached;
  // The element whose child list holds this one (null when in none), so
  // that a membership test is one comparison however long the list is.
  XuiElement* m_pListOwner = nullptr;
  // This element's entry in its list owner's index, valid while it has one:
  // siblings that share an id leave in constant time.
  ChildIndex::iterator m_indexEntry;

  char const* Id;
  float Pivot[3] = {};
  float Rotation[4] = {};
  float Scale[3] = {};
  std::uint32_t Anchor = 0;
  std::uint32_t ColorWriteFlags = 0;
  std::int32_t DisableTimelineRecursion = 0;
  std::int32_t DisableFocusRecursion = 0;
  std::int32_t EnableEffects = 0;
  std::int32_t m_bEffectsUsed = 0;

  XuiElement();
  ~XuiElement();
  XuiElement(XuiElement const&) = delete;
  XuiElement& operator=(XuiElement const&) = delete;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiElement* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // Recomputes the local and world matrices when changes are pending (or
  // when forced); sets *changed to 1 when it did.
  void UpdateXForm(int* changed = nullptr, XuiMatrix const* override = nullptr, bool force = false);
  // ORs the bits in here and, with 16 added, into the whole subtree.
  void SetTransfromInfoChangeBits(std::uint32_t bits);

  std::int32_t AddChildEnd(XuiElement* child, bool notify);
  std::int32_t AddChildTop(XuiElement* child, bool notify);
  std::int32_t InsertChild(XuiElement* child, XuiElement* prev, XuiElement* next, bool notify);
  std::int32_t Unlink(bool notify);
  // Sets the parent link only; the element is not put in the parent's list.
  void AttachToParent(XuiElement* parent);

  // First direct child with the id (interned on the way); null when none.
  _XUIOBJ* ChildById(char const* id) const;
  // The path search: segments at '/' or '\\', first match at each level.
  _XUIOBJ* Find(char const* path, _XUICLASS* cls) const;
  // Changes the id, keeping the parent's index in step.
  void SetId(char const* interned);

  // Setters that store and mark only on a real change.
  void SetPosition(float const v[3]);
  void SetPivot(float const v[3]);
  void SetScale(float const v[3]);
  void SetRotation(float const q[4]);

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHitTest(XUIMessageHittest* hit, int& handled);
  std::int32_t OnDestroy();

 private:
  bool HasChild(XuiElement const* child) const;
  std::int32_t CheckAdd(XuiElement const* child) const;
  std::int32_t FinishAdd(XuiElement* child, bool notify);
  void LinkAfter(XuiElement* child, XuiElement* prev);
  void RemoveFromIndex(XuiElement const* child);
};

// The element of any level of an object; null for a handle without one.
XuiElement* XuiElementFromHandle(_XUIOBJ* handle);

std::int32_t XuiElement_SetPivot(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetOpacity(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_GetPosition(std::uint32_t id, void* instance, XUIElementPropVal* out);
std::int32_t XuiElement_GetPivot(std::uint32_t id, void* instance, XUIElementPropVal* out);
std::int32_t XuiElement_SetPosition(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetRotation(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetScale(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetWidth(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetHeight(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetShow(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetEnableEffects(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiElement_SetId(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace Xui
