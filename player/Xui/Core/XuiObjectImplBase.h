#pragma once
#include <cstdint>
#include <new>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"

// Class glue: T derives from XuiObjectImplBase<T>, whose first member is the
// level handle, and supplies `static std::int32_t DispatchMessage(T*,
// XUIMessage*)` (its message map) and, when creation can fail, its own
// `std::int32_t OnCreate()`.
template <class T>
class XuiObjectImplBase {
 public:
  _XUIOBJ* m_hObj = nullptr;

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

  std::int32_t OnCreate() { return XUI_S_OK; }
};

template <class T>
_XUICLASS* XuiObjectImplBase<T>::s_hClass = nullptr;
