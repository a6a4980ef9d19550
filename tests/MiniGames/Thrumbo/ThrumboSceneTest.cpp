// The bongo driving game's scene: its track, the placing of the robots, the
// bongos, the countdown, the catch test and the flow from the tutorial to
// the end, with the engine's and the sequencer's calls recorded.
#include <cmath>

#include "BaseFramework/InputManager.h"
#include "IStage/Elements/ISMiniGameScene.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"
#include "ThrumboTestKit.h"

namespace thrumbo {
namespace {

using IStage::ISThrumboScene;
typedef ISThrumboScene::Vec3 Vec3;

void ExpectPoint(ISThrumboScene::PointInfo const& p, Vec3 position, Vec3 direction) {
  EXPECT_FLOAT_EQ(p.position.x, position.x);
  EXPECT_FLOAT_EQ(p.position.y, position.y);
  EXPECT_NEAR(p.direction.x, direction.x, 1e-6);
  EXPECT_NEAR(p.direction.y, direction.y, 1e-6);
}

TEST_F(ThrumboGameTest, TheTrackTextGivesAClosedTrackOfItsPoints) {
  Start(Tuning(), false);
  ISThrumboScene* scene = Scene();
  scene->MakeTrackInfo("0,0;100,0;\n100,50;0,50;");
  ASSERT_EQ(scene->m_nTrackPointCount, 4);
  ExpectPoint(scene->m_Track[0], {0, 0, 0}, {1, 0, 0});
  ExpectPoint(scene->m_Track[2], {100, 50, 0}, {-1, 0, 0});
  ExpectPoint(scene->m_Track[3], {0, 50, 0}, {0, -1, 0});

  struct Case {
    char const* text;
    std::vector<Vec3> points;
  };
  Case const cases[] = {
      // Minus signs and decimal points are skipped; digits after the last
      // semicolon are dropped.
      {"-20,12.5;30,40;99", {{20, 125, 0}, {30, 40, 0}}},
      // A point without a comma keeps the x before it (0 for the first).
      {"7;5,6;9;", {{0, 7, 0}, {5, 6, 0}, {5, 9, 0}}},
      // Repeated points have no direction between them and count once; a
      // last point on the first closes the track already closed.
      {"0,0;10,0;10,0;10,10;0,0;", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
      // Fewer than two points are no track at all.
      {"5,5;", {}},
      {"5,5;5,5;", {}},
      {"", {}},
  };
  for (Case const& c : cases) {
    scene->MakeTrackInfo(c.text);
    ASSERT_EQ(scene->m_nTrackPointCount, static_cast<int>(c.points.size())) << c.text;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_FLOAT_EQ(scene->m_Track[i].position.x, c.points[i].x) << c.text << " point " << i;
      EXPECT_FLOAT_EQ(scene->m_Track[i].position.y, c.points[i].y) << c.text << " point " << i;
    }
  }
}

TEST_F(ThrumboGameTest, RobotsStandAtEqualSpacingAlongTheTrackFromItsStart) {
  struct Case {
    int count;
    std::vector<Vec3> at;
    std::vector<int> segment;
  };
  // 900 / count truncated: 4 gives 225, 7 gives 128; on the 100 x 100 square
  // the walk runs round past point 0.
  Case const cases[] = {
      {4, {{225, 0, 0}, {450, 0, 0}, {675, 0, 0}, {900, 0, 0}}, {0, 0, 0, 0}},
      {7, {{128, 0, 0}, {256, 0, 0}, {384, 0, 0}, {512, 0, 0}, {640, 0, 0}, {768, 0, 0}, {896, 0, 0}}, {}},
      {0, {}, {}},
      {-3, {}, {}},
  };
  for (Case const& c : cases) {
    Tuning t;
    t.count = c.count;
    t.width = 30;
    t.height = 10;
    Start(t);
    ISThrumboScene* scene = Scene();
    ASSERT_EQ(scene->m_Objects.size(), c.at.size()) << c.count;
    for (std::size_t i = 0; i < c.at.size(); ++i) {
      IStage::ISThrumboObject* robot = scene->m_Objects[i];
      Vec3 const p = Pos(robot->m_hObj);
      EXPECT_FLOAT_EQ(p.x, c.at[i].x) << c.count << " robot " << i;
      EXPECT_FLOAT_EQ(p.y, c.at[i].y) << c.count << " robot " << i;
      float w = 0, h = 0;
      ISThrumboScene::SizeOf(robot->m_hObj, w, h);
      EXPECT_EQ(w, 30);
      EXPECT_EQ(h, 10);
      EXPECT_FLOAT_EQ(std::fabs(robot->WalkDirection().x), 1.0f) << "along the track, one way or the other";
      EXPECT_EQ(robot->m_bCaught, 0);
      EXPECT_EQ(XuiGetOuter(E(robot->m_hObj)->m_pParent->m_hObj), XuiGetOuter(mGroup));
      EXPECT_STREQ(Xui::XuiControlFromHandle(robot->m_hObj)->Visual, "Robot");
      EXPECT_EQ(VisualWidth(robot->m_hObj), 7) << "the configured visual, loaded";
      if (!c.segment.empty()) {
        EXPECT_EQ(robot->m_nSegment, c.segment[i]);
      }
    }
    XuiDestroyObject(mScene);
    mRoots.clear();
    Xui::XuiDestroyObjectInQueue();
  }

  Tuning square;
  square.count = 4;
  square.track = "0,0;100,0;100,100;0,100;";
  Start(square);
  ISThrumboScene* scene = Scene();
  ASSERT_EQ(scene->m_Objects.size(), 4u);
  // 225: round the first two corners; 900: twice round and more.
  Vec3 const p0 = Pos(scene->m_Objects[0]->m_hObj);
  EXPECT_FLOAT_EQ(p0.x, 75);
  EXPECT_FLOAT_EQ(p0.y, 100);
  EXPECT_EQ(scene->m_Objects[0]->m_nSegment, 2);
  EXPECT_FLOAT_EQ(scene->m_Objects[0]->m_TrackDirection.x, -1);
  Vec3 const p3 = Pos(scene->m_Objects[3]->m_hObj);
  EXPECT_FLOAT_EQ(p3.x, 100);
  EXPECT_FLOAT_EQ(p3.y, 0);
  EXPECT_EQ(scene->m_Objects[3]->m_nSegment, 0);
}

TEST_F(ThrumboGameTest, EachRestartPlacesNewRobotsResetsTheDriverAndPlaysTheTutorial) {
  Tuning t;
  t.count = 2;
  t.gadSpeed = "10";
  Start(t, false);
  EXPECT_EQ(Record::sPackages, std::vector<int>{2});
  EXPECT_EQ(Driver()->m_pScene, Scene());
  EXPECT_FALSE(XuiElementIsShown(mDriver)) << "hidden until the first start";
  EXPECT_TRUE(Scene()->m_Objects.empty());
  EXPECT_EQ(Record::sTimelines, std::vector<std::string>{"321GoBegin"}) << "the tutorial's card from the first frame";
  Frame(1000);
  EXPECT_TRUE(Scene()->m_Objects.empty()) << "the first start comes 1.5 s after the resources";
  Frame(500);
  EXPECT_TRUE(XuiElementIsShown(mDriver));
  EXPECT_EQ(Scene()->m_Objects.size(), 2u);
  EXPECT_EQ(SliderValue(mTime), 100);
  EXPECT_EQ(SliderValue(mScore), 0);
  EXPECT_EQ(Record::sTimelines, (std::vector<std::string>{"321GoBegin", "321GoBegin"}));
  ASSERT_EQ(Record::CuesOf(5).size(), 1u);
  Cue const tutorial = Record::CuesOf(5)[0];
  EXPECT_EQ(tutorial.name, "Tutorial");
  EXPECT_EQ(tutorial.type, 2);
  EXPECT_EQ(tutorial.package, 2);
  EXPECT_TRUE(tutorial.owned);
  EXPECT_EQ(tutorial.notify, 1);
  ASSERT_EQ(Record::CuesOf(6).size(), 1u);
  EXPECT_EQ(Record::CuesOf(6)[0].name, "Music");
  EXPECT_EQ(Record::CuesOf(6)[0].type, 0);
  EXPECT_TRUE(Record::CuesOf(6)[0].owned);

  // The first start runs once; a retry starts again without the music.
  _XUIOBJ* const oldRobot = Scene()->m_Objects[0]->m_hObj;
  Frame(1500);
  EXPECT_EQ(Record::CuesOf(5).size(), 1u);
  Release(mRetry);
  // Until the destroy queue runs the old robots stand still.
  Vec3 const oldAt = Pos(oldRobot);
  Frame(1000);
  EXPECT_FLOAT_EQ(Pos(oldRobot).x, oldAt.x);
  EXPECT_EQ(Record::sCues[Record::sCues.size() - 2].name, "UI_HUD_Icon_RepeatButton_RepeatButton");
  EXPECT_EQ(Record::CuesOf(5).size(), 2u);
  EXPECT_EQ(Record::CuesOf(6).size(), 1u);
  ASSERT_EQ(Scene()->m_Objects.size(), 2u);
  EXPECT_NE(Scene()->m_Objects[0]->m_hObj, oldRobot);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(Xui::XuiIsLiveNode(oldRobot)) << "the old robots go";
}

TEST_F(ThrumboGameTest, TheFirstRoundsRobotsAreBuiltAheadOutOfTheTreeAndPlacedAsIfMadeAtTheStart) {
  // 400 robots: 150 built 0.6 s after the resources, 150 more a tick later;
  // the first start places those 300 and makes the other 100 itself.
  Tuning t;
  t.count = 400;
  Start(t, false);
  ISThrumboScene* scene = Scene();
  Frame(550);
  EXPECT_TRUE(scene->m_Ahead.empty());
  Frame(50);
  ASSERT_EQ(scene->m_Ahead.size(), 150u);
  Frame(50);
  ASSERT_EQ(scene->m_Ahead.size(), 300u);
  std::vector<_XUIOBJ*> const ahead = scene->m_Ahead;
  for (_XUIOBJ* h : ahead) EXPECT_EQ(VisualWidth(h), 7) << "its visual loaded";
  EXPECT_EQ(E(mGroup)->m_pFirstChild, nullptr) << "out of the tree: nothing draws them";
  EXPECT_TRUE(scene->m_Objects.empty());
  Frame(850);
  ASSERT_EQ(scene->m_Objects.size(), 400u);
  EXPECT_TRUE(scene->m_Ahead.empty());
  for (std::size_t i = 0; i < 400; ++i) {
    _XUIOBJ* const h = scene->m_Objects[i]->m_hObj;
    if (i < ahead.size()) EXPECT_EQ(XuiGetOuter(h), XuiGetOuter(ahead[i])) << "robot " << i;
    EXPECT_EQ(XuiGetOuter(E(h)->m_pParent->m_hObj), XuiGetOuter(mGroup)) << "robot " << i;
    EXPECT_FLOAT_EQ(Pos(h).x, 2.0f * static_cast<float>(i + 1)) << "900 / 400 truncated, robot " << i;
  }
  XuiDestroyObject(mScene);
  mRoots.clear();
  Xui::XuiDestroyObjectInQueue();

  // Built ahead, a robot stands still; placed, it wanders like the others.
  Tuning two;
  two.count = 2;
  two.gadSpeed = "1000";
  Start(two, false);
  Frame(600);
  ASSERT_EQ(Scene()->m_Ahead.size(), 2u);
  _XUIOBJ* const first = Scene()->m_Ahead[0];
  Frame(50);
  EXPECT_FLOAT_EQ(Pos(first).x, 0);
  Frame(850);
  ASSERT_EQ(Scene()->m_Objects.size(), 2u);
  EXPECT_FLOAT_EQ(Pos(first).x, 450);
  Frame(16);
  EXPECT_FLOAT_EQ(std::fabs(Pos(first).x - 450), 16);
  XuiDestroyObject(mScene);
  mRoots.clear();
  Xui::XuiDestroyObjectInQueue();

  // A scene that goes before its first start takes its robots with it.
  Start(two, false);
  Frame(600);
  ASSERT_EQ(Scene()->m_Ahead.size(), 2u);
  std::vector<_XUIOBJ*> const left = Scene()->m_Ahead;
  XuiDestroyObject(mScene);
  mRoots.clear();
  Xui::XuiDestroyObjectInQueue();
  for (_XUIOBJ* h : left) EXPECT_FALSE(Xui::XuiIsLiveNode(h));
  EXPECT_EQ(Xui::XuiTimerCount(), 0u);
}

TEST_F(ThrumboGameTest, BongosPlayTheirCuesInTurnAndSpeedTheDriverUpToItsTopSpeed) {
  Tuning t;
  t.speedUp = "30";
  t.terminal = "100";
  Start(t);
  // Under the tutorial's card the bongos keep still; the beat is kept for
  // "Go!", where the car can start.
  Press(mLeft);
  EXPECT_TRUE(Record::CuesOf(1).empty());
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 0.001f);
  TimelineEnd(mGo);
  ASSERT_EQ(Record::CuesOf(1).size(), 1u) << "the kept beat at \"Go!\"";
  EXPECT_NEAR(Driver()->m_fSpeed, 30.001f, 1e-4);
  Record::sCues.clear();
  Record::sPlaying.insert(1);
  for (int i = 0; i < 4; ++i) Press(mLeft);
  Press(mRight);
  Press(mLeft);
  std::string names;
  for (Cue const& c : Record::sCues) names += c.name + " ";
  EXPECT_EQ(names, "L1 L2 L0 L1 R0 L0 ");
  EXPECT_EQ(Record::CuesOf(1)[0].type, -1);
  EXPECT_EQ(Record::CuesOf(1)[0].package, 2);
  EXPECT_FALSE(Record::CuesOf(1)[0].owned);
  // A playing left bongo is cut before each left press; the right one is
  // silent and is not.
  EXPECT_EQ(Record::sStops.size(), 5u);
  for (Stop const& s : Record::sStops) {
    EXPECT_EQ(s.caller, 1u);
    EXPECT_EQ(s.notify, 0);
  }
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 100.0f) << "0.001 + 6 x 30 capped at the top speed";

