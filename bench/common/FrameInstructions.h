#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define STORYLOOM_BENCH_CALLGRIND 1
#endif

// Instructions a frame takes, which the machine's load does not bend as it
// bends time: this processor exposes no instruction counter to perf, so a
// program given `--instructions` runs itself again under valgrind's
// callgrind, whose count of each side's frames it reads back. In that run
// each side's frames are counted apart (kCountedFrames of each after one
// not counted, interleaved as the timed loop runs them), each frame dumped
// as "ours" or "reference", and each benchmark's end dumped under its name.
// The software rasteriser draws in the thread that draws (LP_NUM_THREADS=0),
// as on one core, so the pixels are counted with the frame.
namespace frameinstructions {

constexpr int kCountedFrames = 3;

inline bool counting() {
#ifdef STORYLOOM_BENCH_CALLGRIND
  return RUNNING_ON_VALGRIND != 0;
#else
  return false;
#endif
}

// One frame of a side, counted.
template <class Frame>
void countFrame(Frame&& frame, const char* side) {
#ifdef STORYLOOM_BENCH_CALLGRIND
  CALLGRIND_TOGGLE_COLLECT;
  frame();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(side);
#else
  (void)frame;
  (void)side;
#endif
}

// Tells the counts since the last end to belong to `benchmark`.
inline void endBenchmark(const std::string& benchmark) {
#ifdef STORYLOOM_BENCH_CALLGRIND
  // Named: the request's macro reads its argument after a temporary's end.
  const std::string trigger = "end " + benchmark;
  if (counting()) CALLGRIND_DUMP_STATS_AT(trigger.c_str());
#else
  (void)benchmark;
#endif
}

struct Counts {
  double ours = 0, reference = 0;  // instructions a frame
  double ratio() const { return reference > 0 ? ours / reference : 0; }
};

// Whether `--instructions` is among the arguments, taking it out so that the
// benchmark library does not refuse it.
inline bool takeInstructionsFlag(int& argc, char** argv) {
  bool found = false;
  for (int i = 1; i < argc;) {
    if (std::strcmp(argv[i], "--instructions") != 0) {
      ++i;
      continue;
    }
    found = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
  }
  return found;
}

// Runs this program with `arguments` under callgrind and reads the counts
// back, by benchmark; `ok` false when valgrind did not run it through.
inline std::map<std::string, Counts> countUnderCallgrind(const std::vector<std::string>& arguments, bool& ok) {
  namespace fs = std::filesystem;
  std::map<std::string, Counts> counts;
  std::error_code error;
  const std::string program = fs::read_symlink("/proc/self/exe", error).string();
  ok = !error;
  if (!ok) return counts;
  char folder[] = "/tmp/storyloom-instructions-XXXXXX";
  ok = mkdtemp(folder) != nullptr;
  if (!ok) return counts;
  const std::string out = std::string(folder) + "/frames";
  std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--collect-atstart=no",
                                      "--callgrind-out-file=" + out, program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // valgrind's own notes and the program's table are not ours to print.
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
    setenv("LP_NUM_THREADS", "0", 1);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Each dump is a file "frames.N", in the order of N; its description names
  // the trigger and its totals the instructions.
  std::map<long, std::pair<std::string, double>> dumps;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(0, dot, "frames") != 0) continue;
    std::ifstream in(entry.path());
    std::string trigger;
    double total = 0;
    for (std::string line; std::getline(in, line);) {
      static const std::string kRequest = "desc: Trigger: Client Request: ";
      if (line.compare(0, kRequest.size(), kRequest) == 0) trigger = line.substr(kRequest.size());
      if (line.compare(0, 8, "totals: ") == 0) total = std::atof(line.c_str() + 8);
    }
    dumps[std::atol(name.c_str() + dot + 1)] = {trigger, total};
  }
  fs::remove_all(folder);
  double ours = 0, reference = 0;
  int oursFrames = 0, referenceFrames = 0;
  for (const auto& [number, dump] : dumps) {
    (void)number;
    const auto& [trigger, total] = dump;
    if (trigger == "ours") {
      ours += total;
      ++oursFrames;
    } else if (trigger == "reference") {
      reference += total;
      ++referenceFrames;
    } else if (trigger.compare(0, 4, "end ") == 0 && oursFrames > 0) {
      // A benchmark without a reference counts only its own side.
      counts[trigger.substr(4)] = {ours / oursFrames, referenceFrames > 0 ? reference / referenceFrames : 0};
      ours = reference = 0;
      oursFrames = referenceFrames = 0;
    }
  }
  return counts;
}

// The one line for a count that did not run through; the program's status.
inline int uncounted(const char* program) {
  std::fprintf(stderr, "%s: the count under valgrind --tool=callgrind did not run through (is valgrind installed?)\n",
               program);
  return 1;
}

}  // namespace frameinstructions
