#pragma once
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIClass.h"

namespace Xui {

// The property object bound to one handle level.
class XuiStaticPropObjImp : public IXUIPropObj {
 public:
  explicit XuiStaticPropObjImp(_XUIOBJ* level) : mObject(level) {}
  _XUIOBJ* GetObject() const { return mObject; }

 private:
  _XUIOBJ* mObject;
};

}  // namespace Xui
