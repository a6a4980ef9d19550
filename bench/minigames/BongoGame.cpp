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

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTitle.h"
#include "IStage/Core/ISEngineMessages.h"
#include "MiniGameBenches.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboDriver.h"
#include "MiniGames/Thrumbo/ISThrumboObject.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "WorldFrameTiming.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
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
  c.ExitMiniGame = [](int, int, int) { return 0; };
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
  std::ifstream in("Data/LanternFox/MiniGame/Bongo/Bongo.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string file = text.str();
  const auto replace = [&file](const std::string& from, const std::string& to) {
    const size_t at = file.find(from);
    if (at == std::string::npos) return false;
    file.replace(at, from.size(), to);
    return true;
  };
  if (!replace("value=\"RobotLook\"", "value=\"BenchRobot\"") ||
      !replace("name=\"ClankardCount\" type=\"int\" value=\"3\"",
               "name=\"ClankardCount\" type=\"int\" value=\"" + std::to_string(ISThrumboScene::kMaxRobots) + "\""))
    return false;
  std::ofstream(path) << file;
  return true;
}

_XUIOBJ* child(_XUIOBJ* scene, const char* cls, const char* id, float width = 0, float height = 0) {
  _XUIOBJ* h = nullptr;
  if (XuiCreateObject(cls, &h) < 0 || !h) return nullptr;
  XuiElementAddChild(scene, h);
  Xui::XuiElementFromHandle(h)->SetId(tStringID<char, 1, 512>::AddString(id));
  XuiElementSetBounds(h, width, height);
  return h;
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
    XuiTimersRun(kFrameMs);
    XuiAnimRun(kFrameMs);
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, xuiBenchDC(), 0xFFFFFFFFu, 0);
    XuiInvokeRender(group, &m);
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
    RHI::SetMatrixIdentity(RHI::eWorld);
    GLPort::tglPushMulAlpha(1.0f);
    Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
    batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
    batcher.swapTexture(BenchQuad::sTexture->Texture(), 1, 0.0f);
    float const xs[4] = {0, kRobotSize, kRobotSize, 0}, ys[4] = {0, 0, kRobotSize, kRobotSize};
    float const us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (const Robot& r : robots)
      for (int c = 0; c < 4; ++c) {
        batcher.vertex2(r.position.x + xs[c], r.position.y + ys[c]);
        batcher.tex2(us[c], vs[c]);
      }
    batcher.end();
    GLPort::tglPopAlpha();
  }

  // Every robot where it stood and none caught.
  bool still() const {
    const ISThrumboScene* g = game();
    if (g->m_Objects.size() != robots.size()) return false;
    for (size_t i = 0; i < robots.size(); ++i) {
      const Vec3 p = ISThrumboScene::PositionOf(g->m_Objects[i]->m_hObj);
      if (g->m_Objects[i]->m_bCaught || distance(p, robots[i].position) > 1e-3f ||
          !sameWay(g->m_Objects[i]->m_WalkDirection, robots[i].walk))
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
  IStage::ISMessageMiniGameParams params{"Thrumbo", {{"ConfigFilePath", "bench-bongo.xml"}}};
  XUIMessage m;
  XuiMessage(&m, IStage::XM_SET_MINI_GAME_PARAMS);
  m.pvData = &params;
  XuiSendMessage(b->scene, &m);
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
    robot->m_WalkDirection = Vec3(1, 0, 0);
    const int n = g->m_nTrackPointCount;
    const int i = robot->m_nSegment >= 0 && robot->m_nSegment < n ? robot->m_nSegment : 0;
    // Walking with its segment it heads for the segment's end, else for its start.
    const bool forward = sameWay(robot->m_WalkDirection, robot->m_TrackDirection);
    b->robots.push_back(Robot{ISThrumboScene::PositionOf(robot->m_hObj), robot->m_WalkDirection,
                              g->m_Track[forward ? (i + 1) % n : i].position, robot->m_fSpeed});
  }
  return b;
}

// Made afresh for each run of the benchmark and gone at its end, so that no
// other game's frame runs its robots' timers.
void BM_Bongo(benchmark::State& state) {
  std::string error;
  std::unique_ptr<Bongo> made(makeBongo(error));
  if (!made) {
    state.SkipWithError(error.c_str());
    return;
  }
  Bongo& b = *made;
  Morvanta::Zuli::ZuliOpenGLConfig& gl = benchContext();
  std::vector<uint8_t> ours, theirs;
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  b.frame();
  gl.ReadFrame(ours);
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  b.reference(kFrameMs / 1000.0f);
  gl.ReadFrame(theirs);
  long lit = 0;
  for (size_t i = 0; i < ours.size(); i += 4) lit += (ours[i] | ours[i + 1] | ours[i + 2]) ? 1 : 0;
  if (b.robots.size() != static_cast<size_t>(ISThrumboScene::kMaxRobots) || ours != theirs || lit == 0 ||
      b.turned != 0 || !b.still()) {
    std::fprintf(stderr, "bongo: %zu robots, %ld lit pixels, pictures %s, %d turned\n", b.robots.size(), lit,
                 ours == theirs ? "equal" : "differ", b.turned);
    state.SkipWithError("the game and the reference do different work");
    return;
  }
  timeSides(
      state, [&b](float) { b.frame(); }, [&b](float) { b.reference(kFrameMs / 1000.0f); });
  state.counters["robots"] = static_cast<double>(b.robots.size());
  if (b.turned != 0 || !b.still()) state.SkipWithError("a robot turned or moved while timing");
}
BENCHMARK(BM_Bongo)->Unit(benchmark::kMicrosecond);

}  // namespace
