// The sample title The Berry Patch played by zuli-host on the virtual
// clock, the berry game reached from the title's first page, the penguins'
// from their page of the games spread: the up arrow
// shows the intro, its start button launches the game; the first tutorial
// plays through, saying the rule, the countdown follows, a first round left
// alone for its first half (nothing caught, the catcher where it started)
// and played badly in its second (the catcher dragged where nothing falls)
// is lost, "Retry" plays again, a touch skips the tutorial now seen,
// drags that follow the falling things catch up to the goal, the win
// page's "Continue" shows
// the outro and its start button goes on in the book. The cards' and the
// intro's words are read as a child sees them, the music plays through
// every round and no sample reaches full scale. Launches refused for their
// configuration come back to the games page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "CatchTitleRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

// Where each state's flat colour shows: the kit's tutorial margin, the
// countdown card's top, the result cards' rims, the intro's and outro's
// margin, the pages' left half; the HUD's bar.
const int kTutorialX = 10, kTutorialY = 136, kCountX = 240, kCountY = 82, kCardX = 240, kCardY = 66, kIntroX = 12,
          kIntroY = 196, kPageX = 100, kPageY = 100;
const Rgb kBar{40, 90, 200};
const Rgb kBerryPage{200, 70, 90};
const Rgb kPenguinPage{70, 140, 210};
const Rgb kEndPage{240, 200, 120};
// The music's held notes and the cues' notes: a catch E6, a miss A4, the
// won chord's last G5, the lost cue's last D4 (the tunes play none of them).
const double kBerryMusicHz = 261.63, kPenguinMusicHz = 174.61, kCatchHz = 1318.5, kMissHz = 440, kWonHz = 784,
             kLostHz = 293.66;

// The words' lines on the intro's start button, under the result cards and
// on the cards (title and line).
struct Box {
  int x, y, w, h;
};
const Box kStartButton{202, 214, 76, 24}, kRetry{134, 194, 92, 42}, kContinue{254, 194, 92, 42},
    kCardTitle{204, 92, 144, 26}, kCardLine{200, 136, 152, 22};

std::string CopyTitle(const TempFolder& dir, int page) {
  return CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", page);
}

// From the game's page to its result: the up arrow at 200 shows the intro,
// its start button at 300 launches the game, the first round runs from
// about 670, left alone until `badly` from 1220 (its second half), "Retry"
// at 1870, the touch at 1910 skips the tutorial, the second round runs
// from about 1975 with `drags`, "Continue" at 3240 and the outro's start
// button at 3370.
std::string Script(const std::string& badly, const std::string& drags) {
  return "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + badly + Tap(1870, "180 215") +
         Tap(1910, "240 100") + drags + Tap(3240, "300 215") + Tap(3370, "240 210");
}
const int kHalf = 1215;  // the first round's first half, left alone, ends

std::string Read(const TempFolder& dir, int frame, const Box& b) {
  return WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), b.x, b.y, b.w, b.h, dir / "ocr");
}

struct Rounds {
  int intro, tutorial, countdown, running, lost, again, won;
};

