// The sample title The Toy Factory played by zuli-host on the virtual
// clock, each catch game from its page of the games spread: the up arrow
// shows the intro, its start button launches the game; the first tutorial
// plays through, the countdown follows, the first round is lost, a restart
// (the conveyor's key code 2, the turnstile's "Retry") plays again, a touch
// skips the tutorial now seen, a round is won (the turnstile turned by the
// finger, the cart dragged under the drops), and the outro's start button
// goes on in the book.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CatchTitleRun.h"

namespace {

using namespace CatchTitleRun;

// The pages of the book and the games' intro and outro cards.
const Rgb kBeltPage{210, 120, 40};
const Rgb kTurnstilePage{60, 90, 150};
const Rgb kClosingPage{230, 210, 170};
const Rgb kBeltIntro{120, 60, 20}, kBeltOutro{250, 190, 120};
const Rgb kTurnstileIntro{30, 40, 90}, kTurnstileOutro{150, 170, 240};
// The music, the driving sound and the cues, by their tones.
const double kBeltMusicHz = 349, kTurnstileMusicHz = 294, kDrivingHz = 110, kCatchHz = 1320, kMissHz = 220,
             kTurnHz = 880, kWonHz = 784, kLostHz = 196;

std::string CopyTitle(const TempFolder& dir, int page) {
  return CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", page);
}

// The intro from the up arrow at 200, the game from its start button at
// 300, its first tutorial played through and the countdown; returns the
// frame the first round runs from.
int ExpectTheStart(const TempFolder& dir, const RunResult& run, const Rgb& page, const Rgb& intro) {
  EXPECT_TRUE(Near(At(dir, 150, 240, 150), page)) << "the game's page";
  EXPECT_GT(FirstShowing(dir, 200, 300, 240, 100, intro), 0) << "the intro";
  const int tutorial = FirstShowing(dir, 300, 400, 240, 150, kTutorial);
  EXPECT_GT(tutorial, 0) << "the first tutorial\n" << run.output;
  EXPECT_TRUE(Near(At(dir, tutorial + 85, 240, 150), kTutorial)) << "played through, not skipped";
  const int countdown = FirstShowing(dir, tutorial, 520, 240, 136, kCountdown);
  EXPECT_GE(countdown, tutorial + 85);
  return countdown + 60;
}

// The restart's tutorial at `restart` and the countdown soon after the
// touch at `touch`, which skips it; returns the frame the countdown shows.
int ExpectTheSkippedTutorial(const TempFolder& dir, int restart, int touch) {
  const int again = FirstShowing(dir, restart, touch, 240, 150, kTutorial);
  EXPECT_GT(again, 0) << "the tutorial again";
  const int skipped = FirstShowing(dir, touch, touch + 60, 240, 136, kCountdown);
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

TEST(ToyFactoryRun, TheTurnstileGameIsLostLeftAloneAndWonWithTheFingerTurningItTowardEachArrivingItem) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  // Round one: the turnstile left in its middle position. Round two: the
  // finger shows the far positions, then turns it toward each target and
  // star as it comes to its gate, once toward an obstacle, and away.
  const std::vector<std::pair<int, const char*>> turns = {
      {1875, kToward162}, {1895, kToward54}, {1915, kToward90},  {2160, kToward126},
      {2290, kToward18},  {2420, kToward54}, {2545, kToward18},  {2630, kToward90},
      {2710, kToward18},  {2830, kToward90}, {2930, kToward18}};
  std::string finger;
  for (const auto& turn : turns) finger += std::to_string(turn.first) + " touch " + turn.second + "\n";
  const RunResult run = Play(dir, title,
                             "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(1760, "180 215") +
                                 Tap(1800, "240 150") + finger + "3050 release\n" + Tap(3120, "300 215") +
                                 Tap(3200, "240 210"),
                             3400);
  ASSERT_EQ(0, run.status) << run.output;
  const int running = ExpectTheStart(dir, run, kTurnstilePage, kTurnstileIntro);
  const int lost = FirstShowing(dir, running, 1760, 240, 120, kLose);
  EXPECT_GE(lost, running + 1190) << "the 20 s round is lost";
  EXPECT_TRUE(Near(At(dir, running + 20, 240, 200), {240, 240, 80})) << "the turnstile's middle position";
  ExpectTheSkippedTutorial(dir, 1760, 1800);
  const struct {
    int frame;
    Rgb colour;
    const char* what;
  } positions[] = {{1880, {80, 140, 240}, "toward 162 degrees"}, {1900, {240, 160, 40}, "toward 54 degrees"},
                   {1920, {240, 240, 80}, "toward 90 degrees"},  {2180, {80, 200, 120}, "toward 126 degrees"},
                   {2310, {230, 80, 80}, "toward 18 degrees"}};
  for (const auto& p : positions) EXPECT_TRUE(Near(At(dir, p.frame, 240, 200), p.colour)) << p.what;
  // The obstacle let in on the 54-degree track stands at its gate, 70 px
  // out, through the stun and is gone once its caught action has played.
  const Rgb obstacle{220, 40, 40};
  EXPECT_TRUE(Near(At(dir, 2480, 199, 143), obstacle)) << "the obstacle held at its gate";
  EXPECT_TRUE(Near(At(dir, 2530, 199, 143), obstacle));
  EXPECT_FALSE(Near(At(dir, 2560, 199, 143), obstacle));
  const int won = FirstShowing(dir, 1800 + 1200, 3120, 240, 120, kWin);
  EXPECT_GT(won, 0) << "the second round is won\n" << run.output;
  EXPECT_GT(FirstShowing(dir, 3125, 3200, 240, 120, kTurnstileOutro), 0) << "\"Continue\" shows the outro";
  EXPECT_GT(FirstShowing(dir, 3205, 3400, 240, 120, kClosingPage), 0) << "the closing page";

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, running, lost, kTurnstileMusicHz), 0.1) << "the music while running";
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.05) << "the lost cue";
  // The cue is 0.1 s long: a fifth of the 30-frame window.
  EXPECT_GT(Loudest(mix, 1870, 1905, kTurnHz), 0.02) << "the turnstile's cue as the finger turns it";
  EXPECT_GT(Loudest(mix, 2420, 2480, kMissHz), 0.05) << "the penalty cue of the obstacle let in";
  EXPECT_GT(Loudest(mix, 1870, won, kCatchHz), 0.05) << "targets through the turnstile";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.05) << "the won cue";
  EXPECT_EQ(1, SavedWord(SaveDump(dir, "Toys"), "mini-game 2 tutorial seen"));
}

