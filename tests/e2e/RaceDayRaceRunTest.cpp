// The sample title The Race Day's first race ("MiniGame1", Quernelle, the
// record race) played by zuli-host on the virtual clock from its page of the
// games spread: the up arrow shows the intro and its start button launches
// the race. The tutorial and the countdown play; a tilt takes the racer to
// the lane behind, where it catches six stars (both overlays) and the
// invincibility item and passes the blocks of the lane in front; the race
// ends on the win page and "ExitGame" goes back to the book. The
// accelerometer is set up for the race and given back after it; the pet's
// "PetBg" plays only while the race lives. After "Retry" the race is set up
// again and the ride left in front is bumped by each of its two blocks,
// which show their hit colour and are gone when it ends; the ride arrives
// slower than the first and loses, the first ride's record kept. A copy
// without time is refused.
// The second race ("MiniGame2", DoubleDog, the plain world) shows the
// level's badge on the dog and stores its time in its own word.
#include <gtest/gtest.h>

#include <string>

#include "CatchTitleRun.h"

namespace {

using namespace CatchTitleRun;

const Rgb kStar{250, 250, 0};
const Rgb kSpeedUp{0, 255, 255};
const Rgb kInvincible{255, 255, 255};
const Rgb kIntro{30, 110, 30};
const Rgb kOutro{170, 230, 170};
const double kPetBgHz = 523;

const Rgb kBumped{230, 0, 0};  // the block's hit colour too
const Rgb kRunning{0, 200, 0};
const Rgb kBlock{128, 128, 128};
const Rgb kBadge{0, 120, 120};  // no action of the racer has it
const Rgb kDogIntro{30, 50, 140};
const Rgb kDogOutro{160, 180, 240};

std::string CopyTitle(const TempFolder& dir, int page = 1) {
  return CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", page);
}

// Play with the accelerometer's log in dir/accel.txt.
RunResult PlayRace(const TempFolder& dir, const std::string& title, const std::string& events, int frames) {
  WriteAll(dir / "events.txt", events);
  std::string at;
  for (int f = kEvery; f <= frames; f += kEvery) at += (at.empty() ? "" : ",") + std::to_string(f);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --accel-log " + Quote(dir / "accel.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + at + " " + Quote(STORYLOOM_LIB) +
                          " " + Quote(title));
}

const char kLaunch[] = "200 buttons 0x1\n204 buttons 0\n";

TEST(RaceDayRaceRun, ATiltedRideCatchesTheStarsWinsTheRecordAndGivesTheAccelerometerBack) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // The launch at 300, a tilt toward the lane behind at 560, "ExitGame"
  // on the win page at 1200.
  const std::string events =
      std::string(kLaunch) + Tap(300, "240 210") + "560 tilt 40 0 0\n566 tilt 0 0 0\n" + Tap(1200, "300 195");
  const RunResult run = PlayRace(dir, title, events, 1500);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 250, 100, 100), kIntro)) << "the intro";

  const int tutorial = FirstShowing(dir, 305, 600, 240, 150, kTutorial);
  ASSERT_GT(tutorial, 0) << run.output;
  const int countdown = FirstShowing(dir, tutorial, 700, 240, 136, kCountdown);
  ASSERT_GT(countdown, tutorial);
  // Behind: the stars fly off to the backpack, the racer shows the speed-up
  // and the invincibility overlays.
  EXPECT_TRUE(ShowsAnywhere(dir, 600, 700, 0, 24, 200, 60, kStar)) << "a caught star flies up";
  EXPECT_TRUE(ShowsAnywhere(dir, 650, 900, 60, 40, 180, 140, kSpeedUp)) << "the speed-up overlay";
  EXPECT_TRUE(ShowsAnywhere(dir, 700, 900, 60, 40, 180, 140, kInvincible)) << "the invincibility overlay";
  const int win = FirstShowing(dir, countdown, 1200, 240, 100, kWin);
  ASSERT_GT(win, 0) << run.output;
  EXPECT_EQ(0, FirstShowing(dir, countdown, 1200, 240, 100, kLose));
  EXPECT_GT(FirstShowing(dir, 1205, 1500, 100, 100, kOutro), 0) << "back to the book";

  // The pet's loop sounds while the race lives, not before nor after.
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(Loudest(mix, countdown + 60, win, kPetBgHz), 0.05) << "PetBg";
  EXPECT_LT(Loudest(mix, 100, 300, kPetBgHz), 0.01);
  EXPECT_LT(Loudest(mix, 1300, 1500, kPetBgHz), 0.01);

  // Mode 1 with the race's rate from its start, mode 3 and rate 1 after.
  const std::string accel = ReadAll(dir / "accel.txt");
  const size_t start = accel.find(" mode 1 rate 5\n");
  ASSERT_NE(start, std::string::npos) << accel;
  EXPECT_NE(accel.find(" mode 3 rate 1\n", start), std::string::npos) << accel;
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;

  // The whole seconds of the ride beat the default 30 and are kept in word 15.
  const std::string dump = SaveDump(dir, "RaceDay");
  const long record = SavedWord(dump, "mini-game 0 record");
  EXPECT_GT(record, 0) << dump;
  EXPECT_LT(record, 30) << dump;
  EXPECT_EQ(1, SavedWord(dump, "mini-game 1 tutorial seen"));
}

