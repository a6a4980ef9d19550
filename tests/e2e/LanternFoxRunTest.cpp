// The sample title samples/TheLanternFox played by zuli-host on the virtual
// clock: its files as the player reads them, its start, its page turns and a
// second run that resumes where the first one stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const Rgb kLogo{150, 30, 40};
const Rgb kCover{240, 170, 60};
const std::string kBook = std::string(SAMPLE_TITLE) + "/Data/LanternFox";
const int kSpreads = 8;

std::string Spread(int n) {
  const std::string id = (n < 10 ? "0" : "") + std::to_string(n);
  return kBook + "/Spread" + id + "/Spread" + id;
}

// "storyloom-tool spread dump FILE" without the line of the description's
// time (a checkout gives the description a time of its own).
std::string SpreadDump(const TempFolder& dir, const std::string& file) {
  const std::string out = dir / "dump.txt";
  const int status = std::system((Quote(STORYLOOM_TOOL) + " spread dump " + Quote(file) + " > " + Quote(out)).c_str());
  if (status != 0) return "dump failed: " + file;
  std::string dump = ReadAll(out);
  return std::regex_replace(dump, std::regex("source time: [0-9]+\n"), "");
}

TEST(LanternFoxFiles, EachCompiledSpreadLoadsEqualToItsDescription) {
  TempFolder dir;
  for (int n = 0; n < kSpreads; ++n) {
    const std::string xml = SpreadDump(dir, Spread(n) + ".xml");
    EXPECT_NE(xml.find("page count:"), std::string::npos) << xml;
    EXPECT_EQ(xml, SpreadDump(dir, Spread(n) + ".spd")) << "spread " << n << " (tools/samples/make-lanternfox.sh)";
  }
}

// What a run must never trace: a file, cue, visual or control the book
// names and does not have.
const char* const kMissing[] = {"failed", "Failed", "not found", "Can't find", "Can not find", "cannot", "missing",
                                "Unknown"};

std::string MissingIn(const std::string& output) {
  std::string found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    for (const char* word : kMissing)
      if (line.find(word) != std::string::npos) {
        found += line + "\n";
        break;
      }
  return found;
}

// The book copied into dir/LanternFox, opening `spread` without the logo.
std::string CopyBook(const TempFolder& dir, int spread) {
  const std::string book = dir / "LanternFox";
  std::system(("cp -r " + Quote(SAMPLE_TITLE) + " " + Quote(book)).c_str());
  std::string xml = ReadAll(book + "/Data/config.xml");
  SetRootKey(xml, "StartSpread", "int", std::to_string(spread));
  const std::regex logo("\\s*<p name=\"Logo1\"[^>]*/>");
  WriteAll(book + "/Data/config.xml", std::regex_replace(xml, logo, ""));
  return book;
}

TEST(LanternFoxFiles, EverySpreadOpensWithoutAMissingFileCueVisualOrControl) {
  for (int n = 0; n < kSpreads; ++n) {
    TempFolder dir;
    const std::string book = CopyBook(dir, n);
    RunResult run = RunHost(dir, "--virtual-clock --frames 200 " + Quote(STORYLOOM_LIB) + " " + Quote(book));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(MissingIn(run.output), "") << "spread " << n;
    EXPECT_NE(run.output.find("set current path to"), std::string::npos);
  }
}

// The end of each word in seconds, as the text's "TimeParam" in the
// description gives them.
std::vector<double> WordEnds(const std::string& description, const std::string& source) {
  const std::string xml = ReadAll(description);
  std::smatch match;
  const std::regex text("TimeParam=\"([0-9.,]+)\" SourceName=\"" + source + "\"");
  std::vector<double> ends;
  if (!std::regex_search(xml, match, text)) return ends;
  std::istringstream values(match[1].str());
  for (std::string value; std::getline(values, value, ',');) ends.push_back(std::stod(value));
  return ends;
}

// The first frame whose sound is louder than a whisper.
int SpeechStartFrame(const Mix& mix) {
  for (std::size_t i = 0; i < mix.left.size(); ++i)
    if (std::fabs(mix.left[i]) > 0.02f) return static_cast<int>(i * 60 / mix.rate);
  return -1;
}

TEST(LanternFoxRun, TheLogoFadesThenTheTitlePageLightsEachWordAsItIsRead) {
  TempFolder dir;
  const int frames = 480;
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --audio-out " +
                                   Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                                   EveryFrame(frames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(SAMPLE_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  // The logo: half lit on its way in, whole, half lit on its way out.
  auto half = [](const Rgb& c) { return c.r > kLogo.r * 3 / 10 && c.r < kLogo.r * 7 / 10; };
  EXPECT_TRUE(half(At(dir, 30, 100, 60))) << At(dir, 30, 100, 60);
  EXPECT_TRUE(Near(At(dir, 120, 100, 60), kLogo)) << At(dir, 120, 100, 60);
  EXPECT_TRUE(half(At(dir, 210, 100, 60))) << At(dir, 210, 100, 60);

  const Mix mix = ReadMix(dir / "out.wav");
  const int speech = SpeechStartFrame(mix);
  ASSERT_GT(speech, 240) << "the narration after the logo's four seconds";
  EXPECT_TRUE(Near(At(dir, speech + 10, 300, 70), kCover)) << At(dir, speech + 10, 300, 70);
  const std::vector<double> ends = WordEnds(Spread(0) + ".xml", "Title_2");
  ASSERT_EQ(ends.size(), 3u);
  // The middle of each word's time, counted from the first sound of the voice.
  const std::string expected[] = {"red black black", "grey red black", "grey grey red"};
  for (int n = 0; n < 3; ++n) {
    const double middle = ((n ? ends[n - 1] : 0) + ends[n]) / 2;
    const int frame = speech + static_cast<int>(middle * 60);
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << frame;
    EXPECT_EQ(Describe(WordsOf(f)), expected[n]) << "word " << n + 1 << " at frame " << frame;
  }
}

}  // namespace
