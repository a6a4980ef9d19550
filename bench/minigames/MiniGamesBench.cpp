// Every built-in game's busiest frame against a hand-written reference of
// that frame's work, one benchmark per game (the other files of this folder);
// prints a table of the ratios and fails when a benchmark stopped because
// its two sides did not do the same work. Given `--instructions`, also each
// side's instructions a frame, which the machine's load does not bend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "BenchTitle.h"
#include "FrameInstructions.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGameBenches.h"
#include "RatioReporter.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
#include "XuiBenchQuad.h"

namespace {

// Set once the framework and its class tree are up, so a later call to startXui does no work and
// stopXui knows there is something to take down.
bool gXuiStarted = false;
// The one drawing context, made by startXui and destroyed by stopXui. drawXuiElement draws through
// it, so nothing may be drawn before the first or after the second.
_XUIDC* gDC = nullptr;

// A base class the engine's table names but the element library has not.
struct Standin : XuiObjectImplBase<Standin> {
  // Answers 0 to every message and does nothing else: the class has to exist as a base, not to
  // act.
  static std::int32_t DispatchMessage(Standin*, XUIMessage*) { return 0; }
};

// A visual of one bench quad as large as the visual (unless `children` says
// otherwise), with named frames ("Name=frame" plays, "Name=frame!" stops).
std::string benchVisual(const std::string& id, int width, int height, const std::vector<std::string>& frames,
                        const std::string& children = "", const std::string& opacity = "") {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // The default child carries the id Quad because the opacity timeline below finds its target by
  // that id. Children passed in replace it altogether.
  std::string text = "<XuiVisual><Properties><Id>" + id + "</Id><Width>" + w + "</Width><Height>" + h +
                     "</Height></Properties>" +
                     (children.empty() ? "<BenchQuad><Properties><Id>Quad</Id><Width>" + w + "</Width><Height>" + h +
                                             "</Height></Properties></BenchQuad>"
                                       : children);
  // Without named frames there is no timeline at all, and `opacity` goes unused.
  if (frames.empty()) return text + "</XuiVisual>";
  text += "<Timelines><NamedFrames>";
  int last = 0;
  for (const std::string& f : frames) {
    const size_t eq = f.find('=');
    const bool stop = f.back() == '!';
    // For "EndIn=10!" the '=' is at 5 and the size is 9, so 9 - 5 - 1 - 1 = 2 characters are
    // taken, "10". Without the '!' one more would belong to the number. The text must be a whole
    // number, as std::stoi reads it next.
    const std::string time = f.substr(eq + 1, f.size() - eq - 1 - (stop ? 1 : 0));
    last = std::max(last, std::stoi(time));
    text += "<NamedFrame><Name>" + f.substr(0, eq) + "</Name><Time>" + time + "</Time><Command>" +
            (stop ? "stop" : "play") + "</Command></NamedFrame>";
  }
  // With no track given, opacity is held at 1 from frame 0 to the latest named frame (36 for
  // BenchMole), so playing a range moves the timeline but leaves the picture as it was.
  const std::string keys = opacity.empty() ? "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>" +
                                                 std::to_string(last) + "</Time><Prop>1</Prop></KeyFrame>"
                                           : opacity;
  return text + "</NamedFrames><Timeline><Id>Quad</Id><TimelineProp>Opacity</TimelineProp>" + keys +
         "</Timeline></Timelines></XuiVisual>";
}

// Does nothing when no benchmark started the framework. Otherwise the queued objects go first,
// while their classes, skins and texture still exist, and XuiUninit comes last because each step
// before it still calls the framework.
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
  // The label printed in the tables.
  const char* game;
  // The name the benchmark is registered under. It is the key into the reporter's results and the
  // instruction counts, so it must match the BENCHMARK line exactly.
  const char* benchmark;
};

// By sample title, in the order of their games.
const Row kRows[] = {
    {"whack-a-mole (WhackAMole)", "BM_WhackAMole"},
    {"cake (StepByStep2)", "BM_Cake"},
    {"bongo (Thrumbo)", "BM_Bongo"},
    {"berry catch (CatchObject)", "BM_BerryCatch"},
    {"penguin catch (CatchObject)", "BM_PenguinCatch"},
    {"Crateloft (CatchObject)", "BM_Crateloft"},
    {"Gantrix (CatchObject)", "BM_Gantrix"},
    {"tow-truck chase (VozozerAderi)", "BM_TowChase"},
    {"letter chase (SkelvaneWorld)", "BM_LetterChase"},
    {"dog's record run (VozozerAderi)", "BM_DogRecordRun"},
    {"race (DerUvad, Quernelle)", "BM_Race"},
    {"DoubleDog's race (DerUvad)", "BM_DogRace"},
    {"train (HobrinTrainTrip)", "BM_TrainSmoke"},
};

}  // namespace

