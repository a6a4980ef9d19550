// Each sample title under seeded random play: taps, drags, keys and tilts
// in the book and inside its games, each game launched from its page and
// from the reader's menu, round after round. Many frames must end in a
// normal exit, with no sanitizer report, every game run early on and a heap
// that does not grow once the book has been played for a while.
//
// CI runs a short form of one round, at least kSettledFrame + kHeapWindow
// frames: the sanitizer build plays some 200 frames a second on one core,
// and the five titles share CI's two cores with the other tests.
// STORYLOOM_SOAK_FRAMES=100000 runs the full length; STORYLOOM_SOAK_SEED=N
// repeats the run of a printed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EventScript.h"
#include "HostRun.h"
#include "SoakScript.h"

namespace {

using namespace HostRun;

// The heap is first read after the book has been played for a while and
// the skins, fonts and cues it keeps are loaded (halfway in a shorter run).
const long kSettledFrame = 10000;
const long long kHeapSlack = 4ll * 1024 * 1024;
// What is live at one frame swings by megabytes with what is open and
// playing then (a game's pictures and world, the reader's menu, a spread's
// pictures, the narration of the reading mode), and a game or a state may
// last thousands of frames: the heap "at" a frame is the least of readings
// every kHeapStep frames over the kHeapWindow frames up to it, what stays
// live between them, which a leak raises. (Their median followed the game
// that happened to be open and swung by 8 MiB over a long run without a
// leak.)
const long kHeapWindow = 5000;
const long kHeapStep = 100;

// Every game must have run within the first frames played inside games.
const long kGameFramesToReachAll = 5000;

// The run's length (`ci` without STORYLOOM_SOAK_FRAMES); 0 when that is
// not a number of at least 1000.
long FramesToPlay(long ci) {
  const char* text = std::getenv("STORYLOOM_SOAK_FRAMES");
  if (!text || !*text) return ci;
  char* end = nullptr;
  const long frames = std::strtol(text, &end, 10);
  return *end == '\0' && frames >= 1000 ? frames : 0;
}

// CI plays a fixed seed per title, so that a red run is the code's doing
// and repeats as it is; elsewhere each run explores a new one.
uint64_t SeedToPlay(uint64_t ciSeed) {
  const char* text = std::getenv("STORYLOOM_SOAK_SEED");
  if (text && *text) return std::strtoull(text, nullptr, 10);
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") return ciSeed;
  return (static_cast<uint64_t>(std::random_device()()) << 32) | std::random_device()();
}

// The lines in which a sanitizer reports a fault.
std::string SanitizerReports(const std::string& output) {
  std::string found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
      found += line + "\n";
  return found;
}

// The least of the readings after frame `from` up to frame `to`.
long long FloorOver(const std::map<long, long long>& heap, long from, long to) {
  long long least = 0;
  for (auto at = heap.upper_bound(from); at != heap.end() && at->first <= to; ++at)
    if (!least || at->second < least) least = at->second;
  return least;
}

std::string Tail(const std::string& text, size_t size = 4000) {
  return text.size() <= size ? text : "..." + text.substr(text.size() - size);
}

using SoakScript::Step;

// A key pressed, or a tap, then `wait` frames.
Step Press(unsigned mask, long wait) { return {0, 0, mask, wait}; }
Step Touch(int x, int y, long wait) { return {x, y, 0, wait}; }

// The reader's menu opened and its contents tab shown; a preview then opens
// its spread at the first page.
const std::vector<Step> kContents = {Press(0x8, 90), Touch(216, 19, 90)};

struct SoakTitle {
  const char* name;
  std::string folder;
  uint64_t ciSeed;
  // The contents' preview of the games spread, then what leads to its first
  // page from there.
  std::vector<Step> toFirstGame;
  // Per game: launch to leaving, the intro, tutorial and countdown of a
  // first play and the whole of a game that ends with its time.
  std::vector<long> visitFrames;
  // For a title whose world games have no exit while they play: their
  // longest round from the intro's start button to the result card, which
  // the way back to the book waits out (SoakScript::Title::waitOut).
  long waitOut = 0;
};

void PrintTo(const SoakTitle& title, std::ostream* out) { *out << title.name; }

std::vector<SoakTitle> Titles() {
  const Step gamesSpread = Touch(165, 216, 200);  // the second preview: spread 1
  return {
      // The fair is spread 7, after the glossary's spread 6 (the third preview).
      {"TheLanternFox", SAMPLE_TITLE, 20261217, {Touch(240, 216, 200), Touch(458, 136, 200)}, {1400, 1400, 1400}},
      {"TheBerryPatch", BERRYPATCH_TITLE, 20261218, {gamesSpread}, {1250, 1250}},
      {"TheToyFactory", TOYFACTORY_TITLE, 20261219, {gamesSpread}, {1250, 1250}},
      // The tow truck's 15 seconds, Skelvane's 30, the dog's record run's 30,
      // each after its rule and a countdown of a second a number.
      // A visit's launch from the menu comes 470 frames before the intro's
      // start button: each world game's round is waited out from that button.
      {"TheChase", CHASE_TITLE, 20261220, {gamesSpread}, {1650, 2800, 2750}, 2800 - 470},
      // The races likewise; the train's ride after its rule and a countdown
      // of a second a number too.
      {"TheRaceDay", RACEDAY_TITLE, 20261221, {gamesSpread}, {2100, 2100, 1350}, 2100 - 470},
  };
}

// The image cache keeps the decoded pictures of what was shown lately, up to
// its budget (8 MiB unless the title says): the live heap on one page swung
// by 4 MB with whether the fair had been open just before. The soak plays
// with the least budget, 1 MiB, so the cache still fills and evicts while
// what it holds stays well inside the heap's slack.
void SmallestImageCache(const std::string& title) {
  const std::string config = title + "/Data/config.xml";
  std::string xml = ReadAll(config);
  ASSERT_EQ(xml.find("<node name=\"Debug\""), std::string::npos) << "the title sets its own debug keys";
  const size_t end = xml.rfind("</config>");
  ASSERT_NE(end, std::string::npos) << config;
  xml.insert(end,
             "  <node name=\"Debug\" nodeType=\"childNode\">\n"
             "    <props nodeType=\"nodeProperty\">\n"
             "      <p name=\"ImageCacheMaxSizeMB\" type=\"unsigned int\" value=\"1\"/>\n"
             "    </props>\n"
             "  </node>\n");
  WriteAll(config, xml);
}

// The slot digits of the title's game entries ("MiniGame3" is 3), in the
// order its book lists them: the order the menu's buttons and the games
// spread's pages take them.
std::vector<int> SlotsOf(const std::string& title) {
  std::vector<int> slots;
  for (const auto& entry : std::filesystem::directory_iterator(title + "/Data")) {
    const std::string book = entry.path().string() + "/BookConfig.xml";
    if (!std::filesystem::exists(book)) continue;
    const std::string xml = ReadAll(book);
    for (size_t at = xml.find("<MiniGame "); at != std::string::npos; at = xml.find("<MiniGame ", at + 1)) {
      const size_t name = xml.find("Name=\"MiniGame", at);
      int slot = 0;
      if (name != std::string::npos && std::sscanf(xml.c_str() + name, "Name=\"MiniGame%d", &slot) == 1)
        slots.push_back(slot);
    }
  }
  return slots;
}

// The games started, as the player traces them ("[MiniGame] MiniGame2 runs
// PenguinCatch"), each with the frame of the heap reading before it.
std::vector<std::pair<long, int>> Launches(const std::string& output) {
  std::vector<std::pair<long, int>> launches;
  long frame = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    long bytes = 0;
    int game = 0;
    if (std::sscanf(line.c_str(), "heap: %ld %ld", &frame, &bytes) == 2) continue;
    const size_t at = line.find("[MiniGame] MiniGame");
    if (at != std::string::npos && std::sscanf(line.c_str() + at, "[MiniGame] MiniGame%d runs", &game) == 1)
      launches.push_back({frame, game});
  }
  return launches;
}