TEST(RaceDayRaceRun, AfterRetryEachBlockInFrontBumpsTheRideAndVanishesAndTheSlowerArrivalLosesToTheFirstRecord) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // The tilted ride of the first run; "Retry" on the win page at 1200, a
  // touch at 1260 skips the tutorial; no tilt then, so the racer stays in
  // front and runs into the blocks at 450 and 900; "ExitGame" on the lose
  // page at 2300.
  const std::string events = std::string(kLaunch) + Tap(300, "240 210") + "560 tilt 40 0 0\n566 tilt 0 0 0\n" +
                             Tap(1200, "180 195") + Tap(1260, "240 100") + Tap(2300, "300 195");
  const RunResult run = PlayRace(dir, title, events, 2450);
  ASSERT_EQ(0, run.status) << run.output;
  const int countdown = FirstShowing(dir, 305, 700, 240, 136, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  const int won = FirstShowing(dir, countdown, 1200, 240, 100, kWin);
  ASSERT_GT(won, 0) << run.output;

  const int again = FirstShowing(dir, 1205, 1260, 240, 150, kTutorial);
  EXPECT_GT(again, 0) << "\"Retry\": the tutorial again";
  const int skipped = FirstShowing(dir, 1260, 1340, 240, 136, kCountdown);
  ASSERT_GT(skipped, 0);
  EXPECT_LT(skipped, again + 80) << "skipped by the touch";

  // The camera keeps the racer at x 106..136 of the screen; a block it runs
  // into stands just right of it (152, 128). Each block in turn: the racer
  // bumped and the block in its hit colour beside it, then the racer running
  // again and nothing where the block stood.
  int from = skipped;
  for (const char* block : {"the block at 450", "the block at 900"}) {
    const int hit = FirstShowing(dir, from, 2300, 152, 128, kBumped);
    ASSERT_GT(hit, 0) << block << " shows its hit colour";
    EXPECT_TRUE(Near(At(dir, hit, 120, 135), kBumped)) << block << " bumps the racer";
    const int after = hit + 40;
    EXPECT_TRUE(Near(At(dir, after, 120, 135), kRunning)) << "running again after " << block;
    EXPECT_FALSE(Near(At(dir, after, 152, 128), kBumped)) << block << " is gone";
    EXPECT_FALSE(Near(At(dir, after, 152, 128), kBlock)) << block << " is gone";
    EXPECT_FALSE(ShowsAnywhere(dir, after, after + 60, 100, 96, 200, 160, kBlock)) << block << " stays gone";
    from = after;
  }
  // Past both blocks it arrives, slower than the first ride, well before
  // its 20 seconds are up.
  const int lost = FirstShowing(dir, from, 2300, 240, 100, kLose);
  EXPECT_GT(lost, from) << "lost at the finish\n" << run.output;
  EXPECT_LT(lost, skipped + 1100) << "before the time is up";
  EXPECT_EQ(0, FirstShowing(dir, skipped, 2300, 240, 100, kWin));
  EXPECT_GT(FirstShowing(dir, 2305, 2450, 100, 100, kOutro), 0) << "back to the book";

  // Mode 1 at each start, mode 3 rate 1 after each world.
  const std::string accel = ReadAll(dir / "accel.txt");
  const size_t first = accel.find(" mode 1 rate 5\n");
  ASSERT_NE(first, std::string::npos) << accel;
  const size_t between = accel.find(" mode 3 rate 1\n", first);
  ASSERT_NE(between, std::string::npos) << accel;
  EXPECT_NE(accel.find(" mode 1 rate 5\n", between), std::string::npos) << "set up again for the retry\n" << accel;
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;

  // The first ride's whole seconds stay: the lost ride stores nothing.
  const std::string dump = SaveDump(dir, "RaceDay");
  const long seconds = SavedWord(dump, "mini-game 0 record");
  EXPECT_GE(seconds, (won - countdown) / 60 - 4) << dump;
  EXPECT_LE(seconds, (won - countdown) / 60 + 1) << dump;
}