  Driver()->m_fSpeed = 0.001f;
  Press(mLeft);
  EXPECT_NEAR(Driver()->m_fSpeed, 30.001f, 1e-4);
  Press(mExit);
  EXPECT_NEAR(Driver()->m_fSpeed, 30.001f, 1e-4) << "other presses do nothing";
}

// The bongos keep the one rule of every game's input: a beat under the
// tutorial's card or in the countdown drives from "Go!", so does a finger
// still held on a bongo then, and a tap that skips a tutorial heard before
// has done its part.
TEST_F(ThrumboGameTest, ABeatOrAFingerHeldBeforeGoDrivesFromGoUnlessItSkippedTheTutorial) {
  Tuning t;
  t.speedUp = "30";
  Start(t);
  XuiElementSetBounds(mScene, 480, 272);
  XuiElementSetBounds(mRight, 60, 60);
  float const at[3] = {400, 200, 0};
  XuiElementSetPosition(mRight, at);
  E(mRight)->UpdateXForm();  // as its first frame drawn does
  InputManager& input = InputManager::instance();
  struct Case {
    char const* what;
    bool beat, held, skip;
    float speed;
  } const cases[] = {{"a beat under the card", true, false, false, 30.001f},
                     {"a finger held on the right bongo", false, true, false, 30.001f},
                     {"a tap that skipped the tutorial", true, false, true, 0.001f},
                     {"nothing", false, false, false, 0.001f}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Release(mRetry);
    TutorialWord() = c.skip ? 1 : 0;
    if (c.beat) Press(mRight);
    if (c.skip) {
      Record::sPlaying.insert(5);
      XUIMessage down;
      XUIMessageMouse mouse{};
      XuiMessage(&down, XM_MOUSE_DOWN);
      down.pvData = &mouse;
      XuiSendMessage(mScene, &down);
      Record::sPlaying.erase(5);
    }
    input.getTouchScreen().setTpData(TPData{430, 230, c.held});
    input.update();
    Record::sCues.clear();
    TimelineEnd(mGo);
    EXPECT_NEAR(Driver()->m_fSpeed, c.speed, 1e-4);
    EXPECT_EQ(Record::CuesOf(2).size(), c.speed > 1 ? 1u : 0u) << "the right bongo's cue";
    input.getTouchScreen().setTpData(TPData{430, 230, false});
    input.update();
  }
}

