/*
 * Registers classes, finds them by name and answers questions about their inheritance.
 * Registration links a class to its base and enters it in two maps of the global state; lookups go
 * through a small cache in front of the text map. Unregistering has to undo all of this before the
 * record is freed. Bases must be registered before the classes derived from them, and
 * XuiBuildInheritingTree must be run again after the set of classes changes, as registration
 * assigns no numbers.
 */
#include "Xui/Core/XuiClassRegistry.h"

#include <cstring>
#include <new>

#include "Xui/Core/XuiClassInfo.h"
#include "Xui/Core/XuiGlobal.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiSceneImages.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

_XUICLASS* XuiFindClass_(char const* name) {
  if (!name) return nullptr;
  // Names are unique by text, so the text finds whatever the same pointer
  // would.
  _XuiGlobal& global = XuiGetGlobal();
  _XuiGlobal::ClassCacheSlot& slot = global.mClassCache[_XuiGlobal::ClassCacheSlotOf(name)];
  // The same address alone is no proof, since a caller's buffer may hold another name by now, so
  // the text is compared too.
  if (slot.mName == name && std::strcmp(slot.mClass->mClassName, name) == 0) return slot.mClass;
  auto const byText = global.mClassesByText.find(name);
  // A miss is not cached, so a class registered later is found at once.
  if (byText == global.mClassesByText.end()) return nullptr;
  slot.mName = name;
  slot.mClass = byText->second;
  return byText->second;
}

// This looks the name up afresh, so it also finds a base registered after the class, where mBase
// would still be null.
_XUICLASS* XuiGetClassLink_(_XUICLASS* handle) {
  return handle ? XuiFindClass_(XuiClassNode(handle)->mBaseClassName) : nullptr;
}

}  // namespace Xui

using Xui::XuiClassInfo;
using Xui::XuiClassNode;

_XUICLASS* XuiFindClass(char const* name) { return Xui::XuiFindClass_(name); }

std::int32_t XuiRegisterClass(XUIClass const* record, _XUICLASS** out) {
  if (!record || !record->mClassName) return XUI_E_POINTER;
  if (XuiFindClass(record->mClassName)) return XUI_E_CLASS_ALREADY_REGISTERED;
  // A base that is not found leaves the class without one, and no error is returned. Registering
  // that base later does not fill in the link.
  XuiClassInfo* base = XuiClassNode(XuiFindClass(record->mBaseClassName));

  void* block = XuiAllocTaggedFunc(sizeof(XuiClassInfo), __FILE__, __func__, __LINE__);
  if (!block) return XUI_E_OUTOFMEMORY;
  XuiClassInfo* info = new (block) XuiClassInfo(*record);
  // Checked before any link or map entry is made, so a failure leaves the registry as it was.
  if (!info->IsComplete()) {
    info->~XuiClassInfo();
    XuiFree(block);
    return XUI_E_OUTOFMEMORY;
  }
  info->mBase = base;
  if (base) base->mDerived.push_back(info);
  Xui::XuiGetGlobal().mClasses[info->mClassName] = info;
  Xui::XuiGetGlobal().mClassesByText[info->mClassName] = info;
  Xui::XuiSceneImages::Instance().Clear();
  if (out) *out = info;
  return XUI_S_OK;
}

std::int32_t XuiUnregisterClass(char const* name) {
  XuiClassInfo* info = XuiClassNode(XuiFindClass(name));
  if (!info) return XUI_E_CLASS_NOT_REGISTERED;
  // Unlinked both ways so a later numbering never walks a freed record.
  if (info->mBase) info->mBase->RemoveDerived(info);
  // The derived classes stay registered but lose their base, so XuiClassDerivesFrom stops at them.
  for (XuiClassInfo* derived : info->mDerived) derived->mBase = nullptr;
  Xui::XuiGetGlobal().mClasses.erase(info->mClassName);
  Xui::XuiGetGlobal().mClassesByText.erase(info->mClassName);
  // The whole cache is emptied because several slots may point at this class under different name
  // addresses, and a lookup reads through the slot's class pointer.
  for (_XuiGlobal::ClassCacheSlot& slot : Xui::XuiGetGlobal().mClassCache) slot = {};
  Xui::XuiSceneImages::Instance().Clear();
  // The record was built by placement new in a framework block, so the destructor and the free are
  // separate steps.
  info->~XuiClassInfo();
  XuiFree(info);
  return XUI_S_OK;
}

std::int32_t XuiGetClass(_XUICLASS* handle, XUIClass* out) {
  if (!handle || !out) return XUI_E_POINTER;
  XuiClassInfo const* info = XuiClassNode(handle);
  out->mLeadingWord = info->mLeadingWord;
  out->mClassName = info->mClassName;
  out->mBaseClassName = info->mBaseClassName;
  out->mFourthWord = info->mFourthWord;
  out->mObjectProc = info->mObjectProc;
  out->mCreateInstance = info->mCreateInstance;
  out->mDestroyInstance = info->mDestroyInstance;
  // The rows are lent, not copied; they go away when the class is unregistered.
  out->mPropDefs = info->mPropDefs;
  out->mPropDefCount = info->mPropDefCount;
  out->mLastWord = 0;
  return XUI_S_OK;
}

std::int32_t XuiGetBaseClass(_XUICLASS* handle, _XUICLASS** out) {
  if (!handle || !out) return XUI_E_POINTER;
  *out = XuiClassNode(handle)->mBase;
  return XUI_S_OK;
}

std::int32_t XuiClassGetPropDef(_XUICLASS* handle, XUIElementPropDef const** rows, std::uint32_t* count) {
  if (!handle || !rows || !count) return XUI_E_POINTER;
  *rows = XuiClassNode(handle)->mPropDefs;
  *count = XuiClassNode(handle)->mPropDefCount;
  return XUI_S_OK;
}

// Only XuiElement and the classes below it are numbered. With A derived from it and B from A, the
// ranges are 0 to 3, 1 to 3 and 2 to 3.
std::int32_t XuiBuildInheritingTree() {
  XuiClassInfo* root = XuiClassNode(XuiFindClass("XuiElement"));
  if (!root) return XUI_E_CLASS_NOT_REGISTERED;
  root->mFirst = 0;
  std::int32_t counter = 1;
  for (XuiClassInfo* derived : root->mDerived) derived->BuildInheritingNode(counter);
  root->mLast = counter;
  return XUI_S_OK;
}

std::int32_t XuiClassDerivesFrom(_XUICLASS* handle, _XUICLASS* base) {
  if (!handle || !base) return 0;
  // The walk starts at the base, so a class does not count as derived from itself. It follows the
  // links, not the numbering, and works before the tree is built.
  for (XuiClassInfo* c = XuiClassNode(handle)->mBase; c; c = c->mBase) {
    if (c == base) return 1;
  }
  return 0;
}
