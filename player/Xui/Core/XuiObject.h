#pragma once
#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XuiRenderDelegate.h"

class IXUIPropObj;

namespace Xui {

class XuiElement;
class XuiClassInfo;

// One class level of an object; _XUIOBJ* handles point at these.
struct XuiObject : _XUIOBJ {
  void* mInstance = nullptr;  // null: the level is dead
  XuiElement* mElement = nullptr;
  XuiObject* mOuter = nullptr;
  IXUIPropObj* mPropObj = nullptr;
  XuiClassInfo* mClass = nullptr;
  XuiObject* mBase = nullptr;
  XuiObject* mDerived = nullptr;
  XuiRenderDelegate mRenderDelegate;
};

inline XuiObject* XuiNode(_XUIOBJ* handle) { return static_cast<XuiObject*>(handle); }

}  // namespace Xui
