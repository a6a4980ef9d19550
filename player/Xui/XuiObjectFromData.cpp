/*
 * Turns a tree of scene data into live objects, recursively. For each node the object is created
 * first, then its properties, default size, children and timeline are applied, and only then are
 * the init message and playback started. That order matters: tracks find their targets by id among
 * the children already added. Timelines are filled top down, from named frames to sub-timelines to
 * keyframes, and in shared mode the first build stores the resolved arrays in the data tree, where
 * later builds pick them up.
 */
#include "Xui/XuiObjectFromData.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Base/Math/float/tVector.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiElementDefaultBounds.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

using Xui::XuiTrace;

namespace {

constexpr float kHalfPi = 1.5707964f;

// Two nulls are equal, and a null differs from every text, so strcmp never receives a null.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// The string value of the node's "ClassOverride", or null.
char const* ClassOverride(XUIObjectData* node) {
  if (!node->mProperties) return nullptr;
  XUIPropertyData const* record =
      static_cast<XUIPropertyData const*>(XUIAllocatedArray_SearchByPropName("ClassOverride", node->mProperties));
  // A record without an owned value, or with a value that is not a string, counts as no override
  // at all.
  if (!record || !(record->mFlags & kXUIPropertyDataOwnsValue) || !record->mValue) return nullptr;
  if (record->mValue->mType != kXUIPropValTypeString) return nullptr;
  return record->mValue->mString;
}

// Looks name up on the object's levels from the outermost toward the base;
// level ends where the search ended.
std::int32_t FindOnLevels(_XUIOBJ* object, char const* name, XUIElementPropDef const** definition, _XUIOBJ** level) {
  *definition = nullptr;
  _XUIOBJ* at = XuiGetOuter(object);
  *level = at;
  std::int32_t status = XUI_E_PROPERTY_NOT_FOUND;
  while (at) {
    *level = at;
    status = XuiObjectGetPropertyDef(at, name, definition);
    // Only "not found" moves the search on to the base level; a hit or another error ends it. If
    // no base is left, "not found" is still the status answered.
    if (status != XUI_E_PROPERTY_NOT_FOUND) break;
    _XUIOBJ* base = nullptr;
    if (XuiGetBaseObject(at, &base) < 0) break;
    at = base;
  }
  // After a failure the definition is null, but level still names the last level tried, so callers
  // must test the definition and not the level.
  if (status < 0) *definition = nullptr;
  return status;
}

// Sets the node's properties on the live object. Each one is looked up again by name, because the
// object may be of an override class and the property may belong to a base level. A property that
// cannot be applied is skipped and the rest go on. The two flags tell ApplyDefaultSize which
// dimensions the data supplied.
void ApplyProperties(_XUIOBJ* object, XUIObjectData const* node, bool& width, bool& height) {
  XUIAllocatedArray* properties = node->mProperties;
  if (!properties) return;
  for (std::int32_t i = 0; i < properties->mCount; ++i) {
    XUIPropertyData const* record =
        static_cast<XUIPropertyData const*>(properties->Element(static_cast<std::uint32_t>(i)));
    if (!record->mDefinition || !record->mDefinition->mName) continue;
    XUIElementPropDef const* definition = nullptr;
    _XUIOBJ* level = nullptr;
    if (FindOnLevels(object, record->mDefinition->mName, &definition, &level) < 0 || !definition) {
      XuiTrace("[XuiObjectFromData] %s XuiCreateObject load props failed", kXuiRuntimeWarning);
      continue;
    }
    if (!(record->mFlags & kXUIPropertyDataOwnsValue) || !record->mValue || !definition->mSetter) continue;
    // The setter works on the instance of the level that declares the property, which need not be
    // the outermost one.
    void* instance = nullptr;
    if (XuiObjectFromHandle(level, &instance) < 0 || !instance) continue;
    definition->mSetter(definition->mIndex, instance, record->mValue);
    // The first letter spares most properties both comparisons.
    char const* name = definition->mName;
    if (name && name[0] == 'W' && SameText(name, "Width")) width = true;
    if (name && name[0] == 'H' && SameText(name, "Height")) height = true;
  }
}

// The send status is not checked: an object that does not fill in its bounds is taken as 0 by 0.
void CurrentBounds(_XUIOBJ* object, float& width, float& height) {
  XUIMessage message;
  XUIMessageGetBounds bounds = {0, 0};
  XuiMessageGetBounds(&message, &bounds);
  XuiSendMessage(object, &message);
  width = bounds.cx;
  height = bounds.cy;
}

// Fills in just the dimensions the data left out. Setting bounds takes both values, so the other
// one is read back first. With a class default of 100 by 40 and a node that gives only Width 250,
// the height branch reads 250 and sets 250 by 40.
void ApplyDefaultSize(_XUIOBJ* object, _XUICLASS* cls, bool width, bool height) {
  if (width && height) return;
  tMath::tVector<float, 2> size;
  XuiGetElementDefaultBounds(cls, &size);
  float w = 0, h = 0;
  if (!width) {
    CurrentBounds(object, w, h);
    XuiElementSetBounds(object, size[0], h);
  }
  if (!height) {
    // Read afresh, since the branch above may just have changed the width and the old value would
    // undo it.
    CurrentBounds(object, w, h);
    XuiElementSetBounds(object, w, size[1]);
  }
}

// Builds each child through XuiCreateObjectFromData, which comes back here for the grandchildren.
// The answer is the status of the last add attempted, or success when there was none.
std::int32_t AddChildren(_XUIOBJ* object, XUIObjectData* node, std::int32_t sendInit, std::int32_t playTimeline,
                         std::int32_t share) {
  std::int32_t result = XUI_S_OK;
  if (!node->mChildren) return result;
  for (std::int32_t i = 0; i < node->mChildren->mCount; ++i) {
    XUIObjectData* data = static_cast<XUIObjectData*>(node->mChildren->Element(static_cast<std::uint32_t>(i)));
    _XUIOBJ* child = nullptr;
    XuiCreateObjectFromData(data, &child, sendInit, playTimeline, share);
    // The child itself decides, not the creation status: a child whose timeline failed still
    // exists and is added to the tree.
    if (!child) continue;
    result = Xui::XuiElementAddChildNotify(object, child, false);
    if (result < 0) {
      // Nobody would hold a child that is not in the tree.
      XuiDestroyObject(child);
      continue;
    }
    XUIMessage message;
    XUIMessageParentChanged changed;
    XuiMessageParentChanged(&message, &changed, kXUIParentChangedAdded, nullptr, object);
    XuiSendMessage(child, &message);
  }
  return result;
}

std::int32_t AddTimeline(_XUIOBJ* object, XUIObjectData* node, std::int32_t share) {
  if (node->mTimelineCount <= 0 && node->mNamedFrameCount <= 0) return XUI_S_OK;
  XUITimeline* timeline = Xui::XuiNewTimeline();
  if (!timeline) return XUI_E_OUTOFMEMORY;
  // The node is passed twice, as the template to read and as the source whose cached arrays a
  // shared timeline borrows. The timeline is attached to the object only once it is completely
  // filled, so on failure it can be deleted here.
  std::int32_t const status = XuiCreateTimelineFromData(object, node, timeline, share, node);
  if (status < 0) {
    Xui::XuiDeleteTimeline(timeline);
    return status;
  }
  XuiElementSetTimeline(object, timeline);
  return status;
}

// The named frames of a timeline: the tree's resolved ones in shared mode
// (built on first use), else the timeline's own.
std::int32_t FillNamedFrames(XUITimeline* timeline, XUIObjectData* node, bool share) {
  std::int32_t const count = node->mNamedFrameCount > 0 && node->mNamedFrames ? node->mNamedFrameCount : 0;
  // An earlier shared build has already resolved these frames, so the timeline just points at
  // them.
  if (share && node->mResolvedNamedFrames) {
    timeline->mNamedFrames = node->mResolvedNamedFrames;
    timeline->mNamedFrameCount = count;
    return XUI_S_OK;
  }
  if (count == 0) return XUI_S_OK;
  XUINamedFrame* frames = Xui::XuiCountedArrayAlloc<XUINamedFrame>(static_cast<std::uint32_t>(count));
  if (!frames) return XUI_E_OUTOFMEMORY;
  if (share) node->mResolvedNamedFrames = frames;
  // The frames are attached before they are filled because the target search below goes through
  // the timeline.
  timeline->mNamedFrames = frames;
  timeline->mNamedFrameCount = count;
  for (std::int32_t i = 0; i < count; ++i) {
    XUINamedFrame_Construct(&frames[i]);
    frames[i].mName = node->mNamedFrames[i].mName;
    frames[i].mTime = node->mNamedFrames[i].mTime;
    frames[i].mCommand = node->mNamedFrames[i].mCommand;
  }
  // Targets need a second pass, since a frame may name one that comes later. If frame 0 jumps to
  // "End" and "End" is frame 2 at time 60, the target of frame 0 becomes 60, a time and not an
  // index. Commands up to kXUINamedFrameStop take no target, and an unknown name leaves the
  // constructed value.
  for (std::int32_t i = 0; i < count; ++i) {
    if (frames[i].mCommand <= kXUINamedFrameStop) continue;
    XUINamedFrame const* target = XUITimeline_FindNamedFrame(timeline, node->mNamedFrames[i].mParameter);
    if (target) frames[i].mTarget = static_cast<std::int32_t>(target->mTime);
  }
  return XUI_S_OK;
}

// The registered child node whose id the track names (the first with it).
bool TrackHasTarget(XUIObjectData* node, XUISubtimelineData const& track) {
  XUIObjectData* child = XUIObjectData_FindChildById(node, track.mId ? track.mId : "");
  // A child whose class is not registered is never created, so a track for it would have nothing
  // to animate.
  return child && child->mClassName && XuiFindClass(child->mClassName);
}

// A path goes by the name of its first definition. An empty path gives null, which the callers
// accept.
char const* PathName(XUITimelinePropPath const& path) {
  if (path.mCount <= 0 || !path.mDefinitions || !path.mDefinitions[0]) return nullptr;
  return path.mDefinitions[0]->mName;
}

// Places the two control points of an eased curve from (0, 0) to (1, 1), each at distance scale
// from its own end. Ease values turn the direction: with scale 50 and both eases 0, the angles are
// 45 and 225 degrees and the points are about (0.354, 0.354) and (0.646, 0.646), on the diagonal.
// An ease-in of 100 gives angle 0 and the point (0.5, 0); an ease-out of 100 gives 180 degrees and
// (0.5, 1).
void EaseControls(XUIKeyframeData const& data, XUIKeyFrame& keyframe) {
  float const scale = static_cast<float>(data.mEaseScale) / 100.0f;
  float const a = (static_cast<float>(data.mEaseIn) / -200.0f + 0.5f) * kHalfPi;
  float const b = kHalfPi * (3.0f - (static_cast<float>(data.mEaseOut) / 200.0f + 0.5f));
  keyframe.mControl1[0] = scale * std::cos(a);
  keyframe.mControl1[1] = scale * std::sin(a);
  keyframe.mControl2[0] = 1.0f + scale * std::cos(b);
  keyframe.mControl2[1] = 1.0f + scale * std::sin(b);
}

}  // namespace

