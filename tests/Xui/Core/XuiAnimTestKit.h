/*
 * Supplies the element class and the fixture on which the timeline tests are built. The fixture
 * registers the class, installs hooks through which the engine walks the test's element tree, and
 * builds timelines whose tracks are bound to the elements' properties. While the engine runs,
 * notices and transform marks collect in lists shared by the whole test program, which SetUp
 * empties for each test. Elements and timelines belong to the fixture and are released in
 * TearDown, timelines first. A track needs its bindings before its keyframes, and its keyframe
 * times before its length.
 */
#pragma once
// A small animated element class and builders of timelines, tracks and
// keyframes for the timeline engine's tests. Notices to the element and the
// transform bits the tracks mark are recorded.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiElementTree.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"

namespace animtest {

// mOuter is the handle returned by XuiGetOuter, so tests can compare it with what MakeElement gave
// them.
struct Notice {
  _XUIOBJ* mOuter;
  std::uint32_t mMessage;
  bool operator==(Notice const& o) const { return mOuter == o.mOuter && mMessage == o.mMessage; }
};

// A static inside an inline function is one object for the whole program, so the test sources that
// include this header see the same list.
inline std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}
inline std::vector<std::pair<_XUIOBJ*, std::uint32_t> >& TransformMarks() {
  static std::vector<std::pair<_XUIOBJ*, std::uint32_t> > marks;
  return marks;
}
// Called on every timeline notice, after it is recorded.
inline std::function<void(_XUIOBJ*, std::uint32_t)>& OnNotice() {
  static std::function<void(_XUIOBJ*, std::uint32_t)> hook;
  return hook;
}

// The property table below addresses these fields by offset, so a track can write them without
// naming this type. The initial values also serve as the "untouched" values that tests look for.
struct Animated : XuiObjectImplBase<Animated> {
  // Both "Opacity" and "Step" write here. A test that animates both on one element could not tell
  // them apart.
  float mOpacity = 1.0f;
  float mPosition[3] = {0, 0, 0};
  float mRotation[4] = {0, 0, 0, 1};
  float mColor[4] = {1, 1, 1, 1};
  std::int32_t mShow = 1;
  std::int32_t mIndex = 0;
  // Width is element 0 and Height is element 1, which the table reaches by adding 4 bytes to the
  // offset.
  float mSize[2] = {0, 0};
  char const* mId = nullptr;  // interned
  std::string mText;
  std::uint32_t mWrites = 0;  // writes through the setter of "Frame"
  std::uint32_t mFrame = 0;
  XUITimeline* mTimeline = nullptr;
  // Read by the tree hook that tells the engine whether to leave the timelines of this element's
  // children alone.
  bool mNoRecursion = false;
  std::vector<_XUIOBJ*> mChildren;

