// The sample title The Toy Factory played by zuli-host on the virtual
// clock, each catch game from its page of the games spread: the up arrow
// shows the intro, its start button launches the game; the first tutorial
// plays through, the countdown follows, the first round is lost, a restart
// (the conveyor's key code 2, the turnstile's "Retry") plays again, a touch
// skips the tutorial now seen, a round is won (the turnstile turned by the
// finger, the cart dragged under the drops), the turnstile is played
// badly in a third round and lost, and the outro's start button goes on in
// the book. The conveyor's two runs start at the title's first page and go
// on through the book to the gate, which, reached at two moments and left
// alone (its intro starting it), is lost. The intro's and the cards' words
// and the bar's count toward the goal are read by OCR; the music plays
// through each round and no sample reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CatchTitleRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

// Where each state's flat colour shows beside its drawing: a page's left
// half, an intro's or outro's left of the start button, the tutorial card's
// margin, the countdown card's corner, the result cards' rims.
const int kPageX = 100, kPageY = 100;
const int kIntroX = 12, kIntroY = 196;
const int kTutorialX = 10, kTutorialY = 136;
const int kCountX = 170, kCountY = 86;
const int kCardX = 240, kCardY = 68;
// The first tutorial's frames: its rule is spoken meanwhile.
const int kTutorialFrames = 200;
// The pages of the book and the games' intro and outro cards.
const Rgb kBeltPage{210, 120, 40};
const Rgb kTurnstilePage{60, 90, 150};
const Rgb kClosingPage{230, 210, 170};
const Rgb kBeltIntro{120, 60, 20}, kBeltOutro{250, 190, 120};
const Rgb kTurnstileIntro{30, 40, 90}, kTurnstileOutro{150, 170, 240};
// The music, the driving sound and the cues, by their tones.
const double kBeltMusicHz = 349, kTurnstileMusicHz = 294, kDrivingHz = 110, kCatchHz = 1319, kMissHz = 440,
             kTurnHz = 880, kWonHz = 784, kLostHz = 392;

// The words' lines inside the intro's start button, the HUD's buttons
// under the result cards and the cards' title and line.
struct Box {
  int x, y, w, h;
};
const Box kStartButton{202, 214, 76, 24};
const Box kRetry{134, 194, 92, 42}, kContinue{254, 194, 92, 42};
const Box kCardTitle{212, 92, 146, 28}, kCardLine{212, 136, 146, 22};

// Whether OCR reads `word` in the box of frame `frame`.
void ExpectWord(const TempFolder& dir, int frame, const Box& b, const std::string& word) {
  const std::string read = WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), b.x, b.y, b.w, b.h, dir / "ocr");
  EXPECT_NE(read.find(word), std::string::npos)
      << "\"" << word << "\" at frame " << frame << ": read \"" << read << "\"";
}

void ExpectNoneOfThree(const TempFolder& dir, int frame) {
  EXPECT_EQ(0, CountOfThree(dir, frame)) << "\"0/3\" on the bar at frame " << frame;
}

// A result card's words and buttons, read off its first frame, and the
// bar above it with the count the round ended with: short of the goal on
// the lost card, at or past it on the won one.
void ExpectCardWords(const TempFolder& dir, int frame, const char* title, const char* line) {
  SCOPED_TRACE(title);
  ExpectWord(dir, frame, kCardTitle, title);
  ExpectWord(dir, frame, kCardLine, line);
  ExpectWord(dir, frame, kRetry, "retry");
  ExpectWord(dir, frame, kContinue, "continue");
  const int count = CountOfThree(dir, frame);
  if (std::string(title) == "did") {
    EXPECT_GE(count, 3) << "the count on the bar over the won card";
  } else {
    EXPECT_GE(count, 0) << "a count on the bar over the lost card";
    EXPECT_LT(count, 3);
  }
}

// The music in every half second of play from `from` to `to` (its held
// note), and no sample of the whole run at full scale.
void ExpectMusicThroughAndNoClip(const Mix& mix, int from, int to, double hz) {
  for (int f = from; f + 30 <= to; f += 30) EXPECT_GT(mix.Strength(f, f + 30, hz), 0.003) << "the music at frame " << f;
  float loudest = 0;
  for (float v : mix.left) loudest = std::max(loudest, std::abs(v));
  EXPECT_LT(loudest, 32767.0f / 32768) << "a sample at full scale";
}

std::string CopyTitle(const TempFolder& dir, int page) {
  return CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", page);
}

