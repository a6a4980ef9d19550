#pragma once
#include <cstdint>
#include <new>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiBuiltInClasses.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

struct XUIElementPropDef;

// Class glue: T derives from XuiObjectImplBase<T>, whose first member is the
// level handle, and supplies
// - `static std::int32_t DispatchMessage(T*, XUIMessage*)`, its message map:
//   a switch on the id that calls T's handler with the payload and the
//   handled flag (XuiOnMessage below) and returns 0 for ids T does not
//   handle, so the send goes on to the base level;
// - when creation can fail, its own `std::int32_t OnCreate()`;
// - when it has properties, `static XUIElementPropDef const*
//   _GetPropDef(unsigned long* count)`: a function-local static table sorted
//   with Xui::XuiSortPropDefTable.
template <class T>
class XuiObjectImplBase {
 public:
  _XUIOBJ* m_hObj = nullptr;

  // Set when T's registration succeeds, cleared just before it is released.
  static _XUICLASS* s_hClass;

  static std::int32_t _ObjectProc(_XUIOBJ*, XUIMessage* message, void* instance) {
    return T::DispatchMessage(static_cast<T*>(instance), message);
  }

  static std::int32_t CreateInstance(_XUIOBJ* level, void** out) {
    *out = nullptr;
    void* block = XuiAllocTaggedFunc(sizeof(T), __FILE__, "CreateInstance", __LINE__);
    if (!block) return XUI_E_OUTOFMEMORY;
    T* instance = new (block) T();
    instance->m_hObj = level;
    std::int32_t status = instance->OnCreate();
    if (status < 0) {
      instance->~T();
      XuiFree(block);
      return status;
    }
    *out = instance;
    return XUI_S_OK;
  }

  static std::int32_t DestroyInstance(void* instance) {
    T* object = static_cast<T*>(instance);
    object->~T();
    XuiFree(object);
    return XUI_S_OK;
  }

  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    if (count) *count = 0;
    return nullptr;
  }

  std::int32_t OnCreate() { return XUI_S_OK; }

  // T's instance at its level of any level of h; null when h is no T.
  static T* FromHandle(_XUIOBJ* h) {
    _XUIOBJ* level = XuiDynamicCast(h, s_hClass);
    void* instance = nullptr;
    if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
    return static_cast<T*>(instance);
  }

  // The registration record of T under a name and a base name.
  static XUIClass ClassRecord(char const* name, char const* baseName) {
    unsigned long rows = 0;
    XUIElementPropDef const* table = T::_GetPropDef(&rows);
    return XUIClass{0,
                    name,
                    baseName,
                    0,
                    &T::_ObjectProc,
                    &T::CreateInstance,
                    &T::DestroyInstance,
                    table,
                    static_cast<std::uint32_t>(table ? rows : 0),
                    0};
  }

  // T's entry in the table of built-in classes that XuiInit registers.
  static Xui::XuiBuiltInClass BuiltInClass(char const* name, char const* baseName) {
    return Xui::XuiBuiltInClass{
        name, baseName, &T::_ObjectProc, &T::CreateInstance, &T::DestroyInstance, &T::_GetPropDef, &s_hClass};
  }
};

template <class T>
_XUICLASS* XuiObjectImplBase<T>::s_hClass = nullptr;

// Calls handler(payload, handled) with the message's payload record (null
// for a message without one). The data size is a tag of the device's 32-bit
// layout, so it is not compared with sizeof(P).
template <class P, class Handler>
std::int32_t XuiOnMessage(XUIMessage* message, Handler&& handler) {
  return handler(static_cast<P*>(message->pvData), message->bHandled);
}

// The notification record of an XM_NOTIFY message, null when it has none;
// message maps dispatch XM_NOTIFY a second time on its code.
inline XUINotify* XuiNotifyOf(XUIMessage* message) {
  if (message->dwMessage != XM_NOTIFY) return nullptr;
  return static_cast<XUINotify*>(message->pvData);
}
