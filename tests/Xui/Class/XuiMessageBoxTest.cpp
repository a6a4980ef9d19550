// Message boxes from skin visuals under an owner: labels, texts, numbered
// presses, opening and closing transitions and callbacks; tab scenes
// switching over their own timelines.
#include "Xui/Class/XuiMessageBox.h"

#include "Xui/Class/XuiTabScene.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiFocus.h"
#include "XuiSceneTestKit.h"

namespace {

// Keeps the results returned to it.
struct BoxOwner : XuiObjectImplBase<BoxOwner> {
  static inline std::vector<std::int32_t> sReturns;
  static std::int32_t DispatchMessage(BoxOwner*, XUIMessage* m) {
    if (m->dwMessage == XM_MSGBOX_RETURN)
      sReturns.push_back(static_cast<XUIMessageMessageBoxReturn*>(m->pvData)->nButton);
    return 0;
  }
};

struct Calls {
  std::vector<std::int32_t> closed;
  std::vector<std::int32_t> pressed;
  std::vector<std::uint32_t> phases;
  std::string userData;
};
Calls gCalls;

void OnClose(_XUIOBJ*, std::int32_t result, void* data, std::uint32_t) {
  gCalls.closed.push_back(result);
  if (data) gCalls.userData = static_cast<char const*>(data);
}
void OnPress(_XUIOBJ*, std::int32_t result, _XUIOBJ*) { gCalls.pressed.push_back(result); }
void OnTransition(_XUIOBJ*, std::uint32_t, std::uint32_t phase) { gCalls.phases.push_back(phase); }

std::string Box(std::string const& id, std::string const& frames, bool buttons = true) {
  std::string children =
      "<XuiTextPresenter><Properties><Id>Title</Id></Properties></XuiTextPresenter>"
      "<XuiGroup><Properties><Id>Deep</Id></Properties>"
      "<XuiTextPresenter><Properties><Id>MessageText</Id></Properties></XuiTextPresenter>"
      "</XuiGroup>";
  for (char const* b : {"Button", "Button0", "Button3", "Button12"}) {
    if (!buttons) break;
    children += std::string("<XuiButton><Properties><Id>") + b +
                "</Id><Width>40</Width><Height>20</Height></Properties></XuiButton>";
  }
  std::string timeline;
  if (!frames.empty()) {
    children += "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement>";
    timeline = "<Timelines><NamedFrames>" + frames +
               "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp>"
               "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>1</Prop></KeyFrame>"
               "</Timeline></Timelines>";
  }
  return "<XuiVisual><Properties><Id>" + id +
         "</Id></Properties><XuiMessageBox><Properties><Id>Box</Id>"
         "<Width>200</Width><Height>100</Height></Properties>" +
         children + timeline + "</XuiMessageBox></XuiVisual>";
}

std::string Frame(char const* name, int time, char const* command = "play") {
  return std::string("<NamedFrame><Name>") + name + "</Name><Time>" + std::to_string(time) + "</Time><Command>" +
         command + "</Command></NamedFrame>";
}

// Sends XM_KEY_DOWN with the key code to h; whether it was handled.
std::int32_t KeyDown(_XUIOBJ* h, std::uint32_t code) {
  XUIMessage m;
  XUIMessageInput key{};
  key.dwKeyCode = code;
  XuiMessage(&m, XM_KEY_DOWN);
  m.pvData = &key;
  m.cbData = kXUIMessageInputSize;
  XuiSendMessage(XuiGetOuter(h), &m);
  return m.bHandled;
}

char const* const kTexts[] = {"One", "Two", "Three", "Four", "5", "6", "7", "8", "9", "10", "11", "12", "Thirteen"};

class MessageBoxTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Register(BoxOwner::ClassRecord("BoxOwner", "XuiElement"), &BoxOwner::s_hClass);
    XuiBuildInheritingTree();
    BoxOwner::sReturns.clear();
    gCalls = Calls();
    std::string const both = Frame("TransTo", 0) + Frame("EndTransTo", 10, "stop") + Frame("TransBackFrom", 20) +
                             Frame("EndTransBackFrom", 30, "stop");
    std::string const visuals = Box("XuiMessageBox", both) + Box("Quick", "") + Box("Notice", both, false) +
                                "<XuiVisual><Properties><Id>Empty</Id></Properties></XuiVisual>";
    ASSERT_EQ(XuiLoadVisualFromText(Skin("boxes", visuals).c_str(), nullptr), 0);
    mOwner = Make("BoxOwner");
    XuiElementSetBounds(mOwner, 480, 272);
  }
  void TearDown() override {
    SceneTest::TearDown();
    XuiUnregisterClass("BoxOwner");
    BoxOwner::s_hClass = nullptr;
  }
  _XUIOBJ* Show(char const* visual, std::uint32_t count, std::int32_t expected = 0) {
    _XUIOBJ* box = nullptr;
    EXPECT_EQ(XuiShowMessageBoxEx(visual, 0, mOwner, "Hello", "Pick one", count, kTexts, 0, 1, &box, &OnClose, &OnPress,
                                  &OnTransition),
              expected);
    return box;
  }
  static _XUIOBJ* Child(_XUIOBJ* box, char const* id) { return Xui::XuiFindChild(box, id, nullptr); }
  static std::string Shown(_XUIOBJ* presenter) {
    void* instance = nullptr;
    XuiObjectFromHandle(XuiGetOuter(presenter), &instance);
    return static_cast<Xui::XuiTextPresenter*>(instance)->m_text;
  }
  _XUIOBJ* mOwner = nullptr;
};