TEST_F(ThrumboGameTest, TheTutorialLeadsToTheCountdownAndTheCountdownToPlay) {
  Start(Tuning());
  Record::sPlaying.insert(5);
  // A fresh save file: a touch does not skip the tutorial.
  XUIMessage down;
  XUIMessageMouse mouse{};
  XuiMessage(&down, XM_MOUSE_DOWN);
  down.pvData = &mouse;
  XuiSendMessage(mScene, &down);
  EXPECT_TRUE(down.bHandled);
  EXPECT_TRUE(Record::sStops.empty());

  Sequencer(5, 1);
  EXPECT_EQ(Record::RangesOf("321Go"), "") << "only a stop counts";
  Sequencer(5, 0);
  EXPECT_EQ(TutorialWord(), 1);
  EXPECT_EQ(Record::RangesOf("321Go"), "Go");
  EXPECT_TRUE(XuiElementIsShown(mGo));
  TimelineEnd(mGo);
  EXPECT_EQ(Record::sTimelines.back(), "GameStartBegin");
  // The countdown stands on its last frame: it goes with the tutorial.
  EXPECT_FALSE(XuiElementIsShown(mGo));

  // Seen before: the next tutorial stops at a touch, with notification.
  Release(mRetry);
  EXPECT_FALSE(XuiElementIsShown(mGo)) << "the last round's count under the tutorial";
  down.bHandled = 0;
  XuiSendMessage(mScene, &down);
  ASSERT_EQ(Record::sStops.size(), 1u);
  EXPECT_EQ(Record::sStops[0].caller, 5u);
  EXPECT_EQ(Record::sStops[0].notify, 1);
  EXPECT_EQ(Record::sStops[0].package, 2);

  // The music starts again whenever it ends.
  Sequencer(6, 0);
  EXPECT_EQ(Record::CuesOf(6).size(), 2u);
  Sequencer(3, 0);
  EXPECT_EQ(Record::CuesOf(6).size(), 2u);
}

