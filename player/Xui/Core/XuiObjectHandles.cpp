/*
 * Objects here are chains of nodes, one per class level, linked through mBase and mDerived, with
 * mOuter naming the outermost. Creation links the nodes first and then makes the instances from
 * the root outward, while destruction takes the instances down from the outer level inward before
 * the nodes are freed. Handles are checked against mLiveNodes, with mLiveCache in front of it, so
 * FreeNode has to keep both in step. Destroy requests wait in mDestroyQueue until
 * XuiDestroyObjectInQueue runs, and those made during that run are carried out at once.
 */
#include "Xui/Core/XuiObjectHandles.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiClassInfo.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiGlobal.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiStaticPropObjImp.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"

using Xui::XuiClassInfo;
using Xui::XuiClassNode;
using Xui::XuiNode;
using Xui::XuiObject;

namespace {

// Found in the set, the node goes first in its cache set and the least
// recently found one leaves.
bool IsLiveNodeLookedUp(XuiObject const* node, _XuiGlobal::LiveCacheSet& set) {
  if (Xui::XuiGetGlobal().mLiveNodes.count(node) == 0) return false;
  // Shifts from the back so that no entry is overwritten before it has moved: with three ways
  // holding a, b, c, finding d leaves d, a, b.
  for (unsigned way = _XuiGlobal::kLiveCacheWays - 1; way > 0; --way) set.mWays[way] = set.mWays[way - 1];
  set.mWays[0] = node;
  return true;
}

// The cache check inline, in this file's handle functions that run it many
// times over for each element built or drawn; the set only on a miss.
inline bool IsLiveNode(_XUIOBJ* object) {
  // Cleared ways hold null, so a null handle would match one without this check.
  if (!object) return false;
  XuiObject const* node = XuiNode(object);
  _XuiGlobal::LiveCacheSet& set = Xui::XuiGetGlobal().mLiveCache[_XuiGlobal::LiveCacheSetOf(node)];
  for (XuiObject const* way : set.mWays)
    if (way == node) return true;
  return IsLiveNodeLookedUp(node, set);
}

// The node leaves the set and the cache before its memory goes, because a cache hit is believed
// without asking the set and a stale way would pass a freed address as live.
void FreeNode(XuiObject* node) {
  _XuiGlobal& global = Xui::XuiGetGlobal();
  global.mLiveNodes.erase(node);
  for (XuiObject const*& way : global.mLiveCache[_XuiGlobal::LiveCacheSetOf(node)].mWays)
    if (way == node) way = nullptr;
  if (node->mPropObj) {
    // The property object was built by placement new in an XuiAllocTaggedFunc block, so its
    // destructor is called by hand before XuiFree.
    node->mPropObj->~IXUIPropObj();
    XuiFree(node->mPropObj);
  }
  node->~XuiObject();
  XuiFree(node);
}

// Frees every node of the object whose outer level is given, root last.
void FreeChain(XuiObject* outer) {
  // Timers go while the nodes still exist, as the outer handle is the key they are removed by.
  Xui::XuiKillObjectTimers(outer);
  auto& queue = Xui::XuiGetGlobal().mDestroyQueue;
  for (XuiObject* node = outer; node;) {
    // Read before FreeNode, which ends the node's memory.
    XuiObject* base = node->mBase;
    // Later queue entries must not meet a reused address.
    queue.erase(std::remove(queue.begin(), queue.end(), static_cast<_XUIOBJ*>(node)), queue.end());
    FreeNode(node);
    node = base;
  }
}

// Asks with XM_DESTROY. A negative status from the filter or from the chain refuses; a filter that
// sets bHandled without a negative status lets the destruction go on and skips the chain.
bool DestructionRefused(XuiObject* outer) {
  XUIMessage message;
  XuiMessage(&message, XM_DESTROY);
  bool runProcedures = true;
  if (Xui::s_pCurMessageFilter) {
    std::int32_t status = Xui::s_pCurMessageFilter(outer, &message);
    if (status < 0) return true;
    if (message.bHandled) runProcedures = false;
  }
  return runProcedures && Xui::XuiSendToChain(outer, &message) < 0;
}

void DestroyNow(_XUIOBJ* object) {
  if (!IsLiveNode(object)) return;
  XuiObject* outer = XuiNode(object)->mOuter;
  auto& dying = Xui::XuiGetGlobal().mDying;
  // An XM_DESTROY handler may ask for the same object again while the queue drains; the failed
  // insert stops that recursion.
  if (!dying.insert(outer).second) return;
  bool const refused = DestructionRefused(outer);
  // Erased before the answer is looked at, so a refused object can be asked again later.
  dying.erase(outer);
  if (refused) return;
  // Instances go from the outer level to the root while the nodes stay live, so a destructor can
  // still walk the chain.
  for (XuiObject* node = outer; node; node = node->mBase) {
    if (node->mInstance && node->mClass->mDestroyInstance) node->mClass->mDestroyInstance(node->mInstance);
    node->mInstance = nullptr;
  }
  FreeChain(outer);
}

}  // namespace

