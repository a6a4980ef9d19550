// A book of 1,000 spreads, each a one-page description, compiled as a title's
// maker compiles it: "storyloom-tool spread convert" once for each spread, in
// the book's order, each run a process of its own. Each run is timed by its
// CPU time (user and system, from the kernel's account of the child), so
// that a run the machine held up does not count the wait. Printed: the
// whole book's CPU time, the mean run over the first and over the last
// hundred spreads and their ratio, the growth (1: each spread costs the same
// wherever it stands in the book, so the book compiles in time linear in its
// spreads). `--benchmark_min_time=0`, as the test build runs every
// benchmark: a book of 12 spreads, the first and last three.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string SpreadName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "Spread%04d", i);
  return name;
}

std::string Description(int i) {
  const std::string n = std::to_string(i);
  return "<Spread><XuiFile>" + SpreadName(i) + ".xui</XuiFile><XuiSkinFile>" + SpreadName(i) +
         "Skin.xui</XuiSkinFile><AudioFolderPath>" + SpreadName(i) +
         "\\Audio\\</AudioFolderPath><Page Id=\"1\"><Events Level=\"0\" Type=\"eET_Story\"><Animations>"
         "<Animation Id=\"1" +
         n + "\" ControlType=\"0\" Type=\"0\" TriggerType=\"0\" SourceName=\"" + SpreadName(i) +
         "\" StartFrameLabel=\"Page1\"/></Animations><Audios><Audio Id=\"2" + n +
         "\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"page1.wav\" ReadModeRelate=\"true\"/>"
         "</Audios><Texts><Text Id=\"3" +
         n +
         "\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"Pip has a "
         "lantern.\" TimeParam=\"0.4,0.9,1.3,2.0\" SourceName=\"Story1\" ReadModeRelate=\"true\"/></Texts>"
         "<RewardPages/><VDPages/></Events></Page></Spread>";
}

// The title: its configuration, Data/Book/BookConfig.xml and a folder per spread.
void WriteBook(const fs::path& title, int spreads) {
  const fs::path book = title / "Data/Book";
  fs::create_directories(book);
  std::string config = "<BookConfig>";
  for (int i = 0; i < spreads; ++i) {
    config += "<Spread Id=\"" + std::to_string(i) + "\" FilePath=\"" + SpreadName(i) + "\\\" Name=\"" + SpreadName(i) +
              ".xml\"/>";
    fs::create_directories(book / SpreadName(i));
    std::ofstream(book / SpreadName(i) / (SpreadName(i) + ".xml")) << Description(i);
  }
  std::ofstream(book / "BookConfig.xml") << config << "</BookConfig>";
  std::ofstream(title / "Data/config.xml")
      << "<config><node name=\"Root\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
         "<p name=\"StartBook\" type=\"string\" value=\"Book\"/></props></node></config>";
}

// The CPU seconds of one compile; negative when it failed.
double Compile(const fs::path& description) {
  const std::string in = description.string();
  const std::string out = fs::path(description).replace_extension(".spd").string();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    execl(TOOL, TOOL, "spread", "convert", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Mean(const std::vector<double>& runs, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += runs[i];
  return sum / static_cast<double>(count);
}

}  // namespace

int main(int argc, char** argv) {
  int spreads = 1000;
  size_t sample = 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) {
      if (std::atof(argv[i] + 21) == 0) {
        spreads = 12;
        sample = 3;
      }
    } else {
      std::fprintf(stderr, "bench_bookcompile: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  char folder[] = "/tmp/storyloom-book-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const fs::path title = fs::path(folder) / "Title";
  WriteBook(title, spreads);
  std::vector<double> runs;
  for (int i = 0; i < spreads; ++i) {
    const double cpu = Compile(title / "Data/Book" / SpreadName(i) / (SpreadName(i) + ".xml"));
    if (cpu < 0) {
      std::fprintf(stderr, "bench_bookcompile: spread %d of %d did not compile\n", i, spreads);
      fs::remove_all(folder);
      return 1;
    }
    runs.push_back(cpu);
  }
  fs::remove_all(folder);
  double total = 0;
  for (double r : runs) total += r;
  const double first = Mean(runs, 0, sample), last = Mean(runs, runs.size() - sample, sample);
  std::printf("A book of %d spreads, each compiled by its own \"spread convert\"\n", spreads);
  std::printf("the whole book: %.2f s of CPU\n", total);
  std::printf("mean compile, first %zu spreads: %.2f ms, last %zu: %.2f ms\n", sample, first * 1e3, sample, last * 1e3);
  std::printf("%-40s %.3f\n", "growth, last / first (1: linear):", last / first);
  return 0;
}