TEST_F(ThrumboGameTest, TheCountdownRunsOnTheFrameClockAndEndsBelowZero) {
  Tuning t;
  t.totalTime = 1;
  Start(t);
  Record::sTotal = 10000;
  TimelineEnd(mGo);
  Frame(250);
  EXPECT_EQ(SliderValue(mTime), 75);
  Frame(250);
  EXPECT_EQ(SliderValue(mTime), 50);
  Frame(500);
  EXPECT_EQ(SliderValue(mTime), 0);
  EXPECT_EQ(Record::RangesOf("TimesUp"), "") << "exactly 0 is not yet below it";
  Frame(50);
  EXPECT_EQ(Record::RangesOf("TimesUp"), "TimeUp");
  EXPECT_EQ(Record::sTimelines.back(), "GameStopBegin");
  ASSERT_EQ(Record::CuesOf(0).size(), 1u);
  EXPECT_EQ(Record::CuesOf(0)[0].name, "TimesUp");
  EXPECT_EQ(Record::CuesOf(0)[0].type, 2);
  Frame(50);
  EXPECT_EQ(Record::CuesOf(0).size(), 1u) << "the countdown is over";
}

TEST_F(ThrumboGameTest, AGameWithoutItsTimeOrRobotsOrTrackRunsWithoutHarm) {
  Tuning t;
  t.totalTime = 0;
  t.count = 5;
  t.track = "12,12;";
  Start(t);
  EXPECT_TRUE(Scene()->m_Objects.empty());
  TimelineEnd(mGo);
  Press(mLeft);
  Frame(50);
  EXPECT_EQ(SliderValue(mTime), 0);
  Frame(50);
  EXPECT_EQ(Record::RangesOf("TimesUp"), "TimeUp");
}

