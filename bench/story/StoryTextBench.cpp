// The story text block's cost per frame for a page of 60 words (each word an
// element with its visual, drawn inside the block's one glyph batch) against
// writing the same words' glyph quads, in the same world matrices, into one
// quad batch directly. The block is of level 0, so it shows without a spread.
// Both sides clear the screen, lay the same glyph quads of every word in its
// world matrix (converted to Fixed) into one batch with per-vertex colours,
// draw it and wait for GL; the block also walks its elements, their visuals
// and colour stack on the way.
#include <benchmark/benchmark.h>

#include "BenchScreen.h"
#include "RatioReporter.h"
#include "XuiPropertyByName.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISMediaText.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// 60 words.
const char kPage[] =
    "The little fox lifted her lantern high and stepped into the dark wood. Owls blinked from the tall "
    "pines, and the path curled away between mossy stones. She listened to the wind, counted the stars "
    "she could see, and hummed the song her grandmother had taught her long ago. Somewhere ahead a small "
    "light was waiting, warm and golden, just for her.";
// The visual's Id, StoryText, is the name buildBlock sets as the block's Visual; the two must stay
// the same.
const char kSkin[] =
    "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties><XuiVisual><Properties><Id>StoryText</Id>"
    "<Width>100</Width><Height>30</Height></Properties><XuiTextPresenter><Properties><Id>Text</Id><Width>100</Width>"
    "<Height>30</Height><TextColor>FFFFFFFF</TextColor><PointSize>14</PointSize></Properties></XuiTextPresenter>"
    "</XuiVisual></XuiCanvas>";

_XUIOBJ* gBlock = nullptr;
IStage::ISMediaText* gText = nullptr;

// An element class that answers 0 to every message and does nothing. It fills in for XuiCanvas and
// XuiLabel where the framework has not registered them.
struct StandIn : XuiObjectImplBase<StandIn> {
  static std::int32_t DispatchMessage(StandIn*, XUIMessage*) { return 0; }
};

// Sends the block one render message, as a frame would. glFinish keeps the drawing inside the
// iteration that asked for it; without it the cost could fall in a later one.
void blockFrame() {
  RH_ClearScreen();
  XUIMessage m;
  XUIMessageRender payload;
  XuiMessageRender(&m, &payload, nullptr, 0, 0);
  XuiInvokeRender(gBlock, &m);
  glFinish();
}

// Draws from the block's own words, lines, style and font slot, so the two sides cannot drift
// apart in what they write. gText must have its font and words, which buildBlock checks.
void batchFrame(Render2D& batcher) {
  RH_ClearScreen();
  XFontManager& fonts = XFontManager::instance();
  unsigned const slot = gText->m_pFont->mSlot;
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords | Render2D::kStreamColors);
  batcher.swapTexture(fonts.getFontTexture(slot)->Prefetch(), 1, 0.0f);
  for (IStage::ISActiveText* word : gText->m_nWordList) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(word->m_hObj);
    // The element's matrix is read as it stands and only converted, so the reference pays for the
    // conversion but not for working out where a word lies.
    tMath::tMatrix<Fixed, 4, 4> world;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) world(r, c) = Fixed(e->m_matFullXForm(r, c));
    fonts.draw(slot, word->m_sText.c_str(), word->m_nLineList,
               tMath::tVector<Fixed, 2>{Fixed(word->m_fStartX), Fixed(word->m_fStartY)}, word->m_nTextStyle, &world);
  }
  // One batch holds words of many matrices, so no single word's matrix may apply when it is drawn:
  // the world is set back to identity before end.
  RHI::SetMatrixIdentity(RHI::eWorld);
  batcher.end();
  glFinish();
}

void BM_StoryTextPage(benchmark::State& state) {
  for (auto _ : state) blockFrame();
}
BENCHMARK(BM_StoryTextPage);

void BM_Render2DGlyphs(benchmark::State& state) {
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  for (auto _ : state) batchFrame(batcher);
}
BENCHMARK(BM_Render2DGlyphs);

