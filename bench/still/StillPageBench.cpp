// What a device idling on a page pays: each page left alone in the host,
// the player's thread timed on its CPU clock. On the real clock, a frame each
// 1/60 s as a device runs them (the figure a device sees, sleeps between
// frames and caches cooled by them included), and back to back on the
// virtual clock (the frames' own work alone). Printed for each is the CPU
// time a second of the page costs, as a share of one core, and how many of
// its frames were kept. The pages: a still page (The Starter's second
// spread: its words, the chick, the arrows, nothing moving), the title page
// of every sample (their arrows pulse), and the bongo game's tutorial card
// left alone (an opaque card over the whole round).
// On one core the software rasteriser draws in the player's thread, so a
// frame that drew counts its pixels. `--benchmark_min_time=0`, as the test
// build runs every benchmark: a second of each page after two to settle, in
// place of fifteen after ten.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchHostOptions.h"
#include "HostRunner.h"
#include "ThreadClock.h"

namespace fs = std::filesystem;

namespace {

const double kFramesPerSecond = 60.0;

struct Page {
  const char* what;
  const char* title;
  int spread, page;
  const char* events;
  long settle, measured;  // frames, in a full run (a card lasts its own time)
};

const char* const kFair = "150 buttons 0x1\n152 buttons 0\n300 touch 240 210\n303 release\n";

const Page kPages[] = {
    {"a still page (The Starter, spread 1)", "TheStarter", 1, 1, "", 600, 900},
    {"The Starter's title page", "TheStarter", 0, 1, "", 600, 900},
    {"The Lantern Fox's title page", "TheLanternFox", 0, 1, "", 600, 900},
    {"The Berry Patch's title page", "TheBerryPatch", 0, 1, "", 600, 900},
    {"The Chase's title page", "TheChase", 0, 1, "", 600, 900},
    {"The Race Day's title page", "TheRaceDay", 0, 1, "", 600, 900},
    {"The Toy Factory's title page", "TheToyFactory", 0, 1, "", 600, 900},
    {"the bongo game's tutorial card", "TheLanternFox", 7, 3, kFair, 420, 170},
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The title copied into `folder`, opening the page without the logo.
bool CopyTitle(const Page& page, const fs::path& folder) {
  std::error_code error;
  fs::copy(fs::path(SAMPLES) / page.title, folder, fs::copy_options::recursive, error);
  if (error) return false;
  const fs::path config = folder / "Data/config.xml";
  std::string xml = ReadText(config);
  for (const auto& [key, value] : {std::pair<const char*, int>{"StartSpread", page.spread}, {"StartPage", page.page}}) {
    const std::regex entry(std::string("<p name=\"") + key + "\" type=\"int\" value=\"[0-9]+\"/>");
    if (!std::regex_search(xml, entry)) return false;
    xml = std::regex_replace(
        xml, entry, std::string("<p name=\"") + key + "\" type=\"int\" value=\"" + std::to_string(value) + "\"/>");
  }
  xml = std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), "");
  std::ofstream(config, std::ios::binary) << xml;
  return true;
}

struct Figure {
  bool ran = false;
  double cpuPerSecond = 0;  // seconds of the player's thread's CPU a second of the page
  long frames = 0, kept = 0;
};

// One run of `page` in this process: `settle` frames, then `measured` timed.
Figure Measure(const Page& page, bool realClock, long settle, long measured) {
  Figure figure;
  char device[] = "/tmp/storyloom-still-XXXXXX";
  if (!mkdtemp(device)) return figure;
  const fs::path title = fs::path(device) / "Title";
  if (!CopyTitle(page, title)) {
    fs::remove_all(device);
    return figure;
  }
  ZuliHost::HostOptions options = benchHostOptions(device, STORYLOOM_LIB, title.string());
  options.virtualClock = !realClock;
  if (*page.events) {
    options.eventsFile = (fs::path(device) / "events.txt").string();
    std::ofstream(options.eventsFile) << page.events;
  }
  {
    ZuliHost::HostRunner runner(options);
    bool running = runner.Start() == 0;
    const auto step = std::chrono::microseconds(static_cast<long>(1e6 / kFramesPerSecond));
    auto deadline = std::chrono::steady_clock::now();
    double cpu = 0;
    std::chrono::steady_clock::time_point from;
    while (running && runner.FramesRun() < settle + measured) {
      if (runner.FramesRun() == settle) from = std::chrono::steady_clock::now();
      const double start = threadSeconds();
      running = runner.Step();
      if (runner.FramesRun() > settle) {
        cpu += threadSeconds() - start;
        ++figure.frames;
        if (runner.LastFrameKept()) ++figure.kept;
      }
      if (realClock) {
        deadline += step;
        const auto now = std::chrono::steady_clock::now();
        if (deadline > now)
          std::this_thread::sleep_until(deadline);
        else
          deadline = now;
      }
    }
    const double seconds = realClock ? std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count()
                                     : static_cast<double>(figure.frames) / kFramesPerSecond;
    runner.Finish();
    figure.ran = running && figure.frames == measured && seconds > 0;
    if (figure.ran) figure.cpuPerSecond = cpu / seconds;
  }
  fs::remove_all(device);
  return figure;
}

// The same in a process of its own: the player keeps a title's state for
// the process, so each page starts afresh.
Figure MeasureInChild(const Page& page, bool realClock, long settle, long measured) {
  Figure figure;
  int pipes[2];
  if (pipe(pipes) != 0) return figure;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    // The player's own notes would hide the table.
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(1);
    const Figure measuredFigure = Measure(page, realClock, settle, measured);
    _exit(write(pipes[1], &measuredFigure, sizeof measuredFigure) == sizeof measuredFigure ? 0 : 1);
  }
  close(pipes[1]);
  if (child > 0) {
    if (read(pipes[0], &figure, sizeof figure) != sizeof figure) figure.ran = false;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) figure.ran = false;
  }
  close(pipes[0]);
  return figure;
}

}  // namespace

int main(int argc, char** argv) {
  bool brief = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) {
      if (std::atof(argv[i] + 21) == 0) brief = true;
    } else {
      std::fprintf(stderr, "bench_still: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  std::printf("The player's thread's CPU a second of each page left alone, as a share of one core\n");
  std::printf("(goals on the real clock: a still page at most 1 %%, an animated title page at most 5 %%)\n\n");
  std::printf("%-40s %22s %22s\n", "page", "real clock (kept)", "back to back (kept)");
  int failed = 0;
  for (const Page& page : kPages) {
    // A card lasts its own time; a page settles two seconds in a brief run.
    const bool card = *page.events != 0;
    const long settle = brief && !card ? 120 : page.settle, measured = brief ? 60 : page.measured;
    const Figure real = MeasureInChild(page, true, settle, measured);
    const Figure back = MeasureInChild(page, false, settle, measured);
    if (!real.ran || !back.ran) {
      std::fprintf(stderr, "bench_still: %s did not run its %ld frames\n", page.what, settle + measured);
      ++failed;
      continue;
    }
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%.2f %% (%ld/%ld)", real.cpuPerSecond * 100, real.kept, real.frames);
    std::snprintf(b, sizeof b, "%.2f %% (%ld/%ld)", back.cpuPerSecond * 100, back.kept, back.frames);
    std::printf("%-40s %22s %22s\n", page.what, a, b);
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}
