#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

struct XUITimeline;

namespace Xui {

// The element tree lives above the core, so the element classes install these
// walks and accessors for bubbling, broadcasting, object ids and the timeline
// engine. Walks answer element-level handles (null when none); an unset entry
// means no tree (or nothing to do).
struct XuiElementTree {
  _XUIOBJ* (*mGetParent)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetFirstChild)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetLastChild)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetNext)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetPrev)(_XUIOBJ* object) = nullptr;
  char const* (*mGetId)(_XUIOBJ* object) = nullptr;
  // The element's own timeline, or null.
  XUITimeline* (*mGetTimeline)(_XUIOBJ* object) = nullptr;
  // The element's "DisableTimelineRecursion".
  bool (*mIsTimelineRecursionDisabled)(_XUIOBJ* object) = nullptr;
  // Marks transform parts (Xui::TransformBits) changed after a track wrote them.
  void (*mSetTransformChangeBits)(_XUIOBJ* object, std::uint32_t bits) = nullptr;
};

// Returns the previous walks.
XuiElementTree XuiSetElementTree(XuiElementTree const& tree);
XuiElementTree const& XuiGetElementTree();

}  // namespace Xui
