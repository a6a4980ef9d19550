// A round's start in each game (the music's columns for those whose music is
// a MIDI file: the three chase games, the moles, the bongos; the race's is a
// WAV file), the player running in the host on the
// virtual clock from the game's intro page: its start button is touched at
// frame 300 and the frames run back to back for four seconds more, through
// the tutorial, the countdown and the music's first notes. Each game runs
// in a process of its own. Printed per game: the median frame of those four
// seconds that drew (a frame that showed nothing new costs next to nothing)
// and the worst frame, and their ratio, the worst of the second from
// the music's first frame and its ratio, each frame timed on the CPU
// clock of the player's thread (a frame another process held up does not
// count the wait); the CPU time the process's other threads (the MIDI
// synthesiser's) spent over them; the live heap's peak over them and the
// process's peak resident size, against those of a game whose music is a
// WAV file (the race). Each game runs twice: as the driver's shader cache
// lets it, and cold, the cache off, as a first play after install; the
// last column is the cold run's worst frame against its median.
// A frame that draws only where it changed costs a fraction of one drawn
// whole, so the median of a run's drawn frames shrinks with what its frames
// redraw: each game also runs cold drawing every frame whole
// (`--draw-every-frame`), and "cold / whole" is the cold run's worst frame
// against the median frame of that run, a frame drawn whole (the goal: at
// most 3).
//
// `--repetitions=N` (default 1) plays every game N times, each run a process
// of its own, the games in turn in each of the N rounds so that a change of
// load falls on all of them alike; a row is then the run whose ratio is
// the median (the cold columns that of the median cold run), and a table
// after it gives each game's median ratios, their range over the N runs and
// the frames that were worst: one unlucky frame moves a single run's worst
// frame, not the median of several. `--game=NAME` (again for more) plays
// only the games named.
// `--benchmark_min_time=0`, as the test build runs every benchmark: the
// bongos alone, cold, once unless told otherwise.
#include <sys/wait.h>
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
#include "ThreadClock.h"
#include "HeapMeter.h"
#include "HostRunner.h"

namespace fs = std::filesystem;

namespace {

const long kStartTap = 300;
const long kEnd = kStartTap + 4 * 60;

struct Game {
  const char* name;
  const char* title;  // a sample title's folder under SAMPLES
  int spread, page;
  bool midi;
  long music;  // the frame the round's music starts in (the race's run)
  std::string events;
};

std::string Tap(long frame, const char* where) {
  return std::to_string(frame) + " touch " + where + "\n" + std::to_string(frame + 3) + " release\n";
}

// The chase games' and the race's pages show the intro at the up arrow; the
// fair's pages at the right arrow's key.
const std::string kBookPage = "200 buttons 0x1\n204 buttons 0\n" + Tap(kStartTap, "240 210");
const std::string kFairPage = "150 buttons 0x1\n152 buttons 0\n" + Tap(kStartTap, "240 210");

const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"tow-truck chase", "TheChase", 1, 1, true, 494, kBookPage},
      {"letter chase", "TheChase", 1, 2, true, 494, kBookPage},
      {"dog's record run", "TheChase", 1, 3, true, 494, kBookPage},
      {"whack-a-mole", "TheLanternFox", 7, 2, true, 477, kFairPage},
      {"bongo", "TheLanternFox", 7, 3, true, 400, kFairPage},
      {"race (WAV music)", "TheRaceDay", 1, 1, false, 494, kBookPage},
      {"cake", "TheLanternFox", 7, 1, false, 0, kFairPage},
      {"berry catch", "TheBerryPatch", 1, 1, false, 0, kBookPage},
      {"penguin catch", "TheBerryPatch", 1, 2, false, 0, kBookPage},
      {"Crateloft", "TheToyFactory", 1, 1, false, 0, kBookPage},
      {"Gantrix", "TheToyFactory", 1, 2, false, 0, kBookPage},
      {"DoubleDog's race", "TheRaceDay", 1, 2, false, 0, kBookPage},
      {"train", "TheRaceDay", 1, 3, false, 0, kBookPage},
  };
  return games;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The title copied into `folder`, opening the game's page without the logo.
