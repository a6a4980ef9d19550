#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageDragEnter;
struct XUIElementPropVal;

namespace Xui {

// A tag that every item matches.
constexpr char XUI_CONTAINER_TAG_ANY[] = "<any>";

// A drop target: it accepts a dragged item whose "Tag" matches its own
// when the pointer (UsePointedIntersection) or the dragged picture's box
// lies on it, and holds the path of the item docked in it.
class XuiDragableContainer : public XuiObjectImplBase<XuiDragableContainer> {
 public:
  std::string Tag;
  // Ids from below the nearest scene down to the item, joined with "/".
  std::string m_dockedItem;
  std::int32_t UsePointedIntersection = 0;

  XuiDragableContainer();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiDragableContainer* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // Claims the item in the payload when it matches and lies on this
  // container; the last container to claim it takes it.
  std::int32_t OnDragEnter(XUIMessageDragEnter* enter);
  // Takes the item: the one held before is undocked.
  void Dock(_XUIOBJ* item);
  // Forgets the item when it is the one held here.
  void Release(_XUIOBJ* item);

  bool Accepts(_XUIOBJ* item, float x, float y);
};

// The container level of any level of h, or null.
XuiDragableContainer* XuiDragableContainerFromHandle(_XUIOBJ* h);
// The path of an item below its nearest scene (or its root).
std::string XuiDragablePath(_XUIOBJ* item);

std::int32_t XuiDragableContainer_SetTag(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace Xui