// The frames played inside games by the script's visits before `frame`.
long GameFramesBefore(const std::vector<SoakScript::Visit>& visits, long frame) {
  long frames = 0;
  for (const SoakScript::Visit& visit : visits) frames += std::max(0l, std::min(frame, visit.to) - visit.from);
  return frames;
}

SoakScript::Title ScriptTitle(const SoakTitle& title, int games) {
  SoakScript::Title out;
  out.games = games;
  out.toFirstGame = kContents;
  out.toFirstGame.insert(out.toFirstGame.end(), title.toFirstGame.begin(), title.toFirstGame.end());
  out.visitFrames = title.visitFrames;
  out.waitOut = title.waitOut;
  return out;
}

TEST(SoakScript, IsTheSameForASeedAndHoldsOnlyPlayThatEndsWithinTheRun) {
  SoakScript::Title games = ScriptTitle(Titles()[0], 3);
  const long frames = SoakScript::RoundFrames(games) + 3000;
  for (const SoakScript::Title& title : {SoakScript::Title(), games}) {
    const std::string script = SoakScript::Make(7, frames, title).events;
    EXPECT_EQ(script, SoakScript::Make(7, frames, title).events);
    EXPECT_NE(script, SoakScript::Make(8, frames, title).events);
    ZuliHost::EventScript parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(script, error)) << error;
    std::map<ZuliHost::ScriptEvent::Kind, int> kinds;
    bool touching = false;
    long buttons = 0, last = 0;
    for (const ZuliHost::ScriptEvent& event : parsed.Events()) {
      ++kinds[event.kind];
      EXPECT_GE(event.frame, 1);
      EXPECT_LE(event.frame, frames);
      EXPECT_GE(event.frame, last) << "in frame order";
      last = event.frame;
      if (event.kind == ZuliHost::ScriptEvent::Touch) touching = true;
      if (event.kind == ZuliHost::ScriptEvent::Release) touching = false;
      if (event.kind == ZuliHost::ScriptEvent::Buttons) buttons = event.args[0];
    }
    // Play of every kind, and nothing that would stop, pause or save the book.
    using Kind = ZuliHost::ScriptEvent::Kind;
    EXPECT_EQ(kinds.size(), 4u);
    for (Kind kind : {Kind::Touch, Kind::Release, Kind::Buttons, Kind::Tilt}) EXPECT_GT(kinds[kind], 20) << kind;
    EXPECT_FALSE(touching);
    EXPECT_EQ(buttons, 0);
    EXPECT_GT(last, frames - 500) << "a run with games ends with the steps that leave one";
  }
}

