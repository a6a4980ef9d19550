// The sample title under seeded random play (its fair's games left out):
// taps, drags, keys and tilts for many frames must end in a normal exit,
// with no sanitizer report and a heap that does not grow once the book has
// been played for a while.
//
// CI runs a short form of kCiFrames: the sanitizer build plays some 200
// frames a second on one core, so the full 100,000 frames would take most of
// CI's ten minutes on its two cores with the other tests beside it.
// STORYLOOM_SOAK_FRAMES=100000 runs the full length; STORYLOOM_SOAK_SEED=N
// repeats the run of a printed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "EventScript.h"
#include "HostRun.h"
#include "SoakScript.h"

namespace {

using namespace HostRun;

const long kCiFrames = 30000;
// The heap is first read after the book has been played for a while and
// the skins, fonts and cues it keeps are loaded (halfway in a shorter run).
const long kSettledFrame = 10000;
const long long kHeapSlack = 4ll * 1024 * 1024;
// What is live at one frame swings by megabytes with what is open and
// playing then (the reader's menu, a spread's pictures, the narration of the
// reading mode), and a state may last a thousand frames: the heap "at" a
// frame is the median of readings every kHeapStep frames over the
// kHeapWindow frames up to it.
const long kHeapWindow = 5000;
const long kHeapStep = 100;

// The run's length; 0 when STORYLOOM_SOAK_FRAMES is not a number of at least 1000.
long FramesToPlay() {
  const char* text = std::getenv("STORYLOOM_SOAK_FRAMES");
  if (!text || !*text) return kCiFrames;
  char* end = nullptr;
  const long frames = std::strtol(text, &end, 10);
  return *end == '\0' && frames >= 1000 ? frames : 0;
}

// CI plays one fixed seed, so that a red run is the code's doing and repeats
// as it is; elsewhere each run explores a new one.
const uint64_t kCiSeed = 20261217;

uint64_t SeedToPlay() {
  const char* text = std::getenv("STORYLOOM_SOAK_SEED");
  if (text && *text) return std::strtoull(text, nullptr, 10);
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") return kCiSeed;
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

// The median of the readings after frame `from` up to frame `to`.
long long MedianOver(const std::map<long, long long>& heap, long from, long to) {
  std::vector<long long> bytes;
  for (auto at = heap.upper_bound(from); at != heap.end() && at->first <= to; ++at) bytes.push_back(at->second);
  if (bytes.empty()) return 0;
  std::nth_element(bytes.begin(), bytes.begin() + bytes.size() / 2, bytes.end());
  return bytes[bytes.size() / 2];
}

std::string Tail(const std::string& text, size_t size = 4000) {
  return text.size() <= size ? text : "..." + text.substr(text.size() - size);
}

TEST(SoakScript, IsTheSameForASeedAndHoldsOnlyPlayThatEndsWithinTheRun) {
  const long frames = 5000;
  const std::string script = SoakScript::Make(7, frames);
  EXPECT_EQ(script, SoakScript::Make(7, frames));
  EXPECT_NE(script, SoakScript::Make(8, frames));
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
  EXPECT_GT(last, frames - 200);
}

TEST(LanternFoxSoak, RandomPlayEndsNormallyWithoutSanitizerReportsOrHeapGrowth) {
  const long frames = FramesToPlay();
  ASSERT_GT(frames, 0) << "STORYLOOM_SOAK_FRAMES needs a number of frames, at least 1000";
  const uint64_t seed = SeedToPlay();
  const long settled = std::min(kSettledFrame, frames / 2);
  std::cout << "soak: seed " << seed << ", " << frames << " frames (STORYLOOM_SOAK_SEED=" << seed
            << " STORYLOOM_SOAK_FRAMES=" << frames << " repeats it)" << std::endl;
  RecordProperty("seed", std::to_string(seed));

  TempFolder dir;
  WriteAll(dir / "soak.txt", SoakScript::Make(seed, frames));
  // The fair's games stay out: a game waits for its own button for as long
  // as random play misses it, and the megabytes it holds meanwhile (its
  // pictures, its music) would read as growth or loss. LanternFoxFairRun
  // plays them.
  const std::string title = dir / "LanternFox";
  std::system(("cp -r " + Quote(SAMPLE_TITLE) + " " + Quote(title)).c_str());
  const std::string book = title + "/Data/LanternFox/BookConfig.xml";
  WriteAll(book, std::regex_replace(ReadAll(book), std::regex(" *<MiniGame SpreadId=[^\n]*\n"), ""));
  const long window = std::min(kHeapWindow, settled);
  std::string readings;
  for (long end : {settled, frames})
    for (long frame = end - window + kHeapStep; frame <= end; frame += kHeapStep)
      readings += (readings.empty() ? "" : ",") + std::to_string(frame);
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " +
                                   Quote(dir / "soak.txt") + " --heap-at " + readings + " " + Quote(STORYLOOM_LIB) +
                                   " " + Quote(title));
  EXPECT_EQ(run.status, 0) << "seed " << seed << "\n" << Tail(run.output);
  EXPECT_EQ(SanitizerReports(run.output), "") << "seed " << seed;
  const std::map<long, long long> heap = HeapByFrame(run.output);
  // The last reading is printed only when the run reached its last frame.
  ASSERT_EQ(heap.count(frames), 1u) << "seed " << seed << "\n" << Tail(run.output);
  const long long early = MedianOver(heap, settled - window, settled);
  const long long late = MedianOver(heap, frames - window, frames);
  std::cout << "soak: heap " << early << " bytes at frame " << settled << ", " << late << " at frame " << frames
            << std::endl;
  EXPECT_LE(std::llabs(late - early), kHeapSlack) << "seed " << seed;
}

}  // namespace
