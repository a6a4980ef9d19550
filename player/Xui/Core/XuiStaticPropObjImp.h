#pragma once
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIClass.h"

namespace Xui {

// The property object bound to one handle level: every call works on that
// level's class table and instance.
class XuiStaticPropObjImp : public IXUIPropObj {
 public:
  explicit XuiStaticPropObjImp(_XUIOBJ* level) : mObject(level) {}
  _XUIOBJ* GetObject() const { return mObject; }

  XUIElementPropDef const* GetPropDef(unsigned long* count) override;
  std::int32_t GetPropertyId(char const* name, unsigned long* id) override;
  std::int32_t GetPropertyDef(char const* name, XUIElementPropDef const** out) override;
  std::int32_t GetPropertyRef(unsigned long id, void** out) override;
  std::int32_t GetProperty(unsigned long id, unsigned long index, XUIElementPropVal* out) override;
  std::int32_t SetProperty(unsigned long id, unsigned long index, XUIElementPropVal const* value) override;
  std::int32_t GetPropertyCount(unsigned long id, unsigned long* count) override;

 private:
  _XUIOBJ* mObject;
};

}  // namespace Xui