  static std::int32_t DispatchMessage(Animated* self, XUIMessage* message) {
    if (message->dwMessage == XM_TIMELINE_START || message->dwMessage == XM_TIMELINE_END) {
      // Recording comes before the hook, so a hook that destroys objects or clears the list
      // already finds the notice that triggered it.
      Notices().push_back({XuiGetOuter(self->m_hObj), message->dwMessage});
      // An empty std::function throws when called, hence the test first.
      if (OnNotice()) OnNotice()(XuiGetOuter(self->m_hObj), message->dwMessage);
    }
    return 0;
  }
  // Counts the call and then stores the value through the general setter. The count reveals a
  // repeated write even when the value stays the same.
  static std::int32_t SetFrame(std::uint32_t id, void* instance, XUIElementPropVal const* value) {
    ++static_cast<Animated*>(instance)->mWrites;
    return T_XuiObjectSetProp<Animated>(id, instance, value);
  }
  // The table is a static that is completed on the first call and then handed out unchanged.
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    static XUIElementPropDef rows[] = {
        XuiPropRow<Animated>("Opacity", kXUIPropValTypeFloat, Xui::XuiPropOffset(&Animated::mOpacity),
                             XuiDefault_FloatOne()),
        XuiPropRow<Animated>("Position", kXUIPropValTypeVector, Xui::XuiPropOffset(&Animated::mPosition),
                             XuiDefault_Vector()),
        XuiPropRow<Animated>("Rotation", kXUIPropValTypeQuaternion, Xui::XuiPropOffset(&Animated::mRotation),
                             XuiDefault_Quaternion()),
        XuiPropRow<Animated>("TextColor", kXUIPropValTypeColor, Xui::XuiPropOffset(&Animated::mColor),
                             XuiDefault_ColorWhite()),
        XuiPropRow<Animated>("Show", kXUIPropValTypeBool, Xui::XuiPropOffset(&Animated::mShow), XuiDefault_True()),
        XuiPropRow<Animated>("Text", kXUIPropValTypeString, Xui::XuiPropOffset(&Animated::mText),
                             XuiDefault_EmptyString(), kXUIPropDefFlagLibraryString),
        XuiPropRow<Animated>("Frame", kXUIPropValTypeUint, Xui::XuiPropOffset(&Animated::mFrame),
                             XuiDefault_UnsignedZero(), kXUIPropDefFlagOncePerFrame),
        XuiPropRow<Animated>("Step", kXUIPropValTypeFloat, Xui::XuiPropOffset(&Animated::mOpacity),
                             XuiDefault_FloatZero(), kXUIPropDefFlagNoInterpolation),
        XuiPropRow<Animated>("Id", kXUIPropValTypeString, Xui::XuiPropOffset(&Animated::mId), XuiDefault_EmptyString()),
        XuiPropRow<Animated>("Index", kXUIPropValTypeInt, Xui::XuiPropOffset(&Animated::mIndex),
                             XuiDefault_IntegerZero()),
        XuiPropRow<Animated>("Width", kXUIPropValTypeFloat, Xui::XuiPropOffset(&Animated::mSize),
                             XuiDefault_FloatZero()),
        XuiPropRow<Animated>("Height", kXUIPropValTypeFloat, Xui::XuiPropOffset(&Animated::mSize) + 4,
                             XuiDefault_FloatZero()),
    };
    constexpr unsigned long kRows = sizeof(rows) / sizeof(rows[0]);
    // The initializer of a static runs once, so the setter is patched and the table sorted a
    // single time, however often the class is asked for its properties.
    static bool const prepared = [] {
      // Index 6 is "Frame" in the order written above. This must come before the sort, which may
      // move the row, and the index must change if a row is added ahead of it.
      rows[6].mSetter = SetFrame;
      Xui::XuiSortPropDefTable(rows, kRows);
      return true;
    }();
    (void)prepared;
    *count = kRows;
    return rows;
  }
};

// The pointer starts out null, and the tree hooks rely on a null result for handles that have no
// instance.
inline Animated* Of(_XUIOBJ* object) {
  void* instance = nullptr;
  XuiObjectFromHandle(object, &instance);
  return static_cast<Animated*>(instance);
}

