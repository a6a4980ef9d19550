// The bongo driving game's elements: the driver's run round the track, the
// robots' pacing and following, the group's drawing order and the visuals'
// reports to the scene.
#include <GLES/gl.h>

#include <cmath>
#include <vector>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"
#include "ThrumboTestKit.h"
#include "XuiFillTestKit.h"

namespace thrumbo {
namespace {

using IStage::ISThrumboObject;
using IStage::ISThrumboScene;
typedef ISThrumboScene::Vec3 Vec3;

TEST_F(ThrumboGameTest, TheDriverTurnsAtEachCornerOnePointAStepAndNeverPassesItsTopSpeed) {
  Tuning t;
  t.track = "0,0;100,0;100,100;0,100;";
  t.speedUp = "150";
  t.terminal = "150.001";
  Start(t);
  EXPECT_EQ(Record::RangesOf("Driver"), "TurnRight") << "reset on point 0";
  TimelineEnd(mGo);
  Press(mLeft);
  Press(mLeft);
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 150.001f);
  Driver()->m_fSpeed = 150.0f;
  struct Step {
    Vec3 at;
    int segment;
  };
  // 150 a step on a 100 square: each step passes one corner; the third ends
  // beyond point 0, where the fourth turns.
  Step const steps[] = {{{100, 50, 0}, 1}, {{0, 100, 0}, 2}, {{0, -50, 0}, 3}, {{200, 0, 0}, 0}};
  for (Step const& s : steps) {
    Frame(1000);
    EXPECT_FLOAT_EQ(Pos(mDriver).x, s.at.x);
    EXPECT_FLOAT_EQ(Pos(mDriver).y, s.at.y);
    EXPECT_EQ(Driver()->m_nSegment, s.segment);
  }
  EXPECT_EQ(Record::RangesOf("Driver"), "TurnRight TurnFront TurnLeft TurnBack TurnRight");
}

TEST_F(ThrumboGameTest, TheDriverSlowsToRestAndThenItsTrainStands) {
  Tuning t;
  t.count = 1;
  t.speedUp = "10";
  t.speedDown = "100";
  Start(t);
  TimelineEnd(mGo);
  IStage::ISThrumboDriver* driver = Driver();
  ISThrumboObject* robot = Scene()->m_Objects[0];
  robot->m_bCaught = 1;
  driver->SetObjectBehind(robot);
  Press(mLeft);
  Record::sRanges.clear();
  Frame(50);  // 10.001 - 5
  EXPECT_NEAR(driver->m_fSpeed, 5.001f, 1e-4);
  EXPECT_TRUE(driver->IsDriverMove());
  Frame(100);  // below rest: no step this frame, the train stands
  EXPECT_LT(driver->m_fSpeed, 0.001f);
  EXPECT_EQ(Record::RangesOf(""), "StandRight");
  Frame(100);
  EXPECT_FLOAT_EQ(driver->m_fSpeed, 0.001f);
  EXPECT_EQ(Record::RangesOf(""), "StandRight") << "standing plays once";
  // The next step walks again.
  Press(mLeft);
  Frame(10);
  EXPECT_EQ(Record::RangesOf(""), "StandRight WalkRight");
}

TEST_F(ThrumboGameTest, WalkAndStandVisualsFollowTheAngleOfTheirDirection) {
  Tuning t;
  t.count = 1;
  Start(t);
  ISThrumboObject* robot = Scene()->m_Objects[0];
  struct Case {
    Vec3 direction;
    char const* walk;
    char const* stand;
  };
  float const d = std::sqrt(0.5f);
  // y grows down the screen: front is down, back up.
  Case const cases[] = {
      {{1, 0, 0}, "WalkRight", "StandRight"}, {{d, d, 0}, "WalkFrontRight", "StandFrontRight"},
      {{0, 1, 0}, "WalkFront", "StandFront"}, {{-d, d, 0}, "WalkFrontLeft", "StandFrontLeft"},
      {{-1, 0, 0}, "WalkLeft", "StandLeft"},  {{-d, -d, 0}, "WalkBackLeft", "StandBackLeft"},
      {{0, -1, 0}, "WalkBack", "StandBack"},  {{d, -d, 0}, "WalkBackRight", "StandBackRight"},
  };
  for (Case const& c : cases) {
    Record::sRanges.clear();
    robot->m_bCaught = 0;
    robot->SetWalkDirection(c.direction);
    robot->m_TrackDirection = Vec3(c.direction.x, -c.direction.y + 1.0f, 0);  // a free robot ignores it
    robot->PlayWalkVisual();
    robot->m_bCaught = 1;
    robot->m_TrackDirection = c.direction;
    robot->PlayStandVisual();
    robot->PlayStandVisual();
    robot->PlayWalkVisual();
    ASSERT_EQ(Record::sRanges.size(), 3u);
    EXPECT_EQ(Record::sRanges[0].start, c.walk);
    EXPECT_EQ(Record::sRanges[0].end, std::string("End") + c.walk);
    EXPECT_EQ(Record::sRanges[1].start, c.stand);
    EXPECT_EQ(Record::sRanges[2].start, c.walk);
  }
  EXPECT_NEAR(ISThrumboScene::GetVectorRadian(Vec3(0, -1, 0)), 4.712389f, 1e-6);
  EXPECT_LT(ISThrumboScene::GetVectorRadian(Vec3()), 0.0f) << "no direction, no visual";
}

class ThrumboRobotTest : public ThrumboGameTest {
 protected:
  void Pair(float ax, float adx, float bx, float bdx) {
    Tuning t;
    t.count = 2;
    t.width = 20;
    t.gadSpeed = "10";
    Start(t);
    mA = Scene()->m_Objects[0];
    mB = Scene()->m_Objects[1];
    Set(mA, ax, adx);
    Set(mB, bx, bdx);
  }
  static void Set(ISThrumboObject* r, float x, float dx) {
    float const p[3] = {x, 0, 0};
    XuiElementSetPosition(r->m_hObj, p);
    r->SetWalkDirection(Vec3(dx, 0, 0));
    r->m_TrackDirection = Vec3(1, 0, 0);
    r->m_nSegment = 0;
  }
  ISThrumboObject* mA = nullptr;
  ISThrumboObject* mB = nullptr;
};

TEST_F(ThrumboRobotTest, FreeRobotsPaceTheirSegmentBetweenItsEnds) {
  Pair(995, 1, 500, -1);
  mA->ObjectGad();
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 995) << "no frame time, no step";
  Record::sDelta = 1000;
  mA->ObjectGad();  // 1005: past point 1, turns back
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 1005);
  EXPECT_FLOAT_EQ(mA->WalkDirection().x, -1);
  EXPECT_EQ(mA->m_nSegment, 0);
  mA->ObjectGad();
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 995);
  float const away[3] = {500, 200, 0};
  XuiElementSetPosition(mDriver, away);
  Set(mB, 5, -1);
  Record::sRanges.clear();
  mB->ObjectGad();  // -5: past point 0
  EXPECT_FLOAT_EQ(mB->WalkDirection().x, 1);
  EXPECT_FLOAT_EQ(Pos(mB->m_hObj).x, -5);
  EXPECT_EQ(Record::RangesOf(""), "WalkRight");
}

