// The whack-a-mole game's busiest frame: the sample title's game file and
// its three holes (the borning points where the sample's scene has them),
// every hole's mole up and living, the clock and the moles' living time
// stretched so that none leaves, no tap: every frame does the same work. The
// moles wear a one-quad visual (the sample's 60 x 60 and its named ranges)
// whose quad a reference can write.
//
// Both sides do this work each frame: the clock and the second's pacing
// (the draw of a new mole, which the full holes refuse), every mole's living
// phase (its time, its place), and every mole's quad drawn back to front.
// Ours is the game's update through its phase tables and the moles' group
// drawn through the framework; the reference runs the same steps over plain
// records and writes the quads into one Render2D batch. Before timing, each
// side draws one frame alone: identical pixels and every mole still living,
// or the benchmark stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "BenchTitle.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "MiniGameBenches.h"
#include "MiniGames/Base/MiniGameState.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "WorldFrameTiming.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "XuiBenchQuad.h"

namespace {

const int kFrameMs = 17;
const float kFrame = kFrameMs / 1000.0f;
const float kMole = 60;
const float kMolesPerSecond = 10;
// Where the sample's scene has its holes.
const float kHoles[][2] = {{60, 140}, {210, 140}, {360, 140}};

// One living mole as plain values.
struct Mole {
  float x, y, time;
};

struct MoleBench {
  IStage::IStageContext* context = nullptr;
  _XUIOBJ* canvas = nullptr;
  _XUIOBJ* scene = nullptr;
  _XUIOBJ* types = nullptr;
  std::unique_ptr<WhackAMole> game;
  std::vector<Mole> moles;
  // The reference's clock and pacing, as the game keeps its own.
  float timeLeft = 0, secondElapsed = 0, probability = 0;
  int framesInSecond = 0, refused = 0;

  // The engine's frame for the game: its update, the framework's timers and
  // timelines, the moles' group drawn.
  void frame() {
    game->update(kFrame);
    runXuiFrame(kFrameMs, types);
  }

  void reference(float dt) {
    timeLeft = timeLeft - dt > 0 ? timeLeft - dt : 0.0f;
    secondElapsed += dt;
    ++framesInSecond;
    const float r = static_cast<float>(tMath::iRandom());
    if (probability > r) ++refused;  // every hole is taken
    if (secondElapsed >= 1.0f) {
      probability = framesInSecond > 0 ? kMolesPerSecond / static_cast<float>(framesInSecond) * 100.0f : 0.0f;
      secondElapsed = 0;
      framesInSecond = 0;
    }
    for (Mole& mole : moles) mole.time += dt;
    draw();
  }

  void draw() {
    drawBenchQuads([this](auto put) {
      for (auto it = moles.rbegin(); it != moles.rend(); ++it) put(it->x, it->y, kMole, kMole);
    });
  }

  // The game's moles, all living where the reference has them.
  bool same() const {
    if (game->moles().size() != moles.size()) return false;
    size_t i = 0;
    for (const auto& mole : game->moles()) {
      float p[3] = {0, 0, 0};
      XuiElementGetPosition(mole->xuiObj, p);
      if (mole->status != eMolePhase_Living || mole->finished || p[0] != moles[i].x || p[1] != moles[i].y) return false;
      ++i;
    }
    return true;
  }

