// Every built-in game's busiest frame against a hand-written reference of
// that frame's work, one benchmark per game (the other files of this folder);
// prints a table of the ratios and fails when a benchmark stopped because
// its two sides did not do the same work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "Base/Trace.h"
#include "BenchTitle.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGameBenches.h"
#include "RatioReporter.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiRender.h"
#include "XuiBenchQuad.h"

namespace {

bool gXuiStarted = false;
_XUIDC* gDC = nullptr;

// A base class the engine's table names but the element library has not.
struct Standin : XuiObjectImplBase<Standin> {
  static std::int32_t DispatchMessage(Standin*, XUIMessage*) { return 0; }
};

void stopXui() {
  if (!gXuiStarted) return;
  Xui::XuiDestroyObjectInQueue();
  Xui::XuiDestroySkins();
  IStage::ISUnregisterClassTable();
  XuiUnregisterClass("BenchQuad");
  XuiUnregisterClass("XuiRadioGroup");
  Xui::XuiReleaseTexture(BenchQuad::sTexture);
  BenchQuad::sTexture = nullptr;
  Xui::XuiRenderDestroyDC(gDC);
  XuiUninit();
  gXuiStarted = false;
}

struct Row {
  const char* game;
  const char* benchmark;
};

// In the order of the factory's names and the sample titles.
const Row kRows[] = {
    {"berry catch (CatchObject)", "BM_BerryCatch"},
    {"penguin catch (CatchObject)", "BM_PenguinCatch"},
    {"Crateloft (CatchObject)", "BM_Crateloft"},
    {"Gantrix (CatchObject)", "BM_Gantrix"},
    {"tow-truck chase (VozozerAderi)", "BM_TowChase"},
    {"letter chase (SkelvaneWorld)", "BM_LetterChase"},
    {"race (DerUvad, Quernelle)", "BM_Race"},
    {"DoubleDog's race (DerUvad)", "BM_DogRace"},
    {"train (HobrinTrainTrip)", "BM_TrainSmoke"},
    {"bongo (Thrumbo)", "BM_Bongo"},
    {"whack-a-mole (WhackAMole)", "BM_WhackAMole"},
};

}  // namespace

bool startXui() {
  if (gXuiStarted) return true;
  benchContext();
  RHI::SetMatrixIdentity(RHI::eView);
  Xui::XuiInstallElementLibrary();
  if (XuiInit(nullptr) < 0 || XuiBuildInheritingTree() < 0) return false;
  gXuiStarted = true;
  _XUICLASS* standin = nullptr;
  XUIClass const radio = Standin::ClassRecord("XuiRadioGroup", "XuiControl");
  XUIClass const quad = BenchQuad::ClassRecord("BenchQuad", "XuiElement");
  if ((!XuiFindClass("XuiRadioGroup") && XuiRegisterClass(&radio, &standin) < 0) ||
      XuiRegisterClass(&quad, &BenchQuad::s_hClass) < 0 || IStage::ISRegisterClassTable() < 0 ||
      XuiBuildInheritingTree() < 0 || Xui::XuiRenderCreateDC(&gDC) < 0)
    return false;
  Xui::XuiSetBlendMode(gDC, 0);
  std::vector<unsigned char> pixels(16 * 16 * 4, 0xC0);
  GLTexture* texture = gxGetTextureManager().LoadTexture(pixels.data(), 16, 16, 32, "bench", nullptr, false);
  if (!texture) return false;
  BenchQuad::sTexture = new Xui::XuiTexture(texture, 0, 0);
  const std::string skin = std::string(benchScratch()) + "/bench-skin.xui";
  std::ofstream(skin) << R"(<XuiCanvas version="000c"><Properties><Id>BenchSkin</Id></Properties>
    <XuiVisual><Properties><Id>XuiSlider</Id><Width>100</Width><Height>20</Height></Properties>
      <XuiElement><Properties><Id>SliderBody</Id></Properties></XuiElement></XuiVisual>
    <XuiVisual><Properties><Id>BenchRobot</Id><Width>20</Width><Height>20</Height></Properties>
      <BenchQuad><Properties><Id>Quad</Id><Width>20</Width><Height>20</Height></Properties></BenchQuad></XuiVisual>
    <XuiVisual><Properties><Id>BenchMole</Id><Width>60</Width><Height>60</Height></Properties>
      <BenchQuad><Properties><Id>Quad</Id><Width>60</Width><Height>60</Height></Properties></BenchQuad>
      <Timelines><NamedFrames>
        <NamedFrame><Name>In</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndIn</Name><Time>10</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Out</Name><Time>12</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndOut</Name><Time>22</Time><Command>stop</Command></NamedFrame>
        <NamedFrame><Name>Hit</Name><Time>24</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndHit</Name><Time>36</Time><Command>stop</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Quad</Id><TimelineProp>Opacity</TimelineProp>
        <KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>36</Time><Prop>1</Prop></KeyFrame>
      </Timeline></Timelines></XuiVisual>
    </XuiCanvas>)";
  return XuiLoadVisualFromText(skin.c_str(), nullptr) >= 0;
}

_XUIDC* xuiBenchDC() { return gDC; }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the games' loading notes would hide the table
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  releaseCatchGames();
  releaseTrainGame();
  stopXui();
  std::printf("\nBusiest frame, time ratio (ours / reference):\n");
  for (const Row& row : kRows) reporter.printCounterRatio(row.game, row.benchmark);
  for (const std::string& failure : reporter.failed()) std::fprintf(stderr, "bench_minigames: %s\n", failure.c_str());
  return reporter.failed().empty() ? 0 : 1;
}
