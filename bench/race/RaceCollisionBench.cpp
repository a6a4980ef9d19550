// 200 racing obstacles in one screen cell, packed so that neighbours
// overlap: each one's collision pass (filtered cell query, typed lookups,
// 199 swept box tests, the push-out and the messages to the ones it meets)
// against a hand-written loop of the same 39,800 swept box tests with the
// same push-out over plain records. The ratio is what the engine's way of
// finding and telling the other obstacles costs over the box tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Base/Trace.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/DerUvad/DerUvadBlockObject.h"
#include "BoxLoopSupport.h"
#include "RatioReporter.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "WorldBenchSupport.h"

namespace {

using namespace boxloop;

const int kBlocks = 200;
const float kFrame = 1.0f / 60;

// One block's pass step for step over the others; the number of contacts.
int handLoop(size_t self, const std::vector<Record>& blocks) {
  int hits = 0;
  Box moved = blocks[self].box;
  for (size_t i = 0; i < blocks.size(); ++i) {
    Vec2 backOff;
    if (i != self && pushOut(moved, blocks[self].motion, blocks[i], kFrame, &backOff)) ++hits;
  }
  return hits;
}

double microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void prepareRaceBench() {
  static bool done = false;
  if (done) return;
  done = true;
  prepareWorldBench();
  std::filesystem::copy(DERUVAD_RACERS_FIXTURE "/Data/AnimatedSprites", "Data/AnimatedSprites",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  std::ifstream names("Data/AnimatedSprites/names.txt");
  std::ofstream("Data/AnimatedSprites/AnimatedSpritesList.txt", std::ios::app) << names.rdbuf();
  anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
}

void BM_RaceBlockPassAgainstBoxLoop(benchmark::State& state) {
  prepareRaceBench();
  XBaseGameWorld world;
  world.loadTerrainFromXML("Level1.xml");
  world.loadEntityFromXML("none.xml");  // an empty index
  std::vector<DerUvadBlockObject*> blocks;
  // 20 x 10 over the first screen, 24 by 26 apart: each 32 x 32 box overlaps
  // its neighbours.
  for (int i = 0; i < kBlocks; ++i) {
    const float x = 16.0f + static_cast<float>((i % 20) * 24), y = 16.0f + static_cast<float>((i / 20) * 26);
    blocks.push_back(static_cast<DerUvadBlockObject*>(
        world.createDynamicObject(Box(x, y, x + 1, y + 1), "DerUvadBlockObject", "raceblock", 4)));
  }
  // One frame gives every block its frame time; then the cell is the same
  // for every pass.
  world.update(kFrame);
  std::vector<Record> records;
  for (DerUvadBlockObject* b : blocks) records.push_back(Record{boxOf(*b), b->getOffset()});

  double engineTime = 0, loopTime = 0, tests = 0, hits = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (DerUvadBlockObject* b : blocks) b->collisionPass();
    const auto middle = std::chrono::steady_clock::now();
    for (size_t i = 0; i < records.size(); ++i) hits += handLoop(i, records);
    const auto end = std::chrono::steady_clock::now();
    engineTime += microseconds(middle - start);
    loopTime += microseconds(end - middle);
    tests += static_cast<double>(records.size() * (records.size() - 1));
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["engine_us"] = engineTime / runs;
  state.counters["loop_us"] = loopTime / runs;
  state.counters["ratio"] = loopTime > 0 ? engineTime / loopTime : 0;
  state.counters["tests"] = tests / runs;
  state.counters["contacts"] = hits / runs;
}
BENCHMARK(BM_RaceBlockPassAgainstBoxLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nTime ratios (ours / reference):\n");
  reporter.printCounterRatio("200 race blocks' pass / box loop", "BM_RaceBlockPassAgainstBoxLoop");
  return 0;
}
