// The train game's busiest frame: its smoke with the pool full, 1000 live
// puffs. Both sides do this work each frame: every puff rises, slows, grows
// and fades (the full pool skips the new puff) and is drawn as one quad.
// Ours is the smoke's update and draw; the reference runs the same maths over
// plain records, writes the same fixed-point quads and draws them in one
// call. Before timing, each side draws its first frame alone: the same lit
// pixels, or the benchmark stops.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "BenchScreen.h"
#include "BenchTitle.h"
#include "Base/Singleton.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/ParticleRender.h"
#include "RenderSystem/RH.h"
#include "WorldFrameTiming.h"

namespace {

constexpr int kPuffs = 1000;

HobrinMiniGameConfig gConfig;
HobrinMiniGameSmoke* gSmoke = nullptr;
std::vector<TPS::Particle> gRecords;
unsigned gTexture = 0;

struct HandWritten {
  std::vector<int32_t> positions, texCoords, colours;
  std::vector<uint16_t> indices;
  HandWritten() : positions(kPuffs * 8), texCoords(kPuffs * 8), colours(kPuffs * 16), indices(kPuffs * 6) {
    for (int i = 0; i < kPuffs; ++i) {
      uint16_t const v = static_cast<uint16_t>(i * 4);
      uint16_t const quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
      for (int k = 0; k < 6; ++k) indices[i * 6 + k] = quad[k];
      int32_t const uv[8] = {0, 0, 65536, 0, 65536, 65536, 0, 65536};
      for (int k = 0; k < 8; ++k) texCoords[i * 8 + k] = uv[k];
    }
  }
  void frame(float dt) {
    int n = 0;
    for (TPS::Particle& p : gRecords) {
      p.vy -= 20.0f * dt;
      p.vx -= p.vx * 1.5f * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.life -= dt;
      if (!(p.halfWidth > gConfig.ParticleMaxSize)) {
        float const k = p.vx / 45.0f;
        p.halfHeight += p.halfHeight * k * dt;
        p.halfWidth += p.halfWidth * k * dt;
      }
      if (p.life < 0) p.life = 0;
      p.a = p.lifeSpan > 0 ? p.life / p.lifeSpan : 0.0f;
      int32_t const l = static_cast<int32_t>((p.x - p.halfWidth) * 65536),
                    r = static_cast<int32_t>((p.x + p.halfWidth) * 65536);
      int32_t const t = static_cast<int32_t>((p.y - p.halfHeight) * 65536),
                    b = static_cast<int32_t>((p.y + p.halfHeight) * 65536);
      int32_t const corners[8] = {l, t, r, t, r, b, l, b};
      for (int k = 0; k < 8; ++k) positions[n * 8 + k] = corners[k];
      int32_t const colour[4] = {static_cast<int32_t>(p.r * 65536), static_cast<int32_t>(p.g * 65536),
                                 static_cast<int32_t>(p.b * 65536), static_cast<int32_t>(p.a * 65536)};
      for (int k = 0; k < 16; ++k) colours[n * 16 + k] = colour[k % 4];
      ++n;
    }
    // Through the state port, as the renderer goes, so neither side leaves
    // the other a state its shadow does not know.
    GLPort::tglBindVertexBuffer(0);
    GLPort::tglBindIndexBuffer(0);
    GLPort::tglEnableClientState_VertexArray();
    GLPort::tglEnableClientState_TextureCoordArray();
    GLPort::tglEnableClientState_ColorArray();
    glBindTexture(GL_TEXTURE_2D, gTexture);
    GLPort::tglTextureBound(gTexture);
    glVertexPointer(2, GL_FIXED, 0, positions.data());
    glTexCoordPointer(2, GL_FIXED, 0, texCoords.data());
    glColorPointer(4, GL_FIXED, 0, colours.data());
    glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, indices.data());
  }
};

// The smoke and the records, made afresh for each run of the benchmark (the
// two sides' sums part by rounding over a long run); false without GL.
bool prepare() {
  Morvanta::Zuli::ZuliOpenGLConfig& gl = benchContext();
  if (!OpenBenchScreen(gl, "bench_minigames")) return false;
  delete gSmoke;
  gRecords.clear();
  // Long-lived, slow puffs stay in the pool for the whole run.
  gConfig.ParticleMaxNum = kPuffs;
  gConfig.ParticleInterval = 0;
  gConfig.ParticleTotalLife = 1e6f;
  gConfig.ParticleMaxSize = 20;
  gSmoke = new HobrinMiniGameSmoke(gConfig);
  gSmoke->mKind = -1;  // no smoke texture file: draw with the one bound below
  gSmoke->mEmitX = 240;
  gSmoke->mEmitY = 200;
  gSmoke->mSpeedX = 30;
  for (int i = 0; i < kPuffs; ++i) gSmoke->update(1e-4f);
  for (auto* n = gSmoke->particleSystem().firstLive(); n; n = TPS::ParticleSystem::olderThan(n))
    gRecords.push_back(*TPS::ParticleSystem::particleOf(n));
  if (gTexture) return true;
  uint8_t const white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  glGenTextures(1, &gTexture);
  glBindTexture(GL_TEXTURE_2D, gTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Singleton<TPS::ParticleRender, Tag_Singleton_Manual>::instance().mTexture = gTexture;
  return true;
}

void BM_TrainSmoke(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("no GL context");
    return;
  }
  Morvanta::Zuli::ZuliOpenGLConfig& gl = benchContext();
  HandWritten hand;
  glClear(GL_COLOR_BUFFER_BIT);
  RH_Set2DMode(0, 0, 480, 272);
  gSmoke->render();
  long const bySmoke = litPixels(gl);
  glClear(GL_COLOR_BUFFER_BIT);
  hand.frame(0);
  long const byHand = litPixels(gl);
  if (bySmoke != byHand || bySmoke == 0 || gRecords.size() != static_cast<size_t>(kPuffs)) {
    std::fprintf(stderr, "train smoke: %zu puffs, lit pixels %ld (smoke) and %ld (hand-written)\n", gRecords.size(),
                 bySmoke, byHand);
    state.SkipWithError("the smoke and the reference draw different pictures");
    return;
  }
  timeSides(
      state,
      [](float dt) {
        gSmoke->update(dt);
        gSmoke->render();
      },
      [&hand](float dt) { hand.frame(dt); });
  state.counters["lit"] = static_cast<double>(bySmoke);
}
BENCHMARK(BM_TrainSmoke)->Unit(benchmark::kMicrosecond);

}  // namespace

void releaseTrainGame() {
  if (!gSmoke) return;
  delete gSmoke;
  gSmoke = nullptr;
  glDeleteTextures(1, &gTexture);
}
