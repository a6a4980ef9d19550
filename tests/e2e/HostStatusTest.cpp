// What a user of zuli-host meets: relative paths, exit statuses with their
// messages, stop signals, taps shorter than a frame and one clock per run.
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

const char* kPlainTitle = R"({"name": "fixture", "background": [32, 96, 160], "quad": [255, 200, 0],
                              "touchColour": [255, 255, 255]})";

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The usage-log lines of the device folder `device`.
std::vector<std::string> UsageLog(const std::string& device) {
  std::istringstream in(ReadAll(device + "/Logs/usage.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HostPaths, ReadmeCaptureExampleWorksFromAnotherFolder) {
  TempFolder dir;
  const std::string work = dir / "work";
  mkdir(work.c_str(), 0755);
  std::system(("cp -r " + Quote(DEMO_TITLE) + " " + Quote(work + "/Title")).c_str());
  WriteAll(work + "/events.txt", "5 appstate 4\n");
  // Every path relative to the folder the host starts in, the title included.
  RunResult run = RunHostFrom(dir, work,
                              "--virtual-clock --frames 120 --capture out --capture-at 60,120 --audio-out sound.wav "
                              "--events events.txt --device dev " +
                                  Quote(STORYLOOM_LIB) + " Title");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PixelOf(work + "/out/60.png", 10, 10).r, 245) << "the title's background";
  EXPECT_TRUE(Exists(work + "/out/120.png"));

  SF_INFO info{};
  SNDFILE* sound = sf_open((work + "/sound.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(sound, nullptr) << "the mixed sound lands beside the events file";
  sf_close(sound);
  EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 2.0, 0.05) << "120 frames of the virtual clock";

  bool exitReason3 = false;
  for (const std::string& line : UsageLog(work + "/dev"))
    exitReason3 |= line.find("\tTitleExit\t3") != std::string::npos;
  EXPECT_TRUE(exitReason3) << "the relative event script was read";
}

TEST(HostStatus, EachFailureEndsWithItsStatusAndOneLineSayingWhy) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  WriteAll(dir / "a-file", "not a folder");
  WriteAll(dir / "not-a-wav.wav", "just text");
  // A folder where frame 2's picture should go: the capture fails mid-run.
  std::system(("mkdir -p " + Quote(dir / "blocked/2.png")).c_str());
  const std::string empty = dir / "Empty";
  mkdir(empty.c_str(), 0755);
  WriteAll(dir / "deep.json", "{\"a\": " + std::string(1001, '[') + std::string(1001, ']') + "}");
  const std::string sampleConfig = ReadAll(std::string(DEMO_TITLE) + "/Data/config.xml");
  for (const char* name : {"Truncated", "Garbage"}) {
    std::system(("mkdir -p " + Quote(dir / (std::string(name) + "/Data"))).c_str());
    WriteAll(dir / (std::string(name) + "/Data/config.xml"),
             std::string(name) == "Truncated" ? sampleConfig.substr(0, sampleConfig.size() / 2) : "hello <<<\n");
  }
  // A misspelt book, a book whose description breaks off inside a spread, and
  // one cut short inside a text (an error TinyXML places at no line).
  std::string misspelt = sampleConfig;
  misspelt.replace(misspelt.find("value=\"LanternFox\""), 18, "value=\"LanternFax\"");
  std::system(("mkdir -p " + Quote(dir / "Misspelt/Data") + " " + Quote(dir / "BrokenBook/Data/LanternFox")).c_str());
  WriteAll(dir / "Misspelt/Data/config.xml", misspelt);
  WriteAll(dir / "BrokenBook/Data/config.xml", sampleConfig);
  WriteAll(dir / "BrokenBook/Data/LanternFox/BookConfig.xml", "<Book>\n  <Spread Id=\"0\" Name=\"Spread00.xml\"\n");
  std::system(("mkdir -p " + Quote(dir / "CutBook/Data/LanternFox")).c_str());
  WriteAll(dir / "CutBook/Data/config.xml", sampleConfig);
  WriteAll(dir / "CutBook/Data/LanternFox/BookConfig.xml", "<BookConfig>\n  <LoadingScene>Loading\\Load\n\n");
  const std::string fixture = Quote(FIXTURE_APP) + " " + Quote(title);
  const std::string player = Quote(STORYLOOM_LIB) + " ";
  const std::string loadError = "Storyloom: the configuration Data/config cannot be read: ";
  struct Case {
    std::string args;
    std::string script;  // written as events.txt and given with --events when not empty
    int status;
    std::string firstLine;  // the start of the first line on standard error
  } cases[] = {
      {"--capture " + Quote(dir / "a-file") + " --capture-at 1 " + fixture, "", 1,
       "zuli-host: --capture " + dir / "a-file" + ": not a folder"},
      {"--capture " + Quote(dir / "a-file/sub") + " --capture-at 1 " + fixture, "", 1,
       "zuli-host: --capture " + dir / "a-file/sub" + ": cannot create"},
      {"--device " + Quote(dir / "a-file") + " " + fixture, "", 1,
       "zuli-host: --device " + dir / "a-file" + ": not a folder"},
      {"--mic " + Quote(dir / "missing.wav") + " " + fixture, "", 1,
       "zuli-host: --mic " + dir / "missing.wav" + ": no such file"},
      {"--mic " + Quote(dir / "not-a-wav.wav") + " " + fixture, "", 1,
       "zuli-host: --mic " + dir / "not-a-wav.wav" + ": is not a WAV file"},
      {"--audio-out " + Quote(dir / "no/such/folder.wav") + " " + fixture, "", 1,
       "zuli-host: --audio-out cannot write " + dir / "no/such/folder.wav"},
      {"--audio-out " + Quote(empty) + " " + fixture, "", 1, "zuli-host: --audio-out " + empty + ": it is a folder"},
      {"--events " + Quote(empty) + " " + fixture, "", 2, "zuli-host: --events " + empty + ": not a regular file"},
      {"--params " + Quote(dir / "deep.json") + " " + fixture, "", 2,
       "zuli-host: --params " + dir / "deep.json" + ": nested deeper than 64 levels"},
      {"--bogus " + fixture, "", 2, "zuli-host: unknown option --bogus (see --help)"},
      {Quote(FIXTURE_APP) + " " + Quote(dir / "a-file"), "", 2,
       "zuli-host: title folder " + dir / "a-file" + " is a file, not a folder"},
      // A run that cannot start leaves no sound file, whole or in part.
      {"--audio-out " + Quote(dir / "out.wav") + " " + Quote(FIXTURE_APP) + " " + Quote(dir / "a-file"), "", 2,
       "zuli-host: title folder " + dir / "a-file" + " is a file, not a folder"},
      {"--audio-out " + Quote(dir / "out.wav") + " " + Quote(FIXTURE_APP) + " " + Quote(dir / "no-title"), "", 2,
       "zuli-host: title folder " + dir / "no-title" + " does not exist"},
      {player + Quote(empty), "", 1, loadError + "Data/config.par and Data/config.xml are missing"},
      {player + Quote(dir / "Truncated"), "", 1, loadError + "Data/config.xml: a parse error at line"},
      {player + Quote(dir / "Garbage"), "", 1, loadError + "Data/config.xml: not XML"},
      {player + Quote(dir / "Misspelt"), "", 1,
       "Storyloom: Data/config.xml:5: \"StartBook\" names the book \"LanternFax\", which has no node under Book"},
      {player + Quote(dir / "BrokenBook"), "", 1,
       "Storyloom: Data/LanternFox/BookConfig.xml:2: the book description does not load: "},
      {player + Quote(dir / "CutBook"), "", 1,
       "Storyloom: Data/LanternFox/BookConfig.xml:2: the book description does not load: "},
      {"--capture " + Quote(dir / "cap") + " --capture-at 99 " + fixture, "", 2,
       "zuli-host: --capture-at 99 is after the last frame (--frames 5)"},
      {"--capture " + Quote(dir / "cap") + " --capture-at 1, " + fixture, "", 2,
       "zuli-host: --capture-at needs frame numbers separated by commas, not '1,'"},
      {"--capture " + Quote(dir / "cap") + " --capture-at '' " + fixture, "", 2,
       "zuli-host: --capture-at needs frame numbers separated by commas, not ''"},
      {fixture, "1 buttons -1", 2, "line 1: buttons value -1 is outside 0..4294967295"},
      {fixture, "1 power -1", 2, "line 1: power value -1 is outside 0..4"},
      {fixture, "1 orientation 99", 2, "line 1: orientation value 99 is outside 0..3"},
      {fixture, "1 appstate 999", 2, "line 1: appstate value 999 is outside 0..255"},
      {fixture, "0x1 release", 2, "line 1: '0x1' is not a frame number"},
  };
  for (const Case& c : cases) {
    std::string args = "--frames 5 ";
    if (!c.script.empty()) {
      WriteAll(dir / "events.txt", c.script + "\n");
      args += "--events " + Quote(dir / "events.txt") + " ";
    }
    // As a user meets it: without the trace. A case that names its own
    // device folder is given no other.
    RunResult run = c.args.rfind("--device ", 0) == 0 ? RunHostFrom(dir, dir.Path(), args + c.args, false)
                                                      : RunHost(dir, args + c.args, false);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    std::string first = run.FirstError();
    if (!c.script.empty()) first = first.substr(first.find("line 1"));  // after the script's path
    EXPECT_EQ(first.substr(0, c.firstLine.size()), c.firstLine) << c.args << "\n" << run.errors;
    if (c.script.empty() && c.status == 2) EXPECT_EQ(run.errors, first + "\n") << "one line: " << c.args;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  }
  EXPECT_FALSE(Exists(dir / "cap")) << "a bad command line writes nothing";
  EXPECT_FALSE(Exists(empty + ".part")) << "nor a twin of a folder given as --audio-out";
  EXPECT_FALSE(Exists(dir / "out.wav.part"));
  EXPECT_FALSE(Exists(dir / "out.wav"));

  // The usage is for --help, on standard output.
  RunResult help = RunHost(dir, "--help", false);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.errors, "");
  EXPECT_EQ(help.output.rfind("usage: zuli-host [options] APPLICATION.so [TITLE_FOLDER]\n", 0), 0u) << help.output;

  // A capture that fails while running ends the run, through the application's Exit.
  RunResult blocked = RunHost(dir, "--frames 5 --capture " + Quote(dir / "blocked") + " --capture-at 1,2,3 " + fixture);
  EXPECT_EQ(blocked.status, 1) << blocked.output;
  EXPECT_EQ(blocked.FirstError(), "zuli-host: frame 2: cannot write " + dir / "blocked/2.png");
  EXPECT_TRUE(Exists(dir / "blocked/1.png"));
  EXPECT_FALSE(Exists(dir / "blocked/3.png"));
  EXPECT_EQ(Journal(dir, "Title", "fixture").back().rfind("exit state=", 0), 0u);
}

