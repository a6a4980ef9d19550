// A still page: The Starter's second spread (its words, the chick, the
// arrows, nothing moving) left alone in the host on the virtual clock, the
// frames run back to back. After ten seconds to settle, each frame is timed
// on the CPU clock of the player's thread; printed is the CPU time a second
// of the page costs, as a share of one core (the goal: at most 10 %), and the
// frame's mean and worst. On one core the software rasteriser draws in that
// thread, so a frame that drew counts its pixels.
// `--benchmark_min_time=0`, as the test build runs every benchmark: two
// seconds of the page in place of fifteen.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BenchHostOptions.h"
#include "HostRunner.h"
#include "ThreadClock.h"

namespace fs = std::filesystem;

namespace {

const long kSettle = 600;
const double kFramesPerSecond = 60.0;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The Starter copied into `folder`, opening its second spread without the logo.
bool CopyTitle(const fs::path& folder) {
  std::error_code error;
  fs::copy(fs::path(SAMPLES) / "TheStarter", folder, fs::copy_options::recursive, error);
  if (error) return false;
  const fs::path config = folder / "Data/config.xml";
  std::string xml = ReadText(config);
  const std::regex spread("<p name=\"StartSpread\" type=\"int\" value=\"[0-9]+\"/>");
  if (!std::regex_search(xml, spread)) return false;
  xml = std::regex_replace(xml, spread, "<p name=\"StartSpread\" type=\"int\" value=\"1\"/>");
  xml = std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), "");
  std::ofstream(config, std::ios::binary) << xml;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 15;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) {
      if (std::atof(argv[i] + 21) == 0) seconds = 2;
    } else {
      std::fprintf(stderr, "bench_still: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  char device[] = "/tmp/storyloom-still-XXXXXX";
  if (!mkdtemp(device)) return 1;
  const fs::path title = fs::path(device) / "Title";
  if (!CopyTitle(title)) {
    std::fprintf(stderr, "bench_still: cannot copy The Starter\n");
    fs::remove_all(device);
    return 1;
  }
  std::vector<double> frames;
  bool running = false;
  {
    // The player's own notes would hide the figures.
    std::fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    ZuliHost::HostRunner runner(benchHostOptions(device, STORYLOOM_LIB, title.string()));
    running = runner.Start() == 0;
    const long end = kSettle + static_cast<long>(seconds * kFramesPerSecond);
    while (running && runner.FramesRun() < end) {
      const double start = threadSeconds();
      running = runner.Step();
      if (runner.FramesRun() > kSettle) frames.push_back(threadSeconds() - start);
    }
    runner.Finish();
    std::fflush(stdout);
    if (console >= 0) dup2(console, STDOUT_FILENO);
    if (quiet >= 0) close(quiet);
    if (console >= 0) close(console);
  }
  fs::remove_all(device);
  if (!running || frames.empty()) {
    std::fprintf(stderr, "bench_still: the page did not run its %ld seconds\n", seconds);
    return 1;
  }
  double total = 0;
  for (double f : frames) total += f;
  const double perSecond = total / static_cast<double>(frames.size()) * kFramesPerSecond;
  std::printf("A still page (The Starter, spread 1), %zu frames after %ld to settle\n", frames.size(), kSettle);
  std::printf("CPU per second of the page: %.2f ms, %.2f %% of a core (goal: at most 10 %%)\n", perSecond * 1e3,
              perSecond * 100);
  std::printf("frame: mean %.3f ms, worst %.3f ms\n", total / static_cast<double>(frames.size()) * 1e3,
              *std::max_element(frames.begin(), frames.end()) * 1e3);
  return 0;
}
