/*
 * Builds a small scene tree the way a loader would and checks who frees what when nodes,
 * properties, frames and tracks are copied or destroyed. Ownership flags on nodes and property
 * records decide whether destruction releases their contents, so the helpers set them along with
 * the data. Destructing a node frees what it owns but not the node's own memory, whereas dropping
 * its last reference does both. The remaining tests cover id lookup and renaming, default element
 * sizes, and the copy rules of named frames, keyframes and property paths.
 */
#include "Xui/Core/XUIObjectData.h"

#include <gtest/gtest.h>

#include "Base/Heap.h"
#include "Base/tStringID.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiElementDefaultBounds.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiNameTables.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// Interns strings: adding equal text again returns the same pointer, so interned names can be
// compared by address.
typedef tStringID<char, 1, 512> XuiName;

XUIElementPropDef const* IdRow() { return Xui::XuiFindPropDefName("Id"); }
XUIElementPropDef const* WidthRow() { return Xui::XuiFindPropDefName("Width"); }

// Adapts the node constructor to the array's callback signature; the size is not needed because
// the type is fixed here.
void ConstructNode(void* element, std::uint32_t) { XUIObjectData_Construct(static_cast<XUIObjectData*>(element)); }

// Fills a property record that owns its value.
void SetProperty(XUIPropertyData* record, XUIElementPropDef const* row, XUIElementPropVal const& value) {
  // Must come before the fields are set, since constructing afterwards would wipe them.
  XUIPropertyData_Construct(record);
  record->mFlags = kXUIPropertyDataOwnsValue;
  record->mDefinition = row;
  // The value gets its own allocation, because the ownership flag makes the record's destruction
  // release it.
  record->mValue = static_cast<XUIElementPropVal*>(XuiAllocFunc(sizeof(XUIElementPropVal)));
  XUIElementPropVal_CopyConstruct(record->mValue, &value);
}

// Gives a node owned "Width" and "Id" properties (an id of null: none).
void GiveProperties(XUIObjectData* node, char const* id, float width) {
  XUIElementPropVal value;
  XUIElementPropVal_Construct(&value);
  // The count has to match the records filled below, because no construct callback prepares an
  // unused one.
  node->mProperties = XUIAllocatedArray_Allocate(id ? 2 : 1, sizeof(XUIPropertyData), nullptr);
  XUIElementPropVal_SetFloat(&value, width);
  SetProperty(static_cast<XUIPropertyData*>(node->mProperties->Element(0)), WidthRow(), value);
  if (id) {
    // Reusing the local is fine, as SetProperty has already made a separate copy of the width.
    XUIElementPropVal_SetString(&value, id);
    SetProperty(static_cast<XUIPropertyData*>(node->mProperties->Element(1)), IdRow(), value);
  }
  // Frees the local's own id string; the record holds another copy.
  XUIElementPropVal_Destruct(&value);
  node->mFlags |= kXUIObjectDataOwnsProperties;
}

