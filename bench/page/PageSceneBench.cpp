// A busy page: 150 picture elements (each drawing one 24 x 24 texture quad
// in its own world matrix, as image elements do) and 10 text elements on a
// page scene that looks through a camera zoomed to 1.5. Every frame the page
// asks its camera for the matrices, sets them, fills the culling block and
// sends the render message down its tree. The reference draws the same
// quads and the same texts in the same world matrices under the same camera
// with the quad batcher and the font service alone, so the ratio is what
// the page scene and its tree cost.
// Then a page of 500 texts of one letter each against a page of 500
// pictures that batch as image elements do (XuiQuadBatch): the same number
// of quads, one an element, drawn by the same tree walk; each prints its
// draw calls a frame.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"
#include "XuiBenchQuad.h"
#include "XuiPropertyByName.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Elements/ISCamera.h"
#include "IStage/Elements/ISSceneBase.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
#include "Xui/XuiTexture.h"

namespace {

const int kPictures = 150;
const int kTexts = 10;
const float kQuad = 24.0f;

Xui::XuiTexture* gTexture = nullptr;
_XUIDC* gDC = nullptr;
_XUIOBJ* gPage = nullptr;
_XUIOBJ* gCamera = nullptr;
std::vector<Xui::XuiElement*> gPictures;
std::vector<Xui::XuiText*> gTextElements;

// A picture: the texture stretched over its box.
struct BenchPicture : XuiObjectImplBase<BenchPicture> {
  static std::int32_t DispatchMessage(BenchPicture*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<BenchPicture, &BenchPicture::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    e->UpdateXForm();
    RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
    Xui::XuiDrawTexture(e->Width, e->Height, gTexture, Xui::kXuiSizeStretch, 0);
    return e->OnRender(render, handled);
  }
};

_XUIOBJ* place(char const* cls, float x, float y, float w, float h) {
  _XUIOBJ* e = nullptr;
  if (XuiCreateObject(cls, &e) < 0 || XuiElementAddChild(gPage, e) < 0) return nullptr;
  float const p[3] = {x, y, 0};
  XuiElementSetPosition(e, p);
  XuiElementSetBounds(e, w, h);
  return e;
}

bool buildPage() {
  if (XuiCreateObject("ISBaseScene", &gPage) < 0) return false;
  XuiElementSetBounds(gPage, 720, 408);
  gCamera = place("ISCamera", 0, 0, 480, 272);
  if (!gCamera) return false;
  float const zoom[3] = {1.5f, 1.5f, 1};
  XuiElementSetScale(gCamera, zoom);
  for (int i = 0; i < kPictures; ++i) {
    _XUIOBJ* q = place("BenchPicture", static_cast<float>(8 + (i % 15) * 46), static_cast<float>(8 + (i / 15) * 38),
                       kQuad, kQuad);
    if (!q) return false;
    gPictures.push_back(Xui::XuiElementFromHandle(q));
  }
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  for (int i = 0; i < kTexts; ++i) {
    _XUIOBJ* t =
        place("XuiText", static_cast<float>(20 + (i % 2) * 340), static_cast<float>(20 + (i / 2) * 76), 320, 30);
    if (!t) return false;
    XUIElementPropVal_SetString(&v, "The fox lifts her lantern high.");
    setPropertyByName(t, "Text", v);
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiSendMessage(t, &m);
    Xui::XuiText* text = Xui::XuiText::FromHandle(t);
    if (!text || !text->m_pFont) return false;
    gTextElements.push_back(text);
  }
  XUIElementPropVal_Destruct(&v);
  XUIMessageTransition arriving{kXuiTransitionTo, 0, gPage, 0, 0};
  XUIMessage m;
  XuiMessage(&m, XM_TRANSITION_START);
  m.pvData = &arriving;
  m.cbData = 20;
  XuiSendMessage(gPage, &m);
  return IStage::ISSceneBase::FromHandle(gPage)->m_hCamera != nullptr;
}

// A page of `count` elements of `cls` in rows of 25, 18 x 12 px apart.
const int kGridElements = 500;
_XUIOBJ* gTextPage = nullptr;
_XUIOBJ* gPicturePage = nullptr;

_XUIOBJ* buildGrid(char const* cls) {
  // The root is a picture too, 12 px wide at the top left, on both pages.
  _XUIOBJ* root = nullptr;
  if (XuiCreateObject("BenchQuad", &root) < 0) return nullptr;
  XuiElementSetBounds(root, 12, 12);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetString(&v, "A");
  for (int i = 0; i < kGridElements; ++i) {
    _XUIOBJ* e = nullptr;
    if (XuiCreateObject(cls, &e) < 0 || XuiElementAddChild(root, e) < 0) return nullptr;
    float const p[3] = {static_cast<float>(20 + (i % 25) * 18), static_cast<float>(20 + (i / 25) * 12), 0};
    XuiElementSetPosition(e, p);
    XuiElementSetBounds(e, 12, 12);
    if (std::strcmp(cls, "XuiText") == 0) {
      setPropertyByName(e, "Text", v);
      XUIMessage m;
      XuiMessage(&m, XM_INIT_RESOURCES);
      XuiSendMessage(e, &m);
      Xui::XuiText* text = Xui::XuiText::FromHandle(e);
      if (!text || !text->m_pFont) return nullptr;
    }
  }
  XUIElementPropVal_Destruct(&v);
  return root;
}

// Draw calls a frame, as the back end counts them.
long gDrawCalls = 0;
void countDraws(int type, int amount) {
  if (type == kRenderStatDrawCalls) gDrawCalls += amount;
}

void gridFrame(benchmark::State& state, _XUIOBJ* root) {
  // The screen's own 2-D matrices, not the camera page's.
  float projection[16], view[16];
  RHI::GetMatrix(RHI::eProjection, projection);
  RHI::GetMatrix(RHI::eView, view);
  RH_Set2DMode(0, 0, 480, 272);
  RH_SetPerformanceStatSink(countDraws);
  gDrawCalls = 0;
  for (auto _ : state) {
    RH_ClearScreen();
    renderXuiTree(gDC, root);
    glFinish();
  }
  RH_SetPerformanceStatSink(nullptr);
  RHI::SetMatrix(RHI::eProjection, projection);
  RHI::SetMatrix(RHI::eView, view);
  state.counters["draws"] = static_cast<double>(gDrawCalls) / static_cast<double>(state.iterations());
}

void BM_TextPage(benchmark::State& state) { gridFrame(state, gTextPage); }
BENCHMARK(BM_TextPage);
void BM_PicturePage(benchmark::State& state) { gridFrame(state, gPicturePage); }
BENCHMARK(BM_PicturePage);

void pageFrame() {
  RH_ClearScreen();
  renderXuiTree(gDC, gPage);
  glFinish();
}

// The same quads and texts in the matrices the page computed, under the
// camera's matrices.
void batchFrame(Render2D& batcher, IStage::ISMGetCameraMatrices const& camera,
                std::vector<Xui::XuiMatrix> const& pictures, std::vector<Xui::XuiMatrix> const& texts) {
  RH_ClearScreen();
  float projection[16], view[16];
  RHI::GetMatrix(RHI::eProjection, projection);
  RHI::GetMatrix(RHI::eView, view);
  RHI::SetMatrix(RHI::eProjection, camera.mProjection);
  RHI::SetMatrix(RHI::eView, camera.mView);
  float const xs[4] = {0, kQuad, kQuad, 0}, ys[4] = {0, 0, kQuad, kQuad};
  float const us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  GLTexture* texture = gTexture->Texture();
  for (Xui::XuiMatrix const& matrix : pictures) {
    RHI::SetMatrix(RHI::eWorld, matrix.data());
    batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
    batcher.swapTexture(texture, 1, 0.0f);
    for (int c = 0; c < 4; ++c) {
      batcher.vertex2(xs[c], ys[c]);
      batcher.tex2(us[c], vs[c]);
    }
    batcher.end();
  }
  XFontManager& fonts = XFontManager::instance();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Xui::XuiText const* text = gTextElements[i];
    RHI::SetMatrix(RHI::eWorld, texts[i].data());
    GLPort::tglPushColor4MA(text->TextColor);
    fonts.draw(text->m_pFont->mSlot, text->Text.c_str(), 0, 0, 320, 30, text->TextStyle, nullptr);
    GLPort::tglPopColor4();
  }
  RHI::SetMatrix(RHI::eProjection, projection);
  RHI::SetMatrix(RHI::eView, view);
  glFinish();
}