TEST(RaceDayRaceRun, ARaceWithoutTimeIsRefusedAndTheBookComesBack) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  std::string xml = ReadAll(title + "/Data/config.xml");
  const std::string time = "name=\"TotalTime\" type=\"float\" value=\"20\"";
  ASSERT_NE(xml.find(time), std::string::npos);
  xml.replace(xml.find(time), time.size(), "name=\"TotalTime\" type=\"float\" value=\"0\"");
  WriteAll(title + "/Data/config.xml", xml);
  const RunResult run = PlayRace(dir, title, std::string(kLaunch) + Tap(300, "240 210"), 600);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("[DerUvad] the game cannot run: \"TotalTime\" is missing or not above 0"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(0, FirstShowing(dir, 300, 600, 240, 150, kTutorial)) << "never started";
  EXPECT_GT(FirstShowing(dir, 300, 600, 100, 100, kOutro), 0) << "the outro at once";
  const std::string accel = ReadAll(dir / "accel.txt");
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;
}

TEST(RaceDayRaceRun, TheDogRacesWithItsBadgeInThePlainWorldWinsAndStoresItsTimeToo) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  const RunResult run = PlayRace(dir, title, std::string(kLaunch) + Tap(300, "240 210") + Tap(1200, "300 195"), 1500);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 250, 100, 100), kDogIntro)) << "the intro";
  const int countdown = FirstShowing(dir, 305, 700, 240, 136, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  // The level's badge ("param3") rides on the dog.
  EXPECT_TRUE(ShowsAnywhere(dir, countdown + 100, 900, 60, 100, 200, 220, kBadge)) << "the dog's badge";
  const int win = FirstShowing(dir, countdown, 1200, 240, 100, kWin);
  ASSERT_GT(win, 0) << run.output;
  EXPECT_GT(FirstShowing(dir, 1205, 1500, 100, 100, kDogOutro), 0) << "back to the book";
  const std::string accel = ReadAll(dir / "accel.txt");
  EXPECT_NE(accel.find(" mode 1 rate 5\n"), std::string::npos) << accel;
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;
  // The plain world stores the ride's whole seconds too, in its own word.
  const std::string dump = SaveDump(dir, "RaceDay");
  EXPECT_GT(SavedWord(dump, "mini-game 1 record"), 0) << dump;
  EXPECT_LE(SavedWord(dump, "mini-game 0 record"), 0) << dump;
}

}  // namespace
