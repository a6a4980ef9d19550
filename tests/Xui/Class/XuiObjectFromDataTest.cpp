// Element trees built from scene data read from XML text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "Base/Trace.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiElementDefaultBounds.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiObjectFromData.h"
#include "XuiClassTestSupport.h"

namespace {

// XM_INIT deliveries by (class level, object).
std::map<std::pair<int, _XUIOBJ*>, int>& Inits() {
  // Kept inside a function, so the map exists before the first message reaches it. Reading a key
  // with operator[] inserts a zero entry, so a lookup alone makes the map non-empty; clear it
  // before testing for empty().
  static std::map<std::pair<int, _XUIOBJ*>, int> inits;
  return inits;
}

// A class level that counts XM_INIT without handling it and has a
// "ClassOverride" row.
template <int N>
struct Level : XuiObjectImplBase<Level<N>> {
  // Filled through the property row below, which locates it by offset. Null until the scene data
  // gives a ClassOverride.
  char const* mOverride = nullptr;
  static std::int32_t DispatchMessage(Level* self, XUIMessage* message) {
    // The outer handle is the key, so the levels of one object share it and differ by N alone.
    // bHandled stays untouched, which lets the other levels of the object see the same message.
    if (message->dwMessage == XM_INIT) ++Inits()[std::make_pair(N, XuiGetOuter(self->m_hObj))];
    return 0;
  }
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    // Static because the caller keeps using the returned pointer after the call. Each N gets its
    // own table, as each instantiation has its own function.
    static XUIElementPropDef rows[] = {
        XuiPropRow<Level>("ClassOverride", kXUIPropValTypeString, Xui::XuiPropOffset(&Level::mOverride),
                          XuiDefault_EmptyString()),
    };
    *count = 1;
    return rows;
  }
};
// The number makes four distinct types, so each has its own s_hClass and its own counter: 0 for
// the root, 1 for Fancy, 2 for the class derived from it, 3 for one that is registered but not
// derived from Fancy.
typedef Level<0> CanvasLevel;
typedef Level<1> FancyLevel;
typedef Level<2> PlusLevel;
typedef Level<3> OtherLevel;

// Each node is one case. Derived overrides with a subclass of Fancy, Wrong with an unrelated
// class, Unknown with a name that is not registered. Sizes are given in full, in part or not at
// all. The Box track lists Opacity before Show, and the Nobody track names no child, so that
// binding order and track dropping can be checked.
char const kScene[] = R"(<XuiCanvas version="000c">
  <Properties><Id>Root</Id><Width>480</Width><Height>272</Height></Properties>
  <Fancy><Properties><Id>Derived</Id><ClassOverride>FancyPlus</ClassOverride><Width>100</Width></Properties>
    <Fancy><Properties><Id>Inner</Id></Properties></Fancy>
  </Fancy>
  <Fancy><Properties><Id>Wrong</Id><ClassOverride>Other</ClassOverride></Properties></Fancy>
  <Fancy><Properties><Id>Unknown</Id><ClassOverride>Nowhere</ClassOverride></Properties></Fancy>
  <XuiElement><Properties><Id>Box</Id><Opacity>0.25</Opacity><Height>5</Height></Properties></XuiElement>
  <Timelines>
    <NamedFrames>
      <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
      <NamedFrame><Name>Again</Name><Time>20</Time><Command>goto</Command><CommandParams>Normal</CommandParams></NamedFrame>
      <NamedFrame><Name>Lost</Name><Time>25</Time><Command>goto</Command><CommandParams>Nowhere</CommandParams></NamedFrame>
      <NamedFrame><Name>End</Name><Time>30</Time><Command>stop</Command></NamedFrame>
    </NamedFrames>
    <Timeline><Id>Box</Id><TimelineProp>Opacity</TimelineProp><TimelineProp>Show</TimelineProp>
      <KeyFrame><Time>0</Time><Prop>0</Prop><Prop>true</Prop></KeyFrame>
      <KeyFrame><Time>30</Time><Interpolation>2</Interpolation><EaseIn>0</EaseIn><EaseOut>0</EaseOut>
        <EaseScale>50</EaseScale><Prop>1</Prop><Prop>true</Prop></KeyFrame>
    </Timeline>
    <Timeline><Id>Nobody</Id><TimelineProp>Opacity</TimelineProp></Timeline>
  </Timelines>
</XuiCanvas>)";

