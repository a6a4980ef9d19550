/*
 * Drives a YGUIMenu through a scene: EnterScene(), repeated Update() and RenderYGUI() calls,
 * PrepareOut() and ExitScene(). The tests write input straight into the shared InputManager, and
 * TestMenu records the hooks the menu calls in return. Pages come mostly from PageXml(), whose
 * one-second animation sets decide which states the menu passes through. One Update() moves the
 * page by at most about 0.0333 s, so the tests take many short steps to get through an animation.
 */
#include "YGUI/YGUIMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseFramework/InputManager.h"
#include "Canvas/CanvasLayer.h"
#include "PageFixture.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIMessage.h"

namespace {

using Events = std::vector<std::string>;

// Records its hooks and the messages it was told about ("KIND KEY HANDLER").
class TestMenu : public YGUIMenu {
 public:
  using YGUIMenu::YGUIMenu;
  // Records the kind, the key and the name of the control that took the message, or "-" for none.
  // The pointers arrive as void, so the event type and IsInputMessage() are checked before the
  // cast. In the expected strings kind 4 is a touch down, 5 a touch up and 2 a button; touches
  // have key -1.
  void NotifyEventYGUI(ENotifyEventType type, void* first, void* second) override {
    if (type != ENET_Message || !IsInputMessage(first)) return;
    const YGUIMessage* message = static_cast<YGUIMessage*>(first);
    messages.push_back(std::to_string(message->mKind) + " " + std::to_string(message->mKey) + " " +
                       (second ? static_cast<YGUIControl*>(second)->mName : "-"));
    points.push_back({message->mX, message->mY});
  }
  void BindControls() override { ++binds; }
  void UpdateInAnimation(float dt) override { inSteps.push_back(dt); }
  void UpdateOutAnimation(float dt) override { outSteps.push_back(dt); }
  void Out(std::string name) override { outs.push_back(name); }

  Events messages;
  // Filled together with messages, so equal indices belong to the same message until one of the
  // two is cleared alone.
  std::vector<std::pair<int, int>> points;
  int binds = 0;
  std::vector<float> inSteps, outSteps;
  Events outs;
};

// A page with one button over its whole size and, as asked, "in", "loop" and
// "out" sets of one second on the button, its x moving from 0 to 4096.
std::string PageXml(int w, int h, bool in, bool loop = false, bool out = false) {
  std::string sets;
  int count = 0;
  for (auto [name, wanted] : {std::pair<const char*, bool>{"in", in}, {"loop", loop}, {"out", out}}) {
    if (!wanted) continue;
    ++count;
    sets += std::string("<AnimationSet KeyFrameNum='2' Name='") + name +
            "'><KeyFrame Time='0'/><KeyFrame Time='1' x='4096'/></AnimationSet>";
  }
  return "<Page Width='" + std::to_string(w) + "' Height='" + std::to_string(h) + "'><ImageButton Name='b' Width='" +
         std::to_string(w) + "' Height='" + std::to_string(h) + "' AnimSetNum='" + std::to_string(count) + "'>" + sets +
         "</ImageButton></Page>";
}

struct Menu : ::testing::Test {
  PageTitle title;
  InputManager* input = InputManager::sCreate();
  ~Menu() override { InputManager::sDestroy(); }

