#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

struct XUIElementPropDef;
struct XUIElementPropVal;

// Property lookups and accessors of one handle level, that is of one class's
// own table. Ids are positions in that table.
XUIElementPropDef const* XuiObjectGetPropDef(_XUIOBJ* object, std::uint32_t* count);
std::int32_t XuiObjectGetPropertyId(_XUIOBJ* object, char const* name, std::uint32_t* id);
std::int32_t XuiObjectGetPropertyDef(_XUIOBJ* object, char const* name, XUIElementPropDef const** out);
std::int32_t XuiClassGetPropertyDef(_XUICLASS* handle, char const* name, XUIElementPropDef const** out);
std::int32_t XuiObjectGetPropertyDefById(_XUIOBJ* object, std::uint32_t id, XUIElementPropDef const** out);
std::int32_t XuiClassGetPropertyDefById(_XUICLASS* handle, std::uint32_t id, XUIElementPropDef const** out);
// The address of the value inside the level's instance.
std::int32_t XuiObjectGetPropertyRef(_XUIOBJ* object, std::uint32_t id, void** out);
std::int32_t XuiObjectGetPropertyCount(_XUIOBJ* object, std::uint32_t id, std::uint32_t* count);
std::int32_t XuiObjectGetProperty(_XUIOBJ* object, std::uint32_t id, std::uint32_t index, XUIElementPropVal* out);
std::int32_t XuiObjectSetProperty(_XUIOBJ* object, std::uint32_t id, std::uint32_t index,
                                  XUIElementPropVal const* value);

// Name orderings of property rows: qsort over rows, bsearch with a name key.
int _propDefSrtCmpFunc(void const* a, void const* b);
int _propDefSchCmpFunc(void const* name, void const* row);

namespace Xui {
// Sorts a class's rows by name and numbers them by position.
void XuiSortPropDefTable(XUIElementPropDef* rows, std::uint32_t count);
}  // namespace Xui