// Holds one converted data tree per test and builds elements from it as often as a test asks. The
// elements may borrow tables from mData, so mData has to outlive them.
class ObjectFromData : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    Register<CanvasLevel>("TestRoot", "XuiCanvas");
    Register<FancyLevel>("Fancy", "XuiElement");
    Register<PlusLevel>("FancyPlus", "Fancy");
    Register<OtherLevel>("Other", "XuiElement");
    // Runs after the four registrations, so that the tree covers the test classes; the override
    // check depends on FancyPlus being known as a descendant of Fancy.
    XuiBuildInheritingTree();
    Inits().clear();
    Xui::XUIData* text = Xui::XuiLoadFromText(kScene, "scene.xui");
    ASSERT_NE(text, nullptr);
    // Raw memory, so construction is a separate step; TearDown mirrors it with Destruct and then
    // XuiFree.
    mData = static_cast<::XUIObjectData*>(XuiAllocFunc(sizeof(::XUIObjectData)));
    XUIObjectData_Construct(mData);
    ASSERT_EQ(XuiObjectDataConvert_r(text->mRoot, mData), 0);
    // The root is built as the counting level over the canvas.
    mData->mClassName = "TestRoot";
    // The tests go on using mData after this, so the converted tree has to stand without the
    // parsed text.
    Xui::XuiReleaseFDataFrom(text);
  }
  void TearDown() override {
    ElementTest::TearDown();  // the elements go before the tree they borrow from
    XUIObjectData_Destruct(mData);
    XuiFree(mData);
    Xui::XuiClearElementDefaultBounds();
    // XuiUninit releases only the framework's own class names.
    for (char const* name : {"FancyPlus", "Fancy", "Other", "TestRoot"}) XuiUnregisterClass(name);
    // The handles are statics that outlast the test; cleared, they cannot carry a stale class into
    // the next one.
    CanvasLevel::s_hClass = FancyLevel::s_hClass = PlusLevel::s_hClass = OtherLevel::s_hClass = nullptr;
  }
  template <class T>
  void Register(char const* name, char const* base) {
    // The handle lands in T::s_hClass, which the tests later compare with XuiGetObjectClass and
    // use to register default bounds.
    XUIClass record = T::ClassRecord(name, base);
    ASSERT_EQ(XuiRegisterClass(&record, &T::s_hClass), 0);
  }
  // Builds the tree with the three flags passed straight on. The trace level is raised and stdout
  // captured around the creation so that warnings come back as text, and the former level is put
  // back afterwards. The root joins mRoots, so tests do not destroy it themselves.
  _XUIOBJ* Build(std::int32_t init, std::int32_t play, std::int32_t share, std::string* traces = nullptr) {
    unsigned const level = getTraceLevel();
    setTraceLevel(kTraceLevelStdout);
    testing::internal::CaptureStdout();
    _XUIOBJ* root = nullptr;
    EXPECT_EQ(XuiCreateObjectFromData(mData, &root, init, play, share), 0);
    std::string const printed = testing::internal::GetCapturedStdout();
    setTraceLevel(level);
    if (traces) *traces = printed;
    if (root) mRoots.push_back(root);
    return root;
  }
  static _XUIOBJ* Child(_XUIOBJ* h, char const* id) {
    // Starts as null so that an id without a match reads as null, which the skipped-child test
    // relies on.
    _XUIOBJ* found = nullptr;
    XuiElementGetChildById(h, id, &found);
    return found;
  }
  ::XUIObjectData* mData = nullptr;
};

