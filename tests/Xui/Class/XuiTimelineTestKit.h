#pragma once
// Timelines for elements built in code: named frames and one opacity track
// per animated element, from 0 at frame 0 to 1 at the given frame.
#include <utility>
#include <vector>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"

namespace timelinetest {

struct Frame {
  char const* mName;  // interned by the caller or a literal compared by text
  std::uint32_t mTime;
  std::uint32_t mCommand;
};

// Fills a sub-timeline that fades target's "Opacity" from 0 to 1 over length frames.
inline void FadeTrack(XUISubtimeline* sub, _XUIOBJ* target, std::uint32_t length) {
  XUISubtimeline_Construct(sub);
  sub->mTarget = target;
  sub->mBindingCount = 1;
  sub->mBindings = Xui::XuiCountedArrayAlloc<XUIPropBinding>(1);
  // The level that knows the property, from the outermost toward the base.
  for (_XUIOBJ* level = XuiGetOuter(target); level;) {
    if (XuiObjectGetPropertyDef(level, "Opacity", &sub->mBindings[0].mDefinition) >= 0) {
      sub->mBindings[0].mPropObj = Xui::XuiPropObjFromHandle(level);
      break;
    }
    _XUIOBJ* base = nullptr;
    XuiGetBaseObject(level, &base);
    level = base;
  }
  sub->mKeyframes = XUIKeyFrame_AllocArray(2, 1, nullptr);
  sub->mKeyframeCount = 2;
  sub->mKeyframes[0].mTime = 0;
  sub->mKeyframes[1].mTime = length;
  XUIElementPropVal_SetFloat(&sub->mKeyframes[0].mValues[0], 0.0f);
  XUIElementPropVal_SetFloat(&sub->mKeyframes[1].mValues[0], 1.0f);
  sub->mLength = XUISubtimeline_GetAnimLength(sub);
}

// A timeline owned by owner (framework memory, freed by the element), with the
// named frames and a fade track of the given length for each target.
inline XUITimeline* MakeTimeline(_XUIOBJ* owner, std::vector<Frame> const& frames,
                                 std::vector<std::pair<_XUIOBJ*, std::uint32_t> > const& fades) {
  XUITimeline* timeline = Xui::XuiNewTimeline();
  timeline->mOwner = owner;
  if (!frames.empty()) {
    timeline->mNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedFrame>(static_cast<std::uint32_t>(frames.size()));
    timeline->mNamedFrameCount = static_cast<std::int32_t>(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      XUINamedFrame& f = timeline->mNamedFrames[i];
      XUINamedFrame_Construct(&f);
      f.mName = frames[i].mName;
      f.mTime = frames[i].mTime;
      f.mCommand = frames[i].mCommand;
    }
  }
  if (!fades.empty()) {
    timeline->mSubtimelines = Xui::XuiCountedArrayAlloc<XUISubtimeline>(static_cast<std::uint32_t>(fades.size()));
    timeline->mSubtimelineCount = static_cast<std::int32_t>(fades.size());
    for (std::size_t i = 0; i < fades.size(); ++i) {
      FadeTrack(&timeline->mSubtimelines[i], fades[i].first, fades[i].second);
    }
  }
  XUITimeline_UpdateAnimLength(timeline);
  return timeline;
}

}  // namespace timelinetest