TEST(SoakScript, ARoundVisitsEachGameFromTheMenuAndThenFromItsPageInsideTheRun) {
  const SoakScript::Title title = ScriptTitle(Titles()[0], 3);
  const long round = SoakScript::RoundFrames(title);
  // One round exactly, then one and half a second, which does not fit.
  EXPECT_EQ(SoakScript::Make(7, round, title).visits.size(), 6u);
  const SoakScript::Script script = SoakScript::Make(7, round + round / 2, title);
  ASSERT_EQ(script.visits.size(), 6u);
  for (size_t i = 0; i < script.visits.size(); ++i) {
    const SoakScript::Visit& visit = script.visits[i];
    EXPECT_EQ(visit.game, static_cast<int>(i % 3) + 1);
    EXPECT_EQ(visit.fromMenu, i < 3);
    EXPECT_EQ(visit.to - visit.from, 1400);
    if (i > 0) EXPECT_GT(visit.from, script.visits[i - 1].to);
    EXPECT_LE(visit.to, round);
  }
  // The menu launches a game by its games tab and the game's button, a
  // game's page by the overlay's forward arrow; each visit is left by
  // "ExitGame".
  const auto at = [&](long frame, const std::string& what) {
    return script.events.find("\n" + std::to_string(frame) + " " + what + "\n") != std::string::npos;
  };
  EXPECT_TRUE(at(script.visits[1].from, "buttons 0x8"));
  EXPECT_TRUE(at(script.visits[1].from + 90, "touch 302 19"));
  EXPECT_TRUE(at(script.visits[1].from + 180, "touch 348 176"));
  EXPECT_TRUE(at(script.visits[1].to, "touch 460 12"));
  EXPECT_TRUE(at(script.visits[4].from, "touch 458 136"));
  // The page road reads on one's own, in which a game's page starts its
  // game; the run ends on the book's first spread.
  const auto firstAfter = [&](long frame, const std::string& what) {
    std::istringstream lines(script.events);
    long of = 0;
    for (std::string line; std::getline(lines, line);)
      if (std::sscanf(line.c_str(), "%ld", &of) == 1 && of >= frame && line.substr(line.find(' ') + 1) == what)
        return of;
    return -1l;
  };
  const long ownReading = firstAfter(script.visits[2].to, "touch 78 142");
  EXPECT_GT(ownReading, 0);
  EXPECT_LT(ownReading, script.visits[3].from);
  const long firstSpread = firstAfter(script.visits[5].to, "touch 90 216");
  EXPECT_GT(firstSpread, firstAfter(script.visits[5].to, "touch 78 142"));
  EXPECT_GT(firstSpread, round + round / 2 - 700);

  // A title with a game that nothing leaves while it plays: the way back to
  // the book before each launch from the menu waits a round out after the
  // first pass's start button (random play in the book or a "Retry" may
  // have started one), a visit's own leave does not (its game ends within
  // the visit), and the round still holds its six visits.
  SoakScript::Title waited = title;
  waited.waitOut = 900;
  const SoakScript::Script slow = SoakScript::Make(7, SoakScript::RoundFrames(waited), waited);
  ASSERT_EQ(slow.visits.size(), 6u);
  const auto slowAt = [&](long frame, const std::string& what) {
    return slow.events.find("\n" + std::to_string(frame) + " " + what + "\n") != std::string::npos;
  };
  // The two passes (380 frames each, the wait between them) and the box and
  // menu cleared (410) before the menu's key.
  const long toBook = 380 + 900 + 380 + 410;
  for (const SoakScript::Visit& visit : slow.visits) {
    if (visit.fromMenu) {
      const long leave = visit.from - toBook;
      EXPECT_TRUE(slowAt(leave + 230, "touch 240 210")) << visit.from;
      EXPECT_TRUE(slowAt(leave + 380 + 900, "touch 460 12")) << visit.from;
      EXPECT_TRUE(slowAt(leave + 380 + 900 + 80, "touch 300 195")) << visit.from;
    }
    EXPECT_TRUE(slowAt(visit.to + 380, "touch 460 12")) << visit.to;
  }
}

