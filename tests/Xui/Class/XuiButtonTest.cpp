// Buttons, check boxes, radio buttons, radio groups and groups over visuals
// from skin files: presses and their notifications, check states stepping
// over the visual's timeline, group drawing and keys.
#include "Xui/Class/XuiButton.h"

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiCheckbox.h"
#include "Xui/Class/XuiRadioButton.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiRender.h"
#include "XuiControlTestKit.h"

namespace {

// Each entry is a frame name and its time; a state plays from its name to the matching "End" name,
// as in Press at 10 to EndPress at 15. The mark after 25 makes that frame a stop.
std::vector<std::string> const kButtonFrames = {"Normal=0",         "EndNormal=5",        "Press=10",
                                                "EndPress=15",      "PressDisable=20",    "EndPressDisable=25!",
                                                "NormalDisable=30", "EndNormalDisable=35"};
// Two focus states times two check states give four ranges. A range's first frame thus tells a
// test what is shown: 0 is focused and unchecked, 10 focused and checked, 30 unfocused and
// checked.
std::vector<std::string> const kCheckFrames = {"Focus=0",   "EndFocus=5",   "FocusCheck=10",  "EndFocusCheck=15",
                                               "Normal=20", "EndNormal=25", "NormalCheck=30", "EndNormalCheck=35"};

// Steps of 16 ms, about a frame at 60 a second, instead of one long jump, so that a test can stop
// inside a transition. The tests count on ten steps to finish a range of five frames.
void Frames(int count) {
  for (int i = 0; i < count; ++i) XuiAnimRun(16);
}

// The query starts out with 99, which is none of the states 0 to 3, so a control that does not
// answer is not mistaken for an unchecked one. For a check box the tests see 0 unchecked, 1
// checking, 2 checked and 3 unchecking.
std::uint32_t CheckState(_XUIOBJ* h) {
  XUIMessage m;
  XUIMessageCheckState state;
  XuiMessageCheckState(&m, &state, XM_GET_CHECK_STATE, 99);
  XuiSendMessage(XuiGetOuter(h), &m);
  return state.dwState;
}

// Loads one skin with a visual for each of the three button classes and puts a recording listener,
// as large as the screen, above the controls. The base class's SetUp has to run first, and the
// skin must be loaded before a control is built on it.
class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(XuiLoadVisualFromText(
                  Skin("buttons", Visual("XuiButton", 100, kButtonFrames) + Visual("XuiCheckbox", 100, kCheckFrames) +
                                      Visual("XuiRadioButton", 100, kCheckFrames))
                      .c_str(),
                  nullptr),
              0);
    mListener = Make("NotifyRecorder");
    XuiElementSetBounds(mListener, 480, 272);
  }
  // Initialises the control's resources as well, which the tests need before they look at its
  // visual.
  _XUIOBJ* Built(char const* cls, _XUIOBJ* parent) {
    _XUIOBJ* h = Control(cls, parent);
    InitResources(h);
    return h;
  }
  _XUIOBJ* mListener = nullptr;
};

TEST_F(ButtonTest, APressNotifiesAtOnceAndTheReleaseOnlyOverTheButton) {
  _XUIOBJ* button = Built("XuiButton", mListener);
  // A user other than 0 shows that the notice carries the number of the user who pressed.
  XuiSetMouseUser(2);
  Mouse(button, XM_MOUSE_DOWN, 50, 20);
  ASSERT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS}));
  EXPECT_EQ(NotifyRecorder::sSeen[0].source, XuiGetOuter(button));
  EXPECT_EQ(NotifyRecorder::sSeen[0].byte, 2);
  EXPECT_EQ(Playing(VisualOf(button)).mStartFrame, 10);
  EXPECT_EQ(Playing(VisualOf(button)).mEndFrame, 15);
  Mouse(button, XM_MOUSE_UP, 50, 20);
  EXPECT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS, XUI_NOTIFY_PRESS_RELEASE}));

  // Released outside: the hit test fails and no release is told.
  NotifyRecorder::sSeen.clear();
  Mouse(button, XM_MOUSE_DOWN, 50, 20);
  // The press at 50 was inside the button; 300 is beyond its right edge.
  Mouse(button, XM_MOUSE_UP, 300, 20);
  EXPECT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS}));
  // A release without a press tells nothing either.
  Mouse(button, XM_MOUSE_UP, 50, 20);
  EXPECT_EQ(NotifyRecorder::sSeen.size(), 1u);
  // The mouse user belongs to no single control, so it is put back for the tests that follow.
  XuiSetMouseUser(0);
}