  ~MoleBench() {
    if (game) game->exit();
    game.reset();
    if (canvas) {
      context->m_pModule->m_hCanvas = nullptr;
      XuiDestroyObject(canvas);
    }
    Xui::XuiDestroyObjectInQueue();
    IStage::g_pIStageContext = nullptr;
    if (context) {
      delete context->m_pModule;
      context->m_pModule = nullptr;
      delete context;
    }
  }
};
_XUIOBJ* make(const char* cls, _XUIOBJ* parent, const char* id, float x, float y, float w, float h,
              const char* visual = nullptr) {
  _XUIOBJ* e = makeElement(cls, parent, id, w, h);
  if (!e) return nullptr;
  const float at[3] = {x, y, 0};
  XuiElementSetPosition(e, at);
  if (visual) Xui::XuiControlSetVisual(e, visual);
  return e;
}

// The sample's game file with the clock and the living time that never run
// out, and moles coming ten a second, with the least wait of half a second,
// until the holes are full.
bool writeGameFile(const char* path) {
  return writeEditedFile(
      "Data/LanternFox/MiniGame/Mole/Mole.xml", path,
      {{"name=\"TotalTime\" type=\"float\" value=\"12\"", "name=\"TotalTime\" type=\"float\" value=\"1e6\""},
       {"name=\"LivingTime\" type=\"float\" value=\"1.2\"", "name=\"LivingTime\" type=\"float\" value=\"1e6\""},
       {"name=\"MinGenIntervalRate\" type=\"float\" value=\"54\"",
        "name=\"MinGenIntervalRate\" type=\"float\" value=\"0.5\""},
       {"name=\"MaxGenIntervalRate\" type=\"float\" value=\"60\"",
        "name=\"MaxGenIntervalRate\" type=\"float\" value=\"2\""},
       {"name=\"MPS\" type=\"float\" value=\"60\"", "name=\"MPS\" type=\"float\" value=\"10\""}});
}

MoleBench* makeMoles(std::string& error) {
  if (!startXui()) {
    error = "the framework does not start";
    return nullptr;
  }
  openBenchTitle(SAMPLES "/TheLanternFox");
  if (!writeGameFile("bench-mole.xml")) {
    error = "the sample's mole file has not the keys the benchmark changes";
    return nullptr;
  }
  MoleBench* b = new MoleBench;
  b->context = new IStage::IStageContext;
  b->context->m_bSaveOnDestroy = false;
  b->context->m_pModule = new IStage::IStageModule;
  IStage::g_pIStageContext = b->context;
  b->canvas = make("XuiCanvas", nullptr, "Canvas", 0, 0, 480, 272);
  b->scene = make("XuiScene", nullptr, "Mole", 0, 0, 480, 272);
  b->context->m_pModule->m_hCanvas = b->canvas;
  if (!b->canvas || !b->scene || XuiSceneNavigateFirst(b->canvas, b->scene, 255) != 0) {
    delete b;
    error = "no game scene";
    return nullptr;
  }
  Xui::XuiCanvasFromHandle(b->canvas)->m_mapNavScenes[6].m_hScene = b->scene;
  _XUIOBJ* points = make("XuiGroup", b->scene, "MoleBorningPoints", 0, 0, 480, 272);
  int n = 0;
  for (const auto& hole : kHoles)
    make("XuiControl", points, ("Point" + std::to_string(++n)).c_str(), hole[0], hole[1], kMole, kMole);
  b->types = make("XuiGroup", b->scene, "MoleTypes", 0, 0, 480, 272);
  make("XuiControl", b->types, "Mole", -200, 0, kMole, kMole, "BenchMole");
  make("XuiGroup", b->scene, "MoleEffects", 0, 0, 480, 272);

  tMath::iRandomSeed(1);
  MiniGameParams params;
  params.prefix = "Book.LanternFox.MiniGame2.";
  params.path = "bench-mole.xml";
  b->game.reset(new WhackAMole(params));
  b->game->enter();
  std::int32_t handled = 0;
  b->game->onTransitionStart(nullptr, handled);
  b->game->update(0);
  b->game->swichState(MiniGameState::kId);
  for (int i = 0; i < 600 && !(b->game->moles().size() == 3 && b->same()); ++i) {
    b->game->update(kFrame);
    XuiTimersRun(kFrameMs);
    XuiAnimRun(kFrameMs);
    b->moles.clear();
    for (const auto& mole : b->game->moles()) {
      float p[3] = {0, 0, 0};
      XuiElementGetPosition(mole->xuiObj, p);
      b->moles.push_back(Mole{p[0], p[1], 0});
    }
  }
  b->timeLeft = b->game->timeLeft();
  return b;
}

void BM_WhackAMole(benchmark::State& state) {
  const std::unique_ptr<MoleBench> made = madeOrStop(state, makeMoles);
  if (!made) return;
  MoleBench& b = *made;
  const auto agree = [&b](const CheckFrame& check) {
    if (b.moles.size() == 3 && b.same() && check.samePicture && check.lit != 0) return true;
    std::fprintf(stderr, "whack-a-mole: %zu moles, %ld lit pixels, pictures %s, living %s\n", b.moles.size(), check.lit,
                 check.samePicture ? "equal" : "differ", b.same() ? "yes" : "no");
    return false;
  };
  if (!timeSidesThatAgree(
          state, kFrame, [&b](float) { b.frame(); }, [&b](float dt) { b.reference(dt); }, agree))
    return;
  state.counters["moles"] = static_cast<double>(b.moles.size());
  if (!b.same()) state.SkipWithError("a mole left or moved while timing");
}
BENCHMARK(BM_WhackAMole)->Unit(benchmark::kMicrosecond);

}  // namespace