// A root with two children, named frames, resolved frames and one track with
// string keyframe values: everything a loader builds, owned by the root.
XUIObjectData* MakeTree() {
  // The node itself comes from the XUI allocator because it is freed either by its last Release or
  // by XuiFree.
  XUIObjectData* root = static_cast<XUIObjectData*>(XuiAllocFunc(sizeof(XUIObjectData)));
  XUIObjectData_Construct(root);
  GiveProperties(root, "Scene", 480.0f);
  // The children need constructing here, since GiveProperties adds to their flags and would
  // otherwise build on undefined bits.
  root->mChildren = XUIAllocatedArray_Allocate(2, sizeof(XUIObjectData), ConstructNode);
  root->mFlags |= kXUIObjectDataOwnsChildren;
  GiveProperties(static_cast<XUIObjectData*>(root->mChildren->Element(0)), "Play", 60.0f);
  GiveProperties(static_cast<XUIObjectData*>(root->mChildren->Element(1)), "Title", 90.0f);

  root->mNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedframeData>(2);
  // The count is stored apart from the array, so the two must be kept in step.
  root->mNamedFrameCount = 2;
  for (std::uint32_t i = 0; i < 2; ++i) XUINamedframeData_Construct(&root->mNamedFrames[i]);
  root->mNamedFrames[1].mName = XuiName::AddString("Press");
  root->mResolvedNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedFrame>(2);

  root->mTimelines = Xui::XuiCountedArrayAlloc<XUISubtimelineData>(1);
  root->mTimelineCount = 1;
  XUISubtimelineData& track = root->mTimelines[0];
  XUISubtimelineData_Construct(&track);
  track.mId = XuiName::AddString("Play");
  track.mPathCount = 1;
  track.mPaths = Xui::XuiCountedArrayAlloc<XUITimelinePropPath>(1);
  XUITimelinePropPath_InitSingle(&track.mPaths[0], *Xui::XuiFindPropDefName("Text"));
  track.mPathWords = static_cast<std::uint32_t*>(gf_calloc(1, sizeof(std::uint32_t)));
  track.mKeyframeCount = 2;
  track.mKeyframes = Xui::XuiCountedArrayAlloc<XUIKeyframeData>(2);
  // Gives keyframes at times 0 and 30 with the strings "start" and "end", so destroying the track
  // has text to release in each.
  for (std::uint32_t k = 0; k < 2; ++k) {
    XUIKeyframeData& keyframe = track.mKeyframes[k];
    keyframe.mTime = k * 30;
    keyframe.mValueCount = 1;
    keyframe.mValues = Xui::XuiCountedArrayAlloc<XUIElementPropVal>(1);
    XUIElementPropVal_SetString(&keyframe.mValues[0], k ? "end" : "start");
  }
  // Two runtime frames with one value each. The second receives its own string, which has to be
  // freed separately from the loaded keyframes.
  track.mRuntimeKeyframes = XUIKeyFrame_AllocArray(2, 1, nullptr);
  XUIElementPropVal_SetString(&track.mRuntimeKeyframes[1].mValues[0], "built");
  return root;
}

}  // namespace

TEST(XUIObjectData, ReferenceCountsFreeTheTreeAtZero) {
  XUIObjectData* root = MakeTree();
  // The count stays at zero instead of wrapping round, and the tree is not freed, so it can still
  // be used below.
  EXPECT_EQ(XUIObjectData_Release(root), 0u) << "a fresh root has no references to drop";
  EXPECT_EQ(root->mRefCount, 0u);
  XUIObjectData_AddRef(root);
  XUIObjectData_AddRef(root);
  EXPECT_EQ(XUIObjectData_Release(root), 1u);
  // This drop from 1 to 0 frees the root, so the pointer must not be used afterwards.
  EXPECT_EQ(XUIObjectData_Release(root), 0u) << "destructed and freed; the sanitizer sees any leak";
  EXPECT_EQ(XUIObjectData_Release(nullptr), 0u);
}

TEST(XUIObjectData, NodeThatOwnsNothingSurvivesDestruction) {
  XUIObjectData* root = MakeTree();
  XUIAllocatedArray* properties = root->mProperties;
  // This flag overrides the other ownership flags: the first Destruct leaves the properties in
  // place. Clearing it lets the second one release them.
  root->mFlags |= kXUIObjectDataNotOwner;
  XUIObjectData_Destruct(root);
  EXPECT_EQ(root->mProperties, properties);
  root->mFlags &= ~kXUIObjectDataNotOwner;
  XUIObjectData_Destruct(root);
  EXPECT_EQ(root->mProperties, nullptr);
  // Destruct released the contents, but the node's own memory remains to be freed.
  XuiFree(root);
}

TEST(XUIObjectData, IdsAndChildLookup) {
  XUIObjectData* root = MakeTree();
  char const* id = nullptr;
  XUIObjectData_GetId(root, &id);
  EXPECT_STREQ(id, "Scene");
  XUIObjectData* title = XUIObjectData_FindChildById(root, "Title");
  ASSERT_NE(title, nullptr);
  // The result points into the child array itself and is not a copy.
  EXPECT_EQ(title, root->mChildren->Element(1));
  EXPECT_EQ(XUIObjectData_FindChildById(root, "Missing"), nullptr);

  // This node lives on the stack, so it may be destructed but must never reach the freeing step of
  // Release.
  XUIObjectData bare;
  XUIObjectData_Construct(&bare);
  GiveProperties(&bare, nullptr, 10.0f);
  XUIObjectData_GetId(&bare, &id);
  EXPECT_EQ(id, XuiName::s_EmptyString) << "no Id property: the empty id";
  EXPECT_EQ(XUIObjectData_FindChildById(&bare, ""), nullptr) << "no children";
  EXPECT_TRUE(XUIObjectData_SetId(&bare, "New")) << "nothing to change counts as success";
  XUIObjectData_GetId(&bare, &id);
  EXPECT_EQ(id, XuiName::s_EmptyString);
  XUIObjectData_Destruct(&bare);
  // With no references held this changes nothing, which is why the root can still be destructed
  // next.
  XUIObjectData_Release(root);
  XUIObjectData_Destruct(root);
  XuiFree(root);
}

