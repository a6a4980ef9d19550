#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Base/Trace.h"
#include "GE2D/RealTimeCurveMovement.h"
#include "LuaSandbox.h"
#include "RatioReporter.h"
#include "ThreadClock.h"
#include "ScriptManager/Script.h"
#include "ScriptManager/ScriptManager.h"

// Allocations made while a benchmark loop runs: a path query must make none.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every plain form, so that whatever the libraries allocate (the GL driver's
// compiler among them) is freed the way it was taken. GCC sees the malloc
// inside the replaced operator new and takes each free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

RealTimeCurveMovement MakeTrack(unsigned kind, int nodes) {
  RealTimeCurveMovement curve(kind);
  for (int i = 0; i < nodes; ++i) {
    TrackNode node;
    node.x = i * 20.0f;
    node.y = 40.0f * std::sin(i * 0.7f);
    node.time = static_cast<float>(i);
    curve.add_node(node);
  }
  curve.init(kind, 120);
  return curve;
}

// One position and tangent per entity per frame, over a 64-key track.
void BM_CurvePosition(benchmark::State& state) {
  const RealTimeCurveMovement curve = MakeTrack(static_cast<unsigned>(state.range(0)), 64);
  const float total = curve.getTotalTime();
  float t = 0;
  const long before = gAllocations;
  for (auto _ : state) {
    bool ended = false;
    tVector2 tangent;
    benchmark::DoNotOptimize(curve.get_pos_value(t, &ended, &tangent));
    t += total / 997;
    if (t > total) t = 0;
  }
  state.counters["allocations"] = static_cast<double>(gAllocations - before);
}
BENCHMARK(BM_CurvePosition)->Arg(0)->Arg(1)->Arg(2);

// A frame of a module with many scripts waiting for frames: range(0)
// scripts, each running range(1) loop steps a frame, with the instruction
// budget's count hook on (range(2) 1) or off (0).
void BM_ScriptFrame(benchmark::State& state) {
  ScriptManager& manager = ScriptManager::instance();
  lua_State* L = manager.getBaseState();
  const LuaSandbox::Limits saved = LuaSandbox::GetLimits(L);
  LuaSandbox::Limits limits = saved;
  limits.instructions = state.range(2) ? LuaSandbox::kDefaultInstructionLimit : 0;
  LuaSandbox::SetLimits(L, limits);
  const std::string text = "function main() local x = 0 while true do for i = 1, " + std::to_string(state.range(1)) +
                           " do x = x + i end WaitFrame(0) end end";
  for (int i = 0; i < state.range(0); ++i) manager.CreateScript(eSMT_Common)->RunString(text.c_str());
  for (auto _ : state) manager.Update(eSMT_Common, 16);
  manager.DestroyModule(eSMT_Common);
  LuaSandbox::SetLimits(L, saved);
}
BENCHMARK(BM_ScriptFrame)->ArgsProduct({{10, 100}, {0, 200}, {0, 1}});

