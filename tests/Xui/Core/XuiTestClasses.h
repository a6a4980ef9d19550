/*
 * Supplies a scriptable class hierarchy and a fake parent/child tree for tests. Register hands
 * Proc, Create and Destroy to the class registry, and these look up their behaviour by class name
 * in the Handlers and CreateFailures maps and write what happened to Log and Destroyed. Those
 * stores and the tree are function-local statics that outlive a single test, so XuiFixture empties
 * them in TearDown. A test normally makes objects with Make, links them with AddChild, then
 * inspects the log.
 */
#pragma once
// Small classes and a small element tree for the core's tests: every level
// records the messages it is given, and a test scripts each class's answer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiElementTree.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace xuitest {

// Lives in raw memory from XuiAllocFunc, with no constructor or destructor run, so members must
// stay trivial and Create must set each one.
struct Instance {
  _XUIOBJ* m_hObj;
  char const* mClassName;
};

struct Delivery {
  // Levels of one object share this outer handle; mClass tells them apart.
  _XUIOBJ* mOuter;
  std::string mClass;
  std::uint32_t mMessage;
  bool operator==(Delivery const& o) const {
    return mOuter == o.mOuter && mClass == o.mClass && mMessage == o.mMessage;
  }
};

inline std::vector<Delivery>& Log() {
  static std::vector<Delivery> log;
  return log;
}
// A class's answer to a message; absent: ignore it.
typedef std::function<std::int32_t(_XUIOBJ* level, XUIMessage* message)> Handler;
inline std::map<std::string, Handler>& Handlers() {
  static std::map<std::string, Handler> handlers;
  return handlers;
}
inline std::map<std::string, std::int32_t>& CreateFailures() {
  static std::map<std::string, std::int32_t> failures;
  return failures;
}
inline std::vector<std::string>& Destroyed() {
  static std::vector<std::string> destroyed;
  return destroyed;
}

inline std::int32_t Proc(_XUIOBJ* level, XUIMessage* message, void* instance) {
  Instance* self = static_cast<Instance*>(instance);
  // Logged before the handler runs, so messages a handler sends in turn appear after the one that
  // caused them.
  Log().push_back({XuiGetOuter(level), self->mClassName, message->dwMessage});
  auto found = Handlers().find(self->mClassName);
  return found == Handlers().end() ? 0 : found->second(level, message);
}

inline std::int32_t Create(_XUIOBJ* level, void** out) {
  *out = nullptr;
  XUIClass record;
  XuiGetClass(XuiGetObjectClass(level), &record);
  auto failure = CreateFailures().find(record.mClassName);
  // The presence of an entry decides, not its value. Returning before the allocation leaves the
  // out pointer null and nothing to free.
  if (failure != CreateFailures().end()) return failure->second;
  Instance* instance = static_cast<Instance*>(XuiAllocFunc(sizeof(Instance)));
  instance->m_hObj = level;
  // Only the pointer is kept, and Proc and Destroy read it later, so the name must outlive the
  // instance.
  instance->mClassName = record.mClassName;
  *out = instance;
  return 0;
}

inline std::int32_t Destroy(void* instance) {
  // The name is copied into a string before the instance holding its pointer is freed.
  Destroyed().push_back(static_cast<Instance*>(instance)->mClassName);
  XuiFree(instance);
  return 0;
}

inline std::int32_t Register(char const* name, char const* base, _XUICLASS** out = nullptr) {
  XUIClass record = {0, name, base, 0, Proc, Create, Destroy, nullptr, 0, 0};
  _XUICLASS* ignored = nullptr;
  return XuiRegisterClass(&record, out ? out : &ignored);
}

