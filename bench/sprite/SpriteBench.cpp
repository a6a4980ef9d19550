// 200 sprite instances of the demo title's fox, each updated and drawn every
// frame (one batch per sprite, one quad per occupied cell: four for the fox),
// against the same animation update of the 200 sprites and the same cell
// quads, written by hand from each sprite's current image, drawn in one batch
// with Render2D alone, so the ratio is the cost of drawing through the
// sprites. Both draw the same picture (checked before timing), clear the
// screen and wait for GL at the end of the frame.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"
#include "SpriteQuads.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"

namespace {

const int kSprites = 200;
const float kFrameTime = 1.0f / 60.0f;
std::vector<std::unique_ptr<anim2d::AnimatedModel2D>> gSprites;

tMath::tVector<float, 3> placeOf(int i) {
  return tMath::tVector<float, 3>(static_cast<float>(16 + (i * 37) % 448), static_cast<float>(16 + (i * 11) % 240),
                                  0.0f);
}

void spriteFrame() {
  RH_ClearScreen();
  for (auto& sprite : gSprites) {
    sprite->update(kFrameTime);
    sprite->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
  }
  glFinish();
}

void quadFrame(Render2D& batcher) {
  RH_ClearScreen();
  for (auto& sprite : gSprites) sprite->update(kFrameTime);
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  for (auto& sprite : gSprites) writeCells(batcher, *sprite);
  batcher.end();
  glFinish();
}

void BM_SpritesUpdateAndDraw(benchmark::State& state) {
  for (auto _ : state) spriteFrame();
}
BENCHMARK(BM_SpritesUpdateAndDraw);

void BM_Render2DQuads(benchmark::State& state) {
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  for (auto _ : state) quadFrame(batcher);
}
BENCHMARK(BM_Render2DQuads);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid() || chdir(DEMO_TITLE_DIR) != 0) {
    std::fprintf(stderr, "bench_sprite: no GL context or no demo title\n");
    return 1;
  }
  glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  RH_InitRenderSystem();
  RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  for (int i = 0; i < kSprites; ++i) {
    std::unique_ptr<anim2d::AnimatedModel2D> sprite(new anim2d::AnimatedModel2D);
    if (!sprite->load("fox")) {
      std::fprintf(stderr, "bench_sprite: the demo title's fox does not load\n");
      return 1;
    }
    sprite->mPosition = placeOf(i);
    sprite->startAnimationByName(i % 2 ? "walk" : "idle");
    sprite->update(kFrameTime * static_cast<float>(i % 37));  // out of step with each other
    gSprites.push_back(std::move(sprite));
  }
  // Both sides draw the same picture of the sprites' current frames.
  RH_ClearScreen();
  for (auto& sprite : gSprites) sprite->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
  std::vector<uint8_t> bySprites, byHand;
  gl.ReadFrame(bySprites);
  RH_ClearScreen();
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  for (auto& sprite : gSprites) writeCells(batcher, *sprite);
  batcher.end();
  gl.ReadFrame(byHand);
  if (bySprites != byHand || litPixels(gl) == 0) {
    std::fprintf(stderr, "bench_sprite: the sprites and the reference draw different pictures, or none\n");
    return 1;
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf(
      "\n%d sprites per frame (update and draw, one batch each) against the same update and their cell quads in"
      " one batch\n",
      kSprites);
  reporter.printRatio("CPU-time ratio sprites / Render2D quads:", "BM_SpritesUpdateAndDraw", "BM_Render2DQuads");

  gSprites.clear();
  RH_UninitRenderSystem();
  return 0;
}