// The runs capture every tenth frame: every frame read below is one.
const int kTen = 10;
RunResult PlayToys(const TempFolder& dir, const std::string& title, const std::string& events, int frames) {
  return Play(dir, title, events, frames, kTen);
}
int Showing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  return FirstShowing(dir, from, to, x, y, colour, kTen);
}

// The loudness (root mean square) of the frames [from, to).
double Rms(const Mix& mix, int from, int to) {
  const std::size_t a = static_cast<std::size_t>(from) * mix.rate / 60;
  const std::size_t b = std::min(static_cast<std::size_t>(to) * mix.rate / 60, mix.left.size());
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += mix.left[i] * mix.left[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// The intro from the up arrow at 200, the game from its start button at
// 300, its first tutorial played through, its rule spoken meanwhile (the
// game's music not yet playing), and the countdown; returns the frame the
// first round runs from.
int ExpectTheStart(const TempFolder& dir, const RunResult& run, const Rgb& page, const Rgb& intro) {
  EXPECT_TRUE(Near(At(dir, 150, kPageX, kPageY), page)) << "the game's page";
  EXPECT_GT(Showing(dir, 200, 300, kIntroX, kIntroY, intro), 0) << "the intro";
  const int tutorial = Showing(dir, 300, 400, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(tutorial, 0) << "the first tutorial\n" << run.output;
  EXPECT_TRUE(Near(At(dir, tutorial + kTutorialFrames - 10, kTutorialX, kTutorialY), kTutorial))
      << "played through, not skipped";
  EXPECT_GT(Rms(ReadMix(dir / "out.wav"), tutorial + 20, tutorial + 140), 0.02) << "the rule spoken";
  const int countdown = Showing(dir, tutorial, 700, kCountX, kCountY, kCountdown);
  EXPECT_GE(countdown, tutorial + kTutorialFrames - 10);
  return countdown + 60;
}

// The restart's tutorial at `restart` and the countdown soon after the
// touch at `touch`, which skips it; returns the frame the countdown shows.
int ExpectTheSkippedTutorial(const TempFolder& dir, int restart, int touch) {
  const int again = Showing(dir, restart, touch, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(again, 0) << "the tutorial again";
  const int skipped = Showing(dir, touch, touch + 60, kCountX, kCountY, kCountdown);
  EXPECT_GT(skipped, 0) << "skipped by the touch";
  return skipped;
}

// A finger held on the turnstile's tracks at 18, 54, 90, 126 and 162
// degrees, 100 px from its pivot (240, 200).
const char* const kToward18 = "145 169";
const char* const kToward54 = "181 119";
const char* const kToward90 = "240 100";
const char* const kToward126 = "299 119";
const char* const kToward162 = "335 169";

TEST(ToyFactoryRun, TheTurnstileGameIsLostLeftAloneWonTurnedTowardEachArrivingItemAndLostHeldTowardTheRocks) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  // Round one: the turnstile left in its middle position, on the rocks'
  // track, where it starts. Round two: the
  // finger shows the far positions, then turns it toward each target and
  // star as it comes to its gate, once toward an obstacle, and away. Round
  // three ("Retry", the tutorial skipped): the finger holds it toward the
  // rocks' track, which brings nothing that scores.
  const std::vector<std::pair<int, const char*>> turns = {{1985, kToward162}, {2005, kToward90}, {2025, kToward54},
                                                          {2270, kToward126}, {2400, kToward18}, {2530, kToward90},
                                                          {2655, kToward18},  {2740, kToward54}, {2820, kToward18},
                                                          {2940, kToward54},  {3040, kToward18}};
  std::string finger;
  for (const auto& turn : turns) finger += std::to_string(turn.first) + " touch " + turn.second + "\n";
  const RunResult run =
      PlayToys(dir, title,
               "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(1870, "180 215") + Tap(1910, "240 150") +
                   finger + "3160 release\n" + Tap(3230, "180 215") + Tap(3270, "240 150") + "3400 touch " + kToward90 +
                   "\n4580 release\n" + Tap(4680, "300 215") + Tap(4760, "240 210"),
               4960);
  ASSERT_EQ(0, run.status) << run.output;
  const int running = ExpectTheStart(dir, run, kTurnstilePage, kTurnstileIntro);
  const int lost = Showing(dir, running, 1870, kCardX, kCardY, kLose);
  EXPECT_GE(lost, running + 1190) << "the 20 s round is lost";
  ExpectWord(dir, Showing(dir, 200, 300, kIntroX, kIntroY, kTurnstileIntro), kStartButton, "start");
  ExpectCardWords(dir, lost, "time", "presents");
  EXPECT_TRUE(Near(At(dir, running + 20, 240, 200), {240, 240, 80})) << "the turnstile's middle position";
  ExpectNoneOfThree(dir, running + 20);
  ExpectTheSkippedTutorial(dir, 1870, 1910);
  const struct {
    int frame;
    Rgb colour;
    const char* what;
  } positions[] = {{2000, {80, 140, 240}, "toward 162 degrees, once the stun of round one's last rock is over"},
                   {2010, {240, 240, 80}, "toward 90 degrees"},
                   {2030, {240, 160, 40}, "toward 54 degrees"},
                   {2290, {80, 200, 120}, "toward 126 degrees"},
                   {2420, {230, 80, 80}, "toward 18 degrees"}};
  for (const auto& p : positions) EXPECT_TRUE(Near(At(dir, p.frame, 240, 200), p.colour)) << p.what;
  // The obstacle let in on the middle track, a rock, stands at its gate,
  // 70 px out, through the stun and is gone once its caught action has played.
  const Rgb obstacle{154, 154, 166};
  EXPECT_TRUE(Near(At(dir, 2590, 240, 130), obstacle)) << "the obstacle held at its gate";
  EXPECT_TRUE(Near(At(dir, 2640, 240, 130), obstacle));
  EXPECT_FALSE(Near(At(dir, 2670, 240, 130), obstacle));
  const int won = Showing(dir, 1910 + 1200, 3230, kCardX, kCardY, kWin);
  EXPECT_GT(won, 0) << "the second round is won\n" << run.output;
  ExpectCardWords(dir, won, "did", "presents");
  const int skipped = ExpectTheSkippedTutorial(dir, 3230, 3270);
  EXPECT_TRUE(Near(At(dir, 3420, 240, 200), {240, 240, 80})) << "held toward the middle track";
  const int badly = Showing(dir, skipped + 1200, 4680, kCardX, kCardY, kLose);
  EXPECT_GT(badly, 0) << "the third round is lost\n" << run.output;
  EXPECT_EQ(0, Showing(dir, skipped, 4680, kCardX, kCardY, kWin));
  EXPECT_GT(Showing(dir, 4685, 4760, kIntroX, kIntroY, kTurnstileOutro), 0) << "\"Continue\" shows the outro";
  EXPECT_GT(Showing(dir, 4765, 4960, kPageX, kPageY, kClosingPage), 0) << "the closing page";

  const Mix mix = ReadMix(dir / "out.wav");
  ExpectMusicThroughAndNoClip(mix, running, lost, kTurnstileMusicHz);
  ExpectMusicThroughAndNoClip(mix, 1910 + 60, won, kTurnstileMusicHz);
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.0006) << "the lost cue";
  // The cue is 0.1 s long: a fifth of the 30-frame window.
  EXPECT_GT(Loudest(mix, 1980, 2015, kTurnHz), 0.0004) << "the turnstile's cue as the finger turns it";
  EXPECT_GT(Loudest(mix, 2530, 2590, kMissHz), 0.0008) << "the penalty cue of the obstacle let in";
  EXPECT_GT(Loudest(mix, 1980, won, kCatchHz), 0.0009) << "targets through the turnstile";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.001) << "the won cue";
  EXPECT_GT(Loudest(mix, skipped, badly, kMissHz), 0.0008) << "rocks let in";
  EXPECT_GT(mix.Strength(badly, badly + 50, kLostHz), 0.0006) << "the lost cue again";
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Toys"), "mini-game 2 tutorial seen"));
}

// The gate's page at `from`, its intro shown by the up arrow then and left
// alone, which starts the game; the round left alone is lost by `to`.
void ExpectGateLeftAloneLost(const TempFolder& dir, int from, int to) {
  EXPECT_TRUE(Near(At(dir, from - 10, kPageX, kPageY), kTurnstilePage)) << "the gate's page";
  EXPECT_GT(Showing(dir, from, from + 100, kIntroX, kIntroY, kTurnstileIntro), 0) << "its intro";
  const int tutorial = Showing(dir, from, from + 400, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(tutorial, 0) << "started by itself";
  const int lost = Showing(dir, tutorial + 1400, to, kCardX, kCardY, kLose);
  EXPECT_GT(lost, 0) << "left alone, the gate's round is lost";
  EXPECT_EQ(0, Showing(dir, tutorial, to, kCardX, kCardY, kWin)) << "and never won";
}

// Where the belt's rubber turns to a yellow cleat on row 70 left of x 80;
// -1 when the row shows no cleat there.
int StripeAt(const TempFolder& dir, int frame) {
  const Rgb black{60, 60, 72}, yellow{243, 194, 74};
  // At a fractional offset one pixel between them is a blend of both.
  for (int x = 2; x < 80; ++x)
    if (Near(At(dir, frame, x, 70), yellow) &&
        (Near(At(dir, frame, x - 1, 70), black) || Near(At(dir, frame, x - 2, 70), black)))
      return x;
  return -1;
}

TEST(ToyFactoryRun, ReachedThroughTheBookTheConveyorAndTheGateLeftAloneAreBothLost) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", 1, 0);
  // From the title page the arrow turns to the conveyor's page. The cart
  // stands at its start under the middle drop: two of the crates drop
  // there, one short of the three that win. "Continue" on the card; the
  // outro, left alone, goes on to the gate's page, whose intro, left alone,
  // starts the game; the turnstile starts on the rocks' track and is lost.
  const RunResult run = PlayToys(dir, title,
                                 Tap(60, "456 136") + "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") +
                                     Tap(1950, "300 215") + "2200 buttons 0x1\n2204 buttons 0\n",
                                 4300);
  ASSERT_EQ(0, run.status) << run.output;
  // Opening a game's intro over a page leaves the page's words unbound, not failed.
  EXPECT_EQ(run.output.find("failed!"), std::string::npos) << run.output;
  const int running = ExpectTheStart(dir, run, kBeltPage, kBeltIntro);
  const int lost = Showing(dir, running + 1190, 1910, kCardX, kCardY, kLose);
  EXPECT_GT(lost, 0) << "the round ends after 20 s without its goal\n" << run.output;
  // One count, on the bar; the floor's lower right shows no white digits.
  ExpectNoneOfThree(dir, running + 10);
  Frame floor;
  ASSERT_TRUE(floor.Read(dir / ("cap/" + std::to_string(running + 10) + ".png")));
  int white = 0;
  for (int y = 248; y < 268; ++y)
    for (int x = 400; x < 480; ++x) white += Near(floor(x, y), {255, 255, 255}) ? 1 : 0;
  EXPECT_EQ(0, white) << "a second count at the floor's lower right";

  // The belt's stripe moves right and wraps: it still starts at the left
  // edge after it has moved on by more than its 40 px period.
  const int a = StripeAt(dir, running + 10), b = StripeAt(dir, running + 40);
  EXPECT_GE(a, 0);
  EXPECT_NE(a, b) << "the stripe moved";
  int later = -1;
  for (int f = running + 880; f <= running + 920 && later < 0; f += kTen) later = StripeAt(dir, f);
  EXPECT_GE(later, 0) << "and wrapped";
  EXPECT_TRUE(ShowsAnywhere(dir, running, lost, 100, 90, 420, 220, {230, 60, 60}, kTen))
      << "the red letter A's crate dropping";

  ExpectGateLeftAloneLost(dir, 2200, 4300);
  const Mix mix = ReadMix(dir / "out.wav");
  ExpectMusicThroughAndNoClip(mix, running, lost, kBeltMusicHz);
  EXPECT_GT(Loudest(mix, running, lost, kCatchHz), 0.0009) << "crates caught";
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.0006) << "the lost cue";
}