std::int32_t XuiCreateObjectFromData(XUIObjectData* node, _XUIOBJ** out, std::int32_t sendInit,
                                     std::int32_t playTimeline, std::int32_t share) {
  if (!node || !out || !node->mClassName) return XUI_E_POINTER;
  char const* id = nullptr;
  XUIObjectData_GetId(node, &id);

  char const* className = node->mClassName;
  bool fallback = false;
  char const* override = ClassOverride(node);
  if (override && *override && !SameText(override, className)) {
    _XUICLASS* derived = XuiFindClass(override);
    _XUICLASS* own = XuiFindClass(className);
    // An override is taken only if it derives from the node's own class, so the node's properties
    // still exist on the object. Otherwise the node's own class is used and a warning is traced.
    if (derived && own && XuiClassDerivesFrom(derived, own)) {
      className = override;
      fallback = true;
    } else {
      XuiTrace("[XuiObjectFromData] %s The class \"%s\" override \"%s\" is wrong! : id = %s", kXuiRuntimeWarning,
               node->mClassName, override, id ? id : "");
    }
  }

  _XUIOBJ* object = nullptr;
  std::int32_t status = XuiCreateObject(className, &object);
  if (status == XUI_E_CLASS_NOT_REGISTERED) {
    XuiTrace("[XuiObjectFromData] %s The class \"%s\" was not registered.", kXuiRuntimeWarning, className);
    // Without an override there is no other class to try; with one, the node's own class gets a
    // second chance.
    if (!fallback) return XUI_E_CLASS_NOT_REGISTERED;
    status = XuiCreateObject(node->mClassName, &object);
    if (status == XUI_E_CLASS_NOT_REGISTERED) {
      XuiTrace("[XuiObjectFromData] %s The class \"%s\" was not registered.", kXuiRuntimeWarning, node->mClassName);
      return status;
    }
  }
  if (status < 0 || !object) {
    XuiTrace("[XuiObjectFromData] %s XuiCreateObject Failed: %s", kXuiRuntimeError, className);
    return status < 0 ? status : XUI_E_FAIL;
  }

  bool width = false, height = false;
  ApplyProperties(object, node, width, height);
  // The default size comes from the node's own class even when an override class was created.
  ApplyDefaultSize(object, XuiFindClass(node->mClassName), width, height);
  std::int32_t result = AddChildren(object, node, sendInit, playTimeline, share);
  // Runs after the children exist, because the tracks look them up by id. Its status replaces the
  // one from adding the children.
  if (node->mTimelineCount > 0 || node->mNamedFrameCount > 0) result = AddTimeline(object, node, share);

  if (sendInit) {
    XUIMessage message;
    // No init data: the device's zero word, read by scene classes as a null
    // XUIMessageInit pointer, which is a pointer's width here.
    XUIMessageInit payload{nullptr};
    XuiMessage(&message, XM_INIT);
    _XuiMessageExtra(&message, &payload, 4);
    XuiBroadcastMessage(object, &message);
  }
  *out = object;
  if (playTimeline) XuiElementPlayTimeline(object, 0, 0, -1, 1, 1);
  return result;
}