// play.sh checks what it is given before it builds anything.
TEST(PlayScript, RefusesWhatIsNotATitleFolderAndPrintsItsUsageWithoutBuilding) {
  TempFolder dir;
  std::system(("mkdir -p " + Quote(dir / "Empty") + " " + Quote(dir / "ParOnly/Data")).c_str());
  WriteAll(dir / "a-file", "text");
  // The statuses are zuli-host's for the same title: 2 for a path that names
  // no folder, 1 for a folder the player cannot start.
  const struct {
    std::string args;
    int status;
    std::string errors;
  } cases[] = {
      {Quote(dir / "Missing"), 2, "play.sh: no title folder " + dir / "Missing" + "\n"},
      {"--headless --frames 5 " + Quote(dir / "Missing"), 2, "play.sh: no title folder " + dir / "Missing" + "\n"},
      {Quote(dir / "Empty"), 1,
       "play.sh: " + dir / "Empty" + " is not a title folder (no Data/config.xml or Data/config.par)\n"},
      {Quote(dir / "a-file"), 2, "play.sh: " + dir / "a-file" + " is a file, not a title folder\n"},
      {"--title " + Quote(dir / "Empty"), 1,
       "play.sh: " + dir / "Empty" + " is not a title folder (no Data/config.xml or Data/config.par)\n"},
  };
  const std::string errors = dir / "errors.txt";
  for (const auto& c : cases) {
    const int raw = std::system(("bash " + Quote(PLAY_SCRIPT) + " " + c.args + " 2> " + Quote(errors)).c_str());
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    EXPECT_EQ(ReadAll(errors), c.errors) << c.args;
  }
  const std::string out = dir / "usage.txt";
  const int raw =
      std::system(("bash " + Quote(PLAY_SCRIPT) + " --help > " + Quote(out) + " 2> " + Quote(errors)).c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(ReadAll(out).rfind("usage: play.sh ", 0), 0u) << ReadAll(out);
  EXPECT_EQ(ReadAll(errors), "");
}

// A mistake on either command line is one line that names it, status 2, and
// nothing built or started: an option's value is never taken for the title,
// nor an unknown option's value for a title folder, nor the last of two titles
// quietly played.
TEST(CommandLine, EachMistakeIsOneLineNamingItWithStatusTwo) {
  TempFolder dir;
  const std::string play = "bash " + Quote(PLAY_SCRIPT) + " ";
  const std::string host = Quote(ZULI_HOST) + " ";
  const std::string app = Quote(FIXTURE_APP);
  const struct {
    std::string command;
    std::string line;
  } cases[] = {
      {play + "--headless --frame 10", "play.sh: unknown option --frame (see --help)"},
      {play + "-x", "play.sh: unknown option -x (see --help)"},
      {play + "--headless --frames", "play.sh: --frames needs a value (see --help)"},
      {play + "--frames --headless", "play.sh: --frames needs a value (see --help)"},
      {play + "--headless --capture-at", "play.sh: --capture-at needs a value (see --help)"},
      {play + "--title", "play.sh: --title needs a sample's name or a title folder (see --help)"},
      {play + "--title TheChase --title TheRaceDay",
       "play.sh: a second title TheRaceDay; the title is TheChase (see --help)"},
      {play + "--title TheChase " + Quote(STARTER_TITLE),
       "play.sh: a second title " + std::string(STARTER_TITLE) + "; the title is TheChase (see --help)"},
      {host + "--headless --frame 10 " + app, "zuli-host: unknown option --frame (see --help)"},
      {host + "--frames", "zuli-host: --frames needs a value (see --help)"},
      {host + "--frames --headless " + app, "zuli-host: --frames needs a value (see --help)"},
      {host + "--headless " + app + " --events", "zuli-host: --events needs a value (see --help)"},
      {host + app + " One Two", "zuli-host: a second title folder Two; the title folder is One (see --help)"},
      // An option given twice, the second never quietly winning (play.sh
      // passes a --device of its own only when none is given).
      {play + "--frames 5 --frames 10", "play.sh: --frames given twice (see --help)"},
      {play + "--headless --device a --headless", "play.sh: --headless given twice (see --help)"},
      {play + "--device a --device b", "play.sh: --device given twice (see --help)"},
      {host + "--frames 5 --frames 10 " + app, "zuli-host: --frames given twice (see --help)"},
      {host + "--device a " + app + " --device b", "zuli-host: --device given twice (see --help)"},
      {host + "--trace --headless --trace " + app, "zuli-host: --trace given twice (see --help)"},
  };
  const std::string errors = dir / "errors.txt";
  for (const auto& c : cases) {
    const int raw = std::system((c.command + " > /dev/null 2> " + Quote(errors) + " < /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2) << c.command;
    EXPECT_EQ(ReadAll(errors), c.line + "\n") << c.command;
  }
}

// A display that is named but gone: one line and status 1, not a run that
// goes on unseen on a stand-in display.
TEST(HostWindowless, ADisplayThatIsGoneIsOneLineAndStatusOne) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  const std::string errors = dir / "errors.txt";
  const int raw = std::system(
      ("cd " + Quote(dir / ".") + " && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4711 " + Quote(ZULI_HOST) +
       " --frames 30 " + Quote(FIXTURE_APP) + " " + Quote(title) + " > /dev/null 2> " + Quote(errors) + " < /dev/null")
          .c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string out = ReadAll(errors);
  EXPECT_EQ(out.rfind("zuli-host: no window on the display :4711 (it cannot be reached)", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("; --headless plays without one\n"), std::string::npos) << out;
}

// A GL context that cannot be made (here: no EGL vendor library to load; on
// the device, memory refused) ends the run with status 1 and says so,
// instead of a run that draws nothing and reports success.
TEST(HostWindowless, AGlContextThatCannotBeMadeEndsTheRunSayingSo) {
  TempFolder dir;
  const std::string errors = dir / "errors.txt";
  const int raw =
      std::system(("cd " + Quote(dir / ".") + " && __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json " +
                   Quote(ZULI_HOST) + " --headless --virtual-clock --frames 10 --device " + Quote(dir / "device") +
                   " " + Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE) + " > /dev/null 2> " + Quote(errors))
                      .c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(ReadAll(errors).find(
                "Storyloom: no OpenGL ES context could be made (short of memory, or no usable graphics driver)\n"),
            std::string::npos)
      << ReadAll(errors);
}

TEST(HostSignals, StopSignalsEndTheRunThroughExit) {
  struct Case {
    int signal;
    bool player;  // the player, or the fixture application
    int status;
  } cases[] = {{SIGINT, true, 130}, {SIGTERM, false, 143}};
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string title = MakeTitle(dir, "Title", kPlainTitle);
    // Headless without --frames: it runs until stopped.
    const pid_t host =
        StartHost(dir, "--virtual-clock " + (c.player ? "--trace " + Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE)
                                                      : Quote(FIXTURE_APP) + " " + Quote(title)));
    ASSERT_GT(host, 0);
    WaitFor(dir / "device/Logs/usage.log", c.player ? "\tTitleStart\t" : "\tGameStart\t");
    ASSERT_EQ(kill(host, c.signal), 0);
    int raw = 0;
    ASSERT_EQ(waitpid(host, &raw, 0), host);
    const std::string output = ReadAll(dir / "host-output.txt");
    ASSERT_TRUE(WIFEXITED(raw)) << output;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << output;
    EXPECT_NE(output.find("Ctrl-C stops it"), std::string::npos) << "says once how to stop it";
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    if (c.player) {
      EXPECT_NE(ReadAll(dir / "device/Logs/usage.log").find("\tTitleExit\t0"), std::string::npos);
      EXPECT_NE(output.find("resume path to"), std::string::npos) << "the player's Exit ran (its trace)";
    } else {
      const auto journal = Journal(dir, "Title", "fixture");
      ASSERT_FALSE(journal.empty()) << "the journal is written by Exit";
      EXPECT_EQ(journal.back().rfind("exit state=", 0), 0u);
    }
  }
}

// A loader blocked for good in the kernel never brings the run back to its
// frame loop: the stop signal still ends the process, with a line, soon after.
TEST(HostSignals, AStopSignalEndsARunWhoseLoaderNeverReturns) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", R"({"openAtEnter": "pipe"})");
  ASSERT_EQ(mkfifo((title + "/pipe").c_str(), 0644), 0);
  const pid_t host = StartHost(dir, "--virtual-clock " + Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_GT(host, 0);
  WaitFor(dir / "host-output.txt", "fixture: opening");
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(host, SIGTERM), 0);
  int raw = 0;
  ASSERT_EQ(waitpid(host, &raw, 0), host);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  const std::string output = ReadAll(dir / "host-output.txt");
  ASSERT_TRUE(WIFEXITED(raw)) << output;
  EXPECT_EQ(WEXITSTATUS(raw), 143) << output;
  EXPECT_LT(seconds, 30.0) << "not the test's own time limit";
  EXPECT_NE(output.find("zuli-host: no clean stop within 5 s of the stop signal; ending now\n"), std::string::npos)
      << output;
}

TEST(HostInput, TapsWithinOneFrameAreSeenPressedThenReleased) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  WriteAll(dir / "events.txt", "3 buttons 0x200\n3 buttons 0\n5 touch 20 30\n5 release\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 8 --events " + Quote(dir / "events.txt") + " " +
                                   Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  // "event@N": after the N-th update, before the next one.
  const auto events = Matching(Journal(dir, "Title", "fixture"), "event@");
  const std::vector<std::string> expected = {"event@2 buttons 512", "event@3 buttons 0", "event@4 touch 1 20 30",
                                             "event@5 touch 0 20 30"};
  EXPECT_EQ(events, expected);
}

TEST(HostHeap, PrintsTheLiveHeapAfterEachChosenFrame) {
  TempFolder dir;
  RunResult run =
      RunHost(dir, "--virtual-clock --frames 30 --heap-at 10,30 " + Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream in(run.output);
  std::vector<long> frames;
  for (std::string line; std::getline(in, line);) {
    long frame = 0;
    unsigned long long bytes = 0;
    if (std::sscanf(line.c_str(), "heap: %ld %llu", &frame, &bytes) != 2) continue;
    frames.push_back(frame);
    // A running book holds its scenes and engine: far more than nothing, far less than the machine.
    EXPECT_GT(bytes, 64u * 1024) << line;
    EXPECT_LT(bytes, 1024ull * 1024 * 1024) << line;
  }
  EXPECT_EQ(frames, (std::vector<long>{10, 30})) << run.output;
}

// Swapping the headless pbuffer hands nothing to the driver: unless the host
// finishes each frame's GL work, the driver queues frame after frame and the
// heap climbs by tens of megabytes before it lets go.
TEST(HostHeap, StaysLevelWhileTheBookShowsTheSamePicture) {
  TempFolder dir;
  std::string frames;
  // The sample title's first page, still once its narration has ended and
  // its tune, decoded as it plays, has played through once.
  for (int frame = 1200; frame <= 1400; frame += 20) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
  RunResult run = RunHost(dir, "--virtual-clock --frames 1400 --heap-at " + frames + " " + Quote(STORYLOOM_LIB) + " " +
                                   Quote(SAMPLE_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::map<long, long long> heap = HeapByFrame(run.output);
  ASSERT_EQ(heap.size(), 11u) << run.output;
  long long low = heap.begin()->second, high = low;
  for (const auto& at : heap) {
    low = std::min(low, at.second);
    high = std::max(high, at.second);
  }
  EXPECT_LT(high - low, 512 * 1024) << run.output;
}

TEST(HostClock, VirtualClockRunLogsOnlyVirtualTimes) {
  TempFolder dir;
  WriteAll(dir / "events.txt", "30 appstate 4\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 60 --events " + Quote(dir / "events.txt") + " " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto lines = UsageLog(dir / "device");
  ASSERT_GE(lines.size(), 2u);
  // The virtual clock starts at 1 s and runs 60 frames of 1/60 s.
  const long kStartMs = 1000, kEndMs = 2001;
  long previous = 0;
  for (const std::string& line : lines) {
    const long ms = std::stol(line.substr(0, line.find('\t')));
    EXPECT_GE(ms, previous) << line;
    EXPECT_GE(ms, kStartMs) << line;
    EXPECT_LE(ms, kEndMs) << line;
    previous = ms;
  }
  EXPECT_EQ(std::stol(lines.front()), kStartMs);
}

}  // namespace