TEST_F(ThrumboGameTest, AMovingDriverCatchesOneRobotAStepTheTrainFollowsAndTheLastOneWins) {
  Tuning t;
  t.count = 4;
  t.width = 20;
  t.height = 20;
  t.speedUp = "225";
  Start(t);
  ISThrumboScene* scene = Scene();
  TimelineEnd(mGo);
  // Catching needs a moving driver: at rest nothing is caught.
  EXPECT_EQ(scene->CheckHit(), -1);
  Press(mLeft);
  Frame(1000);  // the driver's 40 x 40 box now starts at x 225
  ASSERT_EQ(Driver()->m_Train.size(), 1u);
  EXPECT_EQ(scene->m_Objects[0]->m_bCaught, 1);
  EXPECT_NEAR(Pos(scene->m_Objects[0]->m_hObj).x, 205, 0.01) << "one width behind the driver";
  EXPECT_EQ(SliderValue(mScore), 25);
  ASSERT_EQ(Record::CuesOf(4).size(), 1u);
  EXPECT_EQ(Record::CuesOf(4)[0].name, "Catch");
  EXPECT_EQ(Record::CuesOf(3).size(), 1u) << "the driving cue, while caller 3 is silent";

  Frame(1000);
  Frame(1000);
  ASSERT_EQ(Driver()->m_Train.size(), 3u);
  EXPECT_EQ(SliderValue(mScore), 75);
  EXPECT_EQ(CardCount(), "3");
  // The train keeps its spacing: every member moves by the driver's step.
  EXPECT_NEAR(Pos(scene->m_Objects[0]->m_hObj).x, 655, 0.01);
  EXPECT_NEAR(Pos(scene->m_Objects[1]->m_hObj).x, 635, 0.01);
  EXPECT_NEAR(Pos(scene->m_Objects[2]->m_hObj).x, 615, 0.01);
  EXPECT_TRUE(Record::RangesOf("YouWin").empty());

  Frame(1000);
  ASSERT_EQ(Driver()->m_Train.size(), 4u);
  EXPECT_EQ(SliderValue(mScore), 100);
  EXPECT_EQ(Record::RangesOf("YouWin"), "YouWin");
  EXPECT_EQ(Record::sTimelines.back(), "GameStopBegin");
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 0.001f);
  EXPECT_EQ(Record::CuesOf(0).back().name, "YouWin");
  EXPECT_EQ(Record::sAchievements, 0) << "counted when the win visual ends";
  TimelineEnd(mWin);
  EXPECT_EQ(Record::sAchievements, 1);

  // Under the win's card the bongos neither sound nor drive.
  std::size_t const cues = Record::sCues.size();
  Press(mLeft);
  Vec3 const at = Pos(mDriver);
  Frame(1000);
  EXPECT_FLOAT_EQ(Pos(mDriver).x, at.x);
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 0.001f);
  EXPECT_EQ(Record::sCues.size(), cues);
  EXPECT_EQ(Record::RangesOf("TimesUp"), "") << "the countdown stopped with the win";
}

