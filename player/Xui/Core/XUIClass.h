#pragma once
#include <cstdint>

struct XUIElementPropDef;
struct XUIMessage;

// Opaque handle types: a class handle is a Xui::XuiClassInfo, an object
// handle one Xui::XuiObject level node.
struct _XUICLASS {};
struct _XUIOBJ {};

typedef std::int32_t (*XUIObjectProc)(_XUIOBJ* level, XUIMessage* message, void* instance);
typedef std::int32_t (*XUICreateInstanceFunc)(_XUIOBJ* level, void** outInstance);
typedef std::int32_t (*XUIDestroyInstanceFunc)(void* instance);

// The registration record the caller fills; the registry copies it. The
// leading and fourth words are handed back uninterpreted, the last is unread.
struct XUIClass {
  std::uint32_t mLeadingWord;
  char const* mClassName;
  char const* mBaseClassName;  // null for a root class
  std::uint32_t mFourthWord;
  XUIObjectProc mObjectProc;
  XUICreateInstanceFunc mCreateInstance;
  XUIDestroyInstanceFunc mDestroyInstance;
  XUIElementPropDef const* mPropDefs;
  std::uint32_t mPropDefCount;
  std::uint32_t mLastWord;
};