// What the instruction budget costs a frame: range(0) scripts running
// range(1) loop steps a frame with the count hook, against as many without
// it, updated in turn every frame (in alternating order) and timed on the
// thread's CPU clock, so that both sides meet the same machine: separate
// runs on a shared core drift by more than the hook costs.
void BM_ScriptFrameHookOnAgainstOff(benchmark::State& state) {
  ScriptManager& manager = ScriptManager::instance();
  lua_State* L = manager.getBaseState();
  const LuaSandbox::Limits saved = LuaSandbox::GetLimits(L);
  LuaSandbox::Limits limits = saved;
  limits.instructions = LuaSandbox::kDefaultInstructionLimit;
  const auto hooked = eSMT_Common;
  const auto plain = static_cast<eScriptModuleType>(1);
  const std::string text = "function main() local x = 0 while true do for i = 1, " + std::to_string(state.range(1)) +
                           " do x = x + i end WaitFrame(0) end end";
  // A thread takes the hook of the base state as it is when the thread is made.
  LuaSandbox::Limits none = limits;
  none.instructions = 0;
  LuaSandbox::SetLimits(L, none);
  for (int i = 0; i < state.range(0); ++i) manager.CreateScript(plain)->RunString(text.c_str());
  LuaSandbox::SetLimits(L, limits);
  for (int i = 0; i < state.range(0); ++i) manager.CreateScript(hooked)->RunString(text.c_str());
  double onTime = 0, offTime = 0;
  std::vector<double> ratios;
  bool onFirst = true;
  for (auto _ : state) {
    double times[2] = {};
    for (int side = 0; side < 2; ++side) {
      const bool on = (side == 0) == onFirst;
      const double start = threadSeconds();
      manager.Update(on ? hooked : plain, 16);
      times[on ? 1 : 0] = threadSeconds() - start;
    }
    onTime += times[1];
    offTime += times[0];
    if (times[0] > 0) ratios.push_back(times[1] / times[0]);
    onFirst = !onFirst;
  }
  manager.DestroyModule(hooked);
  manager.DestroyModule(plain);
  LuaSandbox::SetLimits(L, saved);
  const double frames = static_cast<double>(state.iterations());
  state.counters["on_us"] = onTime * 1e6 / frames;
  state.counters["off_us"] = offTime * 1e6 / frames;
  // The median frame's: a frame that another process interrupted counts as
  // one frame, not by how long it was held up.
  double ratio = 0;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    ratio = ratios[ratios.size() / 2];
  }
  state.counters["ratio"] = ratio;
}
BENCHMARK(BM_ScriptFrameHookOnAgainstOff)->ArgsProduct({{100}, {0, 20, 200}});

// The script host's own cost: a frame of range(0) idle scripts (each waits a
// frame at a time) against a bare lua_resume loop over the same threads. The
// host adds the scheduling; it should stay within twice the bare loop.
void BM_IdleScriptsAgainstBareResume(benchmark::State& state) {
  ScriptManager& manager = ScriptManager::instance();
  std::vector<lua_State*> threads;
  for (int i = 0; i < state.range(0); ++i) {
    Script* script = manager.CreateScript(eSMT_Common);
    script->RunString("function main() while true do WaitFrame(0) end end");
    threads.push_back(script->mState);
  }
  double hostTime = 0, bareTime = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    manager.Update(eSMT_Common, 16);
    const auto middle = std::chrono::steady_clock::now();
    for (lua_State* thread : threads) lua_resume(thread, 0);
    const auto end = std::chrono::steady_clock::now();
    hostTime += std::chrono::duration<double, std::micro>(middle - start).count();
    bareTime += std::chrono::duration<double, std::micro>(end - middle).count();
  }
  manager.DestroyModule(eSMT_Common);
  const double frames = static_cast<double>(state.iterations());
  state.counters["host_us"] = hostTime / frames;
  state.counters["bare_us"] = bareTime / frames;
  state.counters["ratio"] = bareTime > 0 ? hostTime / bareTime : 0;
}
BENCHMARK(BM_IdleScriptsAgainstBareResume)->Arg(10)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nTime ratios (ours / reference):\n");
  reporter.printCounterRatio("10 idle scripts / bare lua_resume", "BM_IdleScriptsAgainstBareResume/10");
  reporter.printCounterRatio("1000 idle scripts / bare lua_resume", "BM_IdleScriptsAgainstBareResume/1000");
  reporter.printCounterRatio("world frame / sprite loop", "BM_WorldFrameAgainstSpriteLoop");
  reporter.printCounterRatio("script frame, hook on / off", "BM_ScriptFrameHookOnAgainstOff/100/0");
  reporter.printCounterRatio("20 steps a script, hook on / off", "BM_ScriptFrameHookOnAgainstOff/100/20");
  reporter.printCounterRatio("200 steps a script, hook on / off", "BM_ScriptFrameHookOnAgainstOff/100/200");
  return 0;
}