std::int32_t XuiCreateTimelineFromData(_XUIOBJ* element, XUIObjectData* node, XUITimeline* timeline, std::int32_t share,
                                       XUIObjectData* source) {
  if (!node || !timeline) return XUI_E_POINTER;
  timeline->mOwner = element;
  // Marked before the steps that can fail, so a timeline given up halfway already records that its
  // named frames belong to the tree.
  if (share) {
    timeline->mSourceData = source;
    timeline->mNamedFramesShared = 1;
  }
  std::int32_t status = FillNamedFrames(timeline, node, share != 0);
  if (status < 0) return status;

  // The usable tracks are gathered first so that the array has exactly one sub-timeline for each.
  // Of five tracks with one aimed at an unregistered class, four remain, in their old order.
  std::vector<XUISubtimelineData*> kept;
  for (std::int32_t i = 0; node->mTimelines && i < node->mTimelineCount; ++i) {
    if (TrackHasTarget(node, node->mTimelines[i])) kept.push_back(&node->mTimelines[i]);
  }
  if (!kept.empty()) {
    XUISubtimeline* subs = Xui::XuiCountedArrayAlloc<XUISubtimeline>(static_cast<std::uint32_t>(kept.size()));
    if (!subs) return XUI_E_OUTOFMEMORY;
    // All are constructed before the first is filled, so an early return leaves no raw entry
    // behind in the timeline.
    for (std::size_t i = 0; i < kept.size(); ++i) XUISubtimeline_Construct(&subs[i]);
    timeline->mSubtimelines = subs;
    timeline->mSubtimelineCount = static_cast<std::int32_t>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      _XUIOBJ* child = nullptr;
      // A track whose live child is not found keeps its slot as an empty, constructed
      // sub-timeline.
      if (XuiElementGetChildById(element, kept[i]->mId ? kept[i]->mId : "", &child) < 0 || !child) continue;
      status = XuiCreateSubtimelineFromData(child, kept[i], &subs[i], share, source);
      if (status < 0) return status;
    }
  }
  // Comes last because each sub-timeline gets its length only when it has been filled.
  XUITimeline_UpdateAnimLength(timeline);
  return XUI_S_OK;
}