TEST_F(ThrumboRobotTest, RobotsWalkingTowardEachOtherBounceTwoPixelsApart) {
  // The touch is measured where the robots stood before the step.
  Pair(300, 1, 321, -1);
  Record::sDelta = 1000;
  mA->ObjectGad();
  EXPECT_FLOAT_EQ(mA->WalkDirection().x, 1) << "21 apart: not yet";
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 310);
  Set(mA, 300, 1);
  Set(mB, 318, -1);
  mA->ObjectGad();  // 18 apart: both turn, both are pushed 2 apart
  EXPECT_FLOAT_EQ(mA->WalkDirection().x, -1);
  EXPECT_FLOAT_EQ(mB->WalkDirection().x, 1);
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 308);
  EXPECT_FLOAT_EQ(Pos(mB->m_hObj).x, 320);
  // Walking the same way they never touch.
  Set(mA, 300, 1);
  Set(mB, 315, 1);
  mA->ObjectGad();
  EXPECT_FLOAT_EQ(Pos(mA->m_hObj).x, 310);
  EXPECT_FLOAT_EQ(mA->WalkDirection().x, 1);
}

TEST_F(ThrumboRobotTest, AFreeRobotJumpsBackFromTheStoppedDriverAndIsCaughtByTheMovingOne) {
  Pair(700, 1, 38, -1);
  Record::sDelta = 1000;
  mB->ObjectGad();  // centre (48, 10) 29.7 from the driver's (20, 20)
  EXPECT_FLOAT_EQ(mB->WalkDirection().x, 1);
  EXPECT_FLOAT_EQ(Pos(mB->m_hObj).x, 33) << "38 - 10, then 5 back";
  // Moving, the driver catches it instead.
  TimelineEnd(mGo);
  Press(mLeft);
  Frame(100);  // the driver's box reaches x 45
  EXPECT_EQ(mB->m_bCaught, 1);
  ASSERT_EQ(Driver()->m_Train.size(), 1u);
  EXPECT_EQ(Driver()->m_Train[0], mB);
}