// The order matters: the library and XuiInit come first, then the base classes, then the two text
// classes that name XuiLabel as their base, and the inheritance tree once all are registered. The
// skin is loaded last. Returns false at the first step that fails.
bool startFramework(std::string const& skinFile) {
  Xui::XuiInstallElementLibrary();
  if (XuiInit(nullptr) < 0) return false;
  XUIClass canvas = StandIn::ClassRecord("XuiCanvas", "XuiElement");
  XUIClass label = StandIn::ClassRecord("XuiLabel", "XuiControl");
  _XUICLASS* ignored = nullptr;
  // StandIn has a single s_hClass, shared by both records. The label's handle is kept there and
  // the canvas's goes to a throwaway, so that one does not overwrite the other.
  if (!XuiFindClass("XuiCanvas")) XuiRegisterClass(&canvas, &ignored);
  if (!XuiFindClass("XuiLabel")) XuiRegisterClass(&label, &StandIn::s_hClass);
  XUIClass text = IStage::ISMediaText::ClassRecord("ISMediaText", "XuiLabel");
  XUIClass word = IStage::ISActiveText::ClassRecord("ISActiveText", "XuiLabel");
  if (XuiRegisterClass(&text, &IStage::ISMediaText::s_hClass) < 0 ||
      XuiRegisterClass(&word, &IStage::ISActiveText::s_hClass) < 0 || XuiBuildInheritingTree() < 0)
    return false;
  FILE* f = std::fopen(skinFile.c_str(), "wb");
  if (!f) return false;
  // sizeof counts the closing zero of the literal, which must not end up in the XML, hence the -
  // 1.
  std::fwrite(kSkin, 1, sizeof(kSkin) - 1, f);
  std::fclose(f);
  return XuiLoadVisualFromText(skinFile.c_str(), nullptr) >= 0;
}

// Creates the block, gives it its properties, has it set up its resources, then fills it with the
// page. Leaves gBlock and gText set for both frame functions, or returns false.
bool buildBlock() {
  if (XuiCreateObject("ISMediaText", &gBlock) < 0) return false;
  XuiElementSetBounds(gBlock, 460, 252);
  float const at[3] = {10, 10, 0};
  XuiElementSetPosition(gBlock, at);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  // One value object carries both properties in turn, first the integer and then the string, and
  // is destructed once after the last use.
  XUIElementPropVal_SetInt(&v, 0);
  setPropertyByName(gBlock, "Level", v);
  XUIElementPropVal_SetString(&v, "StoryText");
  setPropertyByName(gBlock, "Visual", v);
  XUIElementPropVal_Destruct(&v);
  // Sent after Level and Visual are set, so that the block finds them in place when it
  // initialises.
  XUIMessage m;
  XuiMessage(&m, XM_INIT_RESOURCES);
  XuiSendMessage(gBlock, &m);
  void* instance = nullptr;
  // The handle is cast to the ISMediaText class before its instance is taken; if no instance comes
  // back, the pointer stays null and the test below stops the run.
  XuiObjectFromHandle(XuiDynamicCast(gBlock, IStage::ISMediaText::s_hClass), &instance);
  gText = static_cast<IStage::ISMediaText*>(instance);
  if (!gText) return false;
  gText->ReflushContent(kPage);
  gText->TurnTo(0);
  // batchFrame reads the font without a check, and an empty word list would time a blank page, so
  // both are ruled out here.
  return gText->m_pFont && !gText->m_nWordList.empty();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the loaders' notes would hide the table
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!OpenRenderBenchScreen(gl, "bench_story")) return 1;
  GLPort::tglApplyColor4();
  // The font path is set before the framework starts and the block is built, since the block has
  // to have its font by the end of buildBlock.
  std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");
  std::string const skinFile = "/tmp/bench_story_skin.xui";
  if (!startFramework(skinFile) || !buildBlock()) {
    std::fprintf(stderr, "bench_story: the story text block does not start\n");
    return 1;
  }
  // The skin has been loaded from the file by now, so the file can go before the timing starts.
  std::remove(skinFile.c_str());
  // One frame is drawn and read back before timing, so that work done only on a first draw stays
  // out of the figures.
  blockFrame();
  std::vector<uint8_t> rgba;
  gl.ReadFrame(rgba);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The count is of the block's word list, taken while the block still exists; it need not equal
  // the 60 words of the text.
  std::printf("\n%zu pieces (60 words) on one text page\n", gText->m_nWordList.size());
  reporter.printRatio("CPU-time ratio block / Render2D glyphs:", "BM_StoryTextPage", "BM_Render2DGlyphs");

  // Taken down from the top: the block, the objects queued for destruction, the skins, then the
  // framework. The fonts and the render system outlast them and go last, and the font manager's
  // pointer is cleared so that nothing is left pointing at the deleted object.
  XuiDestroyObject(gBlock);
  Xui::XuiDestroyObjectInQueue();
  Xui::XuiDestroySkins();
  XuiUninit();
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  RH_UninitRenderSystem();
  return 0;
}