TEST(ToyFactoryRun, TheConveyorGameIsLostWithTheCartAsideRestartsByKeyCodeTwoIsWonByDragsAndLeavesForTheGateLeftAlone) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", 1, 0);
  // From the title page the arrow turns to the conveyor's page. Round one: the up arrow (key code 1) drives the cart to
  // the right border, clear of the three drops. Key code 2 on the result, a touch skipping the tutorial; round two: the
  // finger drags the cart from where round one left it under the middle drop, to the left drop for the crate falling
  // there and back; key code 1 on the second result, the outro's start button, and the gate's intro by the up arrow,
  // left alone from there on (a later moment than the run above reaches it).
  const std::string drags =
      "2210 touch 428 245\n2211 touch 400 245\n2212 touch 300 245\n2213 touch 240 245\n2310 release\n"
      "2710 touch 248 245\n2711 touch 200 245\n2712 touch 125 245\n2810 release\n"
      "2830 touch 140 245\n2831 touch 200 245\n2832 touch 250 245\n2910 release\n";
  const RunResult run =
      PlayToys(dir, title,
               Tap(60, "456 136") + "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") +
                   "710 buttons 0x1\n810 buttons 0\n2070 buttons 0x2\n2074 buttons 0\n" + Tap(2110, "240 150") + drags +
                   "3510 buttons 0x1\n3514 buttons 0\n" + Tap(3610, "240 210") + "3800 buttons 0x1\n3804 buttons 0\n",
               5900);
  ASSERT_EQ(0, run.status) << run.output;
  const int running = ExpectTheStart(dir, run, kBeltPage, kBeltIntro);
  const Rgb cart{200, 120, 60};
  // The body's flat colour starts 8 px inside the cart's slanted side.
  EXPECT_EQ(213, Span(dir, 700, 245, cart).first) << "the cart at its start";
  EXPECT_GT(Span(dir, 830, 245, cart).second, 460) << "the up arrow drove it to the right border";
  const int lost = Showing(dir, running, 2070, kCardX, kCardY, kLose);
  EXPECT_GE(lost, running + 1190) << "the 20 s round, longer by a caught bonus, is lost";
  ExpectWord(dir, Showing(dir, 200, 300, kIntroX, kIntroY, kBeltIntro), kStartButton, "start");
  ExpectCardWords(dir, lost, "time", "crates");
  EXPECT_EQ(0, Showing(dir, running, 2070, kCardX, kCardY, kWin));
  const int skipped = ExpectTheSkippedTutorial(dir, 2070, 2110);
  EXPECT_GT(Span(dir, 2200, 245, cart).second, 460) << "the restart keeps the cart where it was";
  EXPECT_LT(Span(dir, 2260, 245, cart).first, 240) << "dragged under the middle drop";
  EXPECT_LT(Span(dir, 2760, 245, cart).first, 150) << "dragged to the left drop";
  const int won = Showing(dir, skipped + 1200, 3510, kCardX, kCardY, kWin);
  EXPECT_GT(won, 0) << "the second round is won by the drags\n" << run.output;
  ExpectCardWords(dir, won, "did", "crates");
  EXPECT_GT(Showing(dir, 3515, 3610, kIntroX, kIntroY, kBeltOutro), 0) << "key code 1 leaves for the outro";
  EXPECT_GT(Showing(dir, 3615, 3760, kPageX, kPageY, kTurnstilePage), 0) << "the games spread's next page";
  ExpectGateLeftAloneLost(dir, 3800, 5900);

  const Mix mix = ReadMix(dir / "out.wav");
  ExpectMusicThroughAndNoClip(mix, running, lost, kBeltMusicHz);
  ExpectMusicThroughAndNoClip(mix, skipped + 60, won, kBeltMusicHz);
  EXPECT_GT(Loudest(mix, 710, 770, kDrivingHz), 0.005) << "the driving sound while the cart moves";
  EXPECT_GT(Loudest(mix, 2210, 2270, kDrivingHz), 0.0012) << "and while it is dragged after the restart";
  EXPECT_GT(Loudest(mix, running, lost, kMissHz), 0.0012) << "crates lost";
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.0006) << "the lost cue";
  EXPECT_GT(Loudest(mix, 2710, won, kCatchHz), 0.0009) << "crates caught in the dragged cart";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.001) << "the won cue";
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Toys"), "mini-game 1 tutorial seen"));
}