TEST_F(ButtonTest, ADisabledPressPlaysItsRangeOnceWithoutNoticeThenTheStateAgain) {
  _XUIOBJ* button = Built("XuiButton", mListener);
  SetEnabled(button, false);
  Mouse(button, XM_MOUSE_DOWN, 50, 20);
  Mouse(button, XM_MOUSE_UP, 50, 20);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  _XUIOBJ* visual = VisualOf(button);
  EXPECT_EQ(Playing(visual).mStartFrame, 20);
  EXPECT_EQ(Playing(visual).mEndFrame, 25);
  EXPECT_EQ(Playing(visual).mLoop, 0u);  // "EndPressDisable" is a stop frame
  // Twelve steps outlast the five frames of the disabled press. The button then returns to its
  // lasting state, NormalDisable at 30 to 35, not to the enabled one.
  Frames(12);
  EXPECT_EQ(Playing(visual).mStartFrame, 30);
  EXPECT_EQ(Playing(visual).mEndFrame, 35);
}

TEST_F(ButtonTest, LosingFocusEndsThePressAndStaysWithTheButton) {
  _XUIOBJ* button = Built("XuiButton", mListener);
  _XUIOBJ* other = Built("XuiButton", mListener);
  ASSERT_EQ(XuiElementSetFocus(button), 0);
  Mouse(button, XM_MOUSE_DOWN, 50, 20);
  // Drops the notices of the first focus change and the press, leaving those caused by the move to
  // the other button.
  NotifyRecorder::sSeen.clear();
  ASSERT_EQ(XuiElementSetFocus(other), 0);
  // This point lies over the button, so a release would be told if the press had outlived the loss
  // of focus.
  Mouse(button, XM_MOUSE_UP, 50, 20);
  // The other button's set-focus arrives; the kill focus and the release do not.
  EXPECT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_SET_FOCUS}));
  XuiElementSetFocus(nullptr);
}

TEST_F(ButtonTest, ACheckBoxStepsOverItsTimelineAndIgnoresTouchesInTransition) {
  _XUIOBJ* box = Built("XuiCheckbox", mListener);
  Frames(2);
  EXPECT_EQ(CheckState(box), 0u);
  Mouse(box, XM_MOUSE_DOWN, 10, 10);
  EXPECT_EQ(CheckState(box), 0u);  // the state moves with the timeline
  EXPECT_EQ(Playing(VisualOf(box)).mStartFrame, 10);
  Frames(1);
  EXPECT_EQ(CheckState(box), 1u);
  // A touch taken as a toggle would have started the range at 0; the start staying at 10 shows it
  // was ignored.
  Mouse(box, XM_MOUSE_DOWN, 10, 10);  // checking: nothing changes
  EXPECT_EQ(Playing(VisualOf(box)).mStartFrame, 10);
  Frames(10);
  EXPECT_EQ(CheckState(box), 2u);

  Mouse(box, XM_MOUSE_DOWN, 10, 10);
  EXPECT_EQ(Playing(VisualOf(box)).mStartFrame, 0);  // "Focus" unchecks
  Frames(1);
  // Unchecking has a state of its own, 3, and reaches 0 when the range has played out.
  EXPECT_EQ(CheckState(box), 3u);
  Frames(10);
  EXPECT_EQ(CheckState(box), 0u);

  // Disabled: the focus state shows and nothing toggles.
  SetEnabled(box, false);
  Mouse(box, XM_MOUSE_DOWN, 10, 10);
  Frames(10);
  EXPECT_EQ(CheckState(box), 0u);
}

TEST_F(ButtonTest, AFocusChangeDuringATransitionWaitsForItsEnd) {
  _XUIOBJ* box = Built("XuiCheckbox", mListener);
  Mouse(box, XM_MOUSE_DOWN, 10, 10);
  Frames(1);
  ASSERT_EQ(CheckState(box), 1u);
  XUIMessage m;
  XUIMessagePlayVisual play;
  // Asks for another look while the box is in state 1. The box has to keep the request, since
  // starting a new range now would break off the check animation that moves the state on.
  XuiMessagePlayVisual(&m, &play, 1, 0);
  XuiSendMessage(XuiGetOuter(box), &m);
  EXPECT_EQ(Playing(VisualOf(box)).mStartFrame, 10);  // still checking
  Frames(10);
  EXPECT_EQ(CheckState(box), 2u);
  // Ten steps later the check is complete and the kept request takes effect: the range starts at
  // 30 instead of the focused 10.
  EXPECT_EQ(Playing(VisualOf(box)).mStartFrame, 30);  // "NormalCheck" at the end
}

