#pragma once
#include <cstddef>
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIElementPropDef.h"

struct XUIElementPropVal;

// Row flag: a string property held in the instance as a std::string; without
// it the instance holds a pointer to a text interned in the framework table.
constexpr std::uint32_t kXUIPropDefFlagLibraryString = 0x4;
// Timelines step the property and never interpolate it.
constexpr std::uint32_t kXUIPropDefFlagNoInterpolation = 0x8;
// The value is a file path.
constexpr std::uint32_t kXUIPropDefFlagFilePath = 0x10;
// A timeline writes the property again only when the frame number changes.
constexpr std::uint32_t kXUIPropDefFlagOncePerFrame = 0x20;

namespace Xui {

// Reads and writes the member a row describes, by the row's type and flags.
// A write of a value of another type answers 0x80300008 and changes nothing.
std::int32_t XuiReadPropertyMember(XUIElementPropDef const& row, void const* instance, XUIElementPropVal* out);
std::int32_t XuiWritePropertyMember(XUIElementPropDef const& row, void* instance, XUIElementPropVal const* value);
// The row of a registered class's own table by id; null when there is none.
XUIElementPropDef const* XuiOwnPropertyRow(_XUICLASS* handle, std::uint32_t id);

// The byte offset of a member in T, for the value-offset field of a row;
// taken on uninitialised storage so T needs no standard layout.
template <class T, class M>
std::uint32_t XuiPropOffset(M T::*member) {
  alignas(T) static unsigned char storage[sizeof(T)];
  T* probe = reinterpret_cast<T*>(storage);
  return static_cast<std::uint32_t>(reinterpret_cast<unsigned char*>(&(probe->*member)) - storage);
}

}  // namespace Xui

// The getter and setter every class glue puts in its rows: they find the row
// by id in T's registered table, through T's class handle.
template <class T>
std::int32_t T_XuiObjectGetProp(std::uint32_t id, void* instance, XUIElementPropVal* out) {
  XUIElementPropDef const* row = Xui::XuiOwnPropertyRow(T::s_hClass, id);
  if (!row) return static_cast<std::int32_t>(0x80300007u);
  return Xui::XuiReadPropertyMember(*row, instance, out);
}

template <class T>
std::int32_t T_XuiObjectSetProp(std::uint32_t id, void* instance, XUIElementPropVal const* value) {
  XUIElementPropDef const* row = Xui::XuiOwnPropertyRow(T::s_hClass, id);
  if (!row) return static_cast<std::int32_t>(0x80300007u);
  return Xui::XuiWritePropertyMember(*row, instance, value);
}

// One row of T's table with T's generic accessors.
template <class T>
XUIElementPropDef XuiPropRow(char const* name, std::uint32_t type, std::uint32_t offset,
                             XUIElementPropVal const* defaultValue, std::uint32_t flags = 0,
                             char const* editorHint = nullptr) {
  XUIElementPropDef row = {};
  row.mFlags = flags;
  row.mValueOffset = offset;
  row.mName = name;
  row.mType = type;
  row.mDefault = defaultValue;
  row.mGetter = &T_XuiObjectGetProp<T>;
  row.mSetter = &T_XuiObjectSetProp<T>;
  row.mEditorHint = editorHint;
  return row;
}