bool CopyTitle(const Game& game, const fs::path& folder) {
  std::error_code error;
  fs::copy(fs::path(SAMPLES) / game.title, folder, fs::copy_options::recursive, error);
  if (error) return false;
  const fs::path config = folder / "Data/config.xml";
  std::string xml = ReadText(config);
  for (const auto& [key, value] : {std::pair<const char*, int>{"StartSpread", game.spread}, {"StartPage", game.page}}) {
    const std::regex entry(std::string("<p name=\"") + key + "\" type=\"int\" value=\"[0-9]+\"/>");
    if (!std::regex_search(xml, entry)) return false;
    xml = std::regex_replace(
        xml, entry, std::string("<p name=\"") + key + "\" type=\"int\" value=\"" + std::to_string(value) + "\"/>");
  }
  xml = std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), "");
  std::ofstream(config, std::ios::binary) << xml;
  return true;
}

struct Result {
  double medianMs = 0, worstMs = 0;
  long worstFrame = 0;
  double secondMs = 0;  // the worst frame of the others
  long secondFrame = 0;
  double musicMs = 0;  // the worst frame of the second from the music's start
  double heapPeakMiB = 0;
  double residentPeakMiB = 0;
  double othersMs = 0;  // CPU time of the other threads over the frames
  long keptFrames = 0;  // frames that drew nothing new
  bool ok = false;
};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's peak resident size (VmHWM), in MiB.
double ResidentPeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

// In the child: the game's run, its figures written to `out`.
int RunGame(const Game& game, bool whole, int out) {
  char device[] = "/tmp/storyloom-round-XXXXXX";
  if (!mkdtemp(device)) return 1;
  const fs::path title = fs::path(device) / "Title";
  Result result;
  if (CopyTitle(game, title)) {
    std::ofstream(fs::path(device) / "events.txt") << game.events;
    ZuliHost::HostOptions options = benchHostOptions(device, STORYLOOM_LIB, title.string());
    options.eventsFile = (fs::path(device) / "events.txt").string();
    options.audioOut = (fs::path(device) / "out.wav").string();
    options.drawEveryFrame = whole;
    ZuliHost::HostRunner runner(options);
    std::vector<double> frames, drawn;
    size_t heapPeak = 0;
    double others = 0;
    bool running = runner.Start() == 0;
    while (running && runner.FramesRun() < kEnd) {
      const double process = ProcessSeconds(), start = threadSeconds();
      running = runner.Step();
      const double end = threadSeconds();
      if (runner.FramesRun() > kStartTap) {
        frames.push_back((end - start) * 1e3);
        if (!runner.LastFrameKept()) drawn.push_back(frames.back());
        others += (ProcessSeconds() - process) - (end - start);
        heapPeak = std::max(heapPeak, ZuliHost::HeapMeter::LiveBytes());
      }
    }
    result.othersMs = others * 1e3;
    result.residentPeakMiB = ResidentPeakMiB();
    runner.Finish();
    if (running && !frames.empty()) {
      const auto worst = std::max_element(frames.begin(), frames.end());
      result.worstMs = *worst;
      result.worstFrame = kStartTap + 1 + (worst - frames.begin());
      for (size_t i = 0; i < frames.size(); ++i) {
        const long frame = kStartTap + 1 + static_cast<long>(i);
        if (frames.begin() + static_cast<long>(i) != worst && frames[i] > result.secondMs) {
          result.secondMs = frames[i];
          result.secondFrame = frame;
        }
        if (frame >= game.music && frame < game.music + 60) result.musicMs = std::max(result.musicMs, frames[i]);
      }
      // A frame that showed nothing new costs next to nothing: the median
      // is that of the frames that drew.
      std::vector<double>& median = drawn.empty() ? frames : drawn;
      std::nth_element(median.begin(), median.begin() + median.size() / 2, median.end());
      result.medianMs = median[median.size() / 2];
      result.keptFrames = static_cast<long>(frames.size() - drawn.size());
      result.heapPeakMiB = static_cast<double>(heapPeak) / (1 << 20);
      result.ok = true;
    }
  }
  fs::remove_all(device);
  return write(out, &result, sizeof result) == sizeof result ? 0 : 1;
}

