// The bongo game's busiest frame: the sample title's game file with as many
// robots as the game places (900, a pixel apart) along its track, standing
// (the sample's wander speed is 0), none caught and all facing right, so that
// no two meet, the driver parked away from the track: every frame does the
// same work. The robots wear a one-quad visual whose quad a reference can
// write.
//
// Both sides do this work each frame for every robot: its step along its
// walking direction, the test whether it walked past its target point, the
// reach test against every other robot (skipped for one walking the same
// way), the test against the driver, and its quad drawn. Ours is the robots'
// wander timers through the framework and the robot group's drawing; the
// reference runs the same tests over plain records and writes every quad
// into one Render2D batch. Before timing, each side draws one frame alone:
// identical pixels and no robot turned, or the benchmark stops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTitle.h"
#include "IStage/Core/ISEngineMessages.h"
#include "MiniGameBenches.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboDriver.h"
#include "MiniGames/Thrumbo/ISThrumboObject.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "WorldFrameTiming.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiTexture.h"
#include "XuiBenchQuad.h"

namespace {

using IStage::ISThrumboScene;
typedef ISThrumboScene::Vec3 Vec3;

const int kFrameMs = 17;
const float kRobotSize = 20;
int gTotalMs = 0;

// The engine's calls, without the engine: the frame clock, and no sound.
void installCalls() {
  IStage::ISThrumboCalls& c = IStage::GThrumboCalls;
  c.FrameDeltaTime = [] { return kFrameMs; };
  c.FrameTotalTime = [] { return gTotalMs; };
  c.ExitMiniGame = [](IStage::MiniGameExit) { return 0; };
  c.CheckMiniGameAchievement = [] { return 0; };
  c.PlaySequence = [](char const*, unsigned long, int, int, unsigned long, _XUIOBJ*, int) { return 0; };
  c.StopSequence = [](int, unsigned long, int) { return 0; };
  c.StopAllSequencer = [] { return 0; };
  c.IsSequencePlaying = [](unsigned long) { return 0; };
  c.LoadSequencerPackage = [](int) { return 0; };
  c.UnloadSequencerPackage = [](int) { return 0; };
  c.PlayVisualRange = [](_XUIOBJ*, char const*, char const*, char const*) -> std::int32_t { return 0; };
  c.PlayTimeline = [](_XUIOBJ*, char const*, char const*, std::int32_t, std::int32_t) -> std::int32_t { return 0; };
}

// The sample's game file with the robots at the game's most and in the
// bench visual.
bool writeGameFile(const char* path) {
  return writeEditedFile(
      "Data/LanternFox/MiniGame/Bongo/Bongo.xml", path,
      {{"value=\"RobotLook\"", "value=\"BenchRobot\""},
       {"name=\"ClankardCount\" type=\"int\" value=\"3\"",
        "name=\"ClankardCount\" type=\"int\" value=\"" + std::to_string(ISThrumboScene::kMaxRobots) + "\""}});
}

_XUIOBJ* child(_XUIOBJ* scene, const char* cls, const char* id, float width = 0, float height = 0) {
  return makeElement(cls, scene, id, width, height);
}

void sendResources(_XUIOBJ* h) {
  XUIMessage m;
  XuiMessage(&m, XM_INIT_RESOURCES);
  XuiSendMessage(h, &m);
}

// One robot as plain values.
struct Robot {
  Vec3 position, walk, target;
  float speed;
};

float distance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
bool sameWay(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

struct Bongo {
  _XUIOBJ* scene = nullptr;
  _XUIOBJ* group = nullptr;
  _XUIOBJ* driver = nullptr;
  std::vector<Robot> robots;
  Vec3 driverCentre;
  float driverWidth = 0, reach = 0;
  int turned = 0;

  ISThrumboScene* game() const { return ISThrumboScene::FromHandle(scene); }
  ~Bongo() {
    if (scene) XuiDestroyObject(scene);
    Xui::XuiDestroyObjectInQueue();
  }

  // The engine's frame for the game: the framework's timers (the robots'
  // wandering) and timelines, the robots' group drawn.
  void frame() {
    gTotalMs += kFrameMs;
    runXuiFrame(kFrameMs, group);
  }

  void reference(float dt) {
    for (Robot& r : robots) {
      const float step = r.speed * dt;
      const Vec3 at(r.position.x + r.walk.x * step, r.position.y + r.walk.y * step, r.position.z + r.walk.z * step);
      Vec3 past(at.x - r.target.x, at.y - r.target.y, at.z - r.target.z);
      const float length = std::sqrt(past.x * past.x + past.y * past.y + past.z * past.z);
      past = length > 0 ? Vec3(past.x / length, past.y / length, past.z / length) : Vec3();
      turned += sameWay(past, r.walk);
      for (const Robot& other : robots)
        if (&other != &r && !sameWay(other.walk, r.walk) && distance(other.position, at) <= reach) ++turned;
      const Vec3 centre(at.x + kRobotSize / 2, at.y + kRobotSize / 2, at.z);
      turned += distance(centre, driverCentre) <= (driverWidth + kRobotSize) / 2;
      r.position = at;
    }
    draw();
  }

  void draw() {
    drawBenchQuads([this](auto put) {
      for (const Robot& r : robots) put(r.position.x, r.position.y, kRobotSize, kRobotSize);
    });
  }

  // Every robot where it stood and none caught.
  bool still() const {
    const ISThrumboScene* g = game();
    if (g->m_Objects.size() != robots.size()) return false;
    for (size_t i = 0; i < robots.size(); ++i) {
      const Vec3 p = ISThrumboScene::PositionOf(g->m_Objects[i]->m_hObj);
      if (g->m_Objects[i]->m_bCaught || distance(p, robots[i].position) > 1e-3f ||
          !sameWay(g->m_Objects[i]->WalkDirection(), robots[i].walk))
        return false;
    }
    return true;
  }
};
// The scene with the elements the game looks for, its game file and its
// first start, as the host scene gives them.
Bongo* makeBongo(std::string& error) {
  if (!startXui()) {
    error = "the framework does not start";
    return nullptr;
  }
  openBenchTitle(SAMPLES "/TheLanternFox");
  installCalls();
  if (!writeGameFile("bench-bongo.xml")) {
    error = "the sample's bongo file has not the robots' count or visual";
    return nullptr;
  }
  Bongo* b = new Bongo;
  if (XuiCreateObject("ISThrumboScene", &b->scene) < 0 || !b->scene) {
    delete b;
    error = "no bongo scene";
    return nullptr;
  }
  b->driver = child(b->scene, "ISThrumboDriver", "Driver", 40, 40);
  b->group = child(b->scene, "ISThrumboGroup", "ObjectGroup", 480, 272);
  child(b->scene, "ISThrumboVisualControl", "321Go");
  child(b->scene, "ISThrumboVisualControl", "YouWin");
  for (const char* id : {"TimesUp", "Continue", "Retry", "BongosLeft", "BongosRight", "HUDExit"})
    child(b->scene, "XuiControl", id);
  for (const char* id : {"CountDownTime", "Score"}) {
    _XUIOBJ* slider = child(b->scene, "XuiSlider", id);
    Xui::XuiSlider::FromHandle(slider)->RangeMax = 100;
    sendResources(slider);
  }
  IStage::ISMessageMiniGameParams params{"Thrumbo", {}};
  params.m_Params.configFile = "bench-bongo.xml";
  IStage::ISSendMiniGameParams(b->scene, params);
  sendResources(b->driver);
  sendResources(b->scene);
  XuiTimersRun(static_cast<int>(ISThrumboScene::kFirstStartDelay));

  ISThrumboScene* g = b->game();
  const float parked[3] = {-400, -400, 0};
  XuiElementSetPosition(b->driver, parked);
  float w = 0, h = 0;
  ISThrumboScene::SizeOf(b->driver, w, h);
  const Vec3 d = ISThrumboScene::PositionOf(b->driver);
  b->driverCentre = Vec3(d.x + w / 2, d.y + h / 2, d.z);
  b->driverWidth = w;
  b->reach = kRobotSize;
  for (IStage::ISThrumboObject* robot : g->m_Objects) {
    robot->SetWalkDirection(Vec3(1, 0, 0));
    const int n = g->m_nTrackPointCount;
    const int i = robot->m_nSegment >= 0 && robot->m_nSegment < n ? robot->m_nSegment : 0;
    // Walking with its segment it heads for the segment's end, else for its start.
    const bool forward = sameWay(robot->WalkDirection(), robot->m_TrackDirection);
    b->robots.push_back(Robot{ISThrumboScene::PositionOf(robot->m_hObj), robot->WalkDirection(),
                              g->m_Track[forward ? (i + 1) % n : i].position, robot->m_fSpeed});
  }
  return b;
}

// The reference steps the robots by the game's own frame time.
void BM_Bongo(benchmark::State& state) {
  const std::unique_ptr<Bongo> made = madeOrStop(state, makeBongo);
  if (!made) return;
  Bongo& b = *made;
  const float dt = kFrameMs / 1000.0f;
  const auto agree = [&b](const CheckFrame& check) {
    if (b.robots.size() == static_cast<size_t>(ISThrumboScene::kMaxRobots) && check.samePicture && check.lit != 0 &&
        b.turned == 0 && b.still())
      return true;
    std::fprintf(stderr, "bongo: %zu robots, %ld lit pixels, pictures %s, %d turned\n", b.robots.size(), check.lit,
                 check.samePicture ? "equal" : "differ", b.turned);
    return false;
  };
  if (!timeSidesThatAgree(
          state, dt, [&b](float) { b.frame(); }, [&b, dt](float) { b.reference(dt); }, agree))
    return;
  state.counters["robots"] = static_cast<double>(b.robots.size());
  if (b.turned != 0 || !b.still()) state.SkipWithError("a robot turned or moved while timing");
}
BENCHMARK(BM_Bongo)->Unit(benchmark::kMicrosecond);

}  // namespace