TEST_F(ButtonTest, RadioButtonsUncheckOnlyTheirGroupSiblings) {
  _XUIOBJ* group = Control("XuiRadioGroup", mListener, 480, 100);
  _XUIOBJ* a = Built("XuiRadioButton", group);
  _XUIOBJ* b = Built("XuiRadioButton", group);
  // A plain element in place of a radio group, with two buttons of its own to compare with the
  // grouped pair.
  _XUIOBJ* plain = Make("XuiElement", mListener);
  _XUIOBJ* loneA = Built("XuiRadioButton", plain);
  _XUIOBJ* loneB = Built("XuiRadioButton", plain);
  // Sets the state by message, without a touch, so no press notice is recorded before the real
  // touch below.
  Xui::XuiSendCheckState(XuiGetOuter(a), 1);
  Xui::XuiSendCheckState(XuiGetOuter(loneA), 1);
  ASSERT_EQ(CheckState(a), 1u);

  testing::internal::CaptureStdout();
  Mouse(b, XM_MOUSE_DOWN, 10, 10);
  std::string const out = testing::internal::GetCapturedStdout();
  // Radio buttons change state within the touch, unlike the check box, whose state follows its
  // timeline.
  EXPECT_EQ(CheckState(b), 1u);
  EXPECT_EQ(CheckState(a), 0u);
  EXPECT_EQ(Playing(VisualOf(a)).mStartFrame, 0);  // "Focus" to "EndFocus"
  EXPECT_EQ(Playing(VisualOf(b)).mStartFrame, 10);
  EXPECT_NE(out.find("Radio button checked state changed, current checked"), std::string::npos);
  EXPECT_NE(out.find("Radio button checked state changed, current not checked"), std::string::npos);

  // The release is told when the check animation ends.
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  Frames(10);
  ASSERT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS_RELEASE}));
  EXPECT_EQ(NotifyRecorder::sSeen[0].source, XuiGetOuter(b));

  // Outside a radio group nothing is unchecked.
  Mouse(loneB, XM_MOUSE_DOWN, 10, 10);
  EXPECT_EQ(CheckState(loneA), 1u);
  EXPECT_EQ(CheckState(loneB), 1u);

  // The same state again replays the check animation.
  XuiElementStopTimeline(VisualOf(b), 0);
  Xui::XuiSendCheckState(XuiGetOuter(b), 1);
  EXPECT_EQ(Playing(VisualOf(b)).mStartFrame, 10);
  EXPECT_NE(Playing(VisualOf(b)).mState, 0u);
}

// The group has no children here, so the answer must come from the group itself: status 0 and the
// message marked as handled.
TEST_F(ButtonTest, ARadioGroupSwallowsATouchNobodyAnswersFor) {
  _XUIOBJ* group = Control("XuiRadioGroup", mListener);
  XUIMessage m;
  XUIMessageMouse mouse;
  XuiMessage(&m, XM_MOUSE_DOWN);
  _XuiMessageExtra(&m, &mouse, kXUIMessageMouseSize);
  EXPECT_EQ(XuiSendMessage(XuiGetOuter(group), &m), 0);
  EXPECT_EQ(m.bHandled, 1);
}

