/*
 * Plays one track: it turns the track's clock into a frame, finds the keyframes around that frame
 * and writes their values into the target's property objects. Play, GotoFrame and Run each set
 * mTime first and then call ShowFrame, which writes a keyframe that matches exactly or blends two
 * neighbours at mTime. Value i of a keyframe belongs to binding i, so the two arrays must agree in
 * order and count. mControl.mState is the current state and mAckState trails it, so a track needs
 * one more Run after its end to count as stopped.
 */
#include "Xui/Core/XUISubtimeline.h"

#include <cstring>

#include "Base/StillScene.h"
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiElementTree.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/tQuaternionSlerp.h"

using Xui::XuiFrameToMs;
using Xui::XuiMsToFrame;

namespace {

bool NameIs(char const* name, char const* text) { return name == text || std::strcmp(name, text) == 0; }

// The transform bit a property name stands for, 0 for any other name.
std::uint32_t TransformBit(XUIElementPropDef const* definition) {
  char const* name = definition->mName;
  if (!name) return 0;
  switch (name[0]) {
    case 'P':
      if (NameIs(name, "Pivot")) return kXuiTransformPivot;
      if (NameIs(name, "Position")) return kXuiTransformPosition;
      return 0;
    case 'S':
      return NameIs(name, "Scale") ? kXuiTransformScale : 0;
    case 'R':
      return NameIs(name, "Rotation") ? kXuiTransformRotation : 0;
    default:
      return 0;
  }
}

// A "Show" binding whose value hides the element: nothing else is written.
bool HidesElement(XUIElementPropDef const* definition, XUIElementPropVal const& value) {
  return definition->mName && NameIs(definition->mName, "Show") && value.mType == kXUIPropValTypeBool &&
         value.mUint == 0;
}

// A binding that can be written: the loader leaves the definition null when
// no level of the target knows the property.
bool Usable(XUIPropBinding const& binding) { return binding.mPropObj && binding.mDefinition; }

void MarkTransform(_XUIOBJ* target, std::uint32_t bits) {
  auto mark = Xui::XuiGetElementTree().mSetTransformChangeBits;
  if (mark) mark(target, bits);
}

void SetValue(XUIPropBinding const& binding, XUIElementPropVal const& value) {
  binding.mPropObj->SetProperty(binding.mDefinition->mIndex, binding.mIndex, &value);
}

// Writes keyframe k with or without the once-per-frame bindings; the bits are
// marked even when there are none, unless "Show" hid the element.
void WriteKeyFrame(_XUIOBJ* target, XUISubtimeline* sub, std::int32_t k, bool all) {
  XUIKeyFrame const& keyframe = sub->mKeyframes[k];
  std::uint32_t bits = 0;
  for (std::int32_t i = 0; i < sub->mBindingCount; ++i) {
    XUIPropBinding const& binding = sub->mBindings[i];
    if (!Usable(binding)) continue;
    if (!all && (binding.mDefinition->mFlags & kXUIPropDefFlagOncePerFrame)) continue;
    // The value is written before the Show test, so a false Show reaches the element and the
    // bindings after it are left out.
    SetValue(binding, keyframe.mValues[i]);
    if (HidesElement(binding.mDefinition, keyframe.mValues[i])) return;
    bits |= TransformBit(binding.mDefinition);
  }
  MarkTransform(target, bits);
}

// The keyframes (lo, lo + 1) around a frame; at least two keyframes.
std::int32_t Bracket(XUISubtimeline const* sub, std::int32_t frame) {
  std::int32_t const count = sub->mKeyframeCount;
  if (count <= 2) return 0;
  std::uint32_t const f = static_cast<std::uint32_t>(frame);
  std::int32_t lo = 0;
  std::int32_t hi = count - 1;
  std::int32_t mid = hi / 2;
  // Keeps lo before f (or at 0) and hi at or after f (or at the last). With times 0, 10, 20, 30
  // and f = 20, the pair goes 0,3 then 1,3 then 1,2, and 1 is returned: an exact match ends up at
  // lo + 1, except for the first keyframe.
  while (lo != mid) {
    if (sub->mKeyframes[mid].mTime < f) {
      lo = mid;
    } else {
      hi = mid;
    }
    mid = (lo + hi) / 2;
  }
  return lo;
}

// One coordinate of a cubic curve whose end values are fixed at 0 and 1, so only the two inner
// control values enter. For s = 0.5, p1 = 0 and p2 = 1 it gives 0 + 0.375 + 0.125 = 0.5.
float Bezier(float s, float p1, float p2) {
  float const u = 1.0f - s;
  return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

// The ease curve runs from (0, 0) to (1, 1) through the two control points and
// maps the time fraction t (x) to the value fraction (y): the curve's
// parameter is found where x = t, so control points on the diagonal give
// linear motion whatever their distance.
float Ease(float t, float const control1[2], float const control2[2]) {
  // Written with negations so that a NaN is handed back too, like any t at or beyond the ends.
  if (!(t > 0.0f) || !(t < 1.0f)) return t;
  float lo = 0.0f;
  float hi = 1.0f;
  // Halving relies on the curve's x rising with the parameter. With control x of 1/3 and 2/3, x
  // equals the parameter, so t = 0.5 settles at 0.5, and control y of 0 and 0 then give 0.125.
  for (int i = 0; i < 32; ++i) {
    float const mid = 0.5f * (lo + hi);
    if (Bezier(mid, control1[0], control2[0]) < t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return Bezier(0.5f * (lo + hi), control1[1], control2[1]);
}

bool HasKeyframes(XUISubtimeline const* sub) { return sub->mKeyframes && sub->mKeyframeCount > 0; }

// Shows frame f: a keyframe of exactly that time, else the interpolation of
// the two around it. A track of one keyframe holds it; one of none is idle.
void ShowFrame(XUISubtimeline* sub, std::int32_t frame, bool all) {
  if (!HasKeyframes(sub)) return;
  if (sub->mKeyframeCount == 1) {
    WriteKeyFrame(sub->mTarget, sub, 0, all);
    return;
  }
  std::int32_t const lo = Bracket(sub, frame);
  std::uint32_t const f = static_cast<std::uint32_t>(frame);
  if (sub->mKeyframes[lo].mTime == f) {
    WriteKeyFrame(sub->mTarget, sub, lo, all);
  } else if (sub->mKeyframes[lo + 1].mTime == f) {
    WriteKeyFrame(sub->mTarget, sub, lo + 1, all);
  } else {
    Xui::XUIInterpolateKeyFrame(sub->mTarget, sub, frame, lo, lo + 1);
  }
}

void FreeBindings(XUISubtimeline* sub) {
  Xui::XuiCountedArrayFree(sub->mBindings, [](XUIPropBinding*) {});
  sub->mBindings = nullptr;
}

// Keeps a negative count from turning into a huge unsigned one: -1 would become 4294967295.
std::int32_t CountOf(std::int32_t count) { return count > 0 ? count : 0; }

}  // namespace

void XUISubtimeline_Construct(XUISubtimeline* sub) { std::memset(sub, 0, sizeof(*sub)); }

void XUISubtimeline_Destruct(XUISubtimeline* sub) {
  // Shared keyframes are only let go of here. For owned ones the binding count tells how many
  // values each keyframe holds, so it must still be intact at this point.
  if (!sub->mKeyframesShared) {
    XUIKeyFrame_DeleteArray(sub->mKeyframes, static_cast<std::uint32_t>(CountOf(sub->mKeyframeCount)),
                            static_cast<std::uint32_t>(CountOf(sub->mBindingCount)));
  }
  sub->mKeyframes = nullptr;
  sub->mKeyframeCount = 0;
  FreeBindings(sub);
  sub->mBindingCount = 0;
}

void XUISubtimeline_Reset(XUISubtimeline* sub) { XUITimelineCtl_Reset(&sub->mControl); }

// Reads the last keyframe only, so it relies on the ascending order that InsertKeyFrame keeps; a
// track without keyframes has length 0.
std::int32_t XUISubtimeline_GetAnimLength(XUISubtimeline const* sub) {
  if (!HasKeyframes(sub)) return 0;
  return static_cast<std::int32_t>(sub->mKeyframes[sub->mKeyframeCount - 1].mTime);
}

// Both words must agree: when Run reaches the end it stops mState, but mAckState keeps its old
// value until the following Run.
bool XUISubtimeline_IsStopped(XUISubtimeline const* sub) {
  return sub->mControl.mState == kXUITimelineStopped && sub->mAckState == kXUITimelineStopped;
}

std::int32_t XUISubtimeline_NotifyOwner(XUISubtimeline* sub, std::uint32_t message) {
  return Xui::XuiSendHandleMessage(sub->mTarget, message, sub->mTarget);
}

// Shows the initial frame at once; time moves only with Run. For a track of length 40, start 10,
// initial 60 and end -1 give end 40, shown frame 40 and an mInitialOffset of 50, which is taken
// from the uncut initial frame.
void XUISubtimeline_Play(XUISubtimeline* sub, std::int32_t start, std::int32_t initial, std::int32_t end,
                         std::uint32_t loop, std::uint32_t notify) {
  if (end < 0 || end > sub->mLength) end = sub->mLength;
  XUITimelineCtl& control = sub->mControl;
  control.mLoop = loop;
  control.mStartNotify = notify ? start : -1;
  control.mEndNotify = notify ? end : -1;
  std::int32_t const frame = initial < sub->mLength ? initial : sub->mLength;
  control.mEndFrame = end;
  control.mStartFrame = start;
  sub->mInitialOffset = initial - start;
  control.mState = kXUITimelinePlayRequested;
  sub->mAckState = kXUITimelineStopped;
  sub->mTime = XuiFrameToMs(frame);
  ShowFrame(sub, frame, true);
}

// Moves the clock and the shown values but leaves the play state alone; a frame past the last
// keyframe shows the last one.
void XUISubtimeline_GotoFrame(XUISubtimeline* sub, std::int32_t frame) {
  std::int32_t const f = frame < sub->mLength ? frame : sub->mLength;
  sub->mTime = XuiFrameToMs(f);
  ShowFrame(sub, f, true);
}

void XUISubtimeline_Run(XUISubtimeline* sub, std::int32_t milliseconds) {
  XUITimelineCtl& control = sub->mControl;
  if (control.mState == kXUITimelineStopped) {
    if (sub->mAckState == kXUITimelineStopped) return;
    // Stopped since the last step: the end frame is shown once more.
    sub->mAckState = kXUITimelineStopped;
  } else if (control.mState == kXUITimelinePlayRequested) {
    control.mState = kXUITimelineRunning;
    sub->mAckState = kXUITimelinePlayRequested;
  }
  std::int32_t const previous = XuiMsToFrame(sub->mTime);
  sub->mTime += milliseconds;
  std::int32_t const current = XuiMsToFrame(sub->mTime);
  // The comparison is unsigned, so a negative current frame counts as past the end. Reaching the
  // end frame is enough: with end 30, a step to frame 30 ends the range.
  if (static_cast<std::uint32_t>(control.mEndFrame) <= static_cast<std::uint32_t>(current)) {
    std::int32_t const f = control.mEndFrame < sub->mLength ? control.mEndFrame : sub->mLength;
    sub->mTime = XuiFrameToMs(f);
    ShowFrame(sub, f, true);
    if (control.mLoop) {
      control.mState = kXUITimelinePlayRequested;
      // A loop goes back to the start frame and drops the time that ran past the end; no value of
      // the new round is written until the next Run.
      sub->mTime = XuiFrameToMs(control.mStartFrame);
    } else {
      control.mState = kXUITimelineStopped;
    }
    return;
  }
  // Bindings written once per frame are not rewritten within one frame.
  ShowFrame(sub, current, previous != current);
}

// A keyframe of a known time is overwritten in place; a new time builds a whole new array, so
// pointers to stored keyframes do not outlive such an insert.
XUIKeyFrame* XUISubtimeline_InsertKeyFrame(XUISubtimeline* sub, XUIKeyFrame const* keyframe) {
  if (sub->mKeyframesShared || !keyframe) return nullptr;
  std::int32_t const count = CountOf(sub->mKeyframeCount);
  std::int32_t const values = CountOf(sub->mBindingCount);
  for (std::int32_t k = 0; k < count && sub->mKeyframes; ++k) {
    XUIKeyFrame& stored = sub->mKeyframes[k];
    if (stored.mTime != keyframe->mTime) continue;
    // A stored keyframe passed back in is already in place, and copying it would give memcpy the
    // same memory as source and destination, which it does not allow.
    if (&stored == keyframe) return &stored;
    stored.mInterpolation = keyframe->mInterpolation;
    std::memcpy(stored.mControl1, keyframe->mControl1, sizeof(stored.mControl1));
    std::memcpy(stored.mControl2, keyframe->mControl2, sizeof(stored.mControl2));
    if (keyframe->mValues && stored.mValues) {
      for (std::int32_t i = 0; i < values; ++i) XUIElementPropVal_Copy(&stored.mValues[i], &keyframe->mValues[i]);
    }
    return &stored;
  }
  XUIKeyFrame* array =
      XUIKeyFrame_AllocArray(static_cast<std::uint32_t>(count + 1), static_cast<std::uint32_t>(values), nullptr);
  // Nothing in the track has changed yet, so running out of memory leaves it as it was.
  if (!array) return nullptr;
  XUIKeyFrame* inserted = nullptr;
  std::int32_t from = 0;
  for (std::int32_t k = 0; k <= count; ++k) {
    // Merges the new keyframe before the first later one, or at the end once from has reached
    // count. Stored 0, 10, 30 and a new 20 give 0, 10, 20, 30: at k = 2 the new one is taken and
    // from stays at 2, so 30 follows at k = 3.
    bool const here = !inserted && (from == count || sub->mKeyframes[from].mTime > keyframe->mTime);
    XUIKeyFrame const& source = here ? *keyframe : sub->mKeyframes[from];
    XUIKeyFrame& target = array[k];
    target.mTime = source.mTime;
    target.mInterpolation = source.mInterpolation;
    std::memcpy(target.mControl1, source.mControl1, sizeof(target.mControl1));
    std::memcpy(target.mControl2, source.mControl2, sizeof(target.mControl2));
    if (source.mValues && target.mValues) {
      for (std::int32_t i = 0; i < values; ++i) XUIElementPropVal_Copy(&target.mValues[i], &source.mValues[i]);
    }
    if (here) {
      inserted = &target;
    } else {
      ++from;
    }
  }
  XUIKeyFrame_DeleteArray(sub->mKeyframes, static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(values));
  sub->mKeyframes = array;
  sub->mKeyframeCount = count + 1;
  sub->mLength = XUISubtimeline_GetAnimLength(sub);
  return inserted;
}

void XUISubtimeline_Detach(XUISubtimeline*) {}
void XUISubtimeline_SetKeyFrames(XUISubtimeline*) {}
void XUISubtimeline_Clear(XUISubtimeline*) {}

namespace Xui {

void XUIApplyKeyFrame(_XUIOBJ* target, XUISubtimeline* sub, std::int32_t keyframe, std::int32_t all) {
  if (!HasKeyframes(sub) || keyframe < 0 || keyframe >= sub->mKeyframeCount) return;
  WriteKeyFrame(target, sub, keyframe, all != 0);
}

// The frame argument is ignored: the position comes from mTime, so blended values keep moving
// between two steps that fall in the same frame.
void XUIInterpolateKeyFrame(_XUIOBJ* target, XUISubtimeline* sub, std::int32_t, std::int32_t from, std::int32_t to) {
  if (!HasKeyframes(sub) || from < 0 || to < 0 || from >= sub->mKeyframeCount || to >= sub->mKeyframeCount) return;
  // The blend writes the properties' storage itself, past their setters.
  StillScene::Mark();
  XUIKeyFrame const& a = sub->mKeyframes[from];
  XUIKeyFrame const& b = sub->mKeyframes[to];
  std::int32_t const msA = XuiFrameToMs(static_cast<std::int32_t>(a.mTime));
  std::int32_t const span = XuiFrameToMs(static_cast<std::int32_t>(b.mTime - a.mTime));
  // Steps hold A; so do two keyframes of one time, which have no span to divide.
  if (a.mInterpolation == kXUIKeyFrameStep || span == 0) {
    std::uint32_t bits = 0;
    for (std::int32_t i = 0; i < sub->mBindingCount; ++i) {
      XUIPropBinding const& binding = sub->mBindings[i];
      if (!Usable(binding) || (binding.mDefinition->mFlags & kXUIPropDefFlagOncePerFrame)) continue;
      SetValue(binding, a.mValues[i]);
      if (HidesElement(binding.mDefinition, a.mValues[i])) return;
      bits |= TransformBit(binding.mDefinition);
    }
    MarkTransform(target, bits);
    return;
  }
  // With A at 160 ms, a span of 80 ms and mTime at 200, t is 0.5, and a linear float going from 2
  // to 6 becomes 4.
  float t = static_cast<float>(sub->mTime - msA) / static_cast<float>(span);
  if (a.mInterpolation == kXUIKeyFrameEased) t = Ease(t, a.mControl1, a.mControl2);
  std::uint32_t bits = 0;
  for (std::int32_t i = 0; i < sub->mBindingCount; ++i) {
    XUIPropBinding const& binding = sub->mBindings[i];
    if (!Usable(binding)) continue;
    XUIElementPropDef const* definition = binding.mDefinition;
    XUIElementPropVal const& va = a.mValues[i];
    XUIElementPropVal const& vb = b.mValues[i];
    bits |= TransformBit(definition);
    std::uint32_t const type = definition->mType;
    int components = 0;
    if (type == kXUIPropValTypeFloat) components = 1;
    if (type == kXUIPropValTypeVector) components = 3;
    if (type == kXUIPropValTypeColor || type == kXUIPropValTypeQuaternion) components = 4;
    void* storage = nullptr;
    // Values of another type than the row's are stepped, through the setter's
    // type check, never read as floats.
    bool const blend = !(definition->mFlags & kXUIPropDefFlagNoInterpolation) && components != 0 && va.mType == type &&
                       vb.mType == type && binding.mPropObj->GetPropertyRef(definition->mIndex, &storage) >= 0 &&
                       storage;
    // A value that cannot be blended, such as a bool, holds A's value until B's time is reached.
    if (!blend) {
      SetValue(binding, va);
    } else if (type == kXUIPropValTypeQuaternion) {
      float result[4];
      if (std::memcmp(va.mFloats, vb.mFloats, sizeof(result)) == 0) {
        std::memcpy(result, va.mFloats, sizeof(result));
      } else {
        tMath::tVector<float, 4> const qa(va.mFloats[0], va.mFloats[1], va.mFloats[2], va.mFloats[3]);
        tMath::tVector<float, 4> const qb(vb.mFloats[0], vb.mFloats[1], vb.mFloats[2], vb.mFloats[3]);
        tMath::tVector<float, 4> const q = tMath::tQuaternionSlerp<float>(qa, qb, t);
        result[0] = q.x;
        result[1] = q.y;
        result[2] = q.z;
        result[3] = q.w;
      }
      std::memcpy(storage, result, sizeof(result));
    } else {
      float result[4];
      for (int c = 0; c < components; ++c) result[c] = va.mFloats[c] + (vb.mFloats[c] - va.mFloats[c]) * t;
      // Only the row's own component count is copied; storage of a single float has no room for
      // all four.
      std::memcpy(storage, result, static_cast<std::size_t>(components) * sizeof(float));
    }
    if (HidesElement(definition, va)) return;
  }
  // Blended values went past the setters, so this mark is what reports a changed transform;
  // without a transform property nothing is marked.
  if (bits) MarkTransform(target, bits);
}

}  // namespace Xui