namespace Xui {

bool XuiIsLiveNode(_XUIOBJ* object) { return IsLiveNode(object); }

// Dead or already queued handles are ignored and the result is still XUI_S_OK. Two levels of one
// object may both be queued; FreeChain removes the second entry when the first destroys the
// object.
std::int32_t XuiPutObjectInDestroyQueue(_XUIOBJ* object) {
  if (!object) return XUI_S_OK;
  _XuiGlobal& global = XuiGetGlobal();
  if (global.mDraining) {
    DestroyNow(object);
  } else if (IsLiveNode(object) && std::find(global.mDestroyQueue.begin(), global.mDestroyQueue.end(), object) ==
                                       global.mDestroyQueue.end()) {
    global.mDestroyQueue.push_back(object);
  }
  return XUI_S_OK;
}

void XuiDestroyObjectInQueue() {
  _XuiGlobal& global = XuiGetGlobal();
  global.mDraining = true;
  while (!global.mDestroyQueue.empty()) {
    _XUIOBJ* object = global.mDestroyQueue.front();
    global.mDestroyQueue.pop_front();
    // The instance may have gone since the handle was queued. An object that refuses has already
    // left the queue and needs a new request.
    if (XuiHandleIsValid(object)) DestroyNow(object);
  }
  global.mDraining = false;
}

IXUIPropObj* XuiPropObjFromHandle(_XUIOBJ* object) {
  return XuiHandleIsValid(object) ? XuiNode(object)->mPropObj : nullptr;
}

// A tree without an id getter, a dead handle and a null id all give the shared empty string.
char const* XuiObjectId(_XUIOBJ* object) {
  auto getId = XuiGetElementTree().mGetId;
  char const* id = getId && XuiHandleIsValid(object) ? getId(object) : nullptr;
  return id ? id : tStringID<char, 1, 512>::s_EmptyString;
}

void XuiTraceObjectId(_XUIOBJ* object) {
  TraceCategoryGuard guard(kTraceCategoryAll);
  trace(nullptr, 0, false, false, false, "%s\n", XuiObjectId(object));
}

}  // namespace Xui

std::int32_t XuiCreateObject(char const* className, _XUIOBJ** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  _XUICLASS* found = XuiFindClass(className);
  if (!found) return XUI_E_CLASS_NOT_REGISTERED;

  // Outer first. Class chains are short: most fit without a heap block.
  constexpr std::size_t kShortChain = 16;
  XuiClassInfo* shortChain[kShortChain];
  std::vector<XuiClassInfo*> longChain;
  std::size_t depth = 0;
  for (_XUICLASS* c = found; c; c = Xui::XuiGetClassLink_(c), ++depth) {
    if (depth < kShortChain) {
      shortChain[depth] = XuiClassNode(c);
      continue;
    }
    // The 17th class moves the first 16 into the vector, so longChain then holds the whole chain;
    // exactly 16 still fit in shortChain.
    if (longChain.empty()) longChain.assign(shortChain, shortChain + kShortChain);
    longChain.push_back(XuiClassNode(c));
  }
  XuiClassInfo* const* chain = depth <= kShortChain ? shortChain : longChain.data();

  _XuiGlobal& global = Xui::XuiGetGlobal();
  XuiObject* previous = nullptr;
  // Runs backwards from the root class, so previous is the base of the node being made, and after
  // the loop it is the outer node.
  for (XuiClassInfo* const* it = chain + depth; it != chain;) {
    --it;
    void* block = XuiAllocTaggedFunc(sizeof(XuiObject), __FILE__, __func__, __LINE__);
    if (!block) {
      // No instance exists yet, so freeing the nodes made so far is enough.
      if (previous) FreeChain(previous);
      return XUI_E_OUTOFMEMORY;
    }
    XuiObject* node = new (block) XuiObject();
    node->mClass = *it;
    node->mBase = previous;
    if (previous) previous->mDerived = node;
    global.mLiveNodes.insert(node);
    previous = node;
  }
  XuiObject* outer = previous;
  // Set before any instance is made, so that mCreateInstance is handed a node whose chain is
  // complete.
  for (XuiObject* node = outer; node; node = node->mBase) node->mOuter = outer;

  XuiObject* root = outer;
  while (root->mBase) root = root->mBase;

  std::int32_t status = XUI_S_OK;
  Xui::XuiElement* element = nullptr;
  for (XuiObject* node = root; node; node = node->mDerived) {
    // Null up to and including the XuiElement level while its instance is made; the levels derived
    // from it receive the element before their own creation.
    node->mElement = element;
    status = node->mClass->mCreateInstance ? node->mClass->mCreateInstance(node, &node->mInstance) : XUI_E_FAIL;
    if (status < 0) break;
    void* propBlock = XuiAllocTaggedFunc(sizeof(Xui::XuiStaticPropObjImp), __FILE__, __func__, __LINE__);
    if (!propBlock) {
      status = XUI_E_OUTOFMEMORY;
      break;
    }
    node->mPropObj = new (propBlock) Xui::XuiStaticPropObjImp(node);
    if (!element && std::strcmp(node->mClass->mClassName, "XuiElement") == 0) {
      element = static_cast<Xui::XuiElement*>(node->mInstance);
      node->mElement = element;
    }
  }
  if (status >= 0) {
    *out = outer;
    return status;
  }

  // Undoes the levels that got an instance, including one whose property object could not be
  // allocated. A failed destroy is only traced, and the nodes are freed regardless.
  for (XuiObject* node = outer; node; node = node->mBase) {
    if (!node->mInstance) continue;
    if (!node->mClass->mDestroyInstance || node->mClass->mDestroyInstance(node->mInstance) < 0) {
      TraceCategoryGuard guard(kTraceCategoryAll);
      trace(nullptr, 0, true, false, false, "[XuiObjectHandles] %s XuiCreateObject Fatal error!",
            "[Xui Runtime] Error:");
    }
    node->mInstance = nullptr;
  }
  FreeChain(outer);
  return status;
}

