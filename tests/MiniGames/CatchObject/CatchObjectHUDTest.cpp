// The catch games' HUD pieces: the countdown timer, the touch forwarder, the
// HUD element that links it to the game scene and reports its page ends, and
// the HUD scene's opening, pages and closing on layer 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatchTestKit.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectHUD.h"
#include "MiniGames/CatchObject/FrameWork/HudScene.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// What a target of the forwarder was sent.
struct Touch {
  std::uint32_t id;
  float x, y;
  std::uint32_t button;
  // Filled from an XM_TIMELINE_END message alone. Mouse messages leave it null, and a timeline end
  // leaves the position and button at 0.
  _XUIOBJ* timelineOwner;
};
// Shared by every spy, because DispatchMessage ignores the object it is called on. A test can
// count what arrived but cannot tell two targets apart. SetUp empties it, and tests clear it again
// between steps.
std::vector<Touch> gTouches;

struct TouchSpy : XuiObjectImplBase<TouchSpy> {
  static std::int32_t DispatchMessage(TouchSpy*, XUIMessage* m) {
    if (m->dwMessage == XM_MOUSE_DOWN || m->dwMessage == XM_MOUSE_MOVE || m->dwMessage == XM_MOUSE_UP) {
      XUIMessageMouse const* mouse = static_cast<XUIMessageMouse*>(m->pvData);
      gTouches.push_back({m->dwMessage, mouse->x, mouse->y, mouse->dwButton, nullptr});
    } else if (m->dwMessage == XM_TIMELINE_END) {
      // The message data is read as beginning with a handle, the timeline's owner, which the
      // page-end test compares with the game scene.
      gTouches.push_back({m->dwMessage, 0, 0, 0, *static_cast<_XUIOBJ**>(m->pvData)});
    }
    return 0;
  }
};

// The button is 1 so that a message which kept it (touch down and up) differs from one that
// dropped it (a forwarded move, which arrives with 0).
XUIMessageMouse At(float x, float y) {
  XUIMessageMouse mouse{};
  mouse.dwButton = 1;
  mouse.dwReserved0 = 7;
  mouse.x = x;
  mouse.y = y;
  mouse.dwReserved2 = 9;
  return mouse;
}

// Each row lists, per update, the expected result and the value left. In the first row 0.5 falls
// to 0.3 and 0.1; the third step would give -0.1, but the value is held at 0.0 on the update that
// fires. The fourth step counts on from there to -0.2 and returns 0.
TEST(SimpleTimerTest, ItFiresOnceOnTheUpdateThatTakesItToZeroOrBelow) {
  struct Case {
    float set, step;
    std::vector<int> fired;
    std::vector<float> values;
  } const cases[] = {
      {0.5f, 0.2f, {0, 0, 1, 0}, {0.3f, 0.1f, 0.0f, -0.2f}},
      // Landing on exactly zero fires, and nothing fires below it.
      {0.5f, 0.25f, {0, 1, 0}, {0.25f, 0.0f, -0.25f}},
      {1.0f, 0.25f, {0, 0, 0, 1, 0}, {0.75f, 0.5f, 0.25f, 0.0f, -0.25f}},
  };
  for (Case const& c : cases) {
    SimpleTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    timer.Set(c.set);
    EXPECT_TRUE(timer.IsRunning());
    for (std::size_t i = 0; i < c.fired.size(); ++i) {
      EXPECT_EQ(c.fired[i], timer.Update(c.step)) << i;
      EXPECT_NEAR(c.values[i], timer.Get(), 1e-6) << i;
      // A timer at zero or below counts as stopped, although Update goes on lowering its value.
      EXPECT_EQ(c.values[i] > 1e-6f, timer.IsRunning()) << i;
    }
  }
}

