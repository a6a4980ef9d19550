// The quad batcher's cost per frame against the same quads drawn by hand with
// one glDrawElements per texture, measured in the same run on the headless
// GL context. Both paths clear the screen, convert the float quads to 16.16
// every frame and wait for GL at the end of the frame.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"

namespace {

const int kQuads = 2000;
const int kTextures = 5;
const float kQuadSize = 8.0f;
const float kCornerX[4] = {0, 1, 1, 0};
const float kCornerY[4] = {0, 0, 1, 1};

struct Quad {
  float x, y;
  int texture;
};

std::vector<Quad> gQuads;
unsigned gTextures[kTextures];
double gDrawCallsPerFrame[2] = {0.0, 0.0};

void makeScene() {
  for (int t = 0; t < kTextures; ++t) {
    const uint8_t v = static_cast<uint8_t>(50 * t);
    const uint8_t texels[16] = {255, v, 0, 255, 0, 255, v, 255, 255, 255, 255, 255, v, 0, 255, 255};
    glGenTextures(1, &gTextures[t]);
    GLPort::tglBindTexture(gTextures[t], GL_TEXTURE_2D);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
  // Textures interleaved, as glyphs, tiles and sprites of a page mix them.
  for (int i = 0; i < kQuads; ++i)
    gQuads.push_back(Quad{static_cast<float>((i * 7) % 472), static_cast<float>((i * 3) % 264), i % kTextures});
}

void render2DFrame(Render2D& batcher) {
  RH_ClearScreen();
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  for (const Quad& q : gQuads) {
    batcher.swapTexture(gTextures[q.texture], 0, 0.0f);
    batcher.reserveQuads(1);
    for (int c = 0; c < 4; ++c) {
      batcher.vertex2(q.x + kQuadSize * kCornerX[c], q.y + kQuadSize * kCornerY[c]);
      batcher.tex2(kCornerX[c], kCornerY[c]);
    }
  }
  batcher.end();
  glFinish();
}

// The reference: the quads grouped per texture once, then each frame
// converted into one array per texture and drawn with one call each.
class HandWritten {
 public:
  HandWritten() : mPositions(kQuads * 8), mTexCoords(kQuads * 8) {
    for (const Quad& q : gQuads) mByTexture[q.texture].push_back(&q);
    std::vector<uint16_t> indices(kQuads * 6);
    for (int k = 0; k < kQuads; ++k) {
      const uint16_t v = static_cast<uint16_t>(4 * k);
      const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v};
      std::copy(quad, quad + 6, &indices[6 * k]);
    }
    glGenBuffers(3, mBuffers);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, mPositions.size() * 4, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffers[1]);
    glBufferData(GL_ARRAY_BUFFER, mTexCoords.size() * 4, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mBuffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
  }

  // Leaves GL as the state port's shadow believes it to be.
  ~HandWritten() {
    const GLPort::GLStateBlock& shadow = GLPort::GGLState;
    if (!shadow.mVertexArrayOn) glDisableClientState(GL_VERTEX_ARRAY);
    if (!shadow.mTexCoordArrayOn) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (shadow.mColorArrayOn) glEnableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, shadow.mBoundVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadow.mBoundIndexBuffer);
    glBindTexture(GL_TEXTURE_2D, shadow.mBoundTexture);
    glDeleteBuffers(3, mBuffers);
  }

  int frame() {
    RH_ClearScreen();
    for (int t = 0; t < kTextures; ++t) {
      GLfixed* p = mPositions.data();
      GLfixed* s = mTexCoords.data();
      for (const Quad* q : mByTexture[t]) {
        for (int c = 0; c < 4; ++c) {
          *p++ = tMath::FloatToGLFixed(q->x + kQuadSize * kCornerX[c]);
          *p++ = tMath::FloatToGLFixed(q->y + kQuadSize * kCornerY[c]);
          *s++ = tMath::FloatToGLFixed(kCornerX[c]);
          *s++ = tMath::FloatToGLFixed(kCornerY[c]);
        }
      }
      const GLsizeiptr bytes = (p - mPositions.data()) * 4;
      glBindTexture(GL_TEXTURE_2D, gTextures[t]);
      glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mPositions.data());
      glVertexPointer(2, GL_FIXED, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, mBuffers[1]);
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mTexCoords.data());
      glTexCoordPointer(2, GL_FIXED, 0, nullptr);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mByTexture[t].size() * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
    return kTextures;
  }

 private:
  std::vector<const Quad*> mByTexture[kTextures];
  std::vector<GLfixed> mPositions;
  std::vector<GLfixed> mTexCoords;
  GLuint mBuffers[3];
};

void BM_Render2D(benchmark::State& state) {
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  const unsigned long drawsBefore = batcher.getDrawCallCount();
  for (auto _ : state) render2DFrame(batcher);
  gDrawCallsPerFrame[0] =
      static_cast<double>(batcher.getDrawCallCount() - drawsBefore) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = gDrawCallsPerFrame[0];
}
BENCHMARK(BM_Render2D);

void BM_HandWritten(benchmark::State& state) {
  HandWritten hand;
  long draws = 0;
  for (auto _ : state) draws += hand.frame();
  gDrawCallsPerFrame[1] = static_cast<double>(draws) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = gDrawCallsPerFrame[1];
}
BENCHMARK(BM_HandWritten);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!OpenBenchScreen(gl, "bench_render")) return 1;
  makeScene();

  // One frame of each path, read back: both must draw the same picture.
  // Reading also settles the surface: until the first read-back the driver
  // runs a path several times slower, which would distort whichever
  // benchmark runs first.
  render2DFrame(Singleton<Render2D, Tag_Singleton_Manual>::instance());
  const long litByBatcher = litPixels(gl);
  long litByHand = 0;
  {
    HandWritten hand;
    hand.frame();
    litByHand = litPixels(gl);
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double ours = reporter.time("BM_Render2D");
  const double reference = reporter.time("BM_HandWritten");
  std::printf("\n%d quads over %d textures per frame; lit pixels %ld (Render2D) and %ld (hand-written)\n", kQuads,
              kTextures, litByBatcher, litByHand);
  if (ours > 0.0 && reference > 0.0)
    std::printf("CPU-time ratio Render2D / hand-written: %.3f (goal <= 1.3)\n", ours / reference);
  std::printf("Draw calls per frame: Render2D %.1f, hand-written %.1f (goal: %d, the textures used)\n",
              gDrawCallsPerFrame[0], gDrawCallsPerFrame[1], kTextures);

  RH_UninitRenderSystem();
  GLPort::tglDeleteTextures(kTextures, gTextures);
  return 0;
}