class TitleSoak : public testing::TestWithParam<SoakTitle> {};

TEST_P(TitleSoak, RandomPlayThroughTheBookAndEveryGameEndsNormallyWithoutSanitizerReportsOrHeapGrowth) {
  const SoakTitle& sample = GetParam();
  TempFolder dir;
  const std::string title = dir / sample.name;
  std::system(("cp -r " + Quote(sample.folder) + " " + Quote(title)).c_str());
  // The device has its voice recorder, which random play starts from the
  // reader's menu (a stand-in that writes its take and ends).
  std::system(("mkdir -p " + Quote(dir / "device/Widgets/Larkspur") + " && cp " + Quote(RECORDER_STAND_IN) + " " +
               Quote(dir / "device/Widgets/Larkspur/libLarkspur.so"))
                  .c_str());
  ASSERT_NO_FATAL_FAILURE(SmallestImageCache(title));
  const std::vector<int> slots = SlotsOf(title);
  const int games = static_cast<int>(slots.size());
  ASSERT_GT(games, 0) << sample.name;
  const SoakScript::Title plan = ScriptTitle(sample, games);
  const long round = (SoakScript::RoundFrames(plan) + kHeapStep - 1) / kHeapStep * kHeapStep;
  const long frames = FramesToPlay(std::max(kSettledFrame + kHeapWindow, round));
  ASSERT_GT(frames, 0) << "STORYLOOM_SOAK_FRAMES needs a number of frames, at least 1000";
  const uint64_t seed = SeedToPlay(sample.ciSeed);
  const long settled = frames >= kSettledFrame + kHeapWindow ? kSettledFrame : frames / 2;
  std::cout << "soak: " << sample.name << ", seed " << seed << ", " << frames << " frames (STORYLOOM_SOAK_SEED=" << seed
            << " STORYLOOM_SOAK_FRAMES=" << frames << " repeats it)" << std::endl;
  RecordProperty("seed", std::to_string(seed));

  const SoakScript::Script script = SoakScript::Make(seed, frames, plan);
  WriteAll(dir / "soak.txt", script.events);
  // A reading every kHeapStep frames: the heap's, and the frame a game's
  // trace line comes after.
  std::string readings;
  for (long frame = kHeapStep; frame <= frames; frame += kHeapStep)
    readings += (readings.empty() ? "" : ",") + std::to_string(frame);
  // The readings and the trace in one stream, in the order they came.
  const std::string output = dir / "host-output.txt";
  const std::string command = "cd " + Quote(dir.Path()) + " && " + Quote(ZULI_HOST) + " --headless --trace --device " +
                              Quote(dir / "device") + " --virtual-clock --frames " + std::to_string(frames) +
                              " --events " + Quote(dir / "soak.txt") + " --heap-at " + readings + " " +
                              Quote(STORYLOOM_LIB) + " " + Quote(title) + " > " + Quote(output) + " 2>&1";
  const int raw = std::system(command.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string run = ReadAll(output);
  EXPECT_EQ(status, 0) << "seed " << seed << "\n" << Tail(run);
  EXPECT_EQ(SanitizerReports(run), "") << "seed " << seed;
  // A launched game that had nothing to run.
  EXPECT_EQ(Count(run, "no game to host"), 0u) << "seed " << seed;
  // A sample holds every file it names and every game it lists starts: the
  // console's own lines (a missing or unreadable file, a refused game) stay away.
  std::string told;
  for (std::size_t at = run.find("Storyloom: "); at != std::string::npos; at = run.find("Storyloom: ", at + 1))
    if (at == 0 || run[at - 1] == '\n') told += run.substr(at, run.find('\n', at) - at + 1);
  EXPECT_EQ(told, "") << "seed " << seed;

  // Every game run, the first time within the frames played in games.
  std::map<int, int> launches;
  std::map<int, long> firstWithin;
  for (const auto& [frame, game] : Launches(run)) {
    if (!launches[game]++) firstWithin[game] = GameFramesBefore(script.visits, frame + kHeapStep);
  }
  std::cout << "soak: launches";
  for (int game : slots) std::cout << " MiniGame" << game << " " << launches[game];
  std::cout << " (" << script.visits.size() << " visits)" << std::endl;
  for (int game : slots) {
    EXPECT_GT(launches[game], 0) << "MiniGame" << game << " never ran; seed " << seed;
    if (launches[game]) EXPECT_LE(firstWithin[game], kGameFramesToReachAll) << "MiniGame" << game << "; seed " << seed;
  }

  const std::map<long, long long> heap = HeapByFrame(run);
  // The last reading is printed only when the run reached its last frame.
  ASSERT_EQ(heap.count(frames / kHeapStep * kHeapStep), 1u) << "seed " << seed << "\n" << Tail(run);
  const long window = std::min(kHeapWindow, settled);
  const long long early = FloorOver(heap, settled - window, settled);
  const long long late = FloorOver(heap, frames - window, frames);
  std::cout << "soak: heap " << early << " bytes at frame " << settled << ", " << late << " at frame " << frames
            << std::endl;
  EXPECT_LE(std::llabs(late - early), kHeapSlack) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Samples, TitleSoak, testing::ValuesIn(Titles()),
                         [](const testing::TestParamInfo<SoakTitle>& info) { return std::string(info.param.name); });

}  // namespace
