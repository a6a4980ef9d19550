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

#include <GLES/gl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/SpriteAtlas.h"
#include "RenderSystem/SpriteInfo.h"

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

// The quads the sprite writes for its current image, as Render2D's callers
// write them: straight into the slot's cursors.
void writeCells(Render2D& batcher, const anim2d::AnimatedModel2D& sprite) {
  const anim2d::AnimatedSpriteData* data = sprite.getSpriteData();
  const anim2d::KeyFrame& key = sprite.mFrame;
  const anim2d::SpriteInfo* info = data->GetSpriteInfo(anim2d::eImageLayer0, static_cast<int16_t>(key.mImage));
  if (!info) return;
  const bool bordered = data->GetAtlasHeader(anim2d::eImageLayer0, 2) == anim2d::kAtlasVersion2;
  const int pitch = bordered ? anim2d::kCellPitchV2 : anim2d::kCellPitchV01;
  const int offset = bordered ? anim2d::kCellOffsetV2 : 0;
  const int cell = static_cast<int>(anim2d::kSpriteCellSize);
  const int left = static_cast<int>(sprite.mPosition.x + key.mOffsetX) - info->mWidth / 2;
  const int top = static_cast<int>(sprite.mPosition.y + key.mOffsetY) - info->mHeight / 2;
  for (uint32_t c : info->mCells) {
    GLTexture* texture = data->GetLayerTexture(anim2d::eImageLayer0, static_cast<int>(anim2d::SpriteCell::page(c)));
    if (!texture || !texture->GetID()) continue;
    batcher.swapTexture(texture->GetID(), 1, 0.0f);
    batcher.reserveQuads(1);
    const int s = offset + static_cast<int>(anim2d::SpriteCell::pageColumn(c)) * pitch;
    const int t = offset + static_cast<int>(anim2d::SpriteCell::pageRow(c)) * pitch;
    const int32_t s0 = tMath::FloatToGLFixed(s * texture->InvWidth());
    const int32_t s1 = tMath::FloatToGLFixed((s + cell) * texture->InvWidth());
    const int32_t t0 = tMath::FloatToGLFixed(t * texture->InvHeight());
    const int32_t t1 = tMath::FloatToGLFixed((t + cell) * texture->InvHeight());
    const int32_t x0 = (left + static_cast<int>(anim2d::SpriteCell::column(c)) * cell) * 65536;
    const int32_t y0 = (top + static_cast<int>(anim2d::SpriteCell::row(c)) * cell) * 65536;
    const int32_t x1 = x0 + cell * 65536, y1 = y0 + cell * 65536;
    Render2D::BatchBuffer& slot = batcher.getCurrentBuffer();
    int32_t* p = slot.mPositionCursor;
    int32_t* q = slot.mTexCoordCursor;
    p[0] = x0, p[1] = y0, p[2] = x0, p[3] = y1, p[4] = x1, p[5] = y1, p[6] = x1, p[7] = y0;
    q[0] = s0, q[1] = t0, q[2] = s0, q[3] = t1, q[4] = s1, q[5] = t1, q[6] = s1, q[7] = t0;
    slot.mPositionCursor += 8;
    slot.mTexCoordCursor += 8;
  }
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
  std::printf("\n%d sprites per frame (update and draw, one batch each) against the same update and their cell quads in"
              " one batch\n",
              kSprites);
  reporter.printRatio("CPU-time ratio sprites / Render2D quads:", "BM_SpritesUpdateAndDraw", "BM_Render2DQuads");

  gSprites.clear();
  RH_UninitRenderSystem();
  return 0;
}
