// One spread loaded into the spread monitor from its XML description
// against the same spread from its compiled ".spd" twin; prints the ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Base/Trace.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadData.h"
#include "RatioReporter.h"

namespace {

// Six pages of forty controls of every kind, with pre-triggers, a clue and
// a branch page: the size of a full spread.
std::string Description() {
  std::string xml =
      "<Spread><XuiFile>S.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>Audio"
      "</AudioFolderPath>";
  // Ids run on through every page and are never reset, so no two controls share one: page 1 takes
  // 1 to 40, page 2 starts at 41 and page 6 ends at 240.
  int id = 1;
  for (int page = 1; page <= 6; ++page) {
    xml += "<Page Id=\"" + std::to_string(page) + "\"" +
           (page == 6 ? " Type=\"1\" PromptText=\"?\" ChoiceText=\"A, B\" ChoiceSpreadId=\"2,3\" ChoicePicture=\"a, b\""
                        " ChoiceAudioFile=\"a.wav| b.wav, c.wav\""
                      : "") +
           "><G Level=\"0\" Type=\"eET_ShowVDPage\">";
    char const* kinds[] = {"Animation", "Audio", "Text", "RewardPage", "VDPage"};
    // The index k serves as the ControlType too, so the order of kinds matters. The first three
    // kinds get twelve controls and the last two get two: 3 * 12 + 2 * 2 = 40 a page.
    for (int k = 0; k < 5; ++k) {
      xml += "<C>";
      for (int n = 0; n < (k < 3 ? 12 : 2); ++n, ++id) {
        std::string const i = std::to_string(id);
        // Each control but the first of its <C> names the one before it as its pre-trigger, always
        // of the same kind. On page 1 the Audio controls are 13 to 24: 13 has none, 14 waits on
        // 13.
        xml +=
            std::string("<") + kinds[k] + " Id=\"" + i + "\" ControlType=\"" + std::to_string(k) +
            "\" Type=\"0\" TriggerType=\"" + std::to_string(n % 2) +
            "\" DelayTime=\"100\" ReadModeRelate=\"true\""
            " SourceName=\"Page/Element" +
            i + "\" StartFrameLabel=\"Start\" FilePath=\"sound" + i + ".wav\" Content=\"The fox ran over the hill " +
            i + "\" TimeParam=\"0 200 400 600\" SubId=\"" + i + ",\">" +
            (n ? "<PreTrigger Id=\"" + std::to_string(id - 1) + "\" ControlType=\"" + std::to_string(k) + "\"/>" : "") +
            "</" + kinds[k] + ">";
      }
      xml += "</C>";
    }
    xml += "</G></Page>";
  }
  return xml + "</Spread>";
}

// The stream is a temporary, closed at the end of its statement, so the file is complete on disk
// when this returns.
void Write(std::string const& path, std::string const& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

IStage::ISSpreadMonitor* gMonitor = nullptr;

// Unload stands inside the timed loop, so an iteration costs a load plus the release of the one
// before. Both benchmarks share gMonitor, which main must create first.
void LoadSpread(benchmark::State& state, int spread) {
  for (auto _ : state) {
    gMonitor->Unload();
    gMonitor->Load("Bk", spread, 1);
    benchmark::DoNotOptimize(gMonitor->m_nControlList.data());
  }
  state.counters["controls"] = static_cast<double>(gMonitor->m_nControlList.size());
}

void BM_LoadSpreadXml(benchmark::State& state) { LoadSpread(state, 1); }
void BM_LoadSpreadTwin(benchmark::State& state) { LoadSpread(state, 2); }
BENCHMARK(BM_LoadSpreadXml);
BENCHMARK(BM_LoadSpreadTwin);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);
  char folder[] = "/tmp/bench_spread-XXXXXX";
  // The paths below are relative to this folder; its own name is absolute, so it can still be
  // removed at the end.
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 1;
  std::string const xml = Description();
  Write("Data/Bk/BookConfig.xml",
        "<Book><LoadingScene>L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>"
        "<Spread Id=\"1\" FilePath=\"S1/\" Name=\"S.xml\"/><Spread Id=\"2\" FilePath=\"S2/\" Name=\"S.xml\"/></Book>");
  Write("Data/Bk/S1/S.xml", xml);
  Write("Data/Bk/S2/S.xml", xml);
  {
    // Spread 2 has no S.spd yet, so this load can only read the XML. The twin is exported from the
    // result and must be on disk before the benchmarks run, or both would time the same path.
    IStage::ISSpreadMonitor compiler;
    compiler.Load("Bk", 2, 1);
    IStage::SpreadData data;
    compiler.exportSpreadData(data);
    if (!data.save("Data/Bk/S2/S.spd", "Data/Bk/S2/S.xml")) {
      std::fprintf(stderr, "bench_spread: the twin cannot be written\n");
      return 1;
    }
  }
  gMonitor = new IStage::ISSpreadMonitor;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Reads the spread left loaded by the last benchmark, so it comes before the delete.
  std::printf("\n%zu controls on %d pages\n", gMonitor->m_nControlList.size(), gMonitor->GetTotalPageNum());
  reporter.printRatio("CPU-time ratio XML / twin:", "BM_LoadSpreadXml", "BM_LoadSpreadTwin");
  delete gMonitor;
  std::filesystem::remove_all(folder);
  return 0;
}
