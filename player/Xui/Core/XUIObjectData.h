#pragma once
#include <cstdint>

struct XUIAllocatedArray;
struct XUINamedframeData;
struct XUINamedFrame;
struct XUISubtimelineData;

// One node of loaded scene data. Children are held in place in the parent's
// children array, so the node is a plain record without a vtable.
struct XUIObjectData {
  char const* mId;  // cached "Id" text, not owned; null until first asked
  char const* mClassName;
  XUIAllocatedArray* mProperties;  // of XUIPropertyData, sorted by name
  XUIAllocatedArray* mChildren;    // of XUIObjectData, sorted by id
  XUINamedframeData* mNamedFrames;
  std::int32_t mNamedFrameCount;
  XUINamedFrame* mResolvedNamedFrames;
  std::uint32_t mRefCount;
  std::int32_t mTimelineCount;
  XUISubtimelineData* mTimelines;
  std::uint32_t mFlags;
};

// The node's "Id" text: the cached one, else the first "Id" string property
// (then cached); the empty interned text when there is none.
void XUIObjectData_GetId(XUIObjectData* node, char const** id);
