// The sample title The Berry Patch played by zuli-host on the virtual
// clock, each catch game from its page of the games spread: the up arrow
// shows the intro, its start button launches the game; the first tutorial
// plays through, the countdown follows, a round without catches is lost,
// "Retry" plays again, a touch skips the tutorial now seen, scripted drags
// catch up to the goal, the win page's "Continue" shows the outro and its
// start button goes on in the book. Launches refused for their
// configuration come back to the games page.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CatchTitleRun.h"

namespace {

using namespace CatchTitleRun;

// The HUD's bar and "Retry" pressed, the intro and outro cards and the
// pages of the book.
const Rgb kBar{40, 90, 200};
const Rgb kRetryPressed{30, 90, 40};
const Rgb kBerryPage{200, 70, 90};
const Rgb kPenguinPage{70, 140, 210};
const Rgb kEndPage{240, 200, 120};
// The music and the cues of the title, by their tones.
const double kBerryMusicHz = 330, kPenguinMusicHz = 262, kCatchHz = 1320, kMissHz = 220, kWonHz = 784,
             kLostHz = 196;

std::string CopyTitle(const TempFolder& dir, int page) {
  return CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", page);
}

// From the game's page to its result: the up arrow at 200 shows the intro,
// its start button at 300 launches the game, the first round runs from
// about 490 with the catcher held at `park`, "Retry" at 1760, the touch at
// 1800 skips the tutorial, the second round runs from about 1865 with
// `drags`, "Continue" at 3130 and the outro's start button at 3260.
std::string Script(const std::string& park, const std::string& drags) {
  return "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + park + "1720 release\n" + Tap(1760, "180 215") +
         Tap(1800, "240 100") + drags + Tap(3130, "300 215") + Tap(3260, "240 210");
}

// The pages and their order that both games' runs share; returns the frame
// the second round's result shows.
int ExpectTheRounds(const TempFolder& dir, const RunResult& run, const Rgb& intro, const Rgb& outro) {
  const int introAt = FirstShowing(dir, 200, 300, 240, 100, intro);
  EXPECT_GT(introAt, 0) << "the intro";
  const int tutorial = FirstShowing(dir, 300, 400, 240, 150, kTutorial);
  EXPECT_GT(tutorial, 0) << "the first tutorial\n" << run.output;
  EXPECT_TRUE(Near(At(dir, tutorial + 85, 240, 150), kTutorial)) << "played through, not skipped";
  const int countdown = FirstShowing(dir, tutorial, 520, 240, 136, kCountdown);
  EXPECT_GE(countdown, tutorial + 85);
  const int running = FirstShowing(dir, countdown, 560, 420, 12, kBar);
  EXPECT_GT(running, 0) << "the HUD's bar while the round runs";
  const int lost = FirstShowing(dir, running, 1760, 240, 120, kLose);
  EXPECT_GE(lost, running + 1190) << "the 20 s round is lost";
  EXPECT_EQ(0, FirstShowing(dir, running, 1760, 240, 120, kWin));
  EXPECT_TRUE(Near(At(dir, 1760, 180, 215), kRetryPressed)) << "\"Retry\" pressed";
  const int again = FirstShowing(dir, 1765, 1800, 240, 150, kTutorial);
  EXPECT_GT(again, 0) << "the tutorial again";
  const int skipped = FirstShowing(dir, 1800, 1900, 240, 136, kCountdown);
  EXPECT_GT(skipped, 0);
  EXPECT_LT(skipped, again + 60) << "skipped by the touch";
  const int won = FirstShowing(dir, skipped + 1200, 3125, 240, 120, kWin);
  EXPECT_GT(won, 0) << "the second round is won\n" << run.output;
  EXPECT_GT(FirstShowing(dir, 3135, 3255, 100, 100, outro), 0) << "\"Continue\" shows the outro";
  return won;
}

TEST(BerryPatchRun, TheBerryGameIsLostWithoutCatchesAndWonByDraggingTheBasketUnderTheFallingBerries) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 1);
  // Round one: left alone, the basket stays at its start under Worm2,
  // clear of every berry. Round two: under Berry1 (x 72), Berry2 (212) and
  // Berry3 (352) as each falls, the basket taken low (y 248), below the
  // result page's hidden buttons.
  const RunResult run = Play(dir, title,
                             Script("",
                                    "1990 touch 282 248\n1991 touch 72 248\n2105 touch 212 237\n2180 touch 352 "
                                    "237\n2330 release\n"),
                             3500);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 150, 240, 150), kBerryPage));
  const int won = ExpectTheRounds(dir, run, {170, 40, 60}, {250, 160, 170});
  EXPECT_GT(FirstShowing(dir, 3265, 3500, 240, 150, kPenguinPage), 0) << "the games spread's next page";

  // Berry1 shakes on the tree, then falls; the basket is under the finger.
  EXPECT_TRUE(Near(At(dir, 1990, 72, 42), {250, 150, 20})) << "shaking";
  EXPECT_TRUE(Near(At(dir, 2030, 72, 90), {250, 120, 200})) << "falling";
  const auto basket = Span(dir, 2030, 237, {200, 150, 80});
  EXPECT_LE(basket.first, 60) << "the basket under the berry at x 60..84";
  EXPECT_GE(basket.second, 84);

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, 500, 1680, kBerryMusicHz), 0.1) << "the music while running";
  EXPECT_GT(Loudest(mix, 500, 1680, kMissHz), 0.05) << "berries missed in round one";
  EXPECT_LT(Loudest(mix, 500, 1680, kCatchHz), 0.01) << "and none caught";
  EXPECT_GT(Loudest(mix, 2060, 2340, kCatchHz), 0.05) << "the catches of round two";
  EXPECT_GT(mix.Strength(1690, 1740, kLostHz), 0.05) << "the lost cue";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.05) << "the won cue";

  const std::string dump = SaveDump(dir, "Patch");
  EXPECT_EQ(1, SavedWord(dump, "latest spread"));
  EXPECT_EQ(2, SavedWord(dump, "latest page"));
  EXPECT_EQ(1, SavedWord(dump, "mini-game 3 tutorial seen")) << "slot 3, whose record word the berry game keeps\n" << dump;
  EXPECT_EQ(3, SavedWord(dump, "mini-game 2 record")) << "word 17, the berry best";
}

