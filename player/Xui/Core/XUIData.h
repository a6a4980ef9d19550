#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Xui/Core/XUIElementPropVal.h"

struct XUIElementPropDef;

namespace Xui {

// Records of the parse tree that a ".xui" file is read into and written from;
// Part of the authoring side: the player converts it into scene data at once.
// Every record comes from the framework allocator; like the rest of the
// player's heap, a new that finds no memory answers null.
struct XuiFrameworkAllocated {
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block);
};

// One property: its row in the object's class (or a base) and its value.
struct XUIPropertie : XuiFrameworkAllocated {
  XUIElementPropDef const* mDefinition = nullptr;
  XUIElementPropVal mValue;
  XUIPropertie() { XUIElementPropVal_Construct(&mValue); }
  ~XUIPropertie() { XUIElementPropVal_Destruct(&mValue); }
  XUIPropertie(XUIPropertie const&) = delete;
  XUIPropertie& operator=(XUIPropertie const&) = delete;
};

struct XUIPropertiesData {
  std::vector<XUIPropertie*> mList;
};

struct XUINamedframeData : XuiFrameworkAllocated {
  std::string mName;
  std::uint32_t mTime = 0;
  std::uint32_t mCommand = 0;
  std::string mParameter;
};

// One animated property of a track; the position is 1-based in the path list.
struct XUISubtimelineProp : XuiFrameworkAllocated {
  XUIElementPropDef const* mDefinition = nullptr;
  std::uint32_t mPosition = 0;
};

// One keyframe: one value per property path, in path order.
struct XUIKeyframeData : XuiFrameworkAllocated {
  std::uint32_t mTime = 0;
  std::uint8_t mInterpolation = 0;
  std::uint8_t mEaseIn = 0;
  std::uint8_t mEaseOut = 0;
  std::uint8_t mEaseScale = 0;
  std::vector<XUIElementPropVal> mValues;
  XUIKeyframeData() = default;
  ~XUIKeyframeData();
  XUIKeyframeData(XUIKeyframeData const&) = delete;
  XUIKeyframeData& operator=(XUIKeyframeData const&) = delete;
  // Appends a copy of a value.
  void AddValue(XUIElementPropVal const& value);
};

struct XUIObjectData;

struct XUISubtimelineData : XuiFrameworkAllocated {
  std::string mId;
  XUIObjectData* mTarget = nullptr;  // the child it animates, or null
  std::vector<XUIKeyframeData*> mKeyframes;
  std::vector<XUISubtimelineProp*> mPaths;
  ~XUISubtimelineData();
};

// One object element of the file.
struct XUIObjectData : XuiFrameworkAllocated {
  std::string mClassName;
  XUIPropertiesData mProperties;
  std::vector<XUIObjectData*> mChildren;  // file order
  std::vector<XUINamedframeData*> mNamedFrames;
  std::vector<XUISubtimelineData*> mTimelines;
  // The first property whose row has that name (pointer or text), or null.
  XUIPropertie* GetPropertie(char const* name) const;
};

// A parse tree: the file it came from, its root and, while reading, the
// stack of open nodes.
struct XUIData : XuiFrameworkAllocated {
  std::string mPath;
  XUIObjectData* mRoot = nullptr;
  std::vector<XUIObjectData*> mStack;
  ~XUIData();
  // A new node: the root when there is none, else the last child of the
  // stack top; then pushed. Null when memory runs out.
  XUIObjectData* AllocPushObject(char const* className);
  void PopObject();
  // Frees a node's children first, then its named frames, timelines and
  // properties, then the node.
  static void FreeObjectTree_Recur(XUIObjectData* node);
};

typedef XUIData _XUIFDATA;
typedef XUIObjectData _XUIFOBJDATA;

// The "Id" text of a parse node: the string value of its "Id" property, or
// the empty text.
char const* XuiGetFObjId(XUIObjectData const* node);
// The first child of a parse node whose "Id" is `id`, or null.
XUIObjectData* XuiGetFObjChildWithId(XUIObjectData const* node, std::string const& id);

}  // namespace Xui
