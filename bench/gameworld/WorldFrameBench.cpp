// A world frame of 200 entities, updated and drawn into a pbuffer, against a
// hand-written loop that advances and draws the same 200 sprites. The ratio
// is what the world's own frame (messages, camera, cell index, collectors,
// depth sort, the seven entity steps) costs over the sprites' work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/RH.h"
#include "WorldBenchSupport.h"
#include "WorldFrameTiming.h"

namespace {

const int kEntities = 200;
const char* const kSprites[] = {"red", "green", "blue"};

// Where entity i stands: a grid over the screen.
float xOf(int i) { return 24.0f + static_cast<float>((i % 20) * 22); }
float yOf(int i) { return 24.0f + static_cast<float>((i / 20) * 24); }

void BM_WorldFrameAgainstSpriteLoop(benchmark::State& state) {
  prepareWorldBench();
  XBaseGameWorld world;
  world.loadTerrainFromXML("Level1.xml");
  world.loadEntityFromXML("none.xml");  // an empty index
  world.getCameraPtr()->setStaticMode();
  world.getCameraPtr()->s_setCameraPosition(240, 136);
  for (int i = 0; i < kEntities; ++i) {
    const float x = xOf(i), y = yOf(i);
    world.createDynamicObject(tMath::tAABB<float, 2>(x, y, x + 1, y + 1), "XEntity", kSprites[i % 3], 4);
  }
  std::vector<std::unique_ptr<anim2d::AnimatedModel2D>> sprites;
  for (int i = 0; i < kEntities; ++i) {
    sprites.emplace_back(new anim2d::AnimatedModel2D);
    sprites.back()->load(kSprites[i % 3]);
    sprites.back()->startAnimation(0, 1, 0);
    sprites.back()->mPosition = tMath::tVector<float, 3>(xOf(i), yOf(i), static_cast<float>(i % 3));
  }
  world.update(1.0f / 60);

  timeWorldAgainstSprites(state, world, sprites);
}
BENCHMARK(BM_WorldFrameAgainstSpriteLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
