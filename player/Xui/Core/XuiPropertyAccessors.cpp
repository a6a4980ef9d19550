/*
 * Moves property values between an instance's memory and a value object, guided by a table row
 * that gives the member's offset, type and flags. Strings take their own branch because the member
 * is either a std::string or a pointer to interned text; other supported types are copied as raw
 * payload.
 */
#include "Xui/Core/XuiPropertyAccessors.h"

#include <cstring>
#include <string>

#include "Base/tStringID.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassInfo.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

XUIElementPropDef const* XuiOwnPropertyRow(_XUICLASS* handle, std::uint32_t id) {
  if (!handle) return nullptr;
  XuiClassInfo const* info = XuiClassNode(handle);
  // Ids are positions from 0, so an id equal to the count is already out of range.
  return id < info->mPropDefCount ? &info->mPropDefs[id] : nullptr;
}

std::int32_t XuiReadPropertyMember(XUIElementPropDef const& row, void const* instance, XUIElementPropVal* out) {
  unsigned char const* member = static_cast<unsigned char const*>(instance) + row.mValueOffset;
  if (row.mType == kXUIPropValTypeString) {
    if (row.mFlags & kXUIPropDefFlagLibraryString) {
      return XUIElementPropVal_SetString(out, reinterpret_cast<std::string const*>(member)->c_str());
    }
    char const* text = nullptr;
    std::memcpy(&text, member, sizeof(text));
    return XUIElementPropVal_SetString(out, text ? text : tStringID<char, 1, 512>::s_NullString);
  }
  std::size_t const size = XuiPropValPayloadSize(row.mType);
  // Fails before out is touched, so the caller's value keeps its old content.
  if (size == 0 || row.mType == kXUIPropValTypeCustom) return XUI_E_FAIL;
  XUIElementPropVal_Reset(out);
  out->mType = row.mType;
  std::memcpy(out->mWords, member, size);
  return XUI_S_OK;
}

std::int32_t XuiWritePropertyMember(XUIElementPropDef const& row, void* instance, XUIElementPropVal const* value) {
  // Checked before the member is touched, as the payload is copied by the row's type. An empty
  // value is refused too, unless the row itself is empty.
  if (value->mType != row.mType) return XUI_E_PROPERTY_TYPE;
  unsigned char* member = static_cast<unsigned char*>(instance) + row.mValueOffset;
  if (row.mType == kXUIPropValTypeEmpty) return XUI_S_OK;
  if (row.mType == kXUIPropValTypeCustom) return XUI_E_FAIL;
  if (row.mType == kXUIPropValTypeString) {
    char const* text = value->mString ? value->mString : "";
    if (row.mFlags & kXUIPropDefFlagLibraryString) {
      reinterpret_cast<std::string*>(member)->assign(text);
    } else {
      // The instance keeps the interned pointer, not the value's own text, so it does not depend
      // on how long the value lives.
      char const* interned = tStringID<char, 1, 512>::AddString(text);
      std::memcpy(member, &interned, sizeof(interned));
    }
    return XUI_S_OK;
  }
  XuiCopyPropValPayload(member, value->mWords, row.mType);
  return XUI_S_OK;
}

}  // namespace Xui
