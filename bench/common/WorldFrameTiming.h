#pragma once
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <chrono>
#include <memory>
#include <vector>

#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/RH.h"

// Each iteration one world frame (update, draw, finished) and then the
// reference frame (given the frame time, drawing in the 2-D mode), each side
// timed; the counters "world_us" and "sprites_us" (per frame), "ratio"
// (world / reference) and "drawn" (what the world's render collector held).
template <class Reference>
void timeWorldAgainst(benchmark::State& state, XBaseGameWorld& world, Reference&& reference) {
  const auto microseconds = [](std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
  };
  double worldTime = 0, loopTime = 0;
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.update(dt);
    world.render();
    glFinish();
    const auto middle = std::chrono::steady_clock::now();
    RH_Set2DMode(0, 0, 480, 272);
    reference(dt);
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    worldTime += microseconds(middle - start);
    loopTime += microseconds(end - middle);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["world_us"] = worldTime / frames;
  state.counters["sprites_us"] = loopTime / frames;
  state.counters["ratio"] = loopTime > 0 ? worldTime / loopTime : 0;
  state.counters["drawn"] = static_cast<double>(world.getRenderCollector().mItems.size());
}

// The reference: the same sprites advanced and drawn by hand.
inline void timeWorldAgainstSprites(benchmark::State& state, XBaseGameWorld& world,
                                    std::vector<std::unique_ptr<anim2d::AnimatedModel2D>>& sprites) {
  timeWorldAgainst(state, world, [&sprites](float dt) {
    for (auto& sprite : sprites) sprite->update(dt);
    for (auto& sprite : sprites) sprite->render(anim2d::eImageLayer0, 0, anim2d::kCurrentFrame);
  });
}
