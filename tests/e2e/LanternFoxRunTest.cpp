// The sample title samples/TheLanternFox played by zuli-host on the virtual
// clock: its files as the player reads them, its start, its page turns and a
// second run that resumes where the first one stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LanternFoxRun.h"

namespace {

using namespace LanternFoxRun;

// "storyloom-tool spread dump FILE" without the line of the description's
// time (a checkout gives the description a time of its own).
std::string SpreadDump(const TempFolder& dir, const std::string& file) {
  const std::string out = dir / "dump.txt";
  const int status = std::system((Quote(STORYLOOM_TOOL) + " spread dump " + Quote(file) + " > " + Quote(out)).c_str());
  if (status != 0) return "dump failed: " + file;
  std::string dump = ReadAll(out);
  return std::regex_replace(dump, std::regex("source time: [0-9]+\n"), "");
}

// Every sample's compiled spreads: each dumps as its description does, and a
// copy cut at 300 bytes is refused as the player refuses it.
TEST(SampleFiles, EachCompiledSpreadDumpsAsItsDescriptionAndACutOneIsRefused) {
  TempFolder dir;
  const std::filesystem::path samples = std::filesystem::path(SAMPLE_TITLE).parent_path();
  int twins = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
    if (entry.path().extension() != ".spd") continue;
    ++twins;
    const std::string spd = entry.path().string();
    const std::string xml = entry.path().parent_path() / (entry.path().stem().string() + ".xml");
    const std::string dump = SpreadDump(dir, xml);
    EXPECT_NE(dump.find("page count:"), std::string::npos) << dump;
    EXPECT_EQ(dump, SpreadDump(dir, spd)) << spd << " (its title's generator in tools/samples/)";
    std::string bytes = ReadAll(spd);
    ASSERT_GT(bytes.size(), 300u) << spd;
    bytes.resize(300);
    WriteAll(dir / "cut.spd", bytes);
    const std::string errors = dir / "errors.txt";
    const int raw = std::system((Quote(STORYLOOM_TOOL) + " spread dump " + Quote(dir / "cut.spd") + " > " +
                                 Quote(dir / "cut.txt") + " 2> " + Quote(errors))
                                    .c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << spd;
    EXPECT_EQ(ReadAll(dir / "cut.txt"), "") << spd;
    EXPECT_NE(ReadAll(errors).find("ends at byte 300"), std::string::npos) << ReadAll(errors);
  }
  EXPECT_GE(twins, kSpreads) << "the samples' compiled spreads were found";
}

// storyloom-tool draws a page scene as the player does: the page class is
// there and the pictures beside the scene are found, run from its folder as
// the authoring guide says or from the checkout as the README does.
TEST(SampleFiles, APageSceneRendersAsItPlays) {
  TempFolder dir;
  const std::string folder = kBook + "/Spread01";
  for (const std::string& from : {folder, std::string(SAMPLE_TITLE) + "/../.."}) {
    const std::string scene = from == folder ? "Spread01.xui" : folder + "/Spread01.xui";
    const std::string png = dir / "page.png";
    std::remove(png.c_str());
    const std::string errors = dir / "errors.txt";
    const int raw = std::system(("cd " + Quote(from) + " && " + Quote(STORYLOOM_TOOL) + " scene render " +
                                 Quote(scene) + " --at 0 " + Quote(png) + " > /dev/null 2> " + Quote(errors))
                                    .c_str());
    ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ReadAll(errors);
    EXPECT_EQ(ReadAll(errors).find("is wrong"), std::string::npos) << ReadAll(errors);
    EXPECT_TRUE(Near(PixelOf(png, 300, 70), kPaper1)) << from << ": " << PixelOf(png, 300, 70);
  }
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
  // The last word lights on screen within two frames of the first frame its
  // time in the description reaches, counted from the voice's first frame
  // (the mix begins with the first frame, so the voice starts a frame after
  // its place in the mix): the words keep time with the voice.
  const int voice = speech + 1;
  const int due = voice + static_cast<int>(std::ceil(ends[1] * 60));
  int lit = 0;
  for (int frame = voice; frame < frames && !lit; ++frame) {
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << frame;
    const std::vector<Ink> words = WordsOf(f);
    if (words.size() == 3 && Describe({words[2]}) == "red") lit = frame;
  }
  EXPECT_GE(lit, due) << "the last word lit at frame " << lit;
  EXPECT_LE(lit, due + 2) << "the last word lit at frame " << lit;
}

// An arrow shows at rest or, after a touch on it, in its pressed look; its
// plate is read beside the arrowhead (x = 9 left, 445 right).
bool ArrowAt(const TempFolder& dir, int frame, int x) {
  const Rgb c = At(dir, frame, x, 136);
  return Near(c, kArrow) || Near(c, kArrowPressed);
}

TEST(LanternFoxRun, SwipesArrowsAndKeysTurnTheStoryPagesAndTheLastPageHasNoRightArrow) {
  TempFolder dir;
  const std::string book = CopyBook(dir, 1);
  // Forward and back with each of the three: a swipe, an arrow, a key.
  WriteAll(dir / "events.txt", Swipe(150, 300, -20) + Swipe(250, 200, 20) +
                                   "350 touch 458 136\n354 release\n450 touch 22 136\n454 release\n"
                                   "550 buttons 0x1\n552 buttons 0\n650 buttons 0x2\n652 buttons 0\n");
  const int frames = 740;
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                                   EveryFrame(frames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  auto page = [&](int frame) { return At(dir, frame, 300, 70); };
  // Each turn is seen by the page it leaves and the one it reaches, with both
  // arrows up before it.
  const struct {
    int frame;
    Rgb before, after;
    const char* how;
  } turns[] = {{150, kPaper1, kPaper2, "left swipe"},  {250, kPaper2, kPaper1, "right swipe"},
               {350, kPaper1, kPaper2, "right arrow"}, {450, kPaper2, kPaper1, "left arrow"},
               {550, kPaper1, kPaper2, "key 0x1"},     {650, kPaper2, kPaper1, "key 0x2"}};
  for (const auto& turn : turns) {
    EXPECT_TRUE(Near(page(turn.frame - 2), turn.before)) << turn.how << ": " << page(turn.frame - 2);
    EXPECT_TRUE(ArrowAt(dir, turn.frame - 2, 9)) << turn.how;
    EXPECT_TRUE(ArrowAt(dir, turn.frame - 2, 445)) << turn.how;
    EXPECT_TRUE(Near(page(turn.frame + 40), turn.after)) << turn.how << ": " << page(turn.frame + 40);
  }

  // The reward spread, the book's last page: the left arrow alone.
  TempFolder last;
  const std::string board = CopyBook(last, kBoardSpread);
  run = RunHost(last, "--virtual-clock --frames 150 --capture " + Quote(last / "cap") + " --capture-at 150 " +
                          Quote(STORYLOOM_LIB) + " " + Quote(board));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(At(last, 150, 400, 70), kBoard)) << At(last, 150, 400, 70);
  EXPECT_TRUE(Near(At(last, 150, 9, 136), kArrow)) << At(last, 150, 9, 136);
  EXPECT_TRUE(Near(At(last, 150, 445, 136), kBoard)) << At(last, 150, 445, 136);
}

// A headless run of the sample with captures prints nothing; with --trace
// the player's trace lines come on standard error, none naming its source
// file by the absolute path it was built at, and no call leaves a blank line.
TEST(LanternFoxRun, TheConsoleIsQuietUnlessTheTraceIsAskedFor) {
  TempFolder dir;
  const std::string book = CopyBook(dir, 0);
  const std::string args = "--virtual-clock --frames 900 --capture " + Quote(dir / "cap") +
                           " --capture-at 60,300,900 " + Quote(STORYLOOM_LIB) + " " + Quote(book);
  RunResult quiet = RunHost(dir, args, false);
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
  RunResult traced = RunHost(dir, args);
  ASSERT_EQ(traced.status, 0) << traced.output;
  EXPECT_EQ(traced.output, traced.errors) << "nothing on standard output";
  for (const char* line : {"Clue Index: ", "UserProfile/PlayerProfile(", "Save data loaded.", "TitleStart"})
    EXPECT_NE(traced.errors.find(line), std::string::npos) << line;
  const std::regex builtPath("(^|\\n)/[^ (]*\\.(cpp|h)\\(");
  EXPECT_FALSE(std::regex_search(traced.errors, builtPath)) << traced.errors.substr(0, 2000);
  const std::regex blankLine("(^|\\n)[ \\t\\r]*\\n");
  EXPECT_FALSE(std::regex_search(traced.errors, blankLine)) << traced.errors.substr(0, 2000);
}

// A spread BookConfig.xml names but the title lacks: one line on standard
// error at the turn to it, and the book goes on (its arrows stay, and the
// left one turns back).
TEST(LanternFoxRun, AMissingSpreadIsOneLineAtTheTurnAndTheBookGoesOn) {
  TempFolder dir;
  const std::string book = CopyBook(dir, 1);
  std::system(("rm -r " + Quote(book + "/Data/LanternFox/Spread02")).c_str());
  // The right arrow to page 2, then on to spread 2; the left arrow back.
  WriteAll(dir / "events.txt",
           "500 touch 458 136\n504 release\n800 touch 458 136\n804 release\n"
           "1000 touch 22 136\n1004 release\n");
  RunResult run =
      RunHost(dir,
              "--virtual-clock --frames 1100 --events " + Quote(dir / "events.txt") + " --capture " +
                  Quote(dir / "cap") + " --capture-at 790,990,1100 " + Quote(STORYLOOM_LIB) + " " + Quote(book),
              false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.errors,
            "Storyloom: spread description Data/LanternFox/Spread02/Spread02.xml does not open: no such file\n");
  EXPECT_TRUE(Near(At(dir, 790, 300, 70), kPaper2)) << At(dir, 790, 300, 70);
  EXPECT_TRUE(ArrowAt(dir, 990, 9)) << "the book goes on";
  EXPECT_TRUE(Near(At(dir, 1100, 300, 70), kPaper2)) << "back on spread 1: " << At(dir, 1100, 300, 70);
}

const Rgb kResumeBox{200, 170, 230};

TEST(LanternFoxRun, AfterAnExitOnAStoryPageTheNextStartAsksAndYesGoesOnThereInTheSavedMode) {
  TempFolder dir;
  const std::string book = CopyBook(dir, 1);
  // Run 1: to page 2 of the story, "Read on my own" in the reader's menu
  // (the left-arrow key 0x8 opens it, the reading-mode tab, the item, the right-arrow key 0x4 closes it),
  // then the application manager ends the book.
  WriteAll(dir / "events.txt", Swipe(150, 300, -20) +
                                   "220 buttons 0x8\n222 buttons 0\n280 touch 40 20\n284 release\n"
                                   "340 touch 60 140\n344 release\n400 buttons 0x4\n402 buttons 0\n480 exit\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 500 --events " + Quote(dir / "events.txt") + " " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  std::string dump = SaveDumpOf(dir);
  EXPECT_EQ(SavedWord(dump, "latest spread"), 1) << dump;
  EXPECT_EQ(SavedWord(dump, "latest page"), 2) << dump;
  EXPECT_EQ(SavedWord(dump, "read mode"), 2) << dump;

  // Run 2 on the same device: the title page asks; "Yes" opens spread 1's
  // page 2 with its words unlit, for the reader reads on her own.
  const int frames = 300, answer = 60;
  WriteAll(dir / "events.txt", std::to_string(answer) + " touch 190 156\n" + std::to_string(answer + 6) + " release\n");
  run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                         " --capture " + Quote(dir / "cap") + " --capture-at " + EveryFrame(frames) + " " +
                         Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");
  EXPECT_TRUE(Near(At(dir, answer - 5, 145, 90), kResumeBox)) << At(dir, answer - 5, 145, 90);
  EXPECT_TRUE(Near(At(dir, answer - 5, 300, 70), kCover)) << "over the title page: " << At(dir, answer - 5, 300, 70);
  EXPECT_TRUE(Near(At(dir, frames, 300, 70), kPaper2)) << At(dir, frames, 300, 70);
  for (int frame = answer + 60; frame <= frames; frame += 10) {
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png")));
    EXPECT_EQ(Describe(WordsOf(f)), "black black black black black") << frame;
  }
  dump = SaveDumpOf(dir);
  EXPECT_EQ(SavedWord(dump, "latest spread"), 1) << dump;
  EXPECT_EQ(SavedWord(dump, "latest page"), 2) << dump;
  EXPECT_EQ(SavedWord(dump, "read mode"), 2) << dump;
}

// The resume question answered by keys alone: its "Yes" holds the focus
// ring when it opens, the right arrow (mask 0x4) moves the ring to "No", and
// the A button (mask 0x10) presses the ringed button. The ring is read at
// the left rim of each button, (153, 168) and (253, 168).
const Rgb kRing{40, 90, 200};

TEST(LanternFoxRun, TheResumeQuestionIsAnsweredByKeysAlone) {
  const struct {
    const char* how;
    const char* keys;
    bool goesOn;
  } answers[] = {{"A on Yes", "60 buttons 0x10\n62 buttons 0\n", true},
                 {"right arrow, then A on No", "60 buttons 0x4\n62 buttons 0\n80 buttons 0x10\n82 buttons 0\n", false}};
  for (const auto& answer : answers) {
    TempFolder dir;
    const std::string book = CopyBook(dir, 1);
    // Run 1 leaves the book on the story's second page (its right arrow touched).
    WriteAll(dir / "events.txt", "200 touch 458 136\n204 release\n");
    RunResult run = RunHost(dir, "--virtual-clock --frames 280 --events " + Quote(dir / "events.txt") + " " +
                                     Quote(STORYLOOM_LIB) + " " + Quote(book));
    ASSERT_EQ(run.status, 0) << run.output;
    // Run 2 starts on the title page, which asks.
    std::string xml = ReadAll(book + "/Data/config.xml");
    SetRootKey(xml, "StartSpread", "int", "0");
    WriteAll(book + "/Data/config.xml", xml);
    WriteAll(dir / "events.txt", answer.keys);
    const int frames = 240;
    run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                           " --capture " + Quote(dir / "cap") + " --capture-at " + EveryFrame(frames) + " " +
                           Quote(STORYLOOM_LIB) + " " + Quote(book));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(MissingIn(run.output, true), "") << answer.how;
    EXPECT_TRUE(Near(At(dir, 55, 145, 90), kResumeBox)) << answer.how << ": " << At(dir, 55, 145, 90);
    EXPECT_TRUE(Near(At(dir, 55, 153, 168), kRing)) << answer.how << ": Yes ringed " << At(dir, 55, 153, 168);
    EXPECT_FALSE(Near(At(dir, 55, 253, 168), kRing)) << answer.how;
    if (!answer.goesOn) {
      EXPECT_TRUE(Near(At(dir, 75, 253, 168), kRing)) << answer.how << ": No ringed " << At(dir, 75, 253, 168);
      EXPECT_FALSE(Near(At(dir, 75, 153, 168), kRing)) << answer.how;
    }
    EXPECT_TRUE(Near(At(dir, frames, 300, 70), answer.goesOn ? kPaper2 : kCover))
        << answer.how << ": " << At(dir, frames, 300, 70);
    EXPECT_FALSE(Near(At(dir, frames, 145, 90), kResumeBox)) << answer.how << ": the box closed";
    const std::string dump = SaveDumpOf(dir);
    EXPECT_EQ(SavedWord(dump, "latest spread"), answer.goesOn ? 1 : 0) << answer.how << "\n" << dump;
  }
}

}  // namespace