// `cold`: the driver's shader cache off, as on a first play after install,
// so that each draw state met compiles its shaders in the frame that meets it.
Result RunInChild(const Game& game, bool cold, bool whole = false) {
  Result result;
  int pipes[2];
  if (pipe(pipes) != 0) return result;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    // The player's own notes would hide the table.
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    if (cold) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    _exit(RunGame(game, whole, pipes[1]));
  }
  close(pipes[1]);
  if (child > 0) {
    if (read(pipes[0], &result, sizeof result) != sizeof result) result.ok = false;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.ok = false;
  }
  close(pipes[0]);
  return result;
}

// The worst frame against the median drawn frame.
double Ratio(const Result& r) { return r.worstMs / r.medianMs; }

// The run whose ratio is the median of `runs` (the lower of the two middle
// ones when there are an even number).
const Result& MedianRun(const std::vector<Result>& runs) {
  std::vector<const Result*> order;
  for (const Result& r : runs) order.push_back(&r);
  std::sort(order.begin(), order.end(), [](const Result* a, const Result* b) { return Ratio(*a) < Ratio(*b); });
  return *order[(order.size() - 1) / 2];
}

// "2.51 (2.39-2.90)": the median run's ratio and the range of all of them.
std::string RatioRange(const std::vector<Result>& runs) {
  double low = Ratio(runs.front()), high = low;
  for (const Result& r : runs) {
    low = std::min(low, Ratio(r));
    high = std::max(high, Ratio(r));
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", Ratio(MedianRun(runs)), low, high);
  return text;
}

// The runs' worst frames, each once with how many runs it was worst in:
// "400 x4, 311".
std::string WorstFrames(const std::vector<Result>& runs) {
  std::vector<std::pair<long, int>> frames;
  for (const Result& r : runs) {
    auto seen = std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.first == r.worstFrame; });
    if (seen == frames.end())
      frames.emplace_back(r.worstFrame, 1);
    else
      ++seen->second;
  }
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [frame, count] : frames) {
    if (!text.empty()) text += ", ";
    text += std::to_string(frame);
    if (count > 1) text += " x" + std::to_string(count);
  }
  return text;
}

// A game's runs: as the shader cache lets it and cold.
struct Runs {
  const Game* game;
  std::vector<Result> warm, cold, whole;
  // Each cold run's worst frame against the median of the whole-drawing run
  // of its round, in order.
  std::vector<double> WholeRatios() const {
    std::vector<double> ratios;
    for (size_t i = 0; i < cold.size() && i < whole.size(); ++i) ratios.push_back(cold[i].worstMs / whole[i].medianMs);
    return ratios;
  }
};