TEST_F(ObjectFromData, ClassOverridesPropertiesAndDefaultSizes) {
  std::string traces;
  _XUIOBJ* root = Build(0, 0, 0, &traces);
  ASSERT_NE(root, nullptr);
  _XUIOBJ* derived = Child(root, "Derived");
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(XuiGetObjectClass(XuiGetOuter(derived)), PlusLevel::s_hClass) << "a derived override is honoured";
  // A refused override does not fail the build: the node falls back to the class its own tag
  // names, here Fancy.
  for (char const* id : {"Wrong", "Unknown"}) {
    SCOPED_TRACE(id);
    _XUIOBJ* h = Child(root, id);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(XuiGetObjectClass(XuiGetOuter(h)), FancyLevel::s_hClass);
  }
  EXPECT_NE(traces.find("[Xui Runtime] Warning: The class \"Fancy\" override \"Other\" is wrong! : id = Wrong"),
            std::string::npos)
      << traces;
  EXPECT_NE(traces.find("override \"Nowhere\" is wrong! : id = Unknown"), std::string::npos);
  // An accepted override leaves no trace, so the name must not turn up in the output at all.
  EXPECT_EQ(traces.find("FancyPlus"), std::string::npos);

  // Width and height fall back separately: Derived keeps its 100 and takes 30, Box keeps its 5 and
  // takes 60.
  struct Size {
    _XUIOBJ* mElement;
    float mWidth, mHeight;
  } const sizes[] = {
      {root, 480, 272},
      {derived, 100, 30},                 // only Width given
      {Child(derived, "Inner"), 60, 30},  // neither
      {Child(root, "Box"), 60, 5},        // only Height
  };
  for (Size const& s : sizes) {
    float w = 0, h = 0;
    ASSERT_EQ(XuiElementGetBounds(s.mElement, &w, &h), 0);
    EXPECT_EQ(w, s.mWidth);
    EXPECT_EQ(h, s.mHeight);
  }
  EXPECT_FLOAT_EQ(E(Child(root, "Box"))->Opacity, 0.25f);

  // A size registered for the node's class replaces 60 x 30.
  XuiRegisterElementDefaultBounds(FancyLevel::s_hClass, tMath::tVector<float, 2>(10, 20));
  // Built afresh, because the registered size is applied during creation. Inner gives no size and
  // becomes 10 x 20. Derived keeps its width of 100 and takes the height of 20, although it is
  // created as FancyPlus and the size was registered for Fancy.
  _XUIOBJ* again = Build(0, 0, 0);
  float w = 0, h = 0;
  XuiElementGetBounds(Child(Child(again, "Derived"), "Inner"), &w, &h);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 20);
  XuiElementGetBounds(Child(again, "Derived"), &w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 20);
}

// An element gets XM_INIT for its own build and again for the build of each ancestor. The root
// therefore counts 1, Derived 2 (its own and the root's) and Inner 3 (its own, Derived's and the
// root's).
TEST_F(ObjectFromData, InitReachesEveryLevelOncePerBuildAbove) {
  _XUIOBJ* root = Build(1, 0, 0);
  _XUIOBJ* derived = XuiGetOuter(Child(root, "Derived"));
  _XUIOBJ* inner = XuiGetOuter(Child(derived, "Inner"));
  EXPECT_EQ(Inits()[std::make_pair(0, root)], 1);
  EXPECT_EQ(Inits()[std::make_pair(2, derived)], 2);
  EXPECT_EQ(Inits()[std::make_pair(1, derived)], 2) << "the base level of the override too";
  EXPECT_EQ(Inits()[std::make_pair(1, inner)], 3);
  // Needed before the second build, since the map still holds the counts from the first one.
  Inits().clear();
  Build(0, 0, 0);
  EXPECT_TRUE(Inits().empty());
}

TEST_F(ObjectFromData, TimelineFramesTracksAndPlay) {
  _XUIOBJ* root = Build(0, 1, 0);
  XUITimeline* timeline = E(root)->m_pTimeline;
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->mOwner, root);
  ASSERT_EQ(timeline->mNamedFrameCount, 4);
  // Index 1 is Again, whose goto names Normal at index 0; -1 in the next two checks stands for no
  // target.
  EXPECT_EQ(timeline->mNamedFrames[1].mTarget, 0) << "Again goes to Normal";
  EXPECT_EQ(timeline->mNamedFrames[2].mTarget, -1) << "Lost names no frame";
  EXPECT_EQ(timeline->mNamedFrames[3].mTarget, -1) << "a stop has none";
  ASSERT_EQ(timeline->mSubtimelineCount, 1) << "the track naming no child is left out";
  XUISubtimeline const& box = timeline->mSubtimelines[0];
  EXPECT_EQ(XuiGetOuter(box.mTarget), XuiGetOuter(Child(root, "Box")));
  ASSERT_EQ(box.mBindingCount, 2);
  // The data lists Opacity first, so the bindings have been reordered. The key values must move
  // with them: the second key's Opacity of 1 is read from mValues[1], not mValues[0].
  EXPECT_STREQ(box.mBindings[0].mDefinition->mName, "Show") << "visibility is applied first";
  EXPECT_STREQ(box.mBindings[1].mDefinition->mName, "Opacity");
  ASSERT_EQ(box.mKeyframeCount, 2);
  EXPECT_FLOAT_EQ(box.mKeyframes[1].mValues[1].mFloats[0], 1.0f) << "the values follow the bindings";
  EXPECT_EQ(box.mKeyframes[1].mInterpolation, kXUIKeyFrameEased);
  // EaseScale 50 gives 0.5, and the angle is 45 degrees, where sine and cosine are equal, so both
  // coordinates match. c is about 0.3536, which puts the first control point at (0.3536, 0.3536)
  // and the second at (0.6464, 0.6464).
  float const c = 0.5f * std::cos(0.7853982f);
  EXPECT_NEAR(box.mKeyframes[1].mControl1[0], c, 1e-5f);
  EXPECT_NEAR(box.mKeyframes[1].mControl1[1], c, 1e-5f);
  EXPECT_NEAR(box.mKeyframes[1].mControl2[0], 1.0f - c, 1e-5f);
  EXPECT_NEAR(box.mKeyframes[1].mControl2[1], 1.0f - c, 1e-5f);
  EXPECT_EQ(timeline->mLength, 30);
  EXPECT_EQ(timeline->mControl.mState, kXUITimelinePlayRequested) << "the play flag";
  EXPECT_EQ(timeline->mControl.mLoop, 1u);
  // Box has an Opacity of 0.25 in its properties; reading 0 shows that the first key was applied
  // over it.
  EXPECT_FLOAT_EQ(E(Child(root, "Box"))->Opacity, 0.0f) << "frame 0 shown";
  // Without sharing, the timeline has a frame table of its own, apart from the one held by the
  // data.
  EXPECT_EQ(timeline->mNamedFramesShared, 0u);
  EXPECT_NE(timeline->mNamedFrames, mData->mResolvedNamedFrames);
}