// Both cards stay on their last frame and the scene file shows both at every
// stop: only the card of the round that just ended may show.
TEST_F(ThrumboGameTest, AStopShowsOnlyTheCardOfItsOwnRound) {
  Tuning t;
  t.count = 1;  // the robot stands 900 px ahead of the driver
  t.totalTime = 2;
  t.speedUp = "900";
  Start(t);
  TimelineEnd(mGo);
  Press(mLeft);
  Frame(1000);
  ASSERT_EQ(Record::RangesOf("YouWin"), "YouWin");
  EXPECT_TRUE(XuiElementIsShown(mWin));
  EXPECT_FALSE(XuiElementIsShown(mTimesUp));

  Release(mRetry);
  TimelineEnd(mGo);
  for (int i = 0; i < 3; ++i) Frame(1000);
  ASSERT_EQ(Record::RangesOf("TimesUp"), "TimeUp");
  EXPECT_TRUE(XuiElementIsShown(mTimesUp));
  EXPECT_FALSE(XuiElementIsShown(mWin)) << "the win of the round before";
}

// A round's end is final: at the time-up the car stands at once, short of
// the last robot it was rolling toward, nothing under the card sounds or
// drives, and no badge is counted. A retry starts the round afresh: the car
// on the track's start, no robot aboard, every robot new and free, the
// score and the time full again, the bongos still until "Go!".
TEST_F(ThrumboGameTest, ARoundsEndIsFinalAndARetryStartsItAfresh) {
  Tuning t;
  t.count = 2;  // 450 and 900 px ahead of the driver
  t.totalTime = 4;
  t.speedUp = "150";
  Start(t);
  ISThrumboScene* scene = Scene();
  TimelineEnd(mGo);
  Press(mLeft);
  for (int i = 0; i < 4; ++i) Frame(1000);
  ASSERT_EQ(Driver()->m_Train.size(), 1u) << "600 px driven: the first robot aboard";
  Frame(50);
  ASSERT_EQ(Record::RangesOf("TimesUp"), "TimeUp");
  EXPECT_FLOAT_EQ(Driver()->m_fSpeed, 0.001f) << "the car stands at the time-up";
  std::size_t const cues = Record::sCues.size();
  Press(mLeft);
  Press(mRight);
  Vec3 const at = Pos(mDriver);
  for (int i = 0; i < 5; ++i) Frame(1000);
  EXPECT_FLOAT_EQ(Pos(mDriver).x, at.x);
  EXPECT_EQ(Driver()->m_Train.size(), 1u);
  EXPECT_EQ(Record::sCues.size(), cues) << "no bongo sounds under the card";
  EXPECT_EQ(Record::RangesOf("YouWin"), "");
  EXPECT_TRUE(XuiElementIsShown(mTimesUp));
  EXPECT_EQ(Record::sAchievements, 0);
  EXPECT_EQ(CardCount(), "1") << "the lost card counts the robot aboard";

  _XUIOBJ* const old = scene->m_Objects[0]->m_hObj;
  Release(mRetry);
  EXPECT_FLOAT_EQ(Pos(mDriver).x, 0.0f);
  EXPECT_FLOAT_EQ(Pos(mDriver).y, 0.0f);
  EXPECT_TRUE(Driver()->m_Train.empty());
  ASSERT_EQ(scene->m_Objects.size(), 2u);
  for (IStage::ISThrumboObject const* robot : scene->m_Objects) {
    EXPECT_NE(robot->m_hObj, old);
    EXPECT_EQ(robot->m_bCaught, 0);
  }
  EXPECT_EQ(SliderValue(mScore), 0);
  EXPECT_EQ(CardCount(), "0");
  EXPECT_EQ(SliderValue(mTime), 100);
  Press(mLeft);
  Frame(1000);
  EXPECT_FLOAT_EQ(Pos(mDriver).x, 0.0f) << "still until the countdown ends";
  TimelineEnd(mGo);
  Frame(1000);
  EXPECT_NEAR(Pos(mDriver).x, 150.0f, 0.01f) << "the beat of the countdown drives from \"Go!\"";
  EXPECT_TRUE(Driver()->m_Train.empty()) << "the first robot is 450 px ahead again";
}

