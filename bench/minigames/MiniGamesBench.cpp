// Every built-in game's busiest frame against a hand-written reference of
// that frame's work, one benchmark per game (the other files of this folder);
// prints a table of the ratios and fails when a benchmark stopped because
// its two sides did not do the same work.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Base/Trace.h"
#include "MiniGameBenches.h"
#include "RatioReporter.h"

namespace {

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
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setTraceLevel(0);  // the games' loading notes would hide the table
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  releaseCatchGames();
  releaseTrainGame();
  std::printf("\nBusiest frame, time ratio (ours / reference):\n");
  for (const Row& row : kRows) reporter.printCounterRatio(row.game, row.benchmark);
  for (const std::string& failure : reporter.failed()) std::fprintf(stderr, "bench_minigames: %s\n", failure.c_str());
  return reporter.failed().empty() ? 0 : 1;
}