// "2.51 (2.39-2.90)": the median of `ratios` and their range.
std::string MedianRange(std::vector<double> ratios) {
  if (ratios.empty()) return "-";
  std::sort(ratios.begin(), ratios.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", ratios[(ratios.size() - 1) / 2], ratios.front(), ratios.back());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bool brief = false;
  int repetitions = 1;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) {
      brief = std::atof(argv[i] + 21) == 0;
    } else if (std::strncmp(argv[i], "--repetitions=", 14) == 0) {
      char* end = nullptr;
      const long n = std::strtol(argv[i] + 14, &end, 10);
      if (end == argv[i] + 14 || *end != '\0' || n < 1 || n > 100) {
        std::fprintf(stderr, "bench_roundstart: --repetitions wants a count from 1 to 100, not %s\n", argv[i] + 14);
        return 2;
      }
      repetitions = static_cast<int>(n);
    } else if (std::strncmp(argv[i], "--game=", 7) == 0) {
      const std::string name = argv[i] + 7;
      if (std::none_of(Games().begin(), Games().end(), [&](const Game& g) { return name == g.name; })) {
        std::fprintf(stderr, "bench_roundstart: no game is named \"%s\"\n", name.c_str());
        return 2;
      }
      only.push_back(name);
    } else {
      std::fprintf(stderr, "bench_roundstart: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (brief && only.empty()) only.push_back("bongo");
  std::vector<Runs> runs;
  for (const Game& game : Games())
    if (only.empty() || std::find(only.begin(), only.end(), game.name) != only.end())
      runs.push_back({&game, {}, {}, {}});
  std::printf(
      "A round's start: frames %ld-%ld (the start button, then four seconds); the ratios are worst /\n"
      "median, \"cold\" with the shader cache off (MESA_SHADER_CACHE_DISABLE=true, goal at most 3)\n",
      kStartTap + 1, kEnd);
  if (repetitions > 1 && !brief)
    std::printf("Each game played %d times; a row is its run of the median ratio (see the table after it)\n",
                repetitions);
  std::printf("\n");
  for (int round = 0; round < repetitions; ++round) {
    for (Runs& game : runs) {
      if (!brief) game.warm.push_back(RunInChild(*game.game, false));
      game.cold.push_back(RunInChild(*game.game, true));
      game.whole.push_back(RunInChild(*game.game, true, true));
      if (!game.cold.back().ok || !game.whole.back().ok || (!brief && !game.warm.back().ok)) {
        std::fprintf(stderr, "bench_roundstart: %s did not run its round\n", game.game->name);
        return 1;
      }
    }
  }
  if (brief) {
    for (const Runs& game : runs) {
      const Result& cold = MedianRun(game.cold);
      std::printf(
          "%-18s cold: worst %.2f ms at frame %ld, median %.2f ms, ratio %.2f, %ld frames kept; "
          "cold / whole %s\n",
          game.game->name, cold.worstMs, cold.worstFrame, cold.medianMs, Ratio(cold), cold.keptFrames,
          MedianRange(game.WholeRatios()).c_str());
      if (repetitions > 1)
        std::printf("%-18s cold over %d runs: ratio %s, worst at %s\n", "", repetitions, RatioRange(game.cold).c_str(),
                    WorstFrames(game.cold).c_str());
    }
    return 0;
  }
  std::printf("%-18s %9s %9s %6s %6s %11s %14s %9s %9s %11s %5s %11s %8s\n", "game", "median ms", "worst ms", "frame",
              "ratio", "next worst", "music ms/ratio", "others ms", "heap MiB", "resident MiB", "kept", "cold ratio",
              "cold ms");
  double wavHeap = -1, wavResident = 0;
  for (const Runs& game : runs) {
    const Result& r = MedianRun(game.warm);
    const Result& cold = MedianRun(game.cold);
    // The race's music is a WAV file: the others' heaps are told against its.
    if (!game.game->midi && game.game->music > 0) {
      wavHeap = r.heapPeakMiB;
      wavResident = r.residentPeakMiB;
    }
    char music[32] = "-";
    if (game.game->music > 0)
      std::snprintf(music, sizeof music, "%.2f@%ld %.2f", r.musicMs, game.game->music, r.musicMs / r.medianMs);
    std::printf("%-18s %9.2f %9.2f %6ld %6.2f %6.2f@%ld %14s %9.1f %9.1f %11.1f %5ld %6.2f@%ld %8.2f\n",
                game.game->name, r.medianMs, r.worstMs, r.worstFrame, Ratio(r), r.secondMs, r.secondFrame, music,
                r.othersMs, r.heapPeakMiB, r.residentPeakMiB, r.keptFrames, Ratio(cold), cold.worstFrame, cold.worstMs);
  }
  if (repetitions > 1) {
    std::printf("\nOver the %d runs: the median ratio (lowest-highest) and the worst frames (x runs)\n", repetitions);
    std::printf("%-18s %-20s %-20s %-20s %-20s %-20s %s\n", "game", "ratio", "worst frames", "cold ratio",
                "cold worst frames", "cold / whole", "whole median ms");
    for (const Runs& game : runs) {
      std::vector<double> wholeMs;
      for (const Result& r : game.whole) wholeMs.push_back(r.medianMs);
      std::printf("%-18s %-20s %-20s %-20s %-20s %-20s %s\n", game.game->name, RatioRange(game.warm).c_str(),
                  WorstFrames(game.warm).c_str(), RatioRange(game.cold).c_str(), WorstFrames(game.cold).c_str(),
                  MedianRange(game.WholeRatios()).c_str(), MedianRange(wholeMs).c_str());
    }
  }
  if (wavHeap >= 0) {
    std::printf("\nAgainst the WAV game's (MiB): heap peak, resident peak\n");
    for (const Runs& game : runs)
      if (game.game->midi) {
        const Result& r = MedianRun(game.warm);
        std::printf("%-18s %+8.1f %+8.1f\n", game.game->name, r.heapPeakMiB - wavHeap, r.residentPeakMiB - wavResident);
      }
  }
  return 0;
}
