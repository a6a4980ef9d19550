// A scene of 300 elements (30 groups of 10, each with properties and a
// keyframed track) loaded from its ".xub" twin and built into live elements,
// against the same scene loaded from the ".xui" XML and built, in one run.
// Both sides open and read their file, make the same data tree, build the
// same elements from it and free the tree; only the destruction of the built
// scene is left out of the timing on both.
// Then scenes of 1,000, 3,000, 10,000 and 30,000 sibling pictures, each
// loaded from its ".xui" and built, and the growth: the time of 30,000
// against 3,000 (the goal: at most 15, ten times the pictures) and the
// exponent of the time over 1,000 to 30,000 (1 is linear). Given
// `--benchmark_min_time=0`, as the test build runs every benchmark, the
// siblings stop at 3,000.
#include <benchmark/benchmark.h>

#include "FrameInstructions.h"
#include "RatioReporter.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiObjectFromData.h"

namespace {

const int kGroups = 30;
const int kPerGroup = 9;  // plus the group itself: 300 elements below the root

std::string gXml;  // the ".xui" path; its ".xub" twin lies beside it
std::string gFolder;

std::string ElementXml(const std::string& id, int i) {
  return "<Properties><Id>" + id + "</Id><Width>" + std::to_string(20 + i % 7) + "</Width><Height>" +
         std::to_string(10 + i % 5) + "</Height><Position>" + std::to_string(i % 480) + "," + std::to_string(i % 272) +
         ",0</Position><Opacity>0.75</Opacity><Show>true</Show></Properties>";
}

std::string SceneXml() {
  std::string xml =
      "<XuiCanvas version=\"000c\"><Properties><Id>Root</Id><Width>480</Width>"
      "<Height>272</Height></Properties>";
  for (int g = 0; g < kGroups; ++g) {
    xml += "<XuiElement>" + ElementXml("Group" + std::to_string(g), g);
    for (int c = 0; c < kPerGroup; ++c) {
      xml += "<XuiElement>" + ElementXml("Item" + std::to_string(c), g * kPerGroup + c) + "</XuiElement>";
    }
    xml +=
        "<Timelines><NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command>"
        "</NamedFrame><NamedFrame><Name>EndNormal</Name><Time>30</Time><Command>stop</Command></NamedFrame>"
        "</NamedFrames><Timeline><Id>Item0</Id><TimelineProp>Opacity</TimelineProp>"
        "<TimelineProp>Position</TimelineProp>"
        "<KeyFrame><Time>0</Time><Prop>0</Prop><Prop>0,0,0</Prop></KeyFrame>"
        "<KeyFrame><Time>30</Time><Interpolation>2</Interpolation><EaseScale>50</EaseScale><Prop>1</Prop>"
        "<Prop>40,0,0</Prop></KeyFrame></Timeline></Timelines></XuiElement>";
  }
  return xml + "</XuiCanvas>";
}

// The scene of `path` (a ".xui" file, or with `binary` the ".xub" twin of
// one) loaded and built, its data tree freed; null when it does not load.
_XUIOBJ* LoadOnce(bool binary, const std::string& path) {
  XUIObjectData* root = nullptr;
  const std::int32_t loaded =
      binary ? XuiLoadObjectDataFromBinary(path.c_str(), &root) : XuiLoadObjectDataFromText(path.c_str(), &root);
  _XUIOBJ* scene = nullptr;
  const bool built = loaded >= 0 && root && XuiCreateObjectFromData(root, &scene, 0, 0, 0) >= 0 && scene;
  // Scene creation frees the tree as soon as the build returns.
  if (root) {
    XUIObjectData_Destruct(root);
    XuiFree(root);
  }
  return built ? scene : nullptr;
}

void Destroy(_XUIOBJ* scene) {
  XuiDestroyObject(scene);
  Xui::XuiDestroyObjectInQueue();
}

void LoadAndBuild(benchmark::State& state, bool binary, const std::string& path) {
  // Under callgrind (--instructions): one load counted after one not.
  for (int load = 0; frameinstructions::counting() && load < 2; ++load) {
    _XUIOBJ* scene = nullptr;
    frameinstructions::countFrame([&] { scene = LoadOnce(binary, path); }, load == 0 ? "" : "ours");
    if (scene) Destroy(scene);
  }
  for (auto _ : state) {
    _XUIOBJ* scene = LoadOnce(binary, path);
    if (!scene) {
      state.SkipWithError("the scene does not load");
      break;
    }
    state.PauseTiming();
    Destroy(scene);
    state.ResumeTiming();
  }
}

std::string SiblingsXml(int pictures) {
  std::string xml =
      "<XuiCanvas version=\"000c\"><Properties><Id>Root</Id><Width>480</Width>"
      "<Height>272</Height></Properties>";
  for (int i = 0; i < pictures; ++i) xml += "<XuiImage>" + ElementXml("Picture" + std::to_string(i), i) + "</XuiImage>";
  return xml + "</XuiCanvas>";
}

std::string SiblingsPath(int pictures) { return gFolder + "/siblings" + std::to_string(pictures) + ".xui"; }

void BM_SiblingPictures(benchmark::State& state) {
  LoadAndBuild(state, false, SiblingsPath(static_cast<int>(state.range(0))));
}

void BM_SceneFromXub(benchmark::State& state) { LoadAndBuild(state, true, gXml); }
void BM_SceneFromXui(benchmark::State& state) { LoadAndBuild(state, false, gXml); }
BENCHMARK(BM_SceneFromXub);
BENCHMARK(BM_SceneFromXui);

}  // namespace

