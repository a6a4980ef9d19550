// A full-screen 480 x 272 RGBA8888 picture with per-pixel alpha drawn on the
// widget's display layer with Draw_Image_RGBA8888 and presented, against a
// plain per-pixel blend loop producing the same bytes followed by a memcpy;
// prints the ratio (goal <= 1.2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Canvas/CanvasLayer.h"
#include "Canvas/CanvasRender.h"
#include "Canvas/ColorBlendTable.h"
#include "Canvas/MV/WbCanvasFactory.h"
#include "Canvas/MV/WbCanvasLayer.h"
#include "RatioReporter.h"

namespace {

// Times two ways of blending one generated picture over one generated background and showing the
// result. The program first runs each way once and compares the final bytes, and nothing is timed
// unless they match. Both timed loops start each pass by copying the background back in, so that
// copy counts on both sides of the ratio. The reporter gathers the times by benchmark name, and
// the ratio is read from it once the runs are over.
const int kW = 480, kH = 272;
const std::size_t kBytes = std::size_t(kW) * kH * 4;

// Source R, G, B, A with alpha running through every value, some 0 and 255.
std::vector<unsigned char> Picture() {
  std::vector<unsigned char> p(kBytes);
  for (std::size_t i = 0; i < std::size_t(kW) * kH; ++i) {
    p[i * 4] = static_cast<unsigned char>(i * 7);
    p[i * 4 + 1] = static_cast<unsigned char>(i * 13);
    p[i * 4 + 2] = static_cast<unsigned char>(i * 29);
    // In each run of 300 pixels, 30 are transparent, 30 opaque and 240 take i % 256, so both
    // shortcuts of PlainBlend and its full formula are used: pixel 10 gets 0, pixel 330 gets 255,
    // pixel 400 gets 144.
    p[i * 4 + 3] = static_cast<unsigned char>((i % 300) < 30 ? 0 : (i % 300) < 60 ? 255 : i % 256);
  }
  return p;
}

// A premultiplied background the picture is drawn over.
std::vector<unsigned char> Background() {
  std::vector<unsigned char> b(kBytes);
  for (std::size_t i = 0; i < std::size_t(kW) * kH; ++i) {
    // No colour byte exceeds a, as premultiplied pixels require; pixel 50 has a = 150 and bytes
    // 75, 50, 150, 150.
    const unsigned a = (i * 3) % 256;
    b[i * 4] = static_cast<unsigned char>(a / 2);
    b[i * 4 + 1] = static_cast<unsigned char>(a / 3);
    b[i * 4 + 2] = static_cast<unsigned char>(a);
    b[i * 4 + 3] = static_cast<unsigned char>(a);
  }
  return b;
}

// The same blend written out with multiplications and divisions.
void PlainBlend(const unsigned char* s, unsigned char* d, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, s += 4, d += 4) {
    const unsigned a = s[3];
    if (a == 0) continue;
    if (a == 255) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 255;
      continue;
    }
    // Since k is at most 255 - a, no sum below can pass 255. With d[3] = 200 and a = 100, k is 121
    // and the new alpha 221. Each division truncates by itself, so merging terms could change
    // bytes and fail SameBytes.
    const unsigned k = d[3] * (255 - a) / 255;
    d[0] = static_cast<unsigned char>(d[0] * k / 255 + s[2] * a / 255);
    d[1] = static_cast<unsigned char>(d[1] * k / 255 + s[1] * a / 255);
    d[2] = static_cast<unsigned char>(d[2] * k / 255 + s[0] * a / 255);
    d[3] = static_cast<unsigned char>(k + a);
  }
}

struct Screen {
  WbCanvasFactory factory;
  CanvasLayer* layer;
  CanvasRender* render;
  Screen() {
    InitColorBlendTable();
    layer = factory.CreateRGBALayer(0, 0, kW, kH);
    render = factory.CreateRender();
  }
  ~Screen() {
    layer->Destroy();
    delete layer;
    delete render;
  }
  unsigned char* Display() const {
    Morvanta::Zuli::CDisplayKio kio;
    // The cast holds because the layer comes from WbCanvasFactory.
    return kio.GetBuffer(static_cast<WbCanvasLayer*>(layer)->GetLayerHandle());
  }
};

void BM_CanvasBlitAndPresent(benchmark::State& state) {
  const std::vector<unsigned char> picture = Picture(), background = Background();
  Screen screen;
  for (auto _ : state) {
    // Drawing blends into the layer's own buffer, so without this reset each pass would blend over
    // the last one's result.
    std::memcpy(screen.layer->GetBuffer(), background.data(), kBytes);
    screen.layer->Draw_Image_RGBA8888(0, 0, kW, kH, picture.data(), kW, kH, 1.0f, eOrientationLandscape);
    screen.render->DrawLayer(screen.layer, 1.0f);
    benchmark::DoNotOptimize(screen.Display());
  }
}

void BM_PlainBlendAndMemcpy(benchmark::State& state) {
  const std::vector<unsigned char> picture = Picture(), background = Background();
  std::vector<unsigned char> buffer(kBytes), display(kBytes);
  for (auto _ : state) {
    std::memcpy(buffer.data(), background.data(), kBytes);
    PlainBlend(picture.data(), buffer.data(), std::size_t(kW) * kH);
    std::memcpy(display.data(), buffer.data(), kBytes);
    benchmark::DoNotOptimize(display.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the final memcpy.
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_CanvasBlitAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBlendAndMemcpy)->Unit(benchmark::kMicrosecond);

// Both ways must give the same bytes, or the comparison means nothing.
bool SameBytes() {
  const std::vector<unsigned char> picture = Picture(), background = Background();
  Screen screen;
  std::memcpy(screen.layer->GetBuffer(), background.data(), kBytes);
  screen.layer->Draw_Image_RGBA8888(0, 0, kW, kH, picture.data(), kW, kH, 1.0f, eOrientationLandscape);
  screen.render->DrawLayer(screen.layer, 1.0f);
  std::vector<unsigned char> plain = background;
  PlainBlend(picture.data(), plain.data(), std::size_t(kW) * kH);
  return std::memcmp(screen.Display(), plain.data(), kBytes) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!SameBytes()) {
    std::fprintf(stderr, "the canvas and the plain loop disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names must match the registered functions. The goal is only printed: a higher ratio still
  // exits with 0.
  std::printf("480 x 272 RGBA blit and present: canvas / plain loop + memcpy = %.3f (goal <= 1.2)\n",
              reporter.ratio("BM_CanvasBlitAndPresent", "BM_PlainBlendAndMemcpy"));
  benchmark::Shutdown();
  return 0;
}
