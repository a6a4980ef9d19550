// A chase frame of the sample title The Chase: the tow truck's world with
// its level (the runner on its ground state, the trigger, the terrain) and
// 199 more entities in the camera's cell, updated (messages, the chase HUD, the
// cell index, the collectors, each entity's steps, the runner's floor,
// probe and timers) and drawn into a pbuffer, against a hand-written loop
// that advances and draws the same 200 sprites. The runner holds still (a
// run speed of 0) and the camera stays, so every frame does the same work;
// the map is left out, as the loop would have to draw it too.
// A second frame puts 199 obstacles, power-ups and letters there instead (in
// the lane in front, so none is met): its reference advances and draws the
// same sprites and makes the tests the waiting pick-ups make each frame (a
// second advance, the player's kind, its lane and the overlap of the boxes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/GameObjects/XTrigger.h"
#include "MiniGames/Chase/VozOzerAderiWorld.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RatioReporter.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/RH.h"
#include "TypeInfo/TypeInfoInit.h"
#include "WorldFrameTiming.h"

namespace {

// With the runner, the 200 entities that the collectors hold at most.
const int kEntities = 199;
// The level's trigger class is linked in, as the player links it.
const TypeInfo* volatile gLinked = nullptr;
const char* const kSprites[] = {"ruxen", "skelvane", "speedup"};

// Where entity i stands: a grid over the first screen.
float xOf(int i) { return 24.0f + static_cast<float>((i % 20) * 22); }
float yOf(int i) { return 24.0f + static_cast<float>((i / 20) * 20); }

// The title in a folder of its own, the working folder from then on, with
// a GL context that lives to the end of the process, and the run's node.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  gLinked = &XTrigger::mTypeInfo;
  std::string folder = (std::filesystem::temp_directory_path() / "chase-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::filesystem::copy(CHASE_TITLE, folder, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(folder);
  static Morvanta::Zuli::ZuliOpenGLConfig* gl = new Morvanta::Zuli::ZuliOpenGLConfig(4, 12);
  (void)gl;
  RH_InitRenderSystem();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  std::ofstream("bench.xml") << R"(<?xml version="1.0"?><config><node name="Run" nodeType="childNode">
    <props nodeType="nodeProperty">
    <p name="LevelPath" type="string" value="Data/Chase/World/Levels"/>
    <p name="AnimatedPath" type="string" value="Data/Chase/World/AnimatedSprites"/>
    <p name="MotionPath" type="string" value="Data/Chase/World/MotionTrack"/>
    <p name="GameLength" type="int" value="100000"/>
    <p name="TotalTime" type="float" value="1000000"/>
    <p name="RunSpeed" type="float" value="0"/>
    <p name="SpeedUpModelName" type="string" value="speedup"/>
    <p name="InvincibleModelName" type="string" value="invincible"/>
    </props></node></config>)";
  gConfigFile.load("bench.xml");
  gConfigFile.setCurrentPath("Run");
  XBaseGameWorld::initPath();
}

void BM_ChaseFrameAgainstSpriteLoop(benchmark::State& state) {
  prepare();
  VozOzerAderiWorld world;
  world.loadTerrainFromXML("Tow.xml");
  world.loadEntityFromXML("Tow.xml");
  world.getCameraPtr()->setStaticMode();
  world.getCameraPtr()->s_setCameraPosition(240, 136);
  world.buildLevel();
  for (int i = 0; i < kEntities; ++i) {
    const float x = xOf(i), y = yOf(i);
    world.createDynamicObject(tMath::tAABB<float, 2>(x, y, x + 1, y + 1), "XEntity", kSprites[i % 3], 4);
  }
  std::vector<std::unique_ptr<anim2d::AnimatedModel2D>> sprites;
  for (int i = 0; i <= kEntities; ++i) {
    sprites.emplace_back(new anim2d::AnimatedModel2D);
    sprites.back()->load(i < kEntities ? kSprites[i % 3] : "ruxen");
    sprites.back()->startAnimation(0, 1, 0);
    sprites.back()->mPosition =
        i < kEntities ? tMath::tVector<float, 3>(xOf(i), yOf(i), 0) : tMath::tVector<float, 3>(100, 194, 1);
  }
  world.update(1.0f / 60);
  world.render();

  timeWorldAgainstSprites(state, world, sprites);
  if (world.isPlayerArrive() || world.isTimeUp()) state.SkipWithError("the run ended: the frames did other work");
}
BENCHMARK(BM_ChaseFrameAgainstSpriteLoop)->Unit(benchmark::kMicrosecond);