std::int32_t XuiCreateSubtimelineFromData(_XUIOBJ* child, XUISubtimelineData* track, XUISubtimeline* sub,
                                          std::int32_t share, XUIObjectData* source) {
  if (!track || !sub) return XUI_E_POINTER;
  sub->mTarget = child;
  std::int32_t const paths = track->mPathCount > 0 && track->mPaths ? track->mPathCount : 0;
  // order[j]: the path whose value binding j takes ("Show" moves first).
  std::vector<std::int32_t> order(static_cast<std::size_t>(paths));
  for (std::int32_t j = 0; j < paths; ++j) order[static_cast<std::size_t>(j)] = j;
  std::int32_t show = -1;
  for (std::int32_t j = 0; j < paths; ++j) {
    if (SameText(PathName(track->mPaths[j]), "Show")) show = j;
  }
  // This is a swap, not a shift: for the paths Opacity, Width, Show the order becomes 2, 1, 0. If
  // several paths are named "Show", the last one is moved. Bindings and keyframe values both go
  // through this order and must stay in step.
  if (show > 0 && paths >= 2) std::swap(order[0], order[static_cast<std::size_t>(show)]);

  if (paths > 0) {
    XUIPropBinding* bindings = Xui::XuiCountedArrayAlloc<XUIPropBinding>(static_cast<std::uint32_t>(paths));
    if (!bindings) return XUI_E_OUTOFMEMORY;
    sub->mBindings = bindings;
    sub->mBindingCount = paths;
    for (std::int32_t j = 0; j < paths; ++j) {
      char const* name = PathName(track->mPaths[order[static_cast<std::size_t>(j)]]);
      XUIElementPropDef const* definition = nullptr;
      _XUIOBJ* level = nullptr;
      // Looked up on the live child, so the binding points at the level that declares the
      // property. A path without a name leaves both the definition and the property object null.
      if (name) FindOnLevels(child, name, &definition, &level);
      bindings[j].mDefinition = definition;
      bindings[j].mPropObj = level ? Xui::XuiPropObjFromHandle(level) : nullptr;
      bindings[j].mIndex = 0;
    }
  }
  if (share) {
    sub->mSourceData = source;
    sub->mKeyframesShared = 1;
  }
  std::int32_t const count = track->mKeyframeCount > 0 && track->mKeyframes ? track->mKeyframeCount : 0;
  sub->mKeyframeCount = count;
  if (share && track->mRuntimeKeyframes) {
    // The cached values are already in binding order, because the same track always yields the
    // same order.
    sub->mKeyframes = track->mRuntimeKeyframes;
  } else if (count > 0) {
    XUIKeyFrame* keyframes =
        XUIKeyFrame_AllocArray(static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(paths), nullptr);
    if (!keyframes) {
      // Keeps the count in line with the missing array, so that nobody walks keyframes that were
      // not allocated.
      sub->mKeyframeCount = 0;
      return XUI_E_OUTOFMEMORY;
    }
    if (share) track->mRuntimeKeyframes = keyframes;
    sub->mKeyframes = keyframes;
    for (std::int32_t k = 0; k < count; ++k) {
      XUIKeyframeData const& data = track->mKeyframes[k];
      XUIKeyFrame& keyframe = keyframes[k];
      keyframe.mTime = data.mTime;
      keyframe.mInterpolation = XUIKeyframeData_Interpolation(&data);
      if (keyframe.mInterpolation == kXUIKeyFrameEased) EaseControls(data, keyframe);
      // Each keyframe has a slot per path; a record with fewer values
      // leaves the rest empty, which no setter accepts.
      for (std::int32_t j = 0; j < paths && data.mValues; ++j) {
        std::int32_t const from = order[static_cast<std::size_t>(j)];
        // Slot j takes the value of path order[j], matching binding j. With the order 2, 1, 0,
        // slot 0 reads value 2; a record holding only two values leaves that slot empty.
        if (from < data.mValueCount) XUIElementPropVal_Copy(&keyframe.mValues[j], &data.mValues[from]);
      }
    }
  }
  sub->mLength = XUISubtimeline_GetAnimLength(sub);
  return XUI_S_OK;
}
