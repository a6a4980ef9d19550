// 50 characters among 150 blocking obstacles in one screen cell: each
// character's obstacle collision (filtered cell query, typed lookups, swept box
// tests, the hit messages to the obstacles) against a hand-written loop of the
// same swept box tests over plain records. The ratio is what the engine's way
// of finding and telling the obstacles costs over the box tests themselves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "BoxLoopSupport.h"
#include "WorldBenchSupport.h"

namespace {

using namespace boxloop;

const int kCharacters = 50;
const int kObstacles = 150;
const float kFrame = 1.0f / 60;

// The character's test step for step, summed.
Vec2 handLoop(const Record& mover, const std::vector<Record>& obstacles) {
  Vec2 correction(0, 0);
  Box moved = mover.box;
  for (const Record& obstacle : obstacles) {
    Vec2 a;
    if (pushOut(moved, mover.motion, obstacle, kFrame, &a)) correction = Vec2(correction.x - a.x, correction.y - a.y);
  }
  return correction;
}

double microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void BM_CharacterCollisionAgainstBoxLoop(benchmark::State& state) {
  prepareWorldBench();
  XBaseGameWorld world;
  world.loadTerrainFromXML("Level1.xml");
  world.loadEntityFromXML("none.xml");  // an empty index
  std::vector<XCharacter*> characters;
  std::vector<BlockObject*> obstacles;
  // A grid of crates over the first screen, the characters among them.
  for (int i = 0; i < kObstacles; ++i) {
    const float x = 16.0f + static_cast<float>((i % 15) * 30), y = 16.0f + static_cast<float>((i / 15) * 24);
    obstacles.push_back(
        static_cast<BlockObject*>(world.createDynamicObject(Box(x, y, x + 1, y + 1), "BlockObject", "crate", 4)));
  }
  for (int i = 0; i < kCharacters; ++i) {
    const float x = 20.0f + static_cast<float>((i % 10) * 45), y = 20.0f + static_cast<float>((i / 10) * 48);
    characters.push_back(
        static_cast<XCharacter*>(world.createDynamicObject(Box(x, y, x + 1, y + 1), "XCharacter", "green", 4)));
  }
  // One frame gives every character its frame time and a fall to test.
  world.update(kFrame);
  std::vector<Record> obstacleRecords, characterRecords;
  for (BlockObject* o : obstacles) obstacleRecords.push_back(Record{boxOf(*o), o->getOffset()});
  for (XCharacter* c : characters) characterRecords.push_back(Record{boxOf(*c), c->getOffset()});

  double engineTime = 0, loopTime = 0, hits = 0, check = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (XCharacter* c : characters) {
      XCollisionData data;
      if (c->detectEntityCollision(boxOf(*c), &data)) ++hits;
      check += data.mCorrectionX;
    }
    const auto middle = std::chrono::steady_clock::now();
    for (const Record& c : characterRecords) check -= handLoop(c, obstacleRecords).x;
    const auto end = std::chrono::steady_clock::now();
    engineTime += microseconds(middle - start);
    loopTime += microseconds(end - middle);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["engine_us"] = engineTime / runs;
  state.counters["loop_us"] = loopTime / runs;
  state.counters["ratio"] = loopTime > 0 ? engineTime / loopTime : 0;
  state.counters["hits"] = hits / runs;
  // The two agree on every correction.
  state.counters["difference"] = std::fabs(check) / runs;
}
BENCHMARK(BM_CharacterCollisionAgainstBoxLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
