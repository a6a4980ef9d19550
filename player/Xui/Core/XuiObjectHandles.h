#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

class IXUIPropObj;

std::int32_t XuiCreateObject(char const* className, _XUIOBJ** out);
std::int32_t XuiDestroyObject(_XUIOBJ* object);
std::int32_t XuiHandleIsValid(_XUIOBJ* object);
std::int32_t XuiObjectFromHandle(_XUIOBJ* object, void** out);
_XUIOBJ* XuiGetOuter(_XUIOBJ* object);
std::int32_t XuiGetBaseObject(_XUIOBJ* object, _XUIOBJ** out);
_XUICLASS* XuiGetObjectClass(_XUIOBJ* object);
std::int32_t XuiIsInstanceOf(_XUIOBJ* object, _XUICLASS* handle);
_XUIOBJ* XuiDynamicCast(_XUIOBJ* object, _XUICLASS* handle);
std::int32_t XuiElementIsDescendant(_XUIOBJ* a, _XUIOBJ* b);

namespace Xui {
std::int32_t XuiPutObjectInDestroyQueue(_XUIOBJ* object);
void XuiDestroyObjectInQueue();
// A handle that names a node of a live object (its level may still be dead).
bool XuiIsLiveNode(_XUIOBJ* object);
IXUIPropObj* XuiPropObjFromHandle(_XUIOBJ* object);
char const* XuiObjectId(_XUIOBJ* object);
void XuiTraceObjectId(_XUIOBJ* object);
}  // namespace Xui