bool startXui() {
  if (gXuiStarted) return true;
  benchContext();
  RHI::SetMatrixIdentity(RHI::eView);
  Xui::XuiInstallElementLibrary();
  // This first tree covers the element library's classes. It is built again below, once the
  // bench's and the engine's own classes are registered.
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
  BenchQuad::sTexture = loadBenchTexture();
  if (!BenchQuad::sTexture) return false;
  const std::string skin = std::string(benchScratch()) + "/bench-skin.xui";
  // Its child takes the place of the quad, so the slider has the part looked for by id but no
  // bench quad.
  std::string visuals =
      benchVisual("XuiSlider", 100, 20, {}, "<XuiElement><Properties><Id>SliderBody</Id></Properties></XuiElement>");
  visuals += benchVisual("BenchRobot", 20, 20, {});
  visuals += benchVisual("BenchMole", 60, 60, {"In=0", "EndIn=10!", "Out=12", "EndOut=22!", "Hit=24", "EndHit=36!"});
  visuals += benchVisual("BenchItem", 28, 28, {});
  visuals += benchVisual("BenchCatch", 24, 24, {});
  visuals += benchVisual("BenchCrate", 24, 24, {},
                         "<XuiControl><Properties><Id>Letter</Id><Width>24</Width><Height>24</Height>"
                         "<Visual>BenchCatch</Visual></Properties></XuiControl>");
  // Shown at full opacity, hidden at none.
  const std::vector<std::string> showHide = {"Show=0", "EndShow=5!", "Hide=6", "EndHide=10!"};
  // Frames 0 to 5 stay at 1 and frames 6 to 10 at 0, so a picture is fully there throughout its
  // show range and gone throughout its hide range. The cake's collect skips elements whose opacity
  // is not above 0.
  const std::string fade =
      "<KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>5</Time><Prop>1</Prop>"
      "</KeyFrame><KeyFrame><Time>6</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time>"
      "<Prop>0</Prop></KeyFrame>";
  visuals += benchVisual("CakeBase", 120, 30, showHide, "", fade);
  for (int i = 1; i <= 8; ++i) visuals += benchVisual("DishCake1_" + std::to_string(i), 120, 8, showHide, "", fade);
  for (const char* id : {"Strawberry", "blueness", "Cherry", "Flower02", "Flower01"})
    visuals += benchVisual(id, 16, 16, showHide, "", fade);
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the loader opens it.
  std::ofstream(skin) << "<XuiCanvas version=\"000c\"><Properties><Id>BenchSkin</Id></Properties>" << visuals
                      << "</XuiCanvas>";
  return XuiLoadVisualFromText(skin.c_str(), nullptr) >= 0;
}

bool writeEditedFile(const char* from, const char* to, const std::vector<std::pair<std::string, std::string>>& edits) {
  std::ifstream in(from);
  std::stringstream text;
  text << in.rdbuf();
  std::string file = text.str();
  for (const auto& edit : edits) {
    // Each search starts from the top of the text as edited so far, so a later edit can match what
    // an earlier one put in: on "ab", a to b and then b to c gives "bb", then "cb".
    const size_t at = file.find(edit.first);
    if (at == std::string::npos) return false;
    file.replace(at, edit.first.size(), edit.second);
  }
  // The output is opened only after every edit has found its text, so a failed call leaves an
  // existing file at `to` as it was.
  std::ofstream(to) << file;
  return true;
}

_XUIOBJ* makeElement(const char* cls, _XUIOBJ* parent, const char* id, float width, float height) {
  _XUIOBJ* e = nullptr;
  if (XuiCreateObject(cls, &e) < 0 || !e) return nullptr;
  if (parent) XuiElementAddChild(parent, e);
  // The id is set as an entry of the string table, not as a plain character pointer.
  Xui::XuiElementFromHandle(e)->SetId(tStringID<char, 1, 512>::AddString(id));
  XuiElementSetBounds(e, width, height);
  return e;
}

void drawXuiElement(_XUIOBJ* element) { renderXuiTree(gDC, element); }

void runXuiFrame(int ms, _XUIOBJ* drawn) {
  // Timers and timelines advance before the drawing, so the picture shows this frame's state and
  // not the one before.
  XuiTimersRun(ms);
  XuiAnimRun(ms);
  drawXuiElement(drawn);
}

int main(int argc, char** argv) {
  // `--instructions`: the instructions of each side's frame as well, counted
  // in a run of this program under callgrind (minutes), the other arguments
  // passed on to it.
  const bool instructions = frameinstructions::takeInstructionsFlag(argc, argv);
  std::vector<std::string> passed = {"--benchmark_min_time=0"};
  // Copied before Initialize, which removes the flags it knows from argv. Of the remaining
  // arguments only the filter goes to the counted run; 19 is the length of "--benchmark_filter=".
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0) passed.push_back(argv[i]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::map<std::string, frameinstructions::Counts> counts;
  bool counted = true;
  if (instructions) counts = frameinstructions::countUnderCallgrind(passed, counted);
  setTraceLevel(0);  // the games' loading notes would hide the table
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The catch games' destructor destroys its layers through the framework, so this has to come
  // before stopXui. It is harmless when no catch game was made, as the pointer is then null.
  releaseCatchGames();
  releaseTrainGame();
  stopXui();
  std::printf("\nBusiest frame, time ratio (ours / reference):\n");
  for (const Row& row : kRows) reporter.printCounterRatio(row.game, row.benchmark);
  if (instructions) {
    if (!counted) return frameinstructions::uncounted("bench_minigames");
    std::printf("\nBusiest frame, instructions (callgrind, %d frames a side): ours, reference, ratio\n",
                frameinstructions::kCountedFrames);
    for (const Row& row : kRows) {
      const auto it = counts.find(row.benchmark);
      // A benchmark left out by the filter has no counts, so its row is skipped.
      if (it == counts.end()) continue;
      std::printf("%-40s %10.0f %10.0f %.3f\n", row.game, it->second.ours, it->second.reference, it->second.ratio());
    }
  }
  for (const std::string& failure : reporter.failed()) std::fprintf(stderr, "bench_minigames: %s\n", failure.c_str());
  return reporter.failed().empty() ? 0 : 1;
}
