#pragma once
#include <cstdint>

struct XUIElementPropDef;

// The definition copies belong to someone else and are not freed.
constexpr std::uint32_t kXUITimelinePropPathShared = 0x1;

// One animated property of a track: a path of property definitions, each a
// private copy of the row (the loaders always build paths of one).
struct XUITimelinePropPath {
  std::uint32_t mFlags;
  std::int32_t mCount;
  XUIElementPropDef** mDefinitions;  // new[] array of framework-block copies
};

void XUITimelinePropPath_Construct(XUITimelinePropPath* path);
void XUITimelinePropPath_Destruct(XUITimelinePropPath* path);
void XUITimelinePropPath_Clear(XUITimelinePropPath* path);
// Gives destination its own copies of the source's definitions (the shared
// bit cleared); 0, or 0x8007000e with the destination empty.
std::int32_t XUITimelinePropPath_CopyTo(XUITimelinePropPath const* source, XUITimelinePropPath* destination);
// A path of one private copy of row; 0 or 0x8007000e.
std::int32_t XUITimelinePropPath_InitSingle(XUITimelinePropPath* path, XUIElementPropDef const& row);