// The robots share a pool with room for a game's robots and a restart's old
// ones; a second restart before the destroy queue runs takes the rest from
// the heap. Each robot goes back where it came from, the heap's too while
// pooled robots stand (the sanitizer build tells a wrong release).
TEST_F(ThrumboGameTest, RobotsBeyondThePoolComeFromTheHeapAndEveryRobotGoes) {
  Tuning t;
  t.count = ISThrumboScene::kMaxRobots;
  Start(t);
  std::vector<_XUIOBJ*> old;
  auto restart = [&] {
    for (ISThrumboObject* robot : Scene()->m_Objects) old.push_back(robot->m_hObj);
    Release(mRetry);
    ASSERT_EQ(Scene()->m_Objects.size(), static_cast<size_t>(t.count)) << "every robot made";
  };
  restart();
  restart();
  Xui::XuiDestroyObjectInQueue();
  restart();  // the heap's robots go while the new ones stand in the pool
  Xui::XuiDestroyObjectInQueue();
  size_t live = 0;
  for (_XUIOBJ* h : old) live += Xui::XuiIsLiveNode(h) ? 1 : 0;
  EXPECT_EQ(live, 0u);
  for (ISThrumboObject* robot : Scene()->m_Objects) EXPECT_TRUE(Xui::XuiIsLiveNode(robot->m_hObj));
}

TEST_F(ThrumboGameTest, ATrainMemberJoiningAtACornerKeepsTheLeadersSegmentUntilItsEnd) {
  Tuning t;
  t.count = 1;
  t.width = 30;
  t.track = "0,0;100,0;100,100;0,100;";
  Start(t);
  IStage::ISThrumboDriver* driver = Driver();
  float const corner[3] = {100, 10, 0};
  XuiElementSetPosition(mDriver, corner);
  driver->m_nSegment = 1;
  driver->m_Direction = Vec3(0, 1, 0);
  ISThrumboObject* robot = Scene()->m_Objects[0];
  robot->m_bCaught = 1;
  driver->SetObjectBehind(robot);
  // 30 behind along the leader's direction, off the track.
  EXPECT_FLOAT_EQ(Pos(robot->m_hObj).x, 100);
  EXPECT_FLOAT_EQ(Pos(robot->m_hObj).y, -20);
  EXPECT_EQ(robot->m_nSegment, 1);
  EXPECT_EQ(Record::RangesOf("").substr(Record::RangesOf("").rfind(' ') + 1), "WalkFront");
  Record::sDelta = 1000;
  robot->MoveForward(100);  // down its segment to 80, short of point 2
  EXPECT_FLOAT_EQ(Pos(robot->m_hObj).y, 80);
  EXPECT_EQ(robot->m_nSegment, 1);
  robot->MoveForward(40);  // 120: 20 past point 2, onto the bottom side
  EXPECT_FLOAT_EQ(Pos(robot->m_hObj).x, 80);
  EXPECT_FLOAT_EQ(Pos(robot->m_hObj).y, 100);
  EXPECT_EQ(robot->m_nSegment, 2);
  EXPECT_FLOAT_EQ(robot->m_TrackDirection.x, -1);
}

