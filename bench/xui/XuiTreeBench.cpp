// A tree of 500 elements in three levels (a screen root, 21 groups, 478
// leaves), each element drawing one 16 x 16 texture quad in its own world
// matrix, as image elements do: every frame sends the render message down
// the tree. The reference draws the same 500 quads in the same matrices with
// Render2D alone, one batch each as the back end must (each quad has its own
// matrix), so the ratio is what the tree itself costs. A still tree should
// recompute no transform; the moving case changes the root every frame, so
// every world matrix is rebuilt.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"
#include "XuiBenchQuad.h"

#include <GLES/gl.h>

#include <cstdio>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
#include "Xui/XuiTexture.h"

namespace {

const int kElements = 500;
const int kGroups = 21;
const float kQuad = 16.0f;

_XUIDC* gDC = nullptr;
_XUIOBJ* gRoot = nullptr;
std::vector<Xui::XuiElement*> gDrawn;  // every element that draws, in drawing order

_XUIOBJ* makeQuad(_XUIOBJ* parent, float x, float y, float w, float h) {
  _XUIOBJ* q = nullptr;
  if (XuiCreateObject("BenchQuad", &q) < 0) return nullptr;
  if (parent) XuiElementAddChild(parent, q);
  float const p[3] = {x, y, 0};
  XuiElementSetPosition(q, p);
  XuiElementSetBounds(q, w, h);
  gDrawn.push_back(Xui::XuiElementFromHandle(q));
  return q;
}

bool buildTree() {
  gRoot = makeQuad(nullptr, 0, 0, kQuad, kQuad);
  std::vector<_XUIOBJ*> groups;
  for (int g = 0; g < kGroups; ++g)
    groups.push_back(
        makeQuad(gRoot, static_cast<float>(8 + (g % 7) * 66), static_cast<float>(8 + (g / 7) * 88), kQuad, kQuad));
  for (int i = 0; static_cast<int>(gDrawn.size()) < kElements; ++i)
    makeQuad(groups[i % kGroups], static_cast<float>(4 + (i / kGroups % 5) * 10),
             static_cast<float>(4 + (i / kGroups / 5) * 12), kQuad, kQuad);
  for (Xui::XuiElement* e : gDrawn)
    if (!e) return false;
  return true;
}

void treeFrame() {
  RH_ClearScreen();
  renderXuiTree(gDC, gRoot);
  glFinish();
}

// The same quads with the matrices the tree computed.
void quadFrame(Render2D& batcher, std::vector<Xui::XuiMatrix> const& matrices) {
  RH_ClearScreen();
  float const xs[4] = {0, kQuad, kQuad, 0}, ys[4] = {0, 0, kQuad, kQuad};
  float const us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  GLTexture* texture = BenchQuad::sTexture->Texture();
  for (Xui::XuiMatrix const& matrix : matrices) {
    RHI::SetMatrix(RHI::eWorld, matrix.data());
    GLPort::tglPushMulAlpha(1.0f);
    batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
    batcher.swapTexture(texture, 1, 0.0f);
    for (int c = 0; c < 4; ++c) {
      batcher.vertex2(xs[c], ys[c]);
      batcher.tex2(us[c], vs[c]);
    }
    batcher.end();
    GLPort::tglPopAlpha();
  }
  glFinish();
}

void BM_XuiStillTree(benchmark::State& state) {
  for (auto _ : state) treeFrame();
}
BENCHMARK(BM_XuiStillTree);

void BM_XuiMovingTree(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    x = x > 8 ? 0 : x + 1;
    float const p[3] = {x, 0, 0};
    XuiElementSetPosition(gRoot, p);
    treeFrame();
  }
}
BENCHMARK(BM_XuiMovingTree);

void BM_Render2DQuads(benchmark::State& state) {
  std::vector<Xui::XuiMatrix> matrices;
  for (Xui::XuiElement* e : gDrawn) matrices.push_back(e->m_matFullXForm);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  for (auto _ : state) quadFrame(batcher, matrices);
}
BENCHMARK(BM_Render2DQuads);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!OpenRenderBenchScreen(gl, "bench_xui")) return 1;

  Xui::XuiInstallElementLibrary();
  XUIClass record = BenchQuad::ClassRecord("BenchQuad", "XuiElement");
  if (XuiInit(nullptr) < 0 || XuiBuildInheritingTree() < 0 || XuiRegisterClass(&record, &BenchQuad::s_hClass) < 0 ||
      XuiBuildInheritingTree() < 0 || Xui::XuiRenderCreateDC(&gDC) < 0) {
    std::fprintf(stderr, "bench_xui: the framework does not start\n");
    return 1;
  }
  BenchQuad::sTexture = loadBenchTexture();
  if (!BenchQuad::sTexture || !buildTree()) {
    std::fprintf(stderr, "bench_xui: no texture or no tree\n");
    return 1;
  }
  Xui::XuiSetBlendMode(gDC, 0);
  // The first frame computes every transform; settle the surface before timing.
  treeFrame();
  std::vector<uint8_t> rgba;
  gl.ReadFrame(rgba);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n%d elements (3 levels) rendered per frame against %d quads, one batch each, with Render2D\n",
              kElements, kElements);
  reporter.printRatio("CPU-time ratio still tree / Render2D:", "BM_XuiStillTree", "BM_Render2DQuads");
  reporter.printRatio("CPU-time ratio moving tree / Render2D:", "BM_XuiMovingTree", "BM_Render2DQuads");

  XuiDestroyObject(gRoot);
  Xui::XuiDestroyObjectInQueue();
  Xui::XuiReleaseTexture(BenchQuad::sTexture);
  Xui::XuiRenderDestroyDC(gDC);
  XuiUnregisterClass("BenchQuad");
  XuiUninit();
  RH_UninitRenderSystem();
  return 0;
}
