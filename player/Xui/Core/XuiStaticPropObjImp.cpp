/*
 * Adapts the property interface to the XuiObject property functions for one handle level. The
 * interface speaks unsigned long while those functions take 32-bit values, so ids are range
 * checked before they are narrowed. Results come back through 32-bit locals, and the caller's
 * variable is written once the call has succeeded.
 */
#include "Xui/Core/XuiStaticPropObjImp.h"

#include <cstdint>

#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {
// Table ids are 32-bit; a wider one must not wrap onto a real row.
bool IdFits(unsigned long id) { return id <= UINT32_MAX; }
}  // namespace

// A null count is accepted, and *count keeps its old value when the level has no table.
XUIElementPropDef const* XuiStaticPropObjImp::GetPropDef(unsigned long* count) {
  std::uint32_t rows = 0;
  XUIElementPropDef const* table = XuiObjectGetPropDef(mObject, &rows);
  if (table && count) *count = rows;
  return table;
}

std::int32_t XuiStaticPropObjImp::GetPropertyId(char const* name, unsigned long* id) {
  if (!id) return XUI_E_POINTER;
  // A local is needed because unsigned long may be wider than 32 bits, so the caller's pointer
  // cannot be passed on.
  std::uint32_t found = 0;
  std::int32_t const status = XuiObjectGetPropertyId(mObject, name, &found);
  if (status >= 0) *id = found;
  return status;
}

std::int32_t XuiStaticPropObjImp::GetPropertyDef(char const* name, XUIElementPropDef const** out) {
  return XuiObjectGetPropertyDef(mObject, name, out);
}

std::int32_t XuiStaticPropObjImp::GetPropertyRef(unsigned long id, void** out) {
  // Where unsigned long has 64 bits, id 0x100000003 would be cut to 3 by the cast below and name
  // another property.
  if (!IdFits(id)) return XUI_E_PROPERTY_NOT_FOUND;
  return XuiObjectGetPropertyRef(mObject, static_cast<std::uint32_t>(id), out);
}

std::int32_t XuiStaticPropObjImp::GetProperty(unsigned long id, unsigned long index, XUIElementPropVal* out) {
  if (!IdFits(id)) return XUI_E_PROPERTY_NOT_FOUND;
  return XuiObjectGetProperty(mObject, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(index), out);
}

// Goes through the same checks as XuiObjectSetProperty, so an id from outside
// data can never reach past the table.
std::int32_t XuiStaticPropObjImp::SetProperty(unsigned long id, unsigned long index, XUIElementPropVal const* value) {
  if (!IdFits(id)) return XUI_E_PROPERTY_NOT_FOUND;
  return XuiObjectSetProperty(mObject, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(index), value);
}

std::int32_t XuiStaticPropObjImp::GetPropertyCount(unsigned long id, unsigned long* count) {
  if (!count) return XUI_E_POINTER;
  if (!IdFits(id)) return XUI_E_PROPERTY_NOT_FOUND;
  std::uint32_t found = 0;
  std::int32_t const status = XuiObjectGetPropertyCount(mObject, static_cast<std::uint32_t>(id), &found);
  if (status >= 0) *count = found;
  return status;
}

}  // namespace Xui
