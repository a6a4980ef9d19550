#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUITimelineCtl.h"

class IXUIPropObj;
struct XUIElementPropDef;
struct XUIKeyFrame;

// One animated property of a track: the property object of the element level
// that defines it, its row, and the index argument passed to SetProperty.
struct XUIPropBinding {
  IXUIPropObj* mPropObj;
  XUIElementPropDef const* mDefinition;
  std::uint32_t mIndex;
};

// The track of one child element inside a timeline: keyframes in ascending
// time, one value per binding each, written into the target as it plays.
// Keyframes and bindings are framework blocks; the bindings are counted
// arrays (XuiCountedArray.h), always owned.
struct XUISubtimeline {
  XUITimelineCtl mControl;
  _XUIOBJ* mTarget;
  std::int32_t mKeyframeCount;
  XUIKeyFrame* mKeyframes;  // XUIKeyFrame_AllocArray; owned unless shared
  std::int32_t mLength;     // time of the last keyframe
  std::uint32_t mAckState;
  std::int32_t mInitialOffset;
  std::int32_t mTime;  // ms from frame 0
  std::int32_t mBindingCount;
  XUIPropBinding* mBindings;
  std::uint32_t mKeyframesShared;
  void* mSourceData;
};

// Transform bits marked after writing: "Pivot" 1, "Scale" 2, "Rotation" 4,
// "Position" 8 (Xui::TransformBits).
constexpr std::uint32_t kXuiTransformPivot = 1;
constexpr std::uint32_t kXuiTransformScale = 2;
constexpr std::uint32_t kXuiTransformRotation = 4;
constexpr std::uint32_t kXuiTransformPosition = 8;

void XUISubtimeline_Construct(XUISubtimeline* sub);
void XUISubtimeline_Destruct(XUISubtimeline* sub);
void XUISubtimeline_Reset(XUISubtimeline* sub);
std::int32_t XUISubtimeline_GetAnimLength(XUISubtimeline const* sub);
bool XUISubtimeline_IsStopped(XUISubtimeline const* sub);
std::int32_t XUISubtimeline_NotifyOwner(XUISubtimeline* sub, std::uint32_t message);
void XUISubtimeline_Play(XUISubtimeline* sub, std::int32_t start, std::int32_t initial, std::int32_t end,
                         std::uint32_t loop, std::uint32_t notify);
void XUISubtimeline_Run(XUISubtimeline* sub, std::int32_t milliseconds);
void XUISubtimeline_GotoFrame(XUISubtimeline* sub, std::int32_t frame);
// Stores a copy of the keyframe (its values are one per binding) in time
// order, overwriting one of the same time; the stored keyframe, or null when
// the keyframes are shared or memory runs out.
XUIKeyFrame* XUISubtimeline_InsertKeyFrame(XUISubtimeline* sub, XUIKeyFrame const* keyframe);
void XUISubtimeline_Detach(XUISubtimeline* sub);
void XUISubtimeline_SetKeyFrames(XUISubtimeline* sub);
void XUISubtimeline_Clear(XUISubtimeline* sub);

namespace Xui {
// Writes one keyframe's values; with all 0 the bindings written once per
// frame (row flag 0x20) are left out.
void XUIApplyKeyFrame(_XUIOBJ* target, XUISubtimeline* sub, std::int32_t keyframe, std::int32_t all);
// Writes the values between two keyframes at the track's current time.
void XUIInterpolateKeyFrame(_XUIOBJ* target, XUISubtimeline* sub, std::int32_t frame, std::int32_t from,
                            std::int32_t to);
}  // namespace Xui