// Counts the renders it gets and the blend mode each carried.
struct RenderSpy : XuiObjectImplBase<RenderSpy> {
  // Shared by all spies, which lets one list show the order in which siblings were drawn. It has
  // to be cleared before each count.
  static inline std::vector<std::uint32_t> sModes;
  std::int32_t OnCreate() {
    // The delegate is set as the object is created, so each spy records from its first render on.
    XuiRenderDelegate d = XuiRenderDelegate::Bind<RenderSpy, &RenderSpy::OnRender>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t OnRender(XUIMessageRender* render, int& handled) {
    sModes.push_back(render->nBlendMode);
    handled = 1;
    return 0;
  }
  static std::int32_t DispatchMessage(RenderSpy*, XUIMessage*) { return 0; }
};

class GroupTest : public ControlTest {
 protected:
  // The spy names XuiElement as its base class, so the inheritance tree is built again once it is
  // registered and before one is made.
  void SetUp() override {
    ControlTest::SetUp();
    Register(RenderSpy::ClassRecord("RenderSpy", "XuiElement"), &RenderSpy::s_hClass);
    XuiBuildInheritingTree();
    RenderSpy::sModes.clear();
    ASSERT_EQ(Xui::XuiRenderCreateDC(&mDC), 0);
  }
  // The class is unregistered after the base class has torn down its part. Clearing the static
  // handle lets the next SetUp register the class afresh.
  void TearDown() override {
    Xui::XuiRenderDestroyDC(mDC);
    ControlTest::TearDown();
    XuiUnregisterClass("RenderSpy");
    RenderSpy::s_hClass = nullptr;
  }
  // Hands the message straight to the object, so a group without a parent or canvas can be drawn.
  void Render(_XUIOBJ* h) {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, mDC, 0, 0);
    XuiInvokeRender(XuiGetOuter(h), &m);
  }
  _XUIDC* mDC = nullptr;
};

TEST_F(GroupTest, AGroupDrawsEachChildWithItsOwnBlendModeUnlessHiddenOrCulled) {
  _XUIOBJ* group = Make("XuiGroup");
  XuiElementSetBounds(group, 100, 100);
  _XUIOBJ* first = Make("RenderSpy", group);
  _XUIOBJ* second = Make("RenderSpy", group);
  // Three different modes tell the cases apart: a 7 in the list would mean that the group's own
  // mode had reached a child.
  XuiElementSetBlendMode(first, 2);
  XuiElementSetBlendMode(second, 5);
  XuiElementSetBlendMode(group, 7);
  Render(group);
  EXPECT_EQ(RenderSpy::sModes, (std::vector<std::uint32_t>{2, 5}));

  RenderSpy::sModes.clear();
  XuiElementSetOpacity(group, 0);
  Render(group);
  EXPECT_TRUE(RenderSpy::sModes.empty());

  // With the opacity back at 1, an empty list below can be put down to culling alone.
  XuiElementSetOpacity(group, 1);
  XUICullInfo* cull = Xui::XuiGetCullInfo(mDC);
  cull->mEnable = 1;
  // The cull area runs from x 200 to 400, while the group covers 0 to 100, so the two do not meet.
  cull->mMinX = 200;
  cull->mMinY = 0;
  cull->mMaxX = 400;
  cull->mMaxY = 100;
  // Entries 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix. This makes it the identity, and
  // the group's bounds are compared as they are.
  for (int i = 0; i < 16; ++i) cull->mMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  Render(group);
  EXPECT_TRUE(RenderSpy::sModes.empty());
  cull->mEnable = 0;
}

TEST_F(GroupTest, AGroupIsNeverFocusedButHandsKeysToItsControls) {
  _XUIOBJ* group = Make("XuiGroup");
  _XUIOBJ* spy = Control("SpyControl", group);
  // Lets the spy take keys without focus, which is needed because the focus is cleared before the
  // keys are sent.
  C(spy)->UnfocusedInput = 1;
  XUIMessage ask;
  XUIMessageEnableState wants;
  // The question goes out with the answer preset to 1, so the 0 below must have been written by
  // the group.
  XuiMessageEnableState(&ask, &wants, XM_WANT_FOCUS, 1);
  XuiSendMessage(XuiGetOuter(group), &ask);
  EXPECT_EQ(wants.bEnabled, 0);
  EXPECT_EQ(XuiElementInitFocus(group, 0), XUI_S_OK);
  EXPECT_EQ(XuiElementGetFocus(), XuiGetOuter(spy));
  XuiElementSetFocus(nullptr);
  XUIMessage m;
  XUIMessageInput key{};
  XuiMessage(&m, XM_KEY_DOWN);
  m.pvData = &key;
  m.cbData = kXUIMessageInputSize;
  XuiSendMessage(XuiGetOuter(group), &m);
  EXPECT_EQ(m.bHandled, 1);
  // Built anew for the second key, since m still carries the handled mark of the first.
  XuiMessage(&m, XM_KEY_UP);
  m.pvData = &key;
  m.cbData = kXUIMessageInputSize;
  XuiSendMessage(XuiGetOuter(group), &m);
  EXPECT_EQ(SpyControl::Count(spy, XM_KEY_DOWN), 1);
  EXPECT_EQ(SpyControl::Count(spy, XM_KEY_UP), 1);
}

}  // namespace
