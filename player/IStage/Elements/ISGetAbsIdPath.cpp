/*
 * Builds an element's id path by climbing its parents until a page scene or the root.
 */
#include "IStage/Elements/ISGetAbsIdPath.h"

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

bool IsPageScene(_XUIOBJ* h) {
  for (char const* name : {"ISBaseScene", "ISMiniGameScene"}) {
    _XUICLASS* cls = XuiFindClass(name);
    if (cls && XuiIsInstanceOf(h, cls)) return true;
  }
  return false;
}

}  // namespace

std::string ISGetAbsIdPath(_XUIOBJ* element) {
  std::string path;
  for (_XUIOBJ* h = element; h && !IsPageScene(h);) {
    char const* id = nullptr;
    XuiElementGetId(h, &id);
    // Ids "a", "b", "c" from the top down grow as "c", "b/c", "a/b/c". A missing id leaves an
    // empty segment, as in "a//c".
    path = h == element ? std::string(id ? id : "") : std::string(id ? id : "") + "/" + path;
    _XUIOBJ* parent = nullptr;
    if (XuiElementGetParent(h, &parent) < 0) break;
    h = parent;
  }
  return path;
}

}  // namespace IStage