// Where the belt's stripe turns from black to yellow on row 70 left of
// x 80; -1 when the row shows no stripe there.
int StripeAt(const TempFolder& dir, int frame) {
  const Rgb black{40, 40, 40}, yellow{230, 200, 30};
  // At a fractional offset one pixel between them is a blend of both.
  for (int x = 2; x < 80; ++x)
    if (Near(At(dir, frame, x, 70), yellow) &&
        (Near(At(dir, frame, x - 1, 70), black) || Near(At(dir, frame, x - 2, 70), black)))
      return x;
  return -1;
}

TEST(ToyFactoryRun, TheConveyorGameLeftAloneCatchesTheCratesDroppingIntoTheCartAndFallsShortOfItsGoal) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 1);
  // The cart stands at its start under the middle drop: two of the crates
  // drop there, one short of the three that win.
  const RunResult run = Play(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210"), 1800);
  ASSERT_EQ(0, run.status) << run.output;
  const int running = ExpectTheStart(dir, run, kBeltPage, kBeltIntro);
  const int lost = FirstShowing(dir, running + 1190, 1800, 240, 120, kLose);
  EXPECT_GT(lost, 0) << "the round ends after 20 s without its goal\n" << run.output;

  // The belt's stripe moves right and wraps: it still starts at the left
  // edge after it has moved on by more than its 40 px period.
  const int a = StripeAt(dir, running + 10), b = StripeAt(dir, running + 40);
  EXPECT_GE(a, 0);
  EXPECT_NE(a, b) << "the stripe moved";
  int later = -1;
  for (int f = running + 880; f <= running + 920 && later < 0; f += kEvery) later = StripeAt(dir, f);
  EXPECT_GE(later, 0) << "and wrapped";
  EXPECT_GT(FirstShowing(dir, running, lost, 240, 150, {230, 60, 60}), 0) << "the red letter A's crate dropping";

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, running, lost, kBeltMusicHz), 0.1) << "the music while running";
  EXPECT_GT(Loudest(mix, running, lost, kCatchHz), 0.05) << "crates caught";
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.05) << "the lost cue";
}