TEST_F(ThrumboGameTest, RobotTouchTestsMeasureCentresAndSkipCaughtAndSameWayRobots) {
  Tuning t;
  t.count = 3;
  t.width = 20;
  t.height = 20;
  Start(t);
  ISThrumboScene* scene = Scene();
  IStage::ISThrumboObject* a = scene->m_Objects[0];
  IStage::ISThrumboObject* b = scene->m_Objects[1];
  IStage::ISThrumboObject* c = scene->m_Objects[2];
  auto place = [](IStage::ISThrumboObject* r, float x, float y, float dx) {
    float const p[3] = {x, y, 0};
    XuiElementSetPosition(r->m_hObj, p);
    r->SetWalkDirection(Vec3(dx, 0, 0));
  };
  place(a, 100, 0, 1);
  place(b, 120, 0, -1);
  place(c, 600, 0, -1);
  EXPECT_EQ(scene->HittedOtherObject(a), b) << "20 apart: touching";
  b->SetWalkDirection(Vec3(1, 0, 0));
  EXPECT_EQ(scene->HittedOtherObject(a), nullptr) << "walking the same way they never touch";
  b->SetWalkDirection(Vec3(-1, 0, 0));
  b->m_bCaught = 1;
  EXPECT_EQ(scene->HittedOtherObject(a), nullptr);
  EXPECT_EQ(scene->HittedOtherObject(b), nullptr) << "a caught robot touches nothing";

  // The driver (40 x 40 at 0, 0, centre 20, 20) and a robot (centre 10 more
  // than its corner): touching up to half the two widths, 30.
  place(c, 40, 10, -1);
  EXPECT_EQ(scene->HittedDriver(c), Driver());
  place(c, 40.5f, 10, -1);
  EXPECT_EQ(scene->HittedDriver(c), nullptr);
}

