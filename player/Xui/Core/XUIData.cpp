/*
 * Builds, searches and frees the parse tree of a scene. Nodes are opened and closed through a
 * stack, so a node pushed while another is open becomes its child. The root owns the tree and the
 * stack only borrows its nodes, so closing a node frees nothing.
 */
#include "Xui/Core/XUIData.h"

#include <cstring>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiMemory.h"

namespace Xui {

void* XuiFrameworkAllocated::operator new(std::size_t size) noexcept {
  // The allocator takes a 32-bit size. Since this operator is noexcept, a null result makes the
  // new expression skip the constructor and yield null.
  if (size > UINT32_MAX) return nullptr;
  return XuiAllocTaggedFunc(static_cast<std::uint32_t>(size), __FILE__, __func__, __LINE__);
}

void XuiFrameworkAllocated::operator delete(void* block) { XuiFree(block); }

XUIKeyframeData::~XUIKeyframeData() {
  for (XUIElementPropVal& value : mValues) XUIElementPropVal_Destruct(&value);
}

void XUIKeyframeData::AddValue(XUIElementPropVal const& value) {
  // The list may move when it grows, so the value passed in must not be one of its own elements.
  mValues.emplace_back();
  XUIElementPropVal_CopyConstruct(&mValues.back(), &value);
}

XUISubtimelineData::~XUISubtimelineData() {
  for (XUIKeyframeData* keyframe : mKeyframes) delete keyframe;
  for (XUISubtimelineProp* path : mPaths) delete path;
}

XUIPropertie* XUIObjectData::GetPropertie(char const* name) const {
  if (!name) return nullptr;
  for (XUIPropertie* property : mProperties.mList) {
    char const* rowName = property->mDefinition ? property->mDefinition->mName : nullptr;
    // The pointer test spares the text comparison when both names are the same string. Properties
    // without a row are passed over.
    if (rowName && (rowName == name || std::strcmp(rowName, name) == 0)) return property;
  }
  return nullptr;
}

XUIData::~XUIData() { FreeObjectTree_Recur(mRoot); }

XUIObjectData* XUIData::AllocPushObject(char const* className) {
  XUIObjectData* node = new XUIObjectData;
  if (!node) return nullptr;
  node->mClassName = className ? className : "";
  if (!mRoot) {
    mRoot = node;
  } else if (!mStack.empty()) {
    mStack.back()->mChildren.push_back(node);
  }
  mStack.push_back(node);
  return node;
}

void XUIData::PopObject() {
  if (!mStack.empty()) mStack.pop_back();
}

// Recurses once per level, so stack use grows with the depth of the tree.
void XUIData::FreeObjectTree_Recur(XUIObjectData* node) {
  if (!node) return;
  for (XUIObjectData* child : node->mChildren) FreeObjectTree_Recur(child);
  for (XUINamedframeData* frame : node->mNamedFrames) delete frame;
  for (XUISubtimelineData* timeline : node->mTimelines) delete timeline;
  for (XUIPropertie* property : node->mProperties.mList) delete property;
  delete node;
}

// The text belongs to the node's property and lasts only as long as that value does.
char const* XuiGetFObjId(XUIObjectData const* node) {
  XUIPropertie const* id = node ? node->GetPropertie("Id") : nullptr;
  if (!id || id->mValue.mType != kXUIPropValTypeString || !id->mValue.mString) return "";
  return id->mValue.mString;
}

XUIObjectData* XuiGetFObjChildWithId(XUIObjectData const* node, std::string const& id) {
  if (!node) return nullptr;
  for (XUIObjectData* child : node->mChildren)
    if (id == XuiGetFObjId(child)) return child;
  return nullptr;
}

}  // namespace Xui