const char* const kChaseClasses[] = {"BreakAbleObject", "CrossObject", "CrouchObject", "Invincible", "SpeedUp",
                                     "PomberlyLetter"};
const int kClassCount = sizeof kChaseClasses / sizeof *kChaseClasses;
bool isPickUp(int i) { return i % kClassCount >= 3; }

void BM_ChaseObstaclesAgainstHandLoop(benchmark::State& state) {
  prepare();
  VozOzerAderiWorld world;
  world.loadTerrainFromXML("Tow.xml");
  world.loadEntityFromXML("Tow.xml");
  world.getCameraPtr()->setStaticMode();
  world.getCameraPtr()->s_setCameraPosition(240, 136);
  world.buildLevel();
  int itemLane = -1;
  for (int i = 0; i < kEntities; ++i) {
    const float x = xOf(i), y = yOf(i);
    XObject* made = world.createDynamicObject(tMath::tAABB<float, 2>(x, y, x + 1, y + 1),
                                              kChaseClasses[i % kClassCount], kSprites[i % 3], 4);
    if (!made) state.SkipWithError(kChaseClasses[i % kClassCount]);
    else if (itemLane < 0) itemLane = made->getObjID().getTypedObj2<XEntity>()->getLayerIndex();
  }
  const XEntity* runner = world.getPlayerID().getTypedObj2<XEntity>();
  if (!runner) {
    state.SkipWithError("no runner in the level");
    return;
  }
  std::vector<std::unique_ptr<anim2d::AnimatedModel2D>> sprites;
  for (int i = 0; i <= kEntities; ++i) {
    sprites.emplace_back(new anim2d::AnimatedModel2D);
    sprites.back()->load(i < kEntities ? kSprites[i % 3] : "ruxen");
    sprites.back()->startAnimation(0, 1, 0);
    sprites.back()->mPosition =
        i < kEntities ? tMath::tVector<float, 3>(xOf(i), yOf(i), 0) : tMath::tVector<float, 3>(100, 194, 1);
  }
  world.update(1.0f / 60);
  world.render();

  const TypeInfo* runnerKind = runner->getTypeInfo();
  const int runnerLane = runner->getLayerIndex();
  int touched = 0;
  timeWorldAgainst(state, world, [&](float dt) {
    anim2d::AnimBox own;
    sprites.back()->getCurrentCollisionBox(own);
    for (int i = 0; i < kEntities; ++i) {
      anim2d::AnimatedModel2D& sprite = *sprites[static_cast<size_t>(i)];
      sprite.update(dt);
      if (!isPickUp(i)) continue;
      sprite.update(dt);
      anim2d::AnimBox box;
      sprite.getCurrentCollisionBox(box);
      const bool near = box.mMaxY >= own.mMinY && box.mMinY <= own.mMaxY && box.mMaxX >= own.mMinX &&
                        box.mMinX <= own.mMaxX;
      if (runnerKind->isKindOf(&XEntity::mTypeInfo) && runnerLane == itemLane && near) ++touched;
    }
    sprites.back()->update(dt);
    for (auto& sprite : sprites) sprite->render(anim2d::eImageLayer0, 0, anim2d::kCurrentFrame);
  });
  benchmark::DoNotOptimize(touched);
  if (world.isPlayerArrive() || world.isTimeUp()) state.SkipWithError("the run ended: the frames did other work");
}
BENCHMARK(BM_ChaseObstaclesAgainstHandLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nTime ratio (ours / reference):\n");
  reporter.printCounterRatio("chase frame / sprite loop", "BM_ChaseFrameAgainstSpriteLoop");
  reporter.printCounterRatio("obstacles, power-ups, letters / hand loop", "BM_ChaseObstaclesAgainstHandLoop");
  return 0;
}