// The pages and their order that both games' runs share, the words on the
// intro and the cards, the rule said and the music through both rounds.
Rounds ExpectTheRounds(const TempFolder& dir, const RunResult& run, const Rgb& intro, const Rgb& outro,
                       const char* name, const char* lostLine, double musicHz) {
  Rounds r{};
  r.intro = FirstShowing(dir, 200, 300, kIntroX, kIntroY, intro);
  EXPECT_GT(r.intro, 0) << "the intro";
  r.tutorial = FirstShowing(dir, 300, 400, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(r.tutorial, 0) << "the first tutorial\n" << run.output;
  EXPECT_TRUE(Near(At(dir, r.tutorial + 195, kTutorialX, kTutorialY), kTutorial)) << "played through, not skipped";
  r.countdown = FirstShowing(dir, r.tutorial, 630, kCountX, kCountY, kCountdown);
  EXPECT_GE(r.countdown, r.tutorial + 195);
  r.running = FirstShowing(dir, r.countdown, 670, 420, 12, kBar);
  EXPECT_GT(r.running, 0) << "the bar while the round runs";
  r.lost = FirstShowing(dir, r.running, 1870, kCardX, kCardY, kLose);
  EXPECT_GE(r.lost, r.running + 1190) << "the 20 s round is lost";
  EXPECT_EQ(0, FirstShowing(dir, r.running, 1870, kCardX, kCardY, kWin));
  r.again = FirstShowing(dir, 1875, 1910, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(r.again, 0) << "\"Retry\": the tutorial again";
  const int skipped = FirstShowing(dir, 1910, 2010, kCountX, kCountY, kCountdown);
  EXPECT_GT(skipped, 0);
  EXPECT_LT(skipped, r.again + 60) << "skipped by the touch";
  r.won = FirstShowing(dir, skipped + 1200, 3235, kCardX, kCardY, kWin);
  EXPECT_GT(r.won, 0) << "the second round is won\n" << run.output;
  EXPECT_GT(FirstShowing(dir, 3245, 3365, kIntroX, kIntroY, outro), 0) << "\"Continue\" shows the outro";

  // The words as a child sees them.
  const struct {
    int frame;
    Box box;
    std::string word;
  } reads[] = {{r.intro, kStartButton, "start"}, {r.lost, kCardTitle, "time'sup"}, {r.lost, kCardLine, lostLine},
               {r.lost, kRetry, "retry"},        {r.lost, kContinue, "continue"},  {r.won, kCardTitle, "youdidit"},
               {r.won, kCardLine, name},         {r.won, kRetry, "retry"},         {r.won, kContinue, "continue"}};
  for (const auto& read : reads) {
    const std::string words = Read(dir, read.frame, read.box);
    EXPECT_NE(words.find(read.word), std::string::npos) << "frame " << read.frame << ": read \"" << words << "\"";
  }

  // The rule is said through the first tutorial, after its chime; the music
  // plays from the first frame of each round to its last, and no sample
  // reaches full scale.
  const Mix mix = ReadMix(dir / "out.wav");
  for (int f = r.tutorial + 60; f < r.tutorial + 150; f += 30)
    EXPECT_GT(mix.Peak(f, f + 30), 0.05f) << "the rule said at frame " << f;
  for (const auto& round :
       std::vector<std::pair<int, int>>{{r.countdown + 70, r.lost - 10}, {skipped + 70, r.won - 10}})
    for (int f = round.first; f + 30 <= round.second; f += 30)
      EXPECT_GT(mix.Strength(f, f + 30, musicHz), 0.008) << "the music at frame " << f;
  EXPECT_LT(mix.Strength(r.intro, r.intro + 60, musicHz), 0.01) << "none on the intro";
  float loudest = 0;
  for (float v : mix.left) loudest = std::max(loudest, std::fabs(v));
  EXPECT_LT(loudest, 32767.0f / 32768) << "a sample at full scale";
  return r;
}

TEST(BerryPatchRun, ReachedFromTheTitlePageTheBerryGameIsLostLeftAloneAndWonByDraggingTheBasketUnderTheBerries) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1, 0);
  // The title page's arrow turns to the berry game's page. Round one: left alone, the basket stays at its start under
  // Worm2, clear of every berry; then played badly, held under Worm1 (x 142), between the berries. Round two: from
  // there (the basket keeps its place from round to round) under Berry1 (x 72), Berry2 (212) and Berry3 (352) as each
  // falls. The drags start on the basket's top, where the result page's "Continue" lies hidden: it takes no touch.
  const RunResult run =
      Play(dir, title,
           Tap(60, "456 136") +
               Script("1220 touch 282 228\n1221 touch 142 228\n1800 release\n",
                      "2100 touch 142 228\n2101 touch 72 228\n2215 touch 212 228\n2290 touch 352 228\n2440 release\n"),
           3610);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 150, kPageX, kPageY), kBerryPage));
  const Rounds r = ExpectTheRounds(dir, run, {170, 40, 60}, {250, 160, 170}, "berries", "catch3berries", kBerryMusicHz);
  EXPECT_GT(FirstShowing(dir, 3375, 3610, kPageX, kPageY, kPenguinPage), 0) << "the games spread's next page";

  // Berry1 on the tree, then falling; the basket under the finger. It is
  // there within a quarter of a second of the drag from x 72 to 212 (at
  // 2215), under Berry2 at x 200..224.
  EXPECT_TRUE(Near(At(dir, 2100, 72, 42), {224, 40, 60})) << "the berry";
  EXPECT_TRUE(Near(At(dir, 2140, 72, 90), {224, 40, 60})) << "falling";
  const auto basket = Span(dir, 2140, 237, {200, 150, 80});
  EXPECT_LE(basket.first, 60) << "the basket under the berry at x 60..84";
  EXPECT_GE(basket.second, 84);
  const auto followed = Span(dir, 2230, 237, {200, 150, 80});
  EXPECT_LE(followed.first, 200) << "a quarter of a second after the drag";
  EXPECT_GE(followed.second, 224);

  EXPECT_EQ(Span(dir, kHalf, 237, {200, 150, 80}).first, 249) << "left alone, the basket where it started";
  EXPECT_EQ(Span(dir, 1300, 237, {200, 150, 80}).first, 109) << "then dragged between the berries";
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, r.countdown + 60, kHalf, kMissHz), 0.001) << "berries missed in the half left alone";
  EXPECT_LT(Loudest(mix, r.countdown + 60, r.lost, kCatchHz), 0.0008) << "and none caught";
  EXPECT_GT(Loudest(mix, 2170, 2450, kCatchHz), 0.001) << "the catches of round two";
  EXPECT_GT(mix.Strength(r.lost - 10, r.lost + 40, kLostHz), 0.0008) << "the lost cue";
  EXPECT_GT(mix.Strength(r.won - 10, r.won + 40, kWonHz), 0.0015) << "the won cue";

  const std::string dump = SaveDump(dir, "Patch");
  EXPECT_EQ(1, SavedWord(dump, "latest spread"));
  EXPECT_EQ(2, SavedWord(dump, "latest page"));
  EXPECT_EQ(1, SavedWord(dump, "mini-game 3 tutorial seen")) << "slot 3, whose record word the berry game keeps\n"
                                                             << dump;
  EXPECT_EQ(3, SavedWord(dump, "mini-game 2 record")) << "word 17, the berry best";
}