class CatchObjectHUDTest : public CatchTest {
 protected:
  // The spy class is registered after Start and before a test opens a scene, because OpenGame
  // names TouchSpy as the scene's class.
  void SetUp() override {
    CatchTest::SetUp();
    gTouches.clear();
    Start("");
    XUIClass const record = TouchSpy::ClassRecord("TouchSpy", "XuiScene");
    ASSERT_EQ(0, XuiRegisterClass(&record, &TouchSpy::s_hClass));
    // Has to follow the registration, so that the tree it builds can place TouchSpy under
    // XuiScene.
    XuiBuildInheritingTree();
  }
  // The base class tears down first, while the spy's class is still registered. The static class
  // handle outlives the fixture, so it is reset to null before the next SetUp registers the class
  // again.
  void TearDown() override {
    CatchTest::TearDown();
    XuiUnregisterClass("TouchSpy");
    TouchSpy::s_hClass = nullptr;
  }
  static CatchObjectBlocker* BlockerIn(_XUIOBJ* root, char const* id) {
    return CatchObjectBlocker::FromHandle(Xui::XuiFindChildAll(root, id, nullptr));
  }
  // The mouse data is taken by value, so callers can pass a temporary from At and the message
  // still points at a live, writable copy during the send.
  static void Press(CatchObjectBlocker* blocker, std::uint32_t id, XUIMessageMouse mouse) {
    Send(blocker->m_hObj, id, &mouse, sizeof(mouse));
  }
  // The layer-6 game: a spy scene with a forwarder of its own.
  _XUIOBJ* OpenGame() {
    // The scene itself is a TouchSpy, so whatever the HUD passes on to the game scene lands in
    // gTouches.
    return Open(IStage::eLayer_MiniGame, "Game.xui",
                CatchKit::Element("TouchSpy", "Game", "<Width>480</Width><Height>272</Height>",
                                  CatchKit::Element("ISCatchObjectBlocker", "Blocker_Control")));
  }
  static std::string HudText(bool withBlocker = true) {
    std::string const blocker =
        withBlocker ? CatchKit::Element("ISCatchObjectBlocker", "HUDBlocker", "<Width>480</Width><Height>272</Height>")
                    : "";
    // Two pages on one timeline: Tutorial covers frames 2 to 5 and 321Page frames 10 to 13, each
    // ending on a stop command. The Pad's opacity stays at 1 from frame 0 to 20; its keyframes
    // just stretch the timeline past both pages.
    return "<CatchObjectHUD><Properties><Id>HUD</Id><Width>480</Width><Height>272</Height></Properties>" + blocker +
           "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>"
           "<NamedFrame><Name>Tutorial</Name><Time>2</Time><Command>play</Command></NamedFrame>"
           "<NamedFrame><Name>EndTutorial</Name><Time>5</Time><Command>stop</Command></NamedFrame>"
           "<NamedFrame><Name>321Page</Name><Time>10</Time><Command>play</Command></NamedFrame>"
           "<NamedFrame><Name>End321Page</Name><Time>13</Time><Command>stop</Command></NamedFrame>"
           "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time>"
           "<Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>"
           "</CatchObjectHUD>";
  }
  void WriteHud(bool withBlocker = true) { CatchKit::Write("Data/G/Hud.xui", CatchKit::Canvas(HudText(withBlocker))); }
  std::vector<std::uint32_t> Ids() const {
    std::vector<std::uint32_t> ids;
    for (Touch const& t : gTouches) ids.push_back(t.id);
    return ids;
  }
};

TEST_F(CatchObjectHUDTest, AHeldTouchReachesTheTargetsOncePerFrameInWholePixelsBetweenDownAndUp) {
  _XUIOBJ* game = OpenGame();
  CatchObjectBlocker* blocker = BlockerIn(game, "Blocker_Control");
  ASSERT_NE(nullptr, blocker);
  _XUIOBJ* spy = nullptr;
  ASSERT_GE(XuiCreateObject("TouchSpy", &spy), 0);
  // The forwarder sends to the targets added to it. The game scene is a spy too, yet one touch
  // gives one entry, so it is not a target here.
  blocker->addTargetObject(spy);
  Press(blocker, XM_MOUSE_DOWN, At(10.7f, 20.2f));
  ASSERT_EQ(1u, gTouches.size());
  EXPECT_FLOAT_EQ(10.7f, gTouches[0].x) << "the touch down keeps its position";
  EXPECT_FLOAT_EQ(20.2f, gTouches[0].y);
  EXPECT_EQ(1u, gTouches[0].button);
  // Both moves come before the next frame, so the later one counts. Its fractions are cut off, not
  // rounded: 14.6 and 22.5 become 14 and 22.
  Press(blocker, XM_MOUSE_MOVE, At(12.9f, 21.5f));
  Press(blocker, XM_MOUSE_MOVE, At(14.6f, 22.5f));
  EXPECT_EQ(1u, gTouches.size()) << "moves are not forwarded themselves";
  // Three frames give three forwarded moves although two were pressed, because the held position
  // is repeated on each frame.
  Frames(3);
  Press(blocker, XM_MOUSE_UP, At(15.8f, 23.9f));
  ASSERT_EQ((std::vector<std::uint32_t>{XM_MOUSE_DOWN, XM_MOUSE_MOVE, XM_MOUSE_MOVE, XM_MOUSE_MOVE, XM_MOUSE_UP}),
            Ids());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(14, gTouches[i].x) << i;
    EXPECT_FLOAT_EQ(22, gTouches[i].y) << i;
    EXPECT_EQ(0u, gTouches[i].button) << "a move carries only the position";
  }
  EXPECT_FLOAT_EQ(15, gTouches[4].x);
  EXPECT_FLOAT_EQ(23, gTouches[4].y);
  EXPECT_EQ(1u, gTouches[4].button);
  Frames(3);
  EXPECT_EQ(5u, gTouches.size()) << "nothing after the touch up";

  gTouches.clear();
  // The second entry for the same spy doubles the down and the up, which makes four. No frame
  // passes between them, so no move is added.
  blocker->addTargetObject(spy);
  Press(blocker, XM_MOUSE_DOWN, At(1, 1));
  Press(blocker, XM_MOUSE_UP, At(1, 1));
  EXPECT_EQ(4u, gTouches.size()) << "a target added twice hears everything twice";
  // The spy was created directly and never placed in a scene, so the test frees it.
  XuiDestroyObject(spy);
}

