#pragma once
#include <cstdint>

struct XUIElementPropVal;

// One row of a class's property table: what a scene file may set and a
// timeline may animate, where it lives in the instance and how to reach it.
struct XUIElementPropDef {
  typedef std::int32_t (*Getter)(std::uint32_t id, void* instance, XUIElementPropVal* out);
  typedef std::int32_t (*Setter)(std::uint32_t id, void* instance, XUIElementPropVal const* value);
  typedef XUIElementPropDef const* (*SubTable)(unsigned long* count);

  std::uint32_t mFlags;
  std::uint32_t mIndex;
  std::uint32_t mValueOffset;
  char const* mName;
  std::uint32_t mType;
  XUIElementPropVal const* mDefault;
  Getter mGetter;
  Setter mSetter;
  SubTable mSubTable;
  char const* mEditorHint;
};