// Outside a drain the handle stays valid after this call, until the queue is emptied.
std::int32_t XuiDestroyObject(_XUIOBJ* object) { return Xui::XuiPutObjectInDestroyQueue(object); }

// Stricter than XuiIsLiveNode: the level named by the handle must also have its instance.
std::int32_t XuiHandleIsValid(_XUIOBJ* object) { return IsLiveNode(object) && XuiNode(object)->mInstance != nullptr; }

std::int32_t XuiObjectFromHandle(_XUIOBJ* object, void** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  if (!XuiHandleIsValid(object)) return XUI_E_INVALID_HANDLE;
  *out = XuiNode(object)->mInstance;
  return XUI_S_OK;
}

_XUIOBJ* XuiGetOuter(_XUIOBJ* object) { return IsLiveNode(object) ? XuiNode(object)->mOuter : nullptr; }

std::int32_t XuiGetBaseObject(_XUIOBJ* object, _XUIOBJ** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  if (!IsLiveNode(object)) return XUI_E_INVALID_HANDLE;
  *out = XuiNode(object)->mBase;
  return XUI_S_OK;
}

_XUICLASS* XuiGetObjectClass(_XUIOBJ* object) { return IsLiveNode(object) ? XuiNode(object)->mClass : nullptr; }

// Tests the outer class, so each level of an object gives the same answer. The range is half open:
// with mFirst 3 and mLast 7, a class whose mFirst is 5 passes and one with 7 does not.
std::int32_t XuiIsInstanceOf(_XUIOBJ* object, _XUICLASS* handle) {
  if (!IsLiveNode(object) || !handle) return 0;
  XuiClassInfo const* c = XuiNode(object)->mOuter->mClass;
  XuiClassInfo const* of = XuiClassNode(handle);
  return of->mFirst <= c->mFirst && c->mFirst < of->mLast;
}

// Looks from the given level outward first, then toward the root. The match is by exact class
// record, and the level returned may have no instance.
_XUIOBJ* XuiDynamicCast(_XUIOBJ* object, _XUICLASS* handle) {
  if (!IsLiveNode(object) || !handle) return nullptr;
  for (XuiObject* node = XuiNode(object); node; node = node->mDerived) {
    if (node->mClass == handle) return node;
  }
  for (XuiObject* node = XuiNode(object)->mBase; node; node = node->mBase) {
    if (node->mClass == handle) return node;
  }
  return nullptr;
}

// Compares classes, not places in the element tree, and uses the class of the level each handle
// names, not the outer one.
std::int32_t XuiElementIsDescendant(_XUIOBJ* a, _XUIOBJ* b) {
  _XUICLASS* classA = XuiGetObjectClass(a);
  _XUICLASS* classB = XuiGetObjectClass(b);
  if (!classA || !classB) return 0;
  return classA == classB || XuiClassDerivesFrom(classB, classA);
}