const int kSiblingCounts[] = {1000, 3000, 10000, 30000};

int main(int argc, char** argv) {
  const bool instructions = frameinstructions::takeInstructionsFlag(argc, argv);
  bool brief = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) brief = std::atof(argv[i] + 21) == 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // `--instructions`: each sibling scene's load also counted in instructions,
  // in a run of this program under callgrind (minutes).
  std::map<std::string, frameinstructions::Counts> counts;
  bool counted = true;
  if (instructions)
    counts = frameinstructions::countUnderCallgrind(
        {"--benchmark_min_time=0.000001", "--benchmark_filter=BM_SiblingPictures"}, counted);
  Xui::XuiInstallElementLibrary();
  XuiInit(nullptr);
  XuiBuildInheritingTree();

  char folder[] = "/tmp/bench-scene-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  gFolder = folder;
  gXml = gFolder + "/scene.xui";
  std::ofstream(gXml) << SceneXml();
  XUIObjectData* root = nullptr;
  if (XuiLoadObjectDataFromText(gXml.c_str(), &root) < 0 ||
      XuiWriteObjectDataToBinary((gFolder + "/scene.xub").c_str(), root) < 0) {
    std::fputs("cannot prepare the scene\n", stderr);
    return 1;
  }
  XUIObjectData_Destruct(root);
  XuiFree(root);
  for (int pictures : kSiblingCounts) {
    if (brief && pictures > 3000) continue;
    std::ofstream(SiblingsPath(pictures)) << SiblingsXml(pictures);
    benchmark::RegisterBenchmark("BM_SiblingPictures", BM_SiblingPictures)
        ->Arg(pictures)
        ->Unit(benchmark::kMillisecond);
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.printRatio("CPU-time ratio .xui / .xub (goal >= 5):", "BM_SceneFromXui", "BM_SceneFromXub");
  reporter.printRatio("30,000 / 3,000 siblings (goal <= 15):", "BM_SiblingPictures/30000", "BM_SiblingPictures/3000");
  const double first = reporter.time("BM_SiblingPictures/1000"), last = reporter.time("BM_SiblingPictures/30000");
  if (first > 0 && last > 0)
    std::printf("%-40s %.3f\n", "exponent, 1,000 to 30,000 siblings:", std::log(last / first) / std::log(30.0));
  if (instructions) {
    if (!counted) return frameinstructions::uncounted("bench_scene");
    std::printf("\nInstructions a load (callgrind):\n");
    for (int pictures : kSiblingCounts) {
      const auto it = counts.find("BM_SiblingPictures/" + std::to_string(pictures));
      if (it != counts.end()) std::printf("%6d siblings %14.0f\n", pictures, it->second.ours);
    }
    const auto small = counts.find("BM_SiblingPictures/3000"), large = counts.find("BM_SiblingPictures/30000");
    const auto least = counts.find("BM_SiblingPictures/1000");
    if (small != counts.end() && large != counts.end() && least != counts.end() && small->second.ours > 0) {
      std::printf("%-40s %.3f\n", "30,000 / 3,000 siblings, instructions:", large->second.ours / small->second.ours);
      std::printf("%-40s %.3f\n",
                  "exponent, instructions:", std::log(large->second.ours / least->second.ours) / std::log(30.0));
    }
  }
  for (int pictures : kSiblingCounts) std::remove(SiblingsPath(pictures).c_str());

  std::remove(gXml.c_str());
  std::remove((gFolder + "/scene.xub").c_str());
  rmdir(folder);
  XuiUninit();
  return 0;
}