TEST(ToyFactoryRun, TheConveyorGameIsLostWithTheCartAsideRestartsByKeyCodeTwoIsWonByDragsAndLeavesByKeyCodeOne) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 1);
  // Round one: the up arrow (key code 1) drives the cart to the right
  // border, clear of the three drops. Key code 2 on the result, a touch
  // skipping the tutorial; round two: the finger drags the cart from where
  // round one left it under the middle drop, to the left drop for the crate
  // falling there and back; key code 1 on the second result, the outro's
  // start button.
  const std::string drags =
      "2100 touch 428 245\n2101 touch 400 245\n2102 touch 300 245\n2103 touch 240 245\n2200 release\n"
      "2600 touch 248 245\n2601 touch 200 245\n2602 touch 125 245\n2700 release\n"
      "2720 touch 140 245\n2721 touch 200 245\n2722 touch 250 245\n2800 release\n";
  const RunResult run = Play(dir, title,
                             "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") +
                                 "600 buttons 0x1\n700 buttons 0\n1960 buttons 0x2\n1964 buttons 0\n" +
                                 Tap(2000, "240 150") + drags + "3400 buttons 0x1\n3404 buttons 0\n" +
                                 Tap(3500, "240 210"),
                             3650);
  ASSERT_EQ(0, run.status) << run.output;
  const int running = ExpectTheStart(dir, run, kBeltPage, kBeltIntro);
  const Rgb cart{200, 120, 60};
  EXPECT_EQ(205, Span(dir, 595, 245, cart).first) << "the cart at its start";
  EXPECT_GT(Span(dir, 720, 245, cart).second, 460) << "the up arrow drove it to the right border";
  const int lost = FirstShowing(dir, running, 1960, 240, 120, kLose);
  EXPECT_GE(lost, running + 1190) << "the 20 s round, longer by a caught bonus, is lost";
  EXPECT_EQ(0, FirstShowing(dir, running, 1960, 240, 120, kWin));
  const int skipped = ExpectTheSkippedTutorial(dir, 1960, 2000);
  EXPECT_GT(Span(dir, 2095, 245, cart).second, 460) << "the restart keeps the cart where it was";
  EXPECT_LT(Span(dir, 2150, 245, cart).first, 240) << "dragged under the middle drop";
  EXPECT_LT(Span(dir, 2650, 245, cart).first, 150) << "dragged to the left drop";
  const int won = FirstShowing(dir, skipped + 1200, 3400, 240, 120, kWin);
  EXPECT_GT(won, 0) << "the second round is won by the drags\n" << run.output;
  EXPECT_GT(FirstShowing(dir, 3405, 3500, 240, 120, kBeltOutro), 0) << "key code 1 leaves for the outro";
  EXPECT_GT(FirstShowing(dir, 3505, 3650, 240, 120, kTurnstilePage), 0) << "the games spread's next page";

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, 600, 660, kDrivingHz), 0.05) << "the driving sound while the cart moves";
  EXPECT_GT(Loudest(mix, 2100, 2160, kDrivingHz), 0.05) << "and while it is dragged after the restart";
  EXPECT_GT(Loudest(mix, running, lost, kMissHz), 0.05) << "crates lost";
  EXPECT_GT(mix.Strength(lost, lost + 50, kLostHz), 0.05) << "the lost cue";
  EXPECT_GT(Loudest(mix, 2600, won, kCatchHz), 0.05) << "crates caught in the dragged cart";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.05) << "the won cue";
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
        Play(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(run.output.find("[CatchObject] the game cannot run: " + c.trace), std::string::npos) << run.output;
    EXPECT_EQ(0, FirstShowing(dir, 300, 900, 240, 150, kTutorial)) << "never entered";
    const int outro = FirstShowing(dir, 300, 600, 240, 120, c.outro);
    EXPECT_GT(outro, 0) << "the outro at once";
    EXPECT_LT(outro, 450);
    EXPECT_GT(FirstShowing(dir, 605, 900, 240, 120, c.next), 0) << "the next page";
  }
}

}  // namespace