TEST(ToyFactoryRun, ALaunchRefusedForItsConfigurationIsTracedAndTheOutroLeadsOnInTheBook) {
  struct Case {
    const char* what;
    int page;
    std::string trace;
    Rgb outro, next;
  } const cases[] = {{"the conveyor without ConfigFilePath", 1, "no \"ConfigFilePath\"", kBeltOutro, kTurnstilePage},
                     {"the turnstile's file cut short", 2,
                      "\"ConfigFilePath\" Data/ToyFactory/MiniGame/Turnstile/Turnstile.xml does not load",
                      kTurnstileOutro, kClosingPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyTitle(dir, c.page);
    if (c.page == 2) {
      const std::string config = title + "/Data/ToyFactory/MiniGame/Turnstile/Turnstile.xml";
      const std::string xml = ReadAll(config);
      WriteAll(config, xml.substr(0, xml.size() / 2));
    } else {
      std::string xml = ReadAll(title + "/Data/config.xml");
      xml = std::regex_replace(xml, std::regex("\\s*<p name=\"ConfigFilePath\"[^>]*Crates.xml\"/>"), "");
      WriteAll(title + "/Data/config.xml", xml);
    }
    const RunResult run =
        PlayToys(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(run.output.find("[CatchObject] the game cannot run: " + c.trace), std::string::npos) << run.output;
    EXPECT_EQ(0, Showing(dir, 300, 900, kTutorialX, kTutorialY, kTutorial)) << "never entered";
    const int outro = Showing(dir, 300, 600, kIntroX, kIntroY, c.outro);
    EXPECT_GT(outro, 0) << "the outro at once";
    EXPECT_LT(outro, 450);
    EXPECT_GT(Showing(dir, 605, 900, kPageX, kPageY, c.next), 0) << "the next page";
  }
}

}  // namespace