TEST(XUIObjectData, SetIdRefusesAnIdAChildCarries) {
  XUIObjectData* root = MakeTree();
  char const* id = nullptr;
  XUIObjectData_GetId(root, &id);
  // "Play" already belongs to the first child, so the rename is refused and the old id stays.
  EXPECT_FALSE(XUIObjectData_SetId(root, "Play"));
  XUIObjectData_GetId(root, &id);
  EXPECT_STREQ(id, "Scene");
  EXPECT_TRUE(XUIObjectData_SetId(root, "Cover"));
  XUIObjectData_GetId(root, &id);
  EXPECT_STREQ(id, "Cover") << "the cached id is dropped";
  XUIObjectData_Destruct(root);
  XuiFree(root);
}

TEST(XUIObjectData, ElementDefaultBounds) {
  tMath::tVector<float, 2> size(1, 1);
  // The class serves purely as a lookup key, so the address of any object will do.
  _XUICLASS* someClass = reinterpret_cast<_XUICLASS*>(&size);
  // An unregistered class returns false but still writes a fallback size of 60 by 30.
  EXPECT_FALSE(XuiGetElementDefaultBounds(someClass, &size));
  EXPECT_EQ(size.x, 60.0f);
  EXPECT_EQ(size.y, 30.0f);
  EXPECT_TRUE(XuiGetElementDefaultBounds(nullptr, &size));
  EXPECT_TRUE(XuiRegisterElementDefaultBounds(someClass, tMath::tVector<float, 2>(100, 20)));
  // A second registration is refused and the first one stays, so the lookup below still gives 100
  // by 20.
  EXPECT_FALSE(XuiRegisterElementDefaultBounds(someClass, tMath::tVector<float, 2>(5, 5)));
  EXPECT_TRUE(XuiGetElementDefaultBounds(someClass, &size));
  EXPECT_EQ(size.x, 100.0f);
  EXPECT_EQ(size.y, 20.0f);
  // The table outlives this test, and its key is the address of a local that is about to
  // disappear.
  Xui::XuiClearElementDefaultBounds();
}

TEST(XUINamedframeData, CopyInternsAndRefusesNull) {
  XUINamedframeData source;
  XUINamedframeData_Construct(&source);
  EXPECT_EQ(source.mName, XuiName::s_EmptyString);
  // Held in a std::string so that the name starts outside the intern table and the copy has to add
  // it.
  std::string name = "GotoEnd";
  source.mName = name.c_str();
  source.mParameter = "End";
  source.mTime = 12;
  source.mCommand = kXUINamedFrameGotoAndStop;
  XUINamedframeData copy;
  XUINamedframeData_Construct(&copy);
  // The destination comes first here, while the keyframe and property path copies take the source
  // first.
  ASSERT_EQ(XUINamedframeData_CopyTo(&copy, &source), 0);
  EXPECT_EQ(copy.mName, XuiName::AddString("GotoEnd"));
  EXPECT_STREQ(copy.mParameter, "End");
  EXPECT_EQ(copy.mTime, 12u);
  EXPECT_EQ(copy.mCommand, kXUINamedFrameGotoAndStop);
  EXPECT_EQ(XUINamedframeData_CopyTo(nullptr, &source), XUI_E_FAIL);
  EXPECT_EQ(XUINamedframeData_CopyTo(&copy, nullptr), XUI_E_FAIL);
}