TEST_F(MessageBoxTest, ButtonsAreLabelledByNumberAndTheTextsFilled) {
  _XUIOBJ* box = Show("XuiMessageBox", 13);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(E(box)->m_pParent, E(mOwner));
  EXPECT_EQ(C(Child(box, "Button3"))->Text, "Four");
  EXPECT_EQ(C(Child(box, "Button12"))->Text, "Thirteen");
  EXPECT_EQ(C(Child(box, "Button"))->Text, "One");
  EXPECT_EQ(Shown(Child(box, "Title")), "Hello");
  EXPECT_EQ(Shown(Child(box, "Deep/MessageText")), "Pick one");
  // Four texts: Button12 keeps its own. Without "TransTo" the box shows
  // at once and says that its opening failed.
  _XUIOBJ* fewer = Show("Quick", 4, XUI_E_FAIL);
  ASSERT_NE(fewer, nullptr);
  EXPECT_EQ(C(Child(fewer, "Button12"))->Text, "");
}

TEST_F(MessageBoxTest, ANumberedPressReturnsAndClosesAfterTheBackTransition) {
  _XUIOBJ* box = Show("XuiMessageBox", 4);
  Mouse(Child(box, "Button3"), XM_MOUSE_DOWN, 0, 0);
  EXPECT_TRUE(gCalls.pressed.empty()) << "ignored while opening";
  Frames(15);
  EXPECT_EQ(gCalls.phases, (std::vector<std::uint32_t>{0, 1}));
  Mouse(Child(box, "Button3"), XM_MOUSE_DOWN, 0, 0);
  EXPECT_EQ(gCalls.pressed, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(BoxOwner::sReturns, (std::vector<std::int32_t>{3}));
  EXPECT_TRUE(gCalls.closed.empty()) << "closing plays first";
  EXPECT_EQ(Xui::XuiMessageBox_Close(box), XUI_E_FAIL);
  Frames(15);
  EXPECT_EQ(gCalls.closed, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(E(mOwner)->m_pFirstChild, nullptr);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(box));
}

TEST_F(MessageBoxTest, LargeAndBareNumbersOnlyCallThePressCallback) {
  _XUIOBJ* box = Show("Quick", 13, XUI_E_FAIL);
  EXPECT_EQ(Xui::XuiMessageBoxFromHandle(box)->m_state, 0u);  // no "TransTo": shown at once
  Mouse(Child(box, "Button12"), XM_MOUSE_DOWN, 0, 0);
  Mouse(Child(box, "Button"), XM_MOUSE_DOWN, 0, 0);
  EXPECT_EQ(gCalls.pressed, (std::vector<std::int32_t>{-1, -1}));
  EXPECT_TRUE(BoxOwner::sReturns.empty());
  EXPECT_TRUE(gCalls.closed.empty());
  // Without "TransBackFrom" a numbered press closes within the press.
  Mouse(Child(box, "Button0"), XM_MOUSE_DOWN, 0, 0);
  EXPECT_EQ(BoxOwner::sReturns, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(gCalls.closed, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(E(mOwner)->m_pFirstChild, nullptr);
  // Already closed: a second close neither calls back nor destroys twice.
  EXPECT_EQ(Xui::XuiMessageBox_Close(box), XUI_E_FAIL);
  EXPECT_EQ(gCalls.closed.size(), 1u);
  EXPECT_EQ(Xui::XuiMessageBox_Close(mOwner), XUI_E_INVALID_HANDLE);
}

// The action key (code 5) presses the button that holds the key's user's
// focus, when it is a button of the box; while the box opens, and for a
// focus outside the box, it presses nothing. A box whose focus was cleared
// while it opened (by a page arriving under it) takes it back once open.
TEST_F(MessageBoxTest, TheActionKeyPressesTheFocusedButtonOfTheBox) {
  _XUIOBJ* box = Show("XuiMessageBox", 4);
  SetString(box, "DefaultFocus", "Button3");
  _XUIOBJ* outside = Make("XuiButton", mOwner);
  _XUIOBJ* const three = XuiGetOuter(Child(box, "Button3"));
  auto key = [&](std::uint32_t code) { return KeyDown(box, code); };
  XuiElementSetUserFocus(three, 0);
  EXPECT_EQ(key(5), 1);
  EXPECT_TRUE(gCalls.pressed.empty()) << "ignored while opening";
  XuiElementSetUserFocus(nullptr, 0);
  Frames(15);
  EXPECT_EQ(XuiElementGetUserFocus(0), three) << "the open box takes back its focus";
  XuiElementSetUserFocus(XuiGetOuter(outside), 0);
  key(5);
  EXPECT_TRUE(gCalls.pressed.empty()) << "the focus is not the box's";
  XuiElementSetUserFocus(three, 0);
  key(1);
  EXPECT_TRUE(gCalls.pressed.empty()) << "only the action key presses";
  EXPECT_EQ(key(5), 1);
  EXPECT_EQ(gCalls.pressed, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(BoxOwner::sReturns, (std::vector<std::int32_t>{3}));
}

// A finger down on the page's button when a box opens: a box without a
// button (a badge's ribbon) leaves the press to end on that button, opening
// or open; a box with buttons takes it.
TEST_F(MessageBoxTest, OnlyABoxWithAButtonTakesTheFocusOfAPressBegunUnderIt) {
  _XUIOBJ* continueButton = XuiGetOuter(Make("XuiButton", mOwner));
  XuiElementSetUserFocus(continueButton, XuiGetMouseUser());
  Show("Notice", 0);
  EXPECT_EQ(XuiElementGetUserFocus(XuiGetMouseUser()), continueButton) << "opening";
  Frames(15);
  EXPECT_EQ(XuiElementGetUserFocus(XuiGetMouseUser()), continueButton) << "open";
  Show("XuiMessageBox", 4);
  EXPECT_NE(XuiElementGetUserFocus(XuiGetMouseUser()), continueButton);
}

TEST_F(MessageBoxTest, ShowingNeedsAVisualWithAChildAndAnOwner) {
  EXPECT_EQ(Show("Missing", 1, XUI_E_FAIL), nullptr);
  EXPECT_EQ(Show("Empty", 1, XUI_E_FAIL), nullptr);
  EXPECT_EQ(XuiShowMessageBox(nullptr, "t", "m", 0, nullptr), XUI_E_FAIL);
  // The plain form uses "XuiMessageBox" and no callbacks.
  EXPECT_EQ(XuiShowMessageBox(mOwner, "t", "m", 1, kTexts), 0);
  EXPECT_NE(E(mOwner)->m_pFirstChild, nullptr);
  // An init without its block is refused.
  XUIMessage m;
  XUIMessageInit init;
  XuiMessage(&m, XM_INIT);
  _XuiMessageExtra(&m, &init, sizeof(init));
  EXPECT_EQ(XuiSendMessage(XuiGetOuter(E(mOwner)->m_pFirstChild->m_hObj), &m), XUI_E_INVALIDARG);
}

class TabSceneTest : public SceneTest {
 protected:
  _XUIOBJ* Tabs(std::uint32_t count, std::vector<timelinetest::Frame> const& frames) {
    _XUIOBJ* h = Make("XuiTabScene");
    Xui::XuiTabSceneFromHandle(h)->TabCount = count;
    _XUIOBJ* pad = Make("XuiElement", h);
    XuiElementSetTimeline(h, timelinetest::MakeTimeline(h, frames, {{pad, 40}}));
    return h;
  }
  static void Key(_XUIOBJ* h, std::uint32_t code) { EXPECT_EQ(KeyDown(h, code), 1); }
};

TEST_F(TabSceneTest, SwitchesPlayTheirRangeAndStopAtTheEnds) {
  _XUIOBJ* tabs = Tabs(3, {{"1To2", 0, 0}, {"1To2End", 10, 0}, {"1To3", 20, 0}, {"1To3End", 30, 0}});
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 1u);
  EXPECT_EQ(XuiTabSceneGetCount(tabs), 3u);
  EXPECT_EQ(XuiTabSceneGoto(tabs, 3), 0);
  EXPECT_EQ(Playing(tabs).mStartFrame, 20);
  EXPECT_EQ(Playing(tabs).mEndFrame, 30);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 3u);
  // Still playing, no interruption: nothing.
  EXPECT_EQ(XuiTabSceneGotoPrev(tabs), 0);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 3u);
  Frames(20);
  // No frames "3To2": the tab changes all the same.
  EXPECT_EQ(XuiTabSceneGotoPrev(tabs), 0);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 2u);
  Key(tabs, 4);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 3u);
  // The last tab does not wrap, even with Wrap.
  Xui::XuiTabSceneFromHandle(tabs)->Wrap = 1;
  EXPECT_EQ(XuiTabSceneGotoNext(tabs), 0);
  Key(tabs, 4);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 3u);
  Key(tabs, 1);  // consumed, no effect
  Key(tabs, 3);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 2u);
  EXPECT_EQ(XuiTabSceneEnableTabbing(tabs, 0), 0);
  EXPECT_EQ(XuiTabSceneCanUserTab(tabs), 0);
  Key(tabs, 3);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 2u);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(Make()), 0u);
}

TEST_F(TabSceneTest, UserInterruptLetsASwitchCutIn) {
  _XUIOBJ* tabs = Tabs(2, {{"1To2", 0, 0}, {"1To2End", 10, 0}, {"2To1", 20, 0}, {"2To1End", 30, 0}});
  Xui::XuiTabSceneFromHandle(tabs)->UserInterrupt = 1;
  XuiTabSceneGotoNext(tabs);
  XuiTabSceneGotoPrev(tabs);
  EXPECT_EQ(XuiTabSceneGetCurrentTab(tabs), 1u);
  EXPECT_EQ(Playing(tabs).mStartFrame, 20);
}

}  // namespace
