// The font system's cost per frame for a page of story text (word split,
// line breaking, placement and drawing line by line) against drawing the
// same glyph quads, placed once beforehand, straight through Render2D.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"

namespace {

const char kFontFolder[] = "/usr/share/fonts/truetype/dejavu";
const char kFontFile[] = "DejaVuSans.ttf";
const unsigned kFontSize = 14;
// 60 words.
const char kPage[] =
    "The little fox lifted her lantern high and stepped into the dark wood. Owls blinked from the tall "
    "pines, and the path curled away between mossy stones. She listened to the wind, counted the stars "
    "she could see, and hummed the song her grandmother had taught her long ago. Somewhere ahead a small "
    "light was waiting, warm and golden, just for her.";
const int kLeft = 10;
const int kTop = 10;
const int kRight = 470;
const int kBottom = 262;

// Chosen by main once the font is loaded. placeQuads and both benchmarks look the font up through
// it, so it must be set before any of them runs.
unsigned gSlot = 0;

struct GlyphQuad {
  float x0, y0, x1, y1, s0, t0, s1, t1;
};
// Filled once by placeQuads before measuring and only read afterwards. placeQuads appends, so a
// second call would double the reference's work and spoil the ratio.
std::vector<GlyphQuad> gQuads;

void textFrame() {
  RH_ClearScreen();
  XFontManager::instance().draw(gSlot, kPage, kLeft, kTop, kRight, kBottom, 0, nullptr);
  // Waits for the drawing to complete inside the timed loop. quadFrame ends the same way, so both
  // sides are charged alike.
  glFinish();
}

// The glyph quads of the laid-out page, placed as the font system places them.
void placeQuads() {
  XFontManager& fonts = XFontManager::instance();
  const XFontManager::FontInfo& info = *fonts.getFontInfo(gSlot);
  std::vector<std::string> lines;
  // The call also fills lines with the page split to fit the box, which the loop below walks.
  const tMath::tVector<Fixed, 2> pos = fonts.CalculateStartPos(gSlot, kPage, lines, kLeft, kTop, kRight, kBottom, 0);
  // Reciprocals turn atlas pixels into texture coordinates from 0 to 1: in an atlas 256 wide, a
  // glyph at x 64 gets s0 = 0.25.
  const float invW = 1.0f / info.atlasWidth;
  const float invH = 1.0f / info.atlasHeight;
  // The raw value carries 12 fraction bits, and the shift drops them: raw 40960 becomes pixel 10.
  int y = pos.y.raw() >> 12;
  for (const std::string& line : lines) {
    int x = pos.x.raw() >> 12;
    // The unsigned type keeps bytes from 128 up from turning into negative indexes into glyphs.
    for (unsigned char c : line) {
      const XFontManager::Glyph& g = info.glyphs[c];
      if (c == ' ') {
        // A space moves the pen by its advance alone, without xSpace, and adds no quad.
        x += info.glyphs[' '].advance;
        continue;
      }
      // A character without a glyph leaves the pen where it is and takes no room.
      if (!g.present) continue;
      const float gx = static_cast<float>(x + g.left);
      const float gy = static_cast<float>(y + g.top);
      // The pen plus the glyph's own offsets gives the top left corner: with x 10, left 1 and
      // width 7, the quad runs from 11 to 18.
      gQuads.push_back(GlyphQuad{gx, gy, gx + g.width, gy + g.height, g.x * invW, g.y * invH, (g.x + g.width) * invW,
                                 (g.y + g.height) * invH});
      x += info.xSpace + g.advance;
    }
    y += info.lineHeight + info.ySpace;
  }
}

void quadFrame(Render2D& batcher, unsigned texture) {
  RH_ClearScreen();
  // The whole page goes out as one batch with one texture. Corners run round each quad from top
  // left to bottom left, bottom right and top right.
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  batcher.swapTexture(texture, 1, 0.0f);
  batcher.reserveQuads(static_cast<unsigned>(gQuads.size()));
  for (const GlyphQuad& q : gQuads) {
    batcher.vertex2(q.x0, q.y0);
    batcher.tex2(q.s0, q.t0);
    batcher.vertex2(q.x0, q.y1);
    batcher.tex2(q.s0, q.t1);
    batcher.vertex2(q.x1, q.y1);
    batcher.tex2(q.s1, q.t1);
    batcher.vertex2(q.x1, q.y0);
    batcher.tex2(q.s1, q.t0);
  }
  batcher.end();
  glFinish();
}

void BM_TextPage(benchmark::State& state) {
  for (auto _ : state) textFrame();
}
BENCHMARK(BM_TextPage);

void BM_Render2DQuads(benchmark::State& state) {
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  // Looked up before the loop so that the lookup is not timed.
  const unsigned texture = XFontManager::instance().getFontTexture(gSlot)->GetID();
  for (auto _ : state) quadFrame(batcher, texture);
}
BENCHMARK(BM_Render2DQuads);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!OpenBenchScreen(gl, "bench_text")) return 1;
  GLPort::tglApplyColor4();
  std::strcpy(XFontManager::sPath, kFontFolder);
  XFont* font = XFontManager::instance().loadFont(kFontFile, kFontSize, 0, 0, false, false, true, false);
  if (!font) {
    std::fprintf(stderr, "bench_text: cannot load %s/%s\n", kFontFolder, kFontFile);
    return 1;
  }
  gSlot = font->mSlot;
  // Needs the loaded font and gSlot, and must come before the benchmarks, which would otherwise
  // draw no reference quads.
  placeQuads();
  // Settle the surface with one read-back before measuring.
  textFrame();
  std::vector<uint8_t> rgba;
  gl.ReadFrame(rgba);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n60 words, %zu glyph quads per frame\n", gQuads.size());
  reporter.printRatio("CPU-time ratio text page / Render2D quads:", "BM_TextPage", "BM_Render2DQuads");

  // The manager is deleted while the render system is still up, and the pointer is cleared so that
  // it does not dangle.
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  RH_UninitRenderSystem();
  return 0;
}