TEST_F(ThrumboGameTest, ReleasesLeaveRestartOrOnlyPlayTheirNormalVisual) {
  struct Case {
    char const* id;
    char const* click;
    int exits;
    int tutorials;
  };
  Case const cases[] = {
      {"HUDExit", "UI_HUD_Icon_RedX_RedX", 1, 1},
      {"Continue", "UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect", 1, 1},
      {"Retry", "UI_HUD_Icon_RepeatButton_RepeatButton", 0, 2},
      {"Other", nullptr, 0, 1},
  };
  for (Case const& c : cases) {
    Start(Tuning());
    _XUIOBJ* control =
        std::string(c.id) == "Other" ? Child("XuiControl", c.id) : Xui::XuiFindChildAll(mScene, c.id, nullptr);
    Record::sCues.erase(Record::sCues.begin(), Record::sCues.end() - 2);
    Record::sStops.clear();
    Record::sRanges.clear();
    Release(control);
    EXPECT_EQ(Record::sExits, c.exits) << c.id;
    EXPECT_EQ(static_cast<int>(Record::CuesOf(5).size()), c.tutorials) << c.id;
    if (c.click) {
      bool clicked = false;
      for (Cue const& cue : Record::CuesOf(0)) clicked |= cue.name == c.click && cue.package == 0 && cue.type == -1;
      EXPECT_TRUE(clicked) << c.id;
    } else {
      EXPECT_TRUE(Record::CuesOf(0).empty());
    }
    if (c.exits) {
      ASSERT_EQ(Record::sStops.size(), 1u) << c.id;
      EXPECT_EQ(Record::sStops[0].caller, 6u) << "the music stops at the exit";
      EXPECT_EQ(Record::sStops[0].notify, 0);
    }
    EXPECT_EQ(Record::RangesOf(c.id), "Normal") << c.id;
    XuiDestroyObject(mScene);
    mRoots.clear();
    Xui::XuiDestroyObjectInQueue();
    Record::sExits = 0;
  }
}

TEST_F(ThrumboGameTest, DestroyingTheSceneReleasesItsConfigurationAndItsSounds) {
  Start(Tuning());
  ASSERT_NE(ISThrumboScene::pThrumboConfig, nullptr);
  EXPECT_TRUE(ISThrumboScene::pThrumboConfig->IsLoaded());
  TimelineEnd(mGo);
  std::size_t const timers = Xui::XuiTimerCount();
  EXPECT_GE(timers, 3u);
  XuiDestroyObject(mScene);
  mRoots.clear();
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(ISThrumboScene::pThrumboConfig, nullptr);
  EXPECT_EQ(Record::sStopAll, 1);
  EXPECT_EQ(Record::sPackages, (std::vector<int>{2, -2}));
  EXPECT_EQ(Xui::XuiTimerCount(), 0u);
  Frame(50);
}

TEST_F(ThrumboGameTest, AMissingConfigurationPathLeavesTheGameEmptyButRunning) {
  mScene = Make("ISThrumboScene");
  IStage::ISMessageMiniGameParams params{"Thrumbo", {}};
  IStage::ISSendMiniGameParams(mScene, params);
  EXPECT_FALSE(ISThrumboScene::pThrumboConfig->IsLoaded());
  SendResources(mScene);
  Frame(1500);
  EXPECT_TRUE(Scene()->m_Objects.empty());
  Press(mScene);
  Release(mScene);
  EXPECT_EQ(Record::sExits, 0);
}

// A round the factory makes: robots to catch.
Tuning Playable() {
  Tuning t;
  t.count = 3;
  return t;
}

TEST_F(ThrumboGameTest, TheHostLevelBelowMakesTheGameAndNeverSeesATouch) {
  Start(Playable());
  IStage::ISMiniGameScene* host = IStage::ISMiniGameScene::FromHandle(mScene);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(dynamic_cast<IStage::ISThrumboMiniGame*>(host->m_pGame), nullptr);
  // The game reports itself over; a touch reaching the host would leave.
  XUIMessage down;
  XUIMessageMouse mouse{};
  XuiMessage(&down, XM_MOUSE_DOWN);
  down.pvData = &mouse;
  XuiSendMessage(mScene, &down);
  EXPECT_FALSE(host->m_bLeft);
}

TEST_F(ThrumboGameTest, TheFactoryMakesTheEmptyGameThatIsAlwaysOver) {
  mFolder.write("Thrumbo.xml", ConfigText(Playable()));
  MiniGameParams params;
  params.configFile = "Thrumbo.xml";
  IMiniGameBase* game = MiniGameFactory::getInstance().createMiniGame("Thrumbo", params, nullptr);
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isMiniGameOver());
  game->update(0.5f);
  MiniGameFactory::getInstance().destroyMiniGame(game);
}

}  // namespace
}  // namespace thrumbo