TEST(XUIKeyframeData, CopyIsDeepAndSharedValuesAreNotFreed) {
  XUIKeyframeData source;
  XUIKeyframeData_Construct(&source);
  source.mTime = 30;
  // One field packs the shared flag together with the interpolation kind, which sits above it at a
  // fixed shift.
  source.mBits = kXUIKeyframeDataShared | (kXUIKeyFrameEased << kXUIKeyframeDataInterpolationShift);
  source.mEaseIn = -50;
  source.mValueCount = 2;
  source.mValues = Xui::XuiCountedArrayAlloc<XUIElementPropVal>(2);
  XUIElementPropVal_SetString(&source.mValues[0], "Hello");
  XUIElementPropVal_SetFloat(&source.mValues[1], 0.5f);

  XUIKeyframeData copy;
  XUIKeyframeData_Construct(&copy);
  ASSERT_EQ(XUIKeyframeData_CopyTo(&source, &copy), 0);
  EXPECT_EQ(copy.mTime, 30u);
  EXPECT_EQ(XUIKeyframeData_Interpolation(&copy), kXUIKeyFrameEased);
  EXPECT_EQ(copy.mBits & kXUIKeyframeDataShared, 0) << "the copy owns its values";
  EXPECT_EQ(copy.mEaseIn, -50);
  EXPECT_NE(copy.mValues[0].mString, source.mValues[0].mString);
  EXPECT_STREQ(copy.mValues[0].mString, "Hello");
  EXPECT_EQ(copy.mValues[1].mFloats[0], 0.5f);
  EXPECT_EQ(XUIKeyframeData_CopyTo(&copy, &copy), 0);

  // Reset empties the values but keeps their array, so Destruct still has that array to free.
  XUIKeyframeData_Reset(&copy);
  EXPECT_EQ(copy.mValues[0].mType, kXUIPropValTypeEmpty);
  XUIKeyframeData_Destruct(&copy);
  EXPECT_EQ(copy.mValues, nullptr);

  XUIKeyframeData_Destruct(&source);
  ASSERT_NE(source.mValues, nullptr) << "shared values are left alone";
  // Clearing the bits removes the shared flag, so the next Destruct does free the values.
  source.mBits = 0;
  XUIKeyframeData_Destruct(&source);
}

TEST(XUITimelinePropPath, CopyMakesPrivateRows) {
  XUITimelinePropPath source;
  ASSERT_EQ(XUITimelinePropPath_InitSingle(&source, *Xui::XuiFindPropDefName("Opacity")), 0);
  XUITimelinePropPath copy;
  XUITimelinePropPath_Construct(&copy);
  ASSERT_EQ(XUITimelinePropPath_CopyTo(&source, &copy), 0);
  ASSERT_EQ(copy.mCount, 1);
  // The copy has rows of its own, so either path can be released without affecting the other.
  EXPECT_NE(copy.mDefinitions[0], source.mDefinitions[0]);
  EXPECT_STREQ(copy.mDefinitions[0]->mName, "Opacity");
  ASSERT_EQ(XUITimelinePropPath_CopyTo(&copy, &source), 0) << "replaces the destination's own rows";
  XUITimelinePropPath_Destruct(&copy);
  XUITimelinePropPath_Clear(&source);
  EXPECT_EQ(source.mDefinitions, nullptr);
}

TEST(XUIKeyFrame, ArraysShareOneValueBlock) {
  // A made-up non-null address shows that a request for zero frames really writes null to the
  // output.
  XUIElementPropVal* block = reinterpret_cast<XUIElementPropVal*>(1);
  EXPECT_EQ(XUIKeyFrame_AllocArray(0, 3, &block), nullptr);
  EXPECT_EQ(block, nullptr);
  XUIKeyFrame* frames = XUIKeyFrame_AllocArray(3, 2, &block);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames[0].mValues, block);
  // All frames draw on one block with two values each, so frame 2 begins after 2 * 2 = 4 values.
  EXPECT_EQ(frames[2].mValues, block + 4);
  EXPECT_EQ(frames[1].mValues[1].mType, kXUIPropValTypeEmpty);
  XUIElementPropVal_SetString(&frames[2].mValues[1], "last");
  // Both counts are passed again because the string in the last frame must be released along with
  // the shared block.
  XUIKeyFrame_DeleteArray(frames, 3, 2);
  XUIKeyFrame_DeleteArray(nullptr, 3, 2);
}