// Parent and ordered children by outer handle.
struct Tree {
  std::map<_XUIOBJ*, _XUIOBJ*> mParent;
  std::map<_XUIOBJ*, std::vector<_XUIOBJ*> > mChildren;
};
inline Tree& TheTree() {
  static Tree tree;
  return tree;
}
// Handles are stored as given while lookups convert to the outer handle first, so pass outer
// handles. Nothing is unlinked from an earlier parent, so add each child once.
inline void AddChild(_XUIOBJ* parent, _XUIOBJ* child) {
  TheTree().mParent[child] = parent;
  TheTree().mChildren[parent].push_back(child);
}
inline _XUIOBJ* Sibling(_XUIOBJ* object, int step) {
  auto parent = TheTree().mParent.find(XuiGetOuter(object));
  if (parent == TheTree().mParent.end()) return nullptr;
  auto const& list = TheTree().mChildren[parent->second];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == XuiGetOuter(object)) {
      // Signed arithmetic lets a step before the first child become -1 instead of wrapping. With
      // three children, step 1 from index 2 gives 3 and step -1 from index 0 gives -1; both yield
      // null.
      long next = static_cast<long>(i) + step;
      return next >= 0 && next < static_cast<long>(list.size()) ? list[next] : nullptr;
    }
  }
  return nullptr;
}
inline Xui::XuiElementTree FakeTree() {
  Xui::XuiElementTree tree;
  tree.mGetParent = [](_XUIOBJ* o) -> _XUIOBJ* {
    auto found = TheTree().mParent.find(XuiGetOuter(o));
    return found == TheTree().mParent.end() ? nullptr : found->second;
  };
  tree.mGetFirstChild = [](_XUIOBJ* o) -> _XUIOBJ* {
    // Indexing creates an empty list for an object without children, which then reads as null.
    auto& list = TheTree().mChildren[XuiGetOuter(o)];
    return list.empty() ? nullptr : list.front();
  };
  tree.mGetLastChild = [](_XUIOBJ* o) -> _XUIOBJ* {
    auto& list = TheTree().mChildren[XuiGetOuter(o)];
    return list.empty() ? nullptr : list.back();
  };
  tree.mGetNext = [](_XUIOBJ* o) { return Sibling(o, 1); };
  tree.mGetPrev = [](_XUIOBJ* o) { return Sibling(o, -1); };
  return tree;
}

// Registers a small hierarchy under XuiElement and numbers it; everything is
// destroyed and unregistered afterwards.
class XuiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    XuiInit(nullptr);
    Register("XuiElement", nullptr, &mElement);
    Register("XuiControl", "XuiElement", &mControl);
    Register("XuiButton", "XuiControl", &mButton);
    Register("XuiScene", "XuiControl", &mScene);
    Register("XuiCanvas", "XuiElement", &mCanvas);
    ASSERT_EQ(XuiBuildInheritingTree(), 0);
    Xui::XuiSetElementTree(FakeTree());
  }
  void TearDown() override {
    XuiSetMessageFilter(nullptr);
    // Handlers go first so that scripted answers cannot interfere with destruction. Objects and
    // the queue are then finished while the fake tree is still installed.
    Handlers().clear();
    for (_XUIOBJ* object : mCreated) XuiDestroyObject(object);
    Xui::XuiDestroyObjectInQueue();
    Xui::XuiSetElementTree(Xui::XuiElementTree());
    TheTree() = Tree();
    Log().clear();
    CreateFailures().clear();
    // Cleared after the objects are gone, because Destroy appends to it during the steps above.
    Destroyed().clear();
    for (char const* name : mExtraClasses) XuiUnregisterClass(name);
    XuiUninit();
  }
  _XUIOBJ* Make(char const* name) {
    _XUIOBJ* object = nullptr;
    // A fatal ASSERT cannot be used here, since it needs a function returning void; after a
    // failure the test goes on.
    EXPECT_EQ(XuiCreateObject(name, &object), 0) << name;
    mCreated.push_back(object);
    return object;
  }

  _XUICLASS* mElement = nullptr;
  _XUICLASS* mControl = nullptr;
  _XUICLASS* mButton = nullptr;
  _XUICLASS* mScene = nullptr;
  _XUICLASS* mCanvas = nullptr;
  std::vector<_XUIOBJ*> mCreated;
  // Registered by a test, released after its objects.
  std::vector<char const*> mExtraClasses;
};

}  // namespace xuitest