void BM_PageThroughCamera(benchmark::State& state) {
  for (auto _ : state) pageFrame();
}
BENCHMARK(BM_PageThroughCamera);

void BM_Render2DPage(benchmark::State& state) {
  IStage::ISMGetCameraMatrices camera{};
  XUIMessage m;
  IStage::ISMessage(&m, IStage::XM_GET_CAMERA_MATRICES, &camera, IStage::kISMGetCameraMatricesSize);
  XuiSendMessage(gCamera, &m);
  std::vector<Xui::XuiMatrix> pictures, texts;
  for (Xui::XuiElement* e : gPictures) pictures.push_back(e->m_matFullXForm);
  for (Xui::XuiText* t : gTextElements) texts.push_back(Xui::XuiElementFromHandle(t->m_hObj)->m_matFullXForm);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  for (auto _ : state) batchFrame(batcher, camera, pictures, texts);
}
BENCHMARK(BM_Render2DPage);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!OpenRenderBenchScreen(gl, "bench_page")) return 1;
  GLPort::tglApplyColor4();
  std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");

  Xui::XuiInstallElementLibrary();
  XUIClass picture = BenchPicture::ClassRecord("BenchPicture", "XuiElement");
  XUIClass quad = BenchQuad::ClassRecord("BenchQuad", "XuiElement");
  XUIClass base = IStage::ISSceneBase::ClassRecord("ISBaseScene", "XuiScene");
  XUIClass camera = IStage::ISCamera::ClassRecord("ISCamera", "XuiControl");
  if (XuiInit(nullptr) < 0 || XuiRegisterClass(&picture, &BenchPicture::s_hClass) < 0 ||
      XuiRegisterClass(&quad, &BenchQuad::s_hClass) < 0 ||
      XuiRegisterClass(&base, &IStage::ISSceneBase::s_hClass) < 0 ||
      XuiRegisterClass(&camera, &IStage::ISCamera::s_hClass) < 0 || XuiBuildInheritingTree() < 0 ||
      Xui::XuiRenderCreateDC(&gDC) < 0) {
    std::fprintf(stderr, "bench_page: the framework does not start\n");
    return 1;
  }
  gTexture = loadBenchTexture();
  BenchQuad::sTexture = gTexture;
  if (!gTexture || !buildPage() || !(gTextPage = buildGrid("XuiText")) || !(gPicturePage = buildGrid("BenchQuad"))) {
    std::fprintf(stderr, "bench_page: no texture, no font or no page\n");
    return 1;
  }
  Xui::XuiSetBlendMode(gDC, 0);
  pageFrame();
  std::vector<uint8_t> rgba;
  gl.ReadFrame(rgba);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf(
      "\n%d pictures and %d texts on a page through a camera at 1.5, against the same quads (one batch each)"
      " and texts drawn directly\n",
      kPictures, kTexts);
  reporter.printRatio("CPU-time ratio page / Render2D:", "BM_PageThroughCamera", "BM_Render2DPage");
  std::printf("\n%d one-letter texts against %d pictures, each on a page of its own\n", kGridElements, kGridElements);
  reporter.printRatio("CPU-time ratio texts / pictures:", "BM_TextPage", "BM_PicturePage");

  XuiDestroyObject(gPage);
  XuiDestroyObject(gTextPage);
  XuiDestroyObject(gPicturePage);
  Xui::XuiDestroyObjectInQueue();
  Xui::XuiReleaseTexture(gTexture);
  Xui::XuiRenderDestroyDC(gDC);
  XuiUninit();
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  RH_UninitRenderSystem();
  return 0;
}