TEST_F(CatchObjectHUDTest, TheHudOpensOnItsLayerPlaysItsPagesLinksItsForwarderAndReportsPageEndsToTheGame) {
  _XUIOBJ* game = OpenGame();
  WriteHud();
  HudScene hud;
  EXPECT_EQ(HudScene::kNoLayer, hud.mHudLayer);
  EXPECT_GE(hud.NavigateForward(IStage::eLayer_MiniGameHUD, "Data/G/", "Hud.xui", nullptr, nullptr, "unused"), 0);
  EXPECT_EQ(7u, hud.mHudLayer);
  ASSERT_NE(nullptr, hud.mHudTimeline);
  Frames(3);
  IStage::CatchObjectHUD* element = IStage::CatchObjectHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
  ASSERT_NE(nullptr, element);
  // Opening the HUD does not link its forwarder yet; that happens when a page starts to play.
  EXPECT_EQ(nullptr, element->m_pBlocker);
  EXPECT_GE(hud.PlayTimeline("Tutorial", "EndTutorial"), 0);
  Frames(1);
  ASSERT_EQ(BlockerIn(element->m_hObj, "HUDBlocker"), element->m_pBlocker) << "linked at the page's start";
  Press(element->m_pBlocker, XM_MOUSE_DOWN, At(30, 40));
  ASSERT_EQ(1u, gTouches.size()) << "a touch on the HUD reaches the game";
  EXPECT_FLOAT_EQ(30, gTouches[0].x);
  Press(element->m_pBlocker, XM_MOUSE_UP, At(30, 40));
  gTouches.clear();
  // The page is three frames long, so eight frames run well past its end and would show a second
  // report.
  Frames(8);
  ASSERT_EQ((std::vector<std::uint32_t>{XM_TIMELINE_END}), Ids()) << "the page's end, once";
  EXPECT_EQ(game, gTouches[0].timelineOwner) << "reported with the game scene's handle";
  // Unknown frame names give a negative result, like a call with no HUD open.
  EXPECT_LT(hud.PlayTimeline("Missing", "EndMissing"), 0);

  EXPECT_GE(hud.NavigateBack(), 0);
  EXPECT_EQ(HudScene::kNoLayer, hud.mHudLayer);
  EXPECT_EQ(nullptr, hud.mHudTimeline);
  EXPECT_LT(hud.PlayTimeline("Tutorial", "EndTutorial"), 0) << "no HUD open";
}

TEST_F(CatchObjectHUDTest, AHudWithoutAForwarderLinksNothingAndStillReportsItsPageEnds) {
  OpenGame();
  WriteHud(false);
  HudScene hud;
  hud.NavigateForward(IStage::eLayer_MiniGameHUD, "Data/G/", "Hud.xui", nullptr, nullptr, nullptr);
  Frames(3);
  IStage::CatchObjectHUD* element = IStage::CatchObjectHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
  ASSERT_NE(nullptr, element);
  hud.PlayTimeline("321Page", "End321Page");
  // One frame is when the HUD with a forwarder has its link, so a null here means none was found,
  // not that it is too early.
  Frames(1);
  EXPECT_EQ(nullptr, element->m_pBlocker);
  Frames(8);
  EXPECT_EQ((std::vector<std::uint32_t>{XM_TIMELINE_END}), Ids());
}

}  // namespace