TEST(BerryPatchRun, ThePenguinGameIsLostWithTheBoatAsideAndWonWhenPenguinsDropIntoIt) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  // Penguins drop at x 80, 230 and 380. Round one: left alone, the boat
  // stays at its start (x 165), between the lines. Round two: dragged from
  // there under each penguin as it drops, at 230, 80 and 380.
  const RunResult run = Play(dir, title,
                             Script("", "1960 touch 165 175\n1961 touch 240 175\n2030 touch 90 175\n2150 touch 390 175\n"
                                        "2300 release\n"),
                             3500);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 150, 240, 150), kPenguinPage));
  const int won = ExpectTheRounds(dir, run, {20, 60, 140}, {160, 210, 250});
  EXPECT_GT(FirstShowing(dir, 3265, 3500, 240, 150, kEndPage), 0) << "the closing page";

  // The first caught penguin rides in the boat while it moves.
  for (int frame : {2035, 2040}) {
    SCOPED_TRACE(frame);
    const auto boat = Span(dir, frame, 188, {150, 80, 30});
    const auto penguin = Span(dir, frame, 170, {250, 250, 250});
    ASSERT_GT(penguin.first, 0) << "the caught penguin";
    EXPECT_GE(penguin.first, boat.first);
    EXPECT_LE(penguin.second, boat.second);
  }
  EXPECT_LT(Span(dir, 2040, 188, {150, 80, 30}).first, Span(dir, 2035, 188, {150, 80, 30}).first) << "moving";

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, 500, 1680, kPenguinMusicHz), 0.1) << "the music while running";
  EXPECT_GT(Loudest(mix, 500, 1680, kMissHz), 0.05) << "penguins missed in round one";
  EXPECT_LT(Loudest(mix, 500, 1680, kCatchHz), 0.01) << "and none caught";
  EXPECT_GT(Loudest(mix, 1980, 2340, kCatchHz), 0.05) << "the catches of round two";
  EXPECT_GT(mix.Strength(1690, 1740, kLostHz), 0.05) << "the lost cue";
  EXPECT_GT(mix.Strength(won, won + 45, kWonHz), 0.05) << "the won cue";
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
    EXPECT_EQ(0, FirstShowing(dir, 300, 900, 240, 150, kTutorial)) << "never entered";
    const int outro = FirstShowing(dir, 300, 600, 100, 100, {250, 160, 170});
    EXPECT_GT(outro, 0) << "the outro at once";
    EXPECT_LT(outro, 450);
    EXPECT_GT(FirstShowing(dir, 605, 900, 240, 150, kPenguinPage), 0) << "the games spread again";
  }
}

}  // namespace