// mTarget is the frame that a goto command leaps to. Entries with other commands pass -1.
struct FrameSpec {
  char const* mName;
  std::uint32_t mTime;
  std::uint32_t mCommand;
  std::int32_t mTarget;
};

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tMath::generateFloatTrigonometricFunctionTable();
    XuiInit(nullptr);
    // The class has to be registered before the inheriting tree is built, and both must be done
    // before the first MakeElement.
    XUIClass record = Animated::ClassRecord("XuiElement", nullptr);
    ASSERT_EQ(XuiRegisterClass(&record, &Animated::s_hClass), 0);
    ASSERT_EQ(XuiBuildInheritingTree(), 0);
    Xui::XuiElementTree tree;
    tree.mGetFirstChild = [](_XUIOBJ* o) -> _XUIOBJ* {
      Animated* a = Of(o);
      return a && !a->mChildren.empty() ? a->mChildren.front() : nullptr;
    };
    // An element made without a parent has no entry in Parents and so has no sibling. The last
    // child runs off the end of the loop and gives null as well.
    tree.mGetNext = [](_XUIOBJ* o) -> _XUIOBJ* {
      for (auto const& entry : Parents()) {
        if (entry.first != o) continue;
        auto const& siblings = Of(entry.second)->mChildren;
        // The bound i + 1 < size leaves out the last child, so siblings[i + 1] is always valid,
        // and an empty list does not wrap around.
        for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
          if (siblings[i] == o) return siblings[i + 1];
        }
      }
      return nullptr;
    };
    tree.mGetTimeline = [](_XUIOBJ* o) -> XUITimeline* { return Of(o) ? Of(o)->mTimeline : nullptr; };
    tree.mIsTimelineRecursionDisabled = [](_XUIOBJ* o) { return Of(o) && Of(o)->mNoRecursion; };
    tree.mSetTransformChangeBits = [](_XUIOBJ* o, std::uint32_t bits) { TransformMarks().emplace_back(o, bits); };
    Xui::XuiSetElementTree(tree);
    Notices().clear();
    TransformMarks().clear();
  }
  void TearDown() override {
    // The hook may refer to locals of the finished test, so it goes before anything below can send
    // a notice.
    OnNotice() = nullptr;
    // Timelines hold pointers to their owner and their targets, so they are destructed while those
    // objects still exist.
    for (XUITimeline* timeline : mTimelines) {
      if (!timeline) continue;
      XUITimeline_Destruct(timeline);
      delete timeline;
    }
    for (_XUIOBJ* object : mObjects) XuiDestroyObject(object);
    Xui::XuiDestroyObjectInQueue();
    // The hooks look things up in Parents, so they are removed before the map is cleared.
    Xui::XuiSetElementTree(Xui::XuiElementTree());
    Parents().clear();
    Xui::XuiClearTimeline();
    // The handle belongs to this test's registration. The next SetUp registers the class again and
    // fills it anew.
    Animated::s_hClass = nullptr;
    XuiUnregisterClass("XuiElement");
    XuiUninit();
  }
  // Static because the tree hooks are lambdas without captures and cannot reach a fixture
  // instance.
  static std::map<_XUIOBJ*, _XUIOBJ*>& Parents() {
    static std::map<_XUIOBJ*, _XUIOBJ*> parents;
    return parents;
  }

  _XUIOBJ* MakeElement(_XUIOBJ* parent = nullptr) {
    _XUIOBJ* object = nullptr;
    EXPECT_EQ(XuiCreateObject("XuiElement", &object), 0);
    mObjects.push_back(object);
    if (parent) {
      // Both records must be kept in step: the first-child hook reads mChildren, while the
      // next-sibling hook finds the parent through Parents.
      Of(parent)->mChildren.push_back(object);
      Parents()[object] = parent;
    }
    return object;
  }

  // A timeline owned by the element, with its named frames and one track per
  // entry of tracks (the target and the names of the properties it animates).
  XUITimeline* MakeTimeline(_XUIOBJ* owner, std::vector<FrameSpec> const& frames,
                            std::vector<std::pair<_XUIOBJ*, std::vector<char const*> > > const& tracks) {
    XUITimeline* timeline = new XUITimeline;
    XUITimeline_Construct(timeline);
    timeline->mOwner = owner;
    if (!frames.empty()) {
      timeline->mNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedFrame>(static_cast<std::uint32_t>(frames.size()));
      timeline->mNamedFrameCount = static_cast<std::int32_t>(frames.size());
      for (std::size_t i = 0; i < frames.size(); ++i) {
        XUINamedFrame& frame = timeline->mNamedFrames[i];
        // Each entry is constructed before its fields are set, so construction cannot wipe them.
        // The tracks below follow the same order.
        XUINamedFrame_Construct(&frame);
        frame.mName = frames[i].mName;
        frame.mTime = frames[i].mTime;
        frame.mCommand = frames[i].mCommand;
        frame.mTarget = frames[i].mTarget;
      }
    }
    if (!tracks.empty()) {
      timeline->mSubtimelines = Xui::XuiCountedArrayAlloc<XUISubtimeline>(static_cast<std::uint32_t>(tracks.size()));
      timeline->mSubtimelineCount = static_cast<std::int32_t>(tracks.size());
      for (std::size_t t = 0; t < tracks.size(); ++t) {
        XUISubtimeline& sub = timeline->mSubtimelines[t];
        XUISubtimeline_Construct(&sub);
        sub.mTarget = tracks[t].first;
        std::vector<char const*> const& names = tracks[t].second;
        sub.mBindingCount = static_cast<std::int32_t>(names.size());
        sub.mBindings = Xui::XuiCountedArrayAlloc<XUIPropBinding>(static_cast<std::uint32_t>(names.size()));
        for (std::size_t b = 0; b < names.size(); ++b) {
          sub.mBindings[b].mPropObj = Xui::XuiPropObjFromHandle(sub.mTarget);
          // The result is not checked, because a test binds an unknown name on purpose and expects
          // the definition to be null.
          XuiObjectGetPropertyDef(sub.mTarget, names[b], &sub.mBindings[b].mDefinition);
        }
      }
    }
    // An element has one current timeline, so a later call for the same owner replaces this link.
    // The earlier timeline stays in mTimelines and is still freed.
    Of(owner)->mTimeline = timeline;
    mTimelines.push_back(timeline);
    return timeline;
  }

  // Gives a track keyframes at the times (linear), values left empty.
  static void SetKeyframes(XUISubtimeline* sub, std::vector<std::uint32_t> const& times) {
    // The old array is freed with the old counts, so this has to happen before mKeyframeCount
    // changes.
    XUIKeyFrame_DeleteArray(sub->mKeyframes, static_cast<std::uint32_t>(sub->mKeyframeCount),
                            static_cast<std::uint32_t>(sub->mBindingCount));
    // Each keyframe gets one value per binding, so mBindingCount must already be set. Times are
    // stored in the order given, and callers pass them ascending.
    sub->mKeyframes = XUIKeyFrame_AllocArray(static_cast<std::uint32_t>(times.size()),
                                             static_cast<std::uint32_t>(sub->mBindingCount), nullptr);
    sub->mKeyframeCount = static_cast<std::int32_t>(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) sub->mKeyframes[k].mTime = times[k];
    // The length is derived from the keyframes, so it is computed after the times are in place.
    sub->mLength = XUISubtimeline_GetAnimLength(sub);
  }

  // A timeline whose one track animates the owner's opacity from 0 at frame
  // 0 to 1 at the length, so its length is set.
  XUITimeline* MakeLengthOnly(_XUIOBJ* owner, std::uint32_t length, std::vector<FrameSpec> const& frames = {}) {
    XUITimeline* timeline = MakeTimeline(owner, frames, {{owner, {"Opacity"}}});
    SetKeyframes(&timeline->mSubtimelines[0], {0, length});
    XUIElementPropVal_SetFloat(&timeline->mSubtimelines[0].mKeyframes[0].mValues[0], 0.0f);
    XUIElementPropVal_SetFloat(&timeline->mSubtimelines[0].mKeyframes[1].mValues[0], 1.0f);
    // The timeline's length depends on its track's length, which SetKeyframes has just set.
    // Without this call a play with end frame -1 would not have the intended length to run to.
    XUITimeline_UpdateAnimLength(timeline);
    return timeline;
  }

  // Drops a timeline the test destroys itself.
  void Forget(XUITimeline* timeline) {
    for (XUITimeline*& kept : mTimelines) {
      // The slot is set to null instead of being erased, and TearDown skips null entries.
      if (kept == timeline) kept = nullptr;
    }
  }

  std::vector<_XUIOBJ*> mObjects;
  std::vector<XUITimeline*> mTimelines;
};

}  // namespace animtest