// The first shared build leaves its resolved frames and keyframes on the data tree; the second
// must pick up those same pointers, with the shared marks set so that the timelines do not count
// as owners.
TEST_F(ObjectFromData, SharedBuildsBorrowOneSetOfTables) {
  _XUIOBJ* first = Build(0, 0, 1);
  ASSERT_NE(mData->mResolvedNamedFrames, nullptr);
  XUINamedFrame* frames = mData->mResolvedNamedFrames;
  XUIKeyFrame* keyframes = nullptr;
  // The Nobody track has no keys and matches no child, so the loop looks for the track that did
  // receive a runtime table.
  for (std::int32_t i = 0; i < mData->mTimelineCount; ++i) {
    if (mData->mTimelines[i].mRuntimeKeyframes) keyframes = mData->mTimelines[i].mRuntimeKeyframes;
  }
  ASSERT_NE(keyframes, nullptr);
  _XUIOBJ* second = Build(0, 0, 1);
  EXPECT_EQ(mData->mResolvedNamedFrames, frames) << "not rebuilt";
  for (_XUIOBJ* h : {first, second}) {
    XUITimeline* timeline = E(h)->m_pTimeline;
    EXPECT_EQ(timeline->mNamedFrames, frames);
    EXPECT_EQ(timeline->mNamedFramesShared, 1u);
    EXPECT_EQ(timeline->mSourceData, mData);
    EXPECT_EQ(timeline->mSubtimelines[0].mKeyframes, keyframes);
    EXPECT_EQ(timeline->mSubtimelines[0].mKeyframesShared, 1u);
    EXPECT_EQ(timeline->mNamedFrames[1].mTarget, 0);
  }
  // Both are destroyed in the teardown before the tree (ASan: nothing freed twice).
}

TEST_F(ObjectFromData, UnregisteredClassesAreRefusedOrSkipped) {
  ::XUIObjectData* box = XUIObjectData_FindChildById(mData, "Box");
  ASSERT_NE(box, nullptr);
  box->mClassName = "Ghost";
  _XUIOBJ* root = Build(0, 0, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Child(root, "Box"), nullptr) << "the child is skipped";
  EXPECT_EQ(E(root)->m_pTimeline->mSubtimelineCount, 0) << "and so is its track";

  mData->mClassName = "Ghost";
  // A marker that is neither null nor a real handle, so that a write of null on failure would show
  // up as well.
  _XUIOBJ* out = reinterpret_cast<_XUIOBJ*>(1);
  EXPECT_EQ(XuiCreateObjectFromData(mData, &out, 0, 0, 0), XUI_E_CLASS_NOT_REGISTERED);
  EXPECT_EQ(out, reinterpret_cast<_XUIOBJ*>(1)) << "not written";
  mData->mClassName = "TestRoot";
}

}  // namespace
