#pragma once
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchTitle.h"
#include "FrameInstructions.h"
#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/RH.h"
#include "ThreadClock.h"

// Each iteration one frame of ours and then one of the reference (given the
// frame time, drawing in the 2-D mode), each side timed on the thread's CPU
// clock up to the end of its drawing; the counters "ours_us" and
// "reference_us" (per frame) and "ratio" (ours / reference). Both sides meet
// the same machine in the same run. Pinned to one core, Mesa's rasteriser
// draws in this thread, so the drawing counts.
// One side's frame up to the end of its drawing; out of line, so that a
// profile (valgrind --tool=callgrind) counts each side's frames apart.
template <class Side>
[[gnu::noinline]] void timedFrame(Side& side, float dt) {
  side(dt);
  glFinish();
}

template <class Ours, class Reference>
void timeSides(benchmark::State& state, Ours&& ours, Reference&& reference) {
  double oursTime = 0, referenceTime = 0;
  const float dt = 1.0f / 60;
  if (frameinstructions::counting()) {
    for (int frame = 0; frame <= frameinstructions::kCountedFrames; ++frame) {
      // The first frame of each side is not counted.
      const char* const oursSide = frame == 0 ? "" : "ours";
      const char* const referenceSide = frame == 0 ? "" : "reference";
      frameinstructions::countFrame([&] { timedFrame(ours, dt); }, oursSide);
      frameinstructions::countFrame(
          [&] {
            RH_Set2DMode(0, 0, 480, 272);
            timedFrame(reference, dt);
          },
          referenceSide);
    }
  }
  for (auto _ : state) {
    const double start = threadSeconds();
    timedFrame(ours, dt);
    const double middle = threadSeconds();
    RH_Set2DMode(0, 0, 480, 272);
    timedFrame(reference, dt);
    const double end = threadSeconds();
    oursTime += (middle - start) * 1e6;
    referenceTime += (end - middle) * 1e6;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTime / frames;
  state.counters["reference_us"] = referenceTime / frames;
  state.counters["ratio"] = referenceTime > 0 ? oursTime / referenceTime : 0;
}

// What the frames each side drew alone showed: whether the two pictures are
// the same, and how many pixels of ours are lit.
struct CheckFrame {
  bool samePicture;
  long lit;
};

// Before timing, each side draws one frame alone (given `checkDt`) on a
// cleared screen in the 2-D mode, read back; `agree(check)` says whether both
// did the same work, and tells what differed when they did not. Then both
// sides are timed as timeSides times them. False, the benchmark stopped,
// when they did not agree.
template <class Ours, class Reference, class Agree>
bool timeSidesThatAgree(benchmark::State& state, float checkDt, Ours&& ours, Reference&& reference, Agree&& agree) {
  Morvanta::Zuli::ZuliOpenGLConfig& gl = benchContext();
  std::vector<uint8_t> oursFrame, theirs;
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  ours(checkDt);
  gl.ReadFrame(oursFrame);
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  reference(checkDt);
  gl.ReadFrame(theirs);
  long lit = 0;
  for (size_t i = 0; i < oursFrame.size(); i += 4) lit += (oursFrame[i] | oursFrame[i + 1] | oursFrame[i + 2]) ? 1 : 0;
  if (!agree(CheckFrame{oursFrame == theirs, lit})) {
    state.SkipWithError("the game and the reference do different work");
    return false;
  }
  timeSides(state, ours, reference);
  return true;
}

// Ours is one world frame (update, draw); "drawn" is what the world's render
// collector held.
template <class Reference>
void timeWorldAgainst(benchmark::State& state, XBaseGameWorld& world, Reference&& reference) {
  timeSides(
      state,
      [&world](float dt) {
        world.update(dt);
        world.render();
      },
      reference);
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