TEST(BerryPatchRun, ThePenguinGameIsLostLeftAloneAndWonWhenPenguinsDropIntoTheDraggedBoat) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  // Penguins, 32 px wide, drop centred on x 90, 240 and 390. Round one: left
  // alone, the boat stays at its start (x 165), between the lines; then
  // played badly, held between the other two lines (the finger at x 324).
  // Round two: dragged from its start,
  // where the restart puts it back, under each penguin as it drops, at 230,
  // 80 and 380.
  const RunResult run =
      Play(dir, title,
           Script("1220 touch 165 175\n1221 touch 324 175\n1800 release\n",
                  "2070 touch 165 175\n2071 touch 240 175\n2140 touch 90 175\n2260 touch 390 175\n2410 release\n"),
           3610);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 150, kPageX, kPageY), kPenguinPage));
  const Rounds r =
      ExpectTheRounds(dir, run, {20, 60, 140}, {160, 210, 250}, "penguins", "catch3penguins", kPenguinMusicHz);
  EXPECT_GT(FirstShowing(dir, 3375, 3610, kPageX, kPageY, kEndPage), 0) << "the closing page";
  // The count toward the goal on the bar, and the one each round ended
  // with over its card.
  EXPECT_EQ(0, CountOfThree(dir, r.running + 20)) << "\"0/3\"";
  const int lost = CountOfThree(dir, r.lost), won = CountOfThree(dir, r.won);
  EXPECT_GE(lost, 0) << "a count over the lost card";
  EXPECT_LT(lost, 3);
  EXPECT_GE(won, 3) << "the count over the won card";

  // The first caught penguin rides in the boat while it moves.
  for (int frame : {2145, 2150}) {
    SCOPED_TRACE(frame);
    const auto boat = Span(dir, frame, 185, {150, 80, 30});
    const auto penguin = Span(dir, frame, 177, {250, 250, 250});
    ASSERT_GT(penguin.first, 0) << "the caught penguin";
    EXPECT_GE(penguin.first, boat.first);
    EXPECT_LE(penguin.second, boat.second);
  }
  EXPECT_LT(Span(dir, 2150, 185, {150, 80, 30}).first, Span(dir, 2145, 185, {150, 80, 30}).first) << "moving";

  EXPECT_EQ(Span(dir, kHalf, 185, {150, 80, 30}).first, 123) << "left alone, the boat where it started";
  EXPECT_GE(Span(dir, 1300, 185, {150, 80, 30}).first, 260) << "then dragged between the other lines";
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, r.countdown + 60, kHalf, kMissHz), 0.001) << "penguins missed in the half left alone";
  EXPECT_LT(Loudest(mix, r.countdown + 60, r.lost, kCatchHz), 0.0008) << "and none caught";
  EXPECT_GT(Loudest(mix, 2090, 2450, kCatchHz), 0.001) << "the catches of round two";
  EXPECT_GT(mix.Strength(r.lost - 10, r.lost + 40, kLostHz), 0.0008) << "the lost cue";
  EXPECT_GT(mix.Strength(r.won - 10, r.won + 40, kWonHz), 0.0015) << "the won cue";
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Patch"), "mini-game 2 tutorial seen"));
}

TEST(BerryPatchRun, ALaunchRefusedForItsConfigurationIsTracedAndTheGamesPageComesBack) {
  struct Case {
    const char* what;
    std::string trace;
  } const cases[] = {{"no ConfigFilePath", "no \"ConfigFilePath\""},
                     {"cut short", "\"ConfigFilePath\" Data/BerryPatch/MiniGame/Berry/Berry.xml does not load"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyTitle(dir, 1);
    if (c.trace != cases[0].trace) {
      const std::string config = title + "/Data/BerryPatch/MiniGame/Berry/Berry.xml";
      const std::string xml = ReadAll(config);
      WriteAll(config, xml.substr(0, xml.size() / 2));
    } else {
      std::string xml = ReadAll(title + "/Data/config.xml");
      xml = std::regex_replace(xml, std::regex("\\s*<p name=\"ConfigFilePath\"[^>]*Berry.xml\"/>"), "");
      WriteAll(title + "/Data/config.xml", xml);
    }
    // The refused game leaves for its outro at once; its start button
    // (at 600) goes on to the games spread's next page.
    const RunResult run =
        Play(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(run.output.find("[CatchObject] the game cannot run: " + c.trace), std::string::npos) << run.output;
    EXPECT_EQ(0, FirstShowing(dir, 300, 900, kTutorialX, kTutorialY, kTutorial)) << "never entered";
    const int outro = FirstShowing(dir, 300, 600, kIntroX, kIntroY, {250, 160, 170});
    EXPECT_GT(outro, 0) << "the outro at once";
    EXPECT_LT(outro, 450);
    EXPECT_GT(FirstShowing(dir, 605, 900, kPageX, kPageY, kPenguinPage), 0) << "the games spread again";
  }
}

}  // namespace
