#pragma once
#include <cstdint>

struct XUIAllocatedArray;
struct XUINamedframeData;
struct XUINamedFrame;
struct XUISubtimelineData;

// Flags of a scene-data node.
constexpr std::uint32_t kXUIObjectDataNotOwner = 2;  // destroy leaves everything alone
constexpr std::uint32_t kXUIObjectDataOwnsChildren = 8;
constexpr std::uint32_t kXUIObjectDataOwnsProperties = 16;
// The owned property values lie in the properties array's room: each is
// destructed in place and the room goes with the array. Never written out.
constexpr std::uint32_t kXUIObjectDataValuesInRoom = 0x80000000u;

// One node of loaded scene data. Children are held in place in the parent's
// children array, so the node is a plain record without a vtable.
struct XUIObjectData {
  char const* mId;                  // cached "Id" text, not owned; null until first asked
  char const* mClassName;           // not owned: interned, or the registered class's own text
  XUIAllocatedArray* mProperties;   // of XUIPropertyData, sorted by name
  XUIAllocatedArray* mChildren;     // of XUIObjectData, sorted by id
  XUINamedframeData* mNamedFrames;  // counted array
  std::int32_t mNamedFrameCount;
  // Exactly mNamedFrameCount run-time frames, built on the first shared
  // timeline and then lent to every such timeline; null until then.
  XUINamedFrame* mResolvedNamedFrames;  // counted array
  std::uint32_t mRefCount;
  std::int32_t mTimelineCount;
  XUISubtimelineData* mTimelines;  // counted array, one per animated child
  std::uint32_t mFlags;
};

void XUIObjectData_Construct(XUIObjectData* node);
// Releases what the node owns by its flags; the node itself is not freed.
void XUIObjectData_Destruct(XUIObjectData* node);
void XUIObjectData_AddRef(XUIObjectData* node);
// The new count; at 0 the node is destructed and freed. A null node or one
// whose count is already 0 answers 0 and is left alone.
std::uint32_t XUIObjectData_Release(XUIObjectData* node);
// The node's "Id" text: the cached one, else the first "Id" string property
// (then cached); the empty interned text when there is none.
void XUIObjectData_GetId(XUIObjectData* node, char const** id);
// The first direct child with that id (pointer or text), or null.
XUIObjectData* XUIObjectData_FindChildById(XUIObjectData* node, char const* id);
// False, changing nothing, when a direct child already has the id; true
// without change when the node has no string "Id" property; else replaces
// the text and answers whether that succeeded.
bool XUIObjectData_SetId(XUIObjectData* node, char const* id);