  // Leaves just the given slots pressed, as the others are reset first. The flag is raised even
  // for an empty list, so a test that wants a frame without new input clears it afterwards.
  void Press(std::initializer_list<int> slots) {
    for (int& state : input->mButtonState) state = InputManager::eButtonStateUp;
    for (int slot : slots) input->mButtonState[slot] = InputManager::eButtonStatePressed;
    input->mAnyNewInput = true;
  }
  void TouchAt(int state, int x, int y) {
    input->mTouchState = state;
    input->mTouchCurrent.x = x;
    input->mTouchCurrent.y = y;
  }
};

TEST_F(Menu, ThePageStepIsBoundedWhileTheHooksGetTheFrameStep) {
  title.Page("h.xml", PageXml(480, 272, true));
  TestMenu menu(nullptr, "h.xml", "");
  menu.EnterScene();
  ASSERT_EQ(menu.GetState(), YGUI::EMS_InAnime);
  EXPECT_FALSE(menu.GetCurrentPage()->IsButtonUsable()) << "no input during \"in\"";
  // One long step moves the button by 0.0333 x 4096 = 136.4, cut to 136, while UpdateInAnimation()
  // receives the whole 0.5.
  menu.Update(0.5f);
  EXPECT_EQ(menu.GetControl("b")->mAnimated.mX, 136) << "0.0333 s of a 4096-pixel second";
  EXPECT_EQ(menu.inSteps, std::vector<float>{0.5f});
  menu.ExitScene();
}

// A press while the page fades in is not lost: the page gets it as it opens,
// a tap as its down and up at the point touched, a held touch as its down.
TEST_F(Menu, APressDuringTheEntryIsThePagesFirstInputOnceItOpens) {
  title.Page("h.xml", PageXml(480, 272, true));
  // key is the button slot to press, or -1 for a touch; released tells whether that touch ends
  // before the page opens.
  const struct {
    const char* what;
    bool released;
    int key;
    Events sent;
  } cases[] = {{"a tap", true, -1, {"4 -1 -", "5 -1 -"}},
               {"a held touch", false, -1, {"4 -1 -"}},
               {"a button", false, 4, {"2 4 -"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestMenu menu(nullptr, "h.xml", "");
    menu.EnterScene();
    menu.Update(0.1f);
    if (c.key >= 0) {
      Press({c.key});
    } else {
      TouchAt(InputManager::eTouchBegan, 30, 40);
    }
    menu.Update(0.0333f);
    Press({});
    input->mAnyNewInput = false;
    if (c.key < 0) TouchAt(c.released ? InputManager::eTouchEnded : InputManager::eTouchHeld, 30, 40);
    menu.Update(0.0333f);
    // The tap is over before the page opens and the input then reads 0, 0, so the 30, 40 expected
    // below must have been kept from the press.
    if (c.key < 0 && c.released) TouchAt(InputManager::eTouchNone, 0, 0);
    EXPECT_EQ(menu.messages, Events{}) << "nothing while the page fades in";
    // "in" carries the button off the point: no control takes the press.
    for (int i = 0; i < 31 && menu.GetState() == YGUI::EMS_InAnime; ++i) menu.Update(0.0333f);
    ASSERT_EQ(menu.GetState(), YGUI::EMS_InJustFinish);
    EXPECT_EQ(menu.messages, c.sent);
    if (c.key < 0) EXPECT_EQ(menu.points.front(), (std::pair<int, int>{30, 40}));
    menu.Update(0.0333f);
    // A touch still held adds one message of its own on this update. A tap or a button adds none,
    // as the stored press is not given again.
    EXPECT_EQ(menu.messages.size(), c.sent.size() + (c.released || c.key >= 0 ? 0 : 1)) << "given once";
    TouchAt(InputManager::eTouchNone, 0, 0);
    menu.ExitScene();
  }
}

TEST_F(Menu, TheStateMachineRunsInLoopAndOut) {
  title.Page("h.xml", PageXml(480, 272, true, true, true));
  TestMenu menu(nullptr, "h.xml", "");
  menu.EnterScene();
  // 30 steps of 0.0333 s reach 0.999 s and the 31st passes one second, so 31 updates are enough to
  // end "in".
  for (int i = 0; i < 31 && menu.GetState() == YGUI::EMS_InAnime; ++i) menu.Update(0.0333f);
  EXPECT_EQ(menu.GetState(), YGUI::EMS_InJustFinish);
  EXPECT_TRUE(menu.IsInJustFinish());
  EXPECT_TRUE(menu.GetCurrentPage()->IsStylusUsable());
  EXPECT_EQ(menu.GetCurrentPage()->GetCurrentAnimation(), "loop");
  menu.Update(0.0333f);
  EXPECT_EQ(menu.GetState(), YGUI::EMS_Loop);
  menu.PrepareOut("next");
  EXPECT_EQ(menu.GetState(), YGUI::EMS_OutAnime);
  EXPECT_EQ(menu.outs, Events{}) << "the loop plays on: \"out\" waits";
  // The loop first plays to its end, then "out" takes its own second. Two seconds are about 61
  // steps, so 70 leave several updates after the end.
  for (int i = 0; i < 70; ++i) menu.Update(0.0333f);
  EXPECT_GE(menu.outs.size(), 2u) << "Out is called on every update after the end";
  EXPECT_EQ(menu.outs.front(), "next");
  EXPECT_EQ(menu.GetState(), YGUI::EMS_OutAnime);
  menu.ExitScene();
  EXPECT_EQ(menu.GetCurrentPage(), nullptr);

  title.Page("plain.xml", PageXml(480, 272, false, true));
  TestMenu plain(nullptr, "plain.xml", "");
  plain.EnterScene();
  EXPECT_EQ(plain.GetState(), YGUI::EMS_Loop) << "no \"in\": running at once";
  EXPECT_EQ(plain.GetCurrentPage()->GetCurrentAnimation(), "loop");
  // Without an "out" set there is nothing to wait for: PrepareOut() itself sets EMS_Out and calls
  // Out(), with no Update() in between.
  plain.PrepareOut("gone");
  EXPECT_EQ(plain.GetState(), YGUI::EMS_Out);
  EXPECT_EQ(plain.outs, Events{"gone"});
  plain.ExitScene();
}

TEST_F(Menu, ATouchTakesTheUpdateAndButtonsAreTriedInOrder) {
  title.Page("h.xml", PageXml(100, 100, false));
  TestMenu menu(nullptr, "h.xml", "");
  menu.EnterScene();
  TouchAt(InputManager::eTouchBegan, 10, 10);
  Press({4});
  menu.Update(0.01f);
  EXPECT_EQ(menu.messages, Events{"4 -1 b"});
  TouchAt(InputManager::eTouchNone, 0, 0);
  const struct {
    // The rows of two slots name the one that is sent, and together they form a chain: 4 and 5
    // come before 0, then 1, 3, 2, 6, 7, 13 and 12. {3, 1} puts 1 before 3, for example, and {2,
    // 3} puts 3 before 2. A sent value of -1 means that no message is expected.
    std::initializer_list<int> pressed;
    int sent;
  } cases[] = {{{0, 4}, 4}, {{0, 5}, 5},  {{1, 0}, 0},    {{3, 1}, 1}, {{2, 3}, 3},  {{6, 2}, 2},
               {{7, 6}, 6}, {{13, 7}, 7}, {{12, 13}, 13}, {{12}, 12},  {{8, 16}, -1}};
  for (const auto& c : cases) {
    menu.messages.clear();
    Press(c.pressed);
    menu.Update(0.01f);
    // Slot 4 reaches "b", which took the touch above; the other keys end without a handler.
    const Events expected = c.sent < 0 ? Events{} : Events{"2 " + std::to_string(c.sent) + (c.sent == 4 ? " b" : " -")};
    EXPECT_EQ(menu.messages, expected) << c.sent;
  }
  menu.messages.clear();
  Press({4});
  input->mAnyNewInput = false;
  menu.Update(0.01f);
  EXPECT_EQ(menu.messages, Events{}) << "no new input, no key";
  menu.ExitScene();
}

TEST_F(Menu, ConvertPointFollowsOrientationAndPage) {
  title.Page("v.xml", PageXml(272, 480, false));
  TestMenu menu(nullptr, "", "v.xml");
  input->mOrientation = eOrientationPortrait;
  menu.EnterScene();
  EXPECT_EQ(menu.GetOrientation(), eOrientationPortrait);
  EXPECT_EQ(menu.IsHorizontal(), 0);
  // Portrait swaps the axes: page x is the screen's y, 50, and page y counts back from the right
  // edge, 480 - 100 = 380.
  Math3D::vec2 p = menu.ConvertPoint(100, 50);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 380);
  menu.ExitScene();

  input->mOrientation = eOrientationPortrait180;
  TestMenu turned(nullptr, "", "v.xml");
  turned.EnterScene();
  // Turned the other way, page x is 272 - 50 = 222 and page y is the screen's x.
  p = turned.ConvertPoint(100, 50);
  EXPECT_EQ(p.x, 222);
  EXPECT_EQ(p.y, 100);
  turned.ExitScene();
}

TEST_F(Menu, BothPagesFollowTheDeviceOnlyWhileRunning) {
  title.Page("h.xml", PageXml(480, 272, true));
  title.Page("v.xml", PageXml(272, 480, true));
  TestMenu menu(nullptr, "h.xml", "v.xml");
  input->mOrientation = eOrientationPortrait;
  menu.EnterScene();
  // The page type is 3 with both pages, 2 with the vertical one alone and 0 when none could be
  // loaded.
  EXPECT_EQ(menu.GetPageType(), 3);
  EXPECT_EQ(menu.GetOrientation(), eOrientationPortrait);
  EXPECT_EQ(menu.IsHorizontal(), 0);
  YGUIGrid* vertical = menu.GetCurrentPage();
  EXPECT_EQ(menu.binds, 1);
  CanvasLayer layer;
  layer.Initialize(0, 0, 480, 272);
  input->mOrientation = eOrientationLandscape;
  menu.Update(0.0333f);
  menu.RenderYGUI(layer);
  EXPECT_EQ(menu.GetCurrentPage(), vertical) << "a turn during \"in\" waits";
  while (menu.GetState() != YGUI::EMS_Loop) menu.Update(0.0333f);
  menu.RenderYGUI(layer);
  EXPECT_NE(menu.GetCurrentPage(), vertical);
  EXPECT_EQ(menu.GetOrientation(), eOrientationLandscape);
  // BindControls() runs again after the turn, because the other page has control objects of its
  // own.
  EXPECT_EQ(menu.binds, 2);
  layer.Destroy();
  menu.ExitScene();
}

TEST_F(Menu, AHorizontalOnlyMenuDrawsUprightFromItsFirstRender) {
  title.Page("h.xml", PageXml(480, 272, false));
  TestMenu menu(nullptr, "h.xml", "");
  input->mOrientation = eOrientationLandscape180;
  menu.EnterScene();
  EXPECT_EQ(menu.GetOrientation(), eOrientationLandscape180);
  // The touch is held over two updates with a render between them. Before the render the point is
  // still converted for the turned device, 480 - 10 = 470 and 272 - 12 = 260; after it the point
  // comes through unchanged.
  TouchAt(InputManager::eTouchHeld, 10, 12);
  menu.Update(0.01f);
  CanvasLayer layer;
  layer.Initialize(0, 0, 480, 272);
  menu.RenderYGUI(layer);
  menu.Update(0.01f);
  ASSERT_EQ(menu.points.size(), 2u);
  EXPECT_EQ(menu.points[0], std::make_pair(470, 260));
  EXPECT_EQ(menu.points[1], std::make_pair(10, 12));
  layer.Destroy();
  menu.ExitScene();
}

TEST_F(Menu, APageThatCannotBeLoadedLeavesTheMenuWithoutIt) {
  title.Page("bad.xml", "<Page><Image></Page>");
  title.Page("v.xml", PageXml(272, 480, false));
  TestMenu menu(nullptr, "missing.xml", "v.xml");
  menu.EnterScene();
  EXPECT_EQ(menu.GetPageType(), 2);
  EXPECT_NE(menu.GetCurrentPage(), nullptr);
  menu.ExitScene();

  TestMenu broken(nullptr, "bad.xml", "");
  // Pages are loaded in EnterScene(), so the capture has to start before that call. The checks
  // below want one line with nothing in front of it.
  testing::internal::CaptureStderr();
  broken.EnterScene();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("Larkspur: the page res/UI/Page/bad.xml does not load ("), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(broken.GetPageType(), 0);
  EXPECT_EQ(broken.GetCurrentPage(), nullptr);
  TouchAt(InputManager::eTouchBegan, 1, 1);
  broken.Update(0.1f);
  CanvasLayer layer;
  layer.Initialize(0, 0, 480, 272);
  broken.RenderYGUI(layer);
  EXPECT_EQ(broken.messages, Events{}) << "no page: no input, nothing drawn";
  layer.Destroy();
  broken.ExitScene();
}

}  // namespace