TEST_F(ThrumboGameTest, TheVisualsTellTheSceneTheirEndAndSwallowTouchesAndFocus) {
  Start(Tuning());
  TimelineEnd(mGo);
  EXPECT_EQ(Record::sTimelines.back(), "GameStartBegin");
  XUIMessage want;
  std::int32_t answer = 1;
  XuiMessage(&want, XM_WANT_FOCUS);
  want.pvData = &answer;
  XuiSendMessage(mGo, &want);
  EXPECT_EQ(answer, 0);
  answer = 0;
  want.bHandled = 0;
  XuiSendMessage(mScene, &want);
  EXPECT_EQ(answer, 1) << "the scene wants the focus";
  // A visual outside any scene ends without effect.
  _XUIOBJ* lone = Make("ISThrumboVisualControl");
  E(lone)->SetId(tStringID<char, 1, 512>::AddString("321Go"));
  Record::sTimelines.clear();
  TimelineEnd(lone);
  EXPECT_TRUE(Record::sTimelines.empty());
}

// A filled rectangle in its grey level (its user data).
struct Patch : XuiObjectImplBase<Patch> {
  static std::int32_t DispatchMessage(Patch*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<Patch, &Patch::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender*, int& handled) {
    handled = 1;
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    e->UpdateXForm();
    float const grey = static_cast<float>(e->m_dwUserData) / 255.0f * GLPort::tglGetAlpha();
    FillElementRect(e, grey);
    return 0;
  }
};

class ThrumboGroupTest : public ThrumboGameTest {
 protected:
  void SetUp() override {
    ThrumboGameTest::SetUp();
    Register(Patch::ClassRecord("Patch", "XuiElement"), &Patch::s_hClass);
    XuiBuildInheritingTree();
    xuiTestGL().MakeCurrent();
    int const w = Morvanta::Zuli::ZuliOpenGLConfig::kWidth, h = Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, w, h);
    float projection[16] = {};
    projection[0] = 2.0f / w;
    projection[5] = -2.0f / h;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = 1;
    projection[15] = 1;
    RHI::SetMatrixIdentity(RHI::eView);
    RHI::SetMatrix(RHI::eProjection, projection);
  }
  void TearDown() override {
    ThrumboGameTest::TearDown();
    XuiUnregisterClass("Patch");
    Patch::s_hClass = nullptr;
  }
  _XUIOBJ* Patch_(_XUIOBJ* parent, float x, float y, int grey) {
    _XUIOBJ* h = Make("Patch", parent);
    float const p[3] = {x, y, 0};
    XuiElementSetPosition(h, p);
    XuiElementSetBounds(h, 40, 40);
    XuiElementSetUserData(h, static_cast<std::uint32_t>(grey));
    return h;
  }
  void Draw(_XUIOBJ* h) {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, nullptr, 0xFFFFFFFFu, 0);
    ASSERT_EQ(XuiInvokeRender(XuiGetOuter(h), &m), 0);
  }
  static int Grey(int x, int y) {
    glFinish();
    std::vector<std::uint8_t> rgba;
    xuiTestGL().ReadFrame(rgba);
    return rgba[(static_cast<std::size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4];
  }
};

TEST_F(ThrumboGroupTest, LowerRobotsAreDrawnOverHigherOnesWhateverTheirChildOrder) {
  _XUIOBJ* group = Make("ISThrumboGroup");
  XuiElementSetBounds(group, 480, 272);
  Patch_(group, 100, 120, 200);  // lowest, first child
  Patch_(group, 110, 100, 100);
  Patch_(group, 120, 110, 50);
  Draw(group);
  EXPECT_NEAR(Grey(125, 125), 200, 2) << "overlap of all three: the lowest on top";
  EXPECT_NEAR(Grey(125, 115), 50, 2) << "the middle one over the highest";
  EXPECT_NEAR(Grey(112, 102), 100, 2);
  // Hidden, the group draws nothing; half transparent, half the grey.
  glClear(GL_COLOR_BUFFER_BIT);
  XuiElementSetShow(group, 0);
  Draw(group);
  EXPECT_EQ(Grey(125, 125), 0);
  XuiElementSetShow(group, 1);
  XuiElementSetOpacity(group, 0.5f);
  Draw(group);
  EXPECT_NEAR(Grey(125, 125), 100, 2);
}

// The group keeps its drawing order from frame to frame: a robot that walks
// below another, or one that joins, must still be drawn in its place.
TEST_F(ThrumboGroupTest, TheDrawingOrderFollowsRobotsThatMoveOrJoinBetweenFrames) {
  _XUIOBJ* group = Make("ISThrumboGroup");
  XuiElementSetBounds(group, 480, 272);
  _XUIOBJ* first = Patch_(group, 100, 100, 200);
  Patch_(group, 110, 110, 50);
  Draw(group);
  EXPECT_NEAR(Grey(125, 130), 50, 2) << "the lower second robot on top";
  Draw(group);
  EXPECT_NEAR(Grey(125, 130), 50, 2) << "the same order on the next frame";
  float const below[3] = {100, 120, 0};
  XuiElementSetPosition(first, below);
  glClear(GL_COLOR_BUFFER_BIT);
  Draw(group);
  EXPECT_NEAR(Grey(125, 130), 200, 2) << "the first robot walked below the second";
  Patch_(group, 105, 125, 100);
  glClear(GL_COLOR_BUFFER_BIT);
  Draw(group);
  EXPECT_NEAR(Grey(125, 135), 100, 2) << "the robot that joined, lowest, on top";
}

TEST_F(ThrumboGroupTest, TheSceneDrawsItsElementsThroughTheHostLevelUnlessHiddenOrTransparent) {
  _XUIOBJ* scene = Make("ISThrumboScene");
  XuiElementSetBounds(scene, 480, 272);
  _XUIOBJ* group = Make("ISThrumboGroup", scene);
  XuiElementSetBounds(group, 480, 272);
  Patch_(group, 200, 100, 180);
  Draw(scene);
  EXPECT_NEAR(Grey(220, 120), 180, 2);
  glClear(GL_COLOR_BUFFER_BIT);
  XuiElementSetOpacity(scene, 0.0f);
  Draw(scene);
  EXPECT_EQ(Grey(220, 120), 0);
  XuiElementSetOpacity(scene, 1.0f);
  XuiElementSetShow(scene, 0);
  Draw(scene);
  EXPECT_EQ(Grey(220, 120), 0);
}

TEST_F(ThrumboGameTest, TouchesOnTheRobotsReachTheScene) {
  Start(Tuning());
  TutorialWord() = 1;
  Record::sPlaying.insert(5);
  XUIMessage down;
  XUIMessageMouse mouse{};
  XuiMessage(&down, XM_MOUSE_DOWN);
  down.pvData = &mouse;
  XuiSendMessage(mGroup, &down);
  ASSERT_EQ(Record::sStops.size(), 1u) << "the tutorial skip";
  EXPECT_EQ(Record::sStops[0].caller, 5u);
  // A touch on a visual stops there.
  XUIMessage onGo;
  XuiMessage(&onGo, XM_MOUSE_DOWN);
  onGo.pvData = &mouse;
  XuiSendMessage(mGo, &onGo);
  EXPECT_TRUE(onGo.bHandled);
  EXPECT_EQ(Record::sStops.size(), 1u);
}

}  // namespace
}  // namespace thrumbo
