// The sample title The Race Day's first race ("MiniGame1", Quernelle, the
// record race) played by zuli-host on the virtual clock from its page of the
// games spread: the up arrow shows the intro and its start button launches
// the race. The tutorial and the countdown play; a tilt takes the racer to
// the lane behind, where it catches six stars (both overlays) and the
// invincibility item and passes the blocks of the lane in front, and the
// two blocks riding their tracks there, unbumped: one rises and comes down
// again from the start, the other hangs still until its trigger drops it;
// the race ends on the win page and "ExitGame" goes back to the book. The
// blocks stand on the ground's picture. The pet keeps between its short and
// long distance behind the racer in every frame of the ride. The
// accelerometer is set up for the race and given back after it; the pet's
// "PetBg" plays only while the race lives. After "Retry" the race is set up
// again and the ride left in front is bumped by each of its two blocks,
// which show their hit colour and are gone when it ends; its ten seconds
// run out before it arrives, the first ride's record kept. A ride whose
// time runs out first loses and stores nothing; a copy without time is
// refused.
// Reached through the book from the title's first page, the first race is
// won and then, ridden the same, equalled: "as fast as your best", no
// loss, its cards saying so aloud beside the best it set;
// the second race ("MiniGame2", DoubleDog, the plain world) shows the
// level's badge on the dog, is lost left alone and held in the lane
// behind, won fast past the rocks, and stores its time in its own word;
// the train after it, left alone, arrives with no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CatchTitleRun.h"
#include "KeptRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

const Rgb kStar{250, 250, 0};
const Rgb kSpeedUp{0, 255, 255};
const Rgb kInvincible{255, 255, 255};
const Rgb kIntro{30, 110, 30};
const Rgb kOutro{170, 230, 170};
// The pet's patter is a note the race's tune does not have; the tune holds a
// low G.
const double kPetBgHz = 830.61, kTuneHz = 196;

const Rgb kBumped{230, 0, 0};  // the block's hit colour too
const Rgb kRunning{0, 200, 0};
const Rgb kBlock{128, 128, 128};
const Rgb kBadge{0, 120, 120};  // no action of the racer has it
const Rgb kDogIntro{30, 50, 140};
const Rgb kDogOutro{160, 180, 240};
const Rgb kBobBlock{70, 0, 140};
const Rgb kDropBlock{100, 100, 0};
const Rgb kBackFloor{90, 70, 50};      // the lane behind's strip of the ground
const Rgb kFrontFloor{200, 170, 110};  // the lane in front's
const Rgb kRacerFast{250, 130, 0};
const Rgb kPet{120, 70, 30};
const Rgb kPetFast{210, 180, 140};
const Rgb kHudBar{40, 90, 200};
const Rgb kClear{26, 26, 38};  // the title's background, where no layer draws
// The book's pages, the train's intro, outro and record card.
const Rgb kTitlePage{220, 150, 60}, kRacePage{60, 170, 60}, kDogPage{60, 90, 190}, kTrainPage{230, 120, 40},
    kEndPage{240, 200, 120};
const Rgb kTrainIntro{180, 60, 20}, kTrainOutro{250, 200, 150}, kTrainRecord{240, 120, 200};

// A result card's title and line, and the run's time under it.
const int kCardX = 168, kCardW = 206, kTitleY = 54, kLineY = 90;
const int kTimeX = 168, kTimeY = 134, kBestX = 316;

// Each race's start as its HUD scene times it, and how much later the train's
// countdown ends than its runs were first timed by (frame 60 of its HUD).
WorldStart Hud(const char* scene) { return ReadWorldStart(RACEDAY_TITLE "/Data/RaceDay/MiniGame/WorldHud", scene); }
const WorldStart kRaceHud = Hud("QuernelleHUD"), kDogHud = Hud("DogHUD");
const int kRaceRun = kRaceHud.later(), kRaceAgain = kRaceRun + kRaceHud.laterSkipped();
const int kTrainLater =
    WorldStart::Captures(SceneFrame(RACEDAY_TITLE "/Data/RaceDay/MiniGame/Hud/RaceHud.xui", "End321GO") - 60);

std::string CopyTitle(const TempFolder& dir, int page = 1) {
  return CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", page);
}

// The first `from` of the copy's configuration (the first race's node comes
// first) replaced by `to`; false when it has none.
bool ChangeConfig(const std::string& title, const std::string& from, const std::string& to) {
  std::string xml = ReadAll(title + "/Data/config.xml");
  const size_t at = xml.find(from);
  if (at == std::string::npos) return false;
  WriteAll(title + "/Data/config.xml", xml.replace(at, from.size(), to));
  return true;
}

// Play with the accelerometer's log in dir/accel.txt, captured every
// kEvery frames and at every frame from `every` on.
RunResult PlayRace(const TempFolder& dir, const std::string& title, const std::string& events, int frames,
                   int every = 0) {
  WriteAll(dir / "events.txt", events);
  std::string at;
  for (int f = kEvery; f <= frames; ++f)
    if (f % kEvery == 0 || (every > 0 && f >= every)) at += (at.empty() ? "" : ",") + std::to_string(f);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --accel-log " + Quote(dir / "accel.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + at + " " + Quote(STORYLOOM_LIB) +
                          " " + Quote(title));
}

const char kLaunch[] = "200 buttons 0x1\n204 buttons 0\n";
// A tilt toward the lane behind at `at` and back.
std::string Tilt(int at) { return std::to_string(at) + " tilt 40 0 0\n" + std::to_string(at + 6) + " tilt 0 0 0\n"; }
// The first ride: the launch at 300, a tilt toward the lane behind at 560
// (and the HUD's start later).
const std::string kTiltedRide = std::string(kLaunch) + Tap(300, "240 210") + Tilt(560 + kRaceRun);

// How far above the floor of `floor`'s colour the thing of `colour` stands
// in frame f: the rows between its lowest pixel and the floor below its
// middle; -1 when it is not in view or has no floor under it.
int HeightAboveFloor(const Frame& f, const Rgb& colour, const Rgb& floor) {
  int left = 480, right = -1, bottom = -1;
  for (int y = 24; y < 272; ++y)
    for (int x = 0; x < 480; ++x)
      if (Near(f(x, y), colour)) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return -1;
  for (int y = bottom + 1; y < 272; ++y)
    if (Near(f((left + right) / 2, y), floor)) return y - bottom - 1;
  return -1;
}

int HeightAboveFloor(const TempFolder& dir, int frame, const Rgb& colour, const Rgb& floor) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
  return HeightAboveFloor(f, colour, floor);
}

// The left end of the first run, from the top row down, of pixels of
// `colours` that is `width` wide (one more or less for a drawing between
// pixels); -1 when there is none. Runs of another width are other things
// of those colours, or the thing partly hidden.
int LeftOfRun(const Frame& f, std::initializer_list<Rgb> colours, int width) {
  const auto any = [&](int x, int y) {
    for (const Rgb& c : colours)
      if (Near(f(x, y), c)) return true;
    return false;
  };
  for (int y = 24; y < 272; ++y)
    for (int x = 0; x < 480;) {
      if (!any(x, y)) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < 480 && any(x, y)) ++x;
      if (std::abs(x - from - width) <= 1) return from;
    }
  return -1;
}

TEST(RaceDayRaceRun, ATiltedRideCatchesTheStarsWinsTheRecordAndGivesTheAccelerometerBack) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // "ExitGame" on the win page at 1200 (and the HUD's start later).
  const RunResult run = PlayRace(dir, title, kTiltedRide + Tap(1200 + kRaceRun, "300 195"), 1500 + kRaceRun);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Near(At(dir, 250, 12, 196), kIntro)) << "the intro";

  const int tutorial = FirstShowing(dir, 305, 600, 10, 136, kTutorial);
  ASSERT_GT(tutorial, 0) << run.output;
  // The card covers the field from the race's first frame.
  EXPECT_TRUE(Near(At(dir, tutorial - kEvery, 12, 196), kIntro)) << "the intro up to the tutorial";
  const int countdown = FirstShowing(dir, tutorial, 700 + kRaceRun, 170, 86, kCountdown);
  ASSERT_GT(countdown, tutorial);
  const int running = FirstShowing(dir, countdown, 700 + kRaceRun, 466, 12, kHudBar);
  ASSERT_GT(running, countdown);
  const Mix mix = ReadMix(dir / "out.wav");
  ExpectTheRuleThenTheCountdown(dir, mix, kRaceHud, tutorial, countdown, running);
  // Behind: the stars fly off to the backpack, the racer shows the speed-up
  // and the invincibility overlays.
  EXPECT_TRUE(ShowsAnywhere(dir, 600 + kRaceRun, 700 + kRaceRun, 0, 24, 200, 60, kStar)) << "a caught star flies up";
  EXPECT_TRUE(ShowsAnywhere(dir, 650 + kRaceRun, 900 + kRaceRun, 60, 40, 180, 140, kSpeedUp)) << "the speed-up overlay";
  EXPECT_TRUE(ShowsAnywhere(dir, 700 + kRaceRun, 900 + kRaceRun, 60, 40, 180, 140, kInvincible))
      << "the invincibility overlay";
  const int win = FirstShowing(dir, countdown, 1200 + kRaceRun, 240, 34, kWin);
  ASSERT_GT(win, 0) << run.output;
  // The race keeps no score: between the time bar and the way to the finish
  // the HUD's bar is plain, with the stars caught.
  {
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(800 + kRaceRun) + ".png")));
    ASSERT_LT(800 + kRaceRun, win);
    int marked = 0;
    for (int y = 2; y < 19; ++y)
      for (int x = 190; x < 286; ++x) marked += !Near(f(x, y), kHudBar);
    EXPECT_EQ(0, marked) << "a score on the bar";
    // Under the lane in front, the kerb and the verge, not more road.
    int road = 0;
    for (int y = 232; y < 272; ++y)
      for (int x = 0; x < 480; ++x) road += Near(f(x, y), kFrontFloor);
    EXPECT_LT(road, 480 * 40 / 10) << "a flat field under the road";
  }
  // Every layer draws where it shows, round the finish's flag and pole too.
  EXPECT_EQ(0, FirstHole(dir, countdown, win - 1, kClear)) << "a hole in the map";

  // The blocks on their tracks in the lane behind, told by how high they
  // stand above its floor, which the camera does not change: one rises off
  // it and comes down from the start; the other hangs still above it while
  // the racer comes (it moves across the screen only with the camera),
  // then drops onto it. The racer, invincible, meets them unbumped: each
  // shows its hit colour, the racer its overlay, and then it is gone.
  std::vector<int> bob, drop;
  int lastDrop = 0;
  for (int frame = countdown; frame < win; frame += kEvery) {
    const int b = HeightAboveFloor(dir, frame, kBobBlock, kBackFloor);
    const int d = HeightAboveFloor(dir, frame, kDropBlock, kBackFloor);
    if (b >= 0) bob.push_back(b);
    if (d >= 0) drop.push_back(d), lastDrop = frame;
  }
  ASSERT_GE(bob.size(), 4u) << "the rising block in view";
  EXPECT_GE(*std::max_element(bob.begin(), bob.end()) - *std::min_element(bob.begin(), bob.end()), 20)
      << "it rises and comes down";
  ASSERT_GE(drop.size(), 4u) << "the dropping block in view";
  EXPECT_EQ(60, drop[0]) << "hanging before its trigger";
  EXPECT_EQ(60, drop[1]) << "still until its trigger";
  EXPECT_EQ(0, drop.back()) << "dropped onto the floor";
  const int met = FirstShowing(dir, lastDrop, win, 152, 128, kBumped);
  ASSERT_GT(met, 0) << "the dropped block shows its hit colour as the racer meets it";
  EXPECT_TRUE(Near(At(dir, met, 120, 120), kInvincible)) << "the racer unbumped";
  EXPECT_FALSE(ShowsAnywhere(dir, met + 40, win - 5, 100, 40, 480, 240, kDropBlock)) << "then gone";
  // The still blocks in front stand on the floor too, and the ground is its
  // picture: the front lane's strip right under them.
  // (A pixel's row of the slope's rise lies under a block's middle.)
  for (const int frame : {650 + kRaceRun, 800 + kRaceRun}) {
    const int height = HeightAboveFloor(dir, frame, kBlock, kFrontFloor);
    EXPECT_GE(height, 0) << frame;
    EXPECT_LE(height, 1) << frame;
  }
  EXPECT_EQ(0, FirstShowing(dir, countdown, 1200 + kRaceRun, 240, 34, kLose));
  EXPECT_GT(FirstShowing(dir, 1205 + kRaceRun, 1500 + kRaceRun, 12, 196, kOutro), 0) << "back to the book";

  // The pet's loop sounds while the race lives, not before nor after.
  const double petBg = Loudest(mix, running, win, kPetBgHz);
  EXPECT_GT(petBg, 0.0012) << "PetBg";
  // Before and after, the book's spoken pages have a little of its pitch.
  EXPECT_LT(Loudest(mix, 100, 300, kPetBgHz), petBg / 2);
  EXPECT_LT(Loudest(mix, 1300 + kRaceRun, 1500 + kRaceRun, kPetBgHz), petBg / 2);
  // The tune through the ride: its held note in one quarter second of every
  // half (a window across its start again mixes two phases of the note);
  // no sample over -1 dBFS.
  for (int f = running; f + 30 <= win; f += 30)
    EXPECT_GT(std::max(mix.Strength(f, f + 15, kTuneHz), mix.Strength(f + 15, f + 30, kTuneHz)), 0.004)
        << "the tune at " << f;
  ExpectNeverClipped(mix, 1500 + kRaceRun);

  // Mode 1 with the race's rate from its start, mode 3 and rate 1 after.
  const std::string accel = ReadAll(dir / "accel.txt");
  const size_t start = accel.find(" mode 1 rate 5\n");
  ASSERT_NE(start, std::string::npos) << accel;
  EXPECT_NE(accel.find(" mode 3 rate 1\n", start), std::string::npos) << accel;
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;

  // The whole seconds of the ride beat the default 10 and are kept in word
  // 15: the time the won card showed, under its words.
  EXPECT_NE(Words(dir, win + 20, kCardX, kTitleY, kCardW, 22).find("youdidit"), std::string::npos);
  EXPECT_NE(Words(dir, win + 20, kCardX, kLineY, kCardW, 16).find("anewbesttime"), std::string::npos);
  const std::string dump = SaveDump(dir, "RaceDay");
  const long record = SavedWord(dump, "mini-game 0 record");
  EXPECT_GT(record, 0) << dump;
  EXPECT_LT(record, 10) << dump;
  EXPECT_EQ(record, Seconds(Words(dir, win + 20, kTimeX, kTimeY, 68, 24))) << dump;
  EXPECT_EQ(1, SavedWord(dump, "mini-game 1 tutorial seen"));
}

TEST(RaceDayRaceRun, ThePetKeepsBetweenItsShortAndLongDistanceBehindTheRacerInEveryFrameOfTheRide) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // The first ride with the camera's middle on the racer instead of 120
  // ahead of it, so that the pet stays in view up to its long distance (200).
  ASSERT_TRUE(ChangeConfig(title, "name=\"Camera_X_Offset\" type=\"vector3\" v0=\"120\" v1=\"120\" v2=\"120\"",
                           "name=\"Camera_X_Offset\" type=\"vector3\" v0=\"0\" v1=\"0\" v2=\"0\""));
  const RunResult run = PlayRace(dir, title, kTiltedRide, 1200 + kRaceRun, 450 + kRaceRun);
  ASSERT_EQ(0, run.status) << run.output;
  const int countdown = FirstShowing(dir, 305, 700 + kRaceRun, 170, 86, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  const int win = FirstShowing(dir, countdown, 1200 + kRaceRun, 240, 34, kWin);
  ASSERT_GT(win, 0) << run.output;

  // Each frame the racer (running, sped up or under its invincibility
  // overlay, 6 wider each side) and the pet (running or sped up) by their
  // colours; a position is its box's left edge, so the pet's distance is
  // the one between their left edges. Within a frame the racer moves after
  // the pet has kept its distance, so a frame may show up to one racer's
  // step (at most 260 / 60) more or less.
  const int kShort = 40, kLong = 200, kStep = 5;
  int measured = 0, frames = 0, nearest = 1000, farthest = -1;
  for (int frame = countdown + kRaceHud.count(); frame < win - 5; ++frame, ++frames) {
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << frame;
    int racer = LeftOfRun(f, {kRunning, kRacerFast}, 32);
    if (racer < 0 && (racer = LeftOfRun(f, {kInvincible}, 44)) >= 0) racer += 6;
    const int pet = LeftOfRun(f, {kPet, kPetFast}, 24);
    if (racer < 0 || pet < 0) continue;
    ++measured;
    const int gap = racer - pet;
    EXPECT_GE(gap, kShort - kStep) << "frame " << frame;
    EXPECT_LE(gap, kLong + kStep) << "frame " << frame;
    nearest = std::min(nearest, gap);
    farthest = std::max(farthest, gap);
  }
  EXPECT_GE(measured, frames * 9 / 10) << "both in view";
  // Held at the short distance behind the running racer (and again behind
  // the racer held at a block), left far behind while the stars speed the
  // racer past the pet's speed.
  EXPECT_LE(nearest, kShort + 1);
  EXPECT_GE(farthest, 150);
}

TEST(RaceDayRaceRun, AfterRetryEachBlockInFrontBumpsTheRideAndVanishesAndItsTimeRunsOutTheFirstRecordKept) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // The tilted ride of the first run; "Retry" on the win page at 1200, a
  // touch at 1260 skips the tutorial; no tilt then, so the racer stays in
  // front and runs into the blocks at 450 and 900; "ExitGame" on the lose
  // page at 2300 (each later by the HUD's start, the last also by the
  // second countdown).
  const std::string events = kTiltedRide + Tap(1200 + kRaceRun, "180 195") + Tap(1260 + kRaceRun, "240 100") +
                             Tap(2300 + kRaceAgain, "300 195");
  const RunResult run = PlayRace(dir, title, events, 2450 + kRaceAgain);
  ASSERT_EQ(0, run.status) << run.output;
  const int countdown = FirstShowing(dir, 305, 700 + kRaceRun, 170, 86, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  const int won = FirstShowing(dir, countdown, 1200 + kRaceRun, 240, 34, kWin);
  ASSERT_GT(won, 0) << run.output;

  const int again = FirstShowing(dir, 1205 + kRaceRun, 1260 + kRaceRun, 10, 136, kTutorial);
  EXPECT_GT(again, 0) << "\"Retry\": the tutorial again";
  const int skipped = FirstShowing(dir, 1260 + kRaceRun, 1340 + kRaceRun, 170, 86, kCountdown);
  ASSERT_GT(skipped, 0);
  EXPECT_LT(skipped, again + 80) << "skipped by the touch";

  // The camera keeps the racer at x 106..136 of the screen; a block it runs
  // into stands just right of it (152, 128). Each block in turn: the racer
  // bumped and the block in its hit colour beside it, then the racer running
  // again and nothing where the block stood.
  int from = skipped;
  for (const char* block : {"the block at 450", "the block at 900"}) {
    const int hit = FirstShowing(dir, from, 2300 + kRaceAgain, 152, 128, kBumped);
    ASSERT_GT(hit, 0) << block << " shows its hit colour";
    // The racer takes the bump's colour a frame after the block.
    EXPECT_TRUE(Near(At(dir, hit + kEvery, 120, 135), kBumped)) << block << " bumps the racer";
    const int after = hit + 40;
    EXPECT_TRUE(Near(At(dir, after, 120, 135), kRunning)) << "running again after " << block;
    EXPECT_FALSE(Near(At(dir, after, 152, 128), kBumped)) << block << " is gone";
    EXPECT_FALSE(Near(At(dir, after, 152, 128), kBlock)) << block << " is gone";
    EXPECT_FALSE(ShowsAnywhere(dir, after, after + 60, 100, 96, 200, 160, kBlock)) << block << " stays gone";
    from = after;
  }
  // Past both blocks its ten seconds are up before the finish; the card
  // says what to do.
  const int lost = FirstShowing(dir, from, 2300 + kRaceAgain, 240, 34, kLose);
  EXPECT_GT(lost, from) << "lost\n" << run.output;
  EXPECT_NE(Words(dir, lost + 20, kCardX, kLineY, kCardW, 16).find("tooslowthistime"), std::string::npos);
  EXPECT_GE(lost, skipped + kRaceHud.count() + 10 * 60 - 10) << "when the time is up";
  EXPECT_EQ(0, FirstShowing(dir, skipped, 2300 + kRaceAgain, 240, 34, kWin));
  EXPECT_GT(FirstShowing(dir, 2305 + kRaceAgain, 2450 + kRaceAgain, 12, 196, kOutro), 0) << "back to the book";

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
  EXPECT_GE(seconds, (won - countdown - kRaceHud.count()) / 60 - 4) << dump;
  EXPECT_LE(seconds, (won - countdown - kRaceHud.count()) / 60 + 1) << dump;
}

TEST(RaceDayRaceRun, ARideWhoseTimeRunsOutBeforeTheFinishShowsTheLosePageAndStoresNothing) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  // Five seconds: the ride in front, bumped at its first block, is far from
  // the finish then. "ExitGame" on the lose page at 900 (and the HUD's start
  // later).
  ASSERT_TRUE(ChangeConfig(title, "name=\"TotalTime\" type=\"float\" value=\"10\"",
                           "name=\"TotalTime\" type=\"float\" value=\"5\""));
  const RunResult run = PlayRace(
      dir, title, std::string(kLaunch) + Tap(300, "240 210") + Tap(900 + kRaceRun, "300 195"), 1050 + kRaceRun);
  ASSERT_EQ(0, run.status) << run.output;
  const int countdown = FirstShowing(dir, 305, 700 + kRaceRun, 170, 86, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  int go = countdown;
  while (go < 800 + kRaceRun && Near(At(dir, go, 170, 86), kCountdown)) go += kEvery;
  const int lost = FirstShowing(dir, go, 900 + kRaceRun, 240, 34, kLose);
  ASSERT_GT(lost, 0) << run.output;
  EXPECT_GE(lost, go + 5 * 60 - 10) << "not before the time is up";
  EXPECT_LE(lost, go + 5 * 60 + 15) << "as the time runs out";
  EXPECT_EQ(0, FirstShowing(dir, go, 900 + kRaceRun, 240, 34, kWin));
  EXPECT_GT(FirstShowing(dir, 905 + kRaceRun, 1050 + kRaceRun, 12, 196, kOutro), 0) << "back to the book";
  const std::string accel = ReadAll(dir / "accel.txt");
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;
  const std::string dump = SaveDump(dir, "RaceDay");
  EXPECT_LE(SavedWord(dump, "mini-game 0 record"), 0) << "no record from a ride that did not arrive\n" << dump;
}

TEST(RaceDayRaceRun, ARaceWithoutTimeIsRefusedAndTheBookComesBack) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  ASSERT_TRUE(ChangeConfig(title, "name=\"TotalTime\" type=\"float\" value=\"10\"",
                           "name=\"TotalTime\" type=\"float\" value=\"0\""));
  const RunResult run = PlayRace(dir, title, std::string(kLaunch) + Tap(300, "240 210"), 600);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(
      run.output.find("[DerUvad] the game cannot run: \"TotalTime\" is 0: the run's time in seconds must be above 0"),
      std::string::npos)
      << run.output;
  EXPECT_EQ(0, FirstShowing(dir, 300, 600, 10, 136, kTutorial)) << "never started";
  EXPECT_GT(FirstShowing(dir, 300, 600, 12, 196, kOutro), 0) << "the outro at once";
  const std::string accel = ReadAll(dir / "accel.txt");
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;
}

// Values no ride can be played with, in both races' nodes and the train's:
// through the book from the first race's page, each launch is one line
// without a trace and the outro at once, whose start goes on to the next
// page, and after the train's to the book's last.
TEST(RaceDayRaceRun, RidesTheirValuesCannotPlayAreOneLineEachWithoutATraceAndTheBookGoesOn) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  ASSERT_TRUE(ChangeConfig(title, "name=\"TotalTime\" type=\"float\" value=\"10\"",
                           "name=\"TotalTime\" type=\"float\" value=\"-10\""));
  ASSERT_TRUE(ChangeConfig(title, "name=\"TotalTime\" type=\"float\" value=\"8\"",
                           "name=\"TotalTime\" type=\"string\" value=\"eight\""));
  ASSERT_TRUE(ChangeConfig(title, "name=\"TotalDistance\" type=\"int\" value=\"1400\"",
                           "name=\"TotalDistance\" type=\"int\" value=\"0\""));
  std::string events;
  for (int at : {200, 800, 1400})
    events += std::to_string(at) + " buttons 0x1\n" + std::to_string(at + 4) + " buttons 0\n" +
              Tap(at + 100, "240 210") + Tap(at + 400, "240 210");
  WriteAll(dir / "events.txt", events);
  std::string at;
  for (int f = kEvery; f <= 2100; f += kEvery) at += (at.empty() ? "" : ",") + std::to_string(f);
  const RunResult run =
      RunHost(dir,
              "--virtual-clock --frames 2100 --events " + Quote(dir / "events.txt") + " --capture " +
                  Quote(dir / "cap") + " --capture-at " + at + " " + Quote(STORYLOOM_LIB) + " " + Quote(title),
              false);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.errors,
            "Storyloom: Data/config.xml: Book.RaceDay.MiniGame1: \"TotalTime\" is -10: the run's time in seconds must "
            "be above 0; the game does not start\n"
            "Storyloom: Data/config.xml: Book.RaceDay.MiniGame2: \"TotalTime\" is written as string, and the game "
            "reads it only as float: the run's time in seconds must be above 0; the game does not start\n"
            "Storyloom: Data/config.xml: \"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0: the game "
            "refuses to start\n");
  const struct {
    const char* ride;
    int launch;
    Rgb outro, next;
    int nextX, nextY;  // where the next page shows its colour
  } rides[] = {{"Quernelle's race", 300, kOutro, kDogPage, 100, 100},
               {"the dog's race", 900, kDogOutro, kTrainPage, 100, 100},
               {"the train", 1500, kTrainOutro, kEndPage, 240, 150}};
  for (const auto& r : rides) {
    SCOPED_TRACE(r.ride);
    EXPECT_EQ(0, FirstShowing(dir, r.launch, r.launch + 300, 10, 136, kTutorial)) << "never started";
    const int outro = FirstShowing(dir, r.launch, r.launch + 300, 12, 196, r.outro);
    EXPECT_GT(outro, 0) << "the outro at once";
    EXPECT_GT(FirstShowing(dir, r.launch + 305, r.launch + 600, r.nextX, r.nextY, r.next), 0) << "the next page";
  }
}

// From the title page Quernelle's race is won as through the book, and the
// battery runs low on its card, which nobody answers before the device
// stops, or the battery is pulled there: the save file holds the best the
// card shows, and the next start keeps it.
TEST(RaceDayRaceRun, FromTheTitlePageARaceBestIsInTheSaveFileWhenTheBatteryRunsLowOrIsPulledOnItsCard) {
  for (const bool pulled : {false, true}) {
    SCOPED_TRACE(pulled ? "the battery pulled" : "the battery low");
    TempFolder dir;
    const std::string title = CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 1, 0);
    // The title page's arrow at 400, the intro at 700, its launch at 800,
    // the tilt at 1060, the battery low at 1600 and the stop at 1650 (each
    // after the launch later by the HUD's start); or the battery pulled
    // after frame 1650.
    const int stop = 1650 + kRaceRun;
    const std::string end =
        pulled ? std::to_string(stop + 1) + " kill\n" : std::to_string(1600 + kRaceRun) + " power 3\n";
    const RunResult run = PlayRace(
        dir, title,
        Tap(400, "456 136") + "700 buttons 0x1\n704 buttons 0\n" + Tap(800, "240 210") + Tilt(1060 + kRaceRun) + end,
        pulled ? stop + 10 : stop);
    ASSERT_EQ(pulled ? KeptRun::kKilled : 0, run.status) << run.output;
    const int won = FirstShowing(dir, 1200 + kRaceRun, 1600 + kRaceRun, 240, 34, kWin);
    ASSERT_GT(won, 0) << "the won card before the stop\n" << run.output;
    EXPECT_TRUE(Near(At(dir, stop, 240, 34), kWin)) << "the card at the stop";
    const long record = SavedWord(SaveDump(dir, "RaceDay"), "mini-game 0 record");
    EXPECT_GT(record, 0) << "a best kept";
    EXPECT_EQ(record, Seconds(Words(dir, won + 20, kTimeX, kTimeY, 68, 24))) << "the card's time";
    EXPECT_EQ(record, Seconds(Words(dir, won + 20, kBestX, kTimeY, 68, 24))) << "the card's best";
    const KeptRun::Earned earned{{}, {{"mini-game 0 record", record}, {"mini-game 1 tutorial seen", 1}}, {}, {}};
    KeptRun::ExpectKept(dir, "RaceDay", earned, {});
    ASSERT_EQ(0, RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(title)).status);
    KeptRun::ExpectKept(dir, "RaceDay", earned, {});
  }
}

// The dog's race from its page: left alone and lost, then after "Retry"
// (its tutorial skipped by a touch) run fast past the rocks as through the
// book, and the battery pulled on its won card: its best and its tutorial
// seen are in the save file, and the next start keeps them.
TEST(RaceDayRaceRun, TheDogsBestIsInTheSaveFileWhenTheBatteryIsPulledOnItsCard) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 2);
  // The intro at 200, its launch at 300; "Retry" on the lost card and the
  // touch past the tutorial as through the book, the fast run's keys as
  // there, counted from "Retry".
  const int retry = 300 + 760 + kDogHud.later(), run = retry + 100 + kDogHud.laterSkipped();
  const auto buttons = [](int at, const char* which) { return std::to_string(at) + " buttons " + which + "\n"; };
  std::string events = buttons(200, "0x1") + buttons(204, "0") + Tap(300, "240 210") + Tap(retry, "180 195") +
                       Tap(retry + 30, "240 100");
  for (const auto& press : std::vector<std::pair<int, const char*>>{{4720, "0x1"},
                                                                    {4778, "0x9"},
                                                                    {4786, "0x1"},
                                                                    {4850, "0x5"},
                                                                    {4858, "0x1"},
                                                                    {4925, "0x9"},
                                                                    {4933, "0x1"},
                                                                    {4990, "0x5"},
                                                                    {4998, "0x1"},
                                                                    {5120, "0"}})
    events += buttons(run + press.first - 4720, press.second);
  const int stop = run + 425;
  const RunResult played = PlayRace(dir, title, events + std::to_string(stop + 1) + " kill\n", stop + 10);
  ASSERT_EQ(KeptRun::kKilled, played.status) << played.output;
  const int won = FirstShowing(dir, run, stop, 240, 34, kWin);
  ASSERT_GT(won, 0) << "the won card before the stop\n" << played.output;
  EXPECT_TRUE(Near(At(dir, stop / kEvery * kEvery, 240, 34), kWin)) << "the card at the stop";
  const KeptRun::Earned earned{{}, {{"mini-game 2 tutorial seen", 1}}, {}, {"mini-game 1 record"}};
  KeptRun::ExpectKept(dir, "RaceDay", earned, {});
  ASSERT_EQ(0, RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(title)).status);
  KeptRun::ExpectKept(dir, "RaceDay", earned, {});
}

// Through the book from its first page, lingering there and on the first
// race's page: Quernelle's race won with a new best and then, after
// "Retry", held in front and lost beside that best; its outro goes on to
// the dog's page. The dog's race is won only by running fast and changing
// lanes past the rocks: left alone, or held in the lane behind, it runs
// out of time. Its outro goes on to the train's page, where a ride left
// alone reaches the station with no record. Each card says its words
// aloud, the pages waited on speak, the tune plays through every ride.
TEST(RaceDayRaceRun, ThroughTheBookARaceWonThenEqualledTheDogLostLeftAloneOrHeldBehindAndWonFastTheTrainLeftAlone) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 1, 0);
  // The title page's arrow at 400; the first race's intro at 700, its
  // launch at 800, the tilted ride of the first run (tilt at 1060),
  // "Retry" at 1700 and a touch at 1760, the same tilt at the same moment
  // of the ride (1880), its "ExitGame" at 2800 and the outro's start at 2950. The dog's page from
  // 3000: the intro at 3100, the launch at 3200; left alone; "Retry" at
  // 3960 and a touch past the tutorial at 3990, the left arrow held (the
  // lane behind) from 4050; "Retry" at 4620, a touch at 4650; from the
  // third start (4715) up held (fast), the left arrow (behind) before the
  // rocks in front and the right arrow (in front) before the rocks behind;
  // "ExitGame" on the win page at 5150, the outro's start at 5300. The
  // train's intro at 5450, its launch at 5550, then nothing until the win
  // page's "Continue" at 7300 and the outro's start at 7450. Each run's
  // frames come later by its HUD's start (a second one's also by its
  // countdown), and each game's after it by the starts before: Quernelle's
  // first ride by kRaceRun, her second and what follows by kRaceAgain, the
  // dog's first by kDogRun, its second by kDogAgain, its third and what
  // follows by kDogThird, the train's ride by kTrain.
  const int kDogRun = kRaceAgain + kDogHud.later(), kDogAgain = kDogRun + kDogHud.laterSkipped(),
            kDogThird = kDogAgain + kDogHud.laterSkipped(), kTrain = kDogThird + kTrainLater - kTrainOpenedLate;
  const auto buttons = [](int at, const char* which) { return std::to_string(at) + " buttons " + which + "\n"; };
  std::string events =
      Tap(400, "456 136") + "700 buttons 0x1\n704 buttons 0\n" + Tap(800, "240 210") + Tilt(1060 + kRaceRun) +
      Tap(1700 + kRaceRun, "180 195") + Tap(1760 + kRaceRun, "240 100") + Tilt(1880 + kRaceAgain) +
      Tap(2800 + kRaceAgain, "300 195") + Tap(2950 + kRaceAgain, "240 210") + buttons(3100 + kRaceAgain, "0x1") +
      buttons(3104 + kRaceAgain, "0") + Tap(3200 + kRaceAgain, "240 210") + Tap(3960 + kDogRun, "180 195") +
      Tap(3990 + kDogRun, "240 100") + buttons(4050 + kDogAgain, "0x8") + buttons(4600 + kDogAgain, "0") +
      Tap(4620 + kDogAgain, "180 195") + Tap(4650 + kDogAgain, "240 100");
  for (const auto& press : std::vector<std::pair<int, const char*>>{{4720, "0x1"},
                                                                    {4778, "0x9"},
                                                                    {4786, "0x1"},
                                                                    {4850, "0x5"},
                                                                    {4858, "0x1"},
                                                                    {4925, "0x9"},
                                                                    {4933, "0x1"},
                                                                    {4990, "0x5"},
                                                                    {4998, "0x1"},
                                                                    {5120, "0"}})
    events += buttons(press.first + kDogThird, press.second);
  events += Tap(5150 + kDogThird, "300 195") + Tap(5300 + kDogThird, "240 210") + buttons(5450 + kDogThird, "0x1") +
            buttons(5454 + kDogThird, "0") + Tap(5550 + kDogThird, "240 210") + Tap(7300 + kTrain, "300 195") +
            Tap(7450 + kTrain, "240 210");
  const RunResult run = PlayRace(dir, title, events, 7650 + kTrain);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("failed")) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  // A card's words said aloud stand above the tune and the cues.
  const float kVoice = 0.25f;
  EXPECT_TRUE(Near(At(dir, 350, 100, 100), kTitlePage)) << "the title page";
  EXPECT_TRUE(Near(At(dir, 650, 100, 100), kRacePage)) << "the first race's page";
  EXPECT_GT(mix.Peak(0, 400), kVoice) << "the title page speaks";
  EXPECT_GT(mix.Peak(400, 700), kVoice) << "the race's page speaks";
  // Each lights its words in turn as it is read, and so does each intro
  // until its start button is touched.
  ExpectWordsLitInTurn(dir, 0, 399, kPageWords);
  ExpectWordsLitInTurn(dir, 410, 699, kPageWords);
  for (int up : {700, 3100 + kRaceAgain, 5450 + kDogThird}) ExpectWordsLitInTurn(dir, up + 5, up + 99, kIntroWords, 2);
  // So do the dog's and the train's pages, come back to from the outros,
  // and the last page after the train's.
  for (const auto& page :
       {std::make_pair(2970 + kRaceAgain, 3099 + kRaceAgain), std::make_pair(5320 + kDogThird, 5449 + kDogThird),
        std::make_pair(7480 + kTrain, 7649 + kTrain)})
    ExpectWordsLitInTurn(dir, page.first, page.second, kPageWords, 2);
  // The book's tune plays under each intro and each outro (faded in over
  // its first half second): the outros shown 100 frames before their
  // Continue.
  for (int up : {700, 3100 + kRaceAgain, 5450 + kDogThird})
    EXPECT_LT(LongestQuiet(mix, up + 5, up + 100), 60) << "a quiet intro from " << up;
  for (int go : {2950 + kRaceAgain, 5300 + kDogThird, 7450 + kTrain})
    EXPECT_LT(LongestQuiet(mix, go - 100, go), 60) << "a quiet outro before " << go;

  // Quernelle's two rides, each from "Go!" to its card: the card names the
  // ride's time and beside it the best: the won ride's own, then the one
  // it set, which the same ride equals: as fast as the best, no loss (the
  // card the win's gold).
  int best = -1;
  {
    SCOPED_TRACE("Quernelle's race");
    EXPECT_TRUE(Near(At(dir, 750, 12, 196), kIntro)) << "the intro";
    const struct {
      const char* ride;
      int from, to;
      bool won;
    } rides[] = {{"tilted to the stars", 805, 1700 + kRaceRun, true},
                 {"tilted again", 1760 + kRaceRun, 2800 + kRaceAgain, false}};
    for (const auto& r : rides) {
      SCOPED_TRACE(r.ride);
      int go = FirstShowing(dir, r.from, r.to, 170, 86, kCountdown);
      ASSERT_GT(go, 0) << run.output;
      while (go < r.to && Near(At(dir, go, 170, 86), kCountdown)) go += kEvery;
      const int card = FirstShowing(dir, go, r.to, 240, 34, kWin);
      ASSERT_GT(card, 0) << run.output;
      EXPECT_EQ(0, FirstShowing(dir, go, r.to, 240, 34, kLose));
      EXPECT_NE(Words(dir, card + 20, kCardX, kTitleY, kCardW, 22).find(r.won ? "youdidit" : "welldone"),
                std::string::npos);
      EXPECT_NE(Words(dir, card + 20, kCardX, kLineY, kCardW, 16).find(r.won ? "anewbesttime" : "asfastasyourbest"),
                std::string::npos);
      const int seconds = Seconds(Words(dir, card + 20, kTimeX, kTimeY, 68, 24));
      const int shownBest = Seconds(Words(dir, card + 20, kBestX, kTimeY, 68, 24));
      if (r.won) {
        EXPECT_GT(seconds, 0);
        EXPECT_LT(seconds, 10);
        EXPECT_EQ(seconds, shownBest) << "the new best is the best the card shows";
        best = seconds;
      } else {
        EXPECT_EQ(best, seconds) << "the same ride, the same time";
        EXPECT_EQ(best, shownBest) << "the best the won ride set";
      }
      EXPECT_GT(mix.Peak(card, card + 150), kVoice) << "the card speaks";
      EXPECT_LT(LongestQuiet(mix, go, card), 120) << "silence in the ride";
    }
    EXPECT_GT(FirstShowing(dir, 2805 + kRaceAgain, 2945 + kRaceAgain, 12, 196, kOutro), 0) << "its outro";
  }
  EXPECT_TRUE(Near(At(dir, 3050 + kRaceAgain, 100, 100), kDogPage)) << "the dog's page";

  EXPECT_TRUE(Near(At(dir, 3150 + kRaceAgain, 12, 196), kDogIntro)) << "the intro";
  const int tutorial = FirstShowing(dir, 3205 + kRaceAgain, 3600 + kDogRun, 10, 136, kTutorial);
  EXPECT_TRUE(Near(At(dir, tutorial - kEvery, 12, 196), kDogIntro)) << "the intro up to the tutorial";
  const int countdown = FirstShowing(dir, tutorial, 3600 + kDogRun, 170, 86, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  ExpectTheRuleThenTheCountdown(dir, mix, kDogHud, tutorial, countdown,
                                FirstShowing(dir, countdown, 3600 + kDogRun, 466, 12, kHudBar));
  // The level's badge ("param3") rides on the dog.
  EXPECT_TRUE(ShowsAnywhere(dir, countdown + 100, 3800 + kDogRun, 60, 100, 200, 220, kBadge)) << "the dog's badge";

  // Each ride from its start ("Go!" gone) to its card: the two first when
  // the eight seconds are up, the third before.
  const struct {
    const char* ride;
    int from, to;
    bool won;
  } rides[] = {{"left alone", countdown, 3960 + kDogRun, false},
               {"held behind", 3990 + kDogRun, 4620 + kDogAgain, false},
               {"fast past the rocks", 4650 + kDogAgain, 5150 + kDogThird, true}};
  int wonAt = 0, startedAt = 0, cardSeconds = -1;
  for (const auto& r : rides) {
    SCOPED_TRACE(r.ride);
    int go = FirstShowing(dir, r.from, r.to, 170, 86, kCountdown);
    ASSERT_GT(go, 0);
    while (go < r.to && Near(At(dir, go, 170, 86), kCountdown)) go += kEvery;
    // The cards' upper rim.
    const int won = FirstShowing(dir, go, r.to, 240, 34, kWin), lost = FirstShowing(dir, go, r.to, 240, 34, kLose);
    // The card says how the ride went, and why it was lost; a lost first
    // ride shows no best.
    const int card = std::max(won, lost) + 20;
    EXPECT_NE(Words(dir, card, kCardX, kTitleY, kCardW, 22).find(r.won ? "youdidit" : "ohno"), std::string::npos);
    EXPECT_NE(Words(dir, card, kCardX, kLineY, kCardW, 16).find(r.won ? "fastdog" : "outoftime"), std::string::npos);
    EXPECT_NE(Words(dir, card, 134, 174, 92, 42).find("retry"), std::string::npos);
    EXPECT_NE(Words(dir, card, 254, 174, 92, 42).find("continue"), std::string::npos);
    const int shownBest = Seconds(Words(dir, card, kBestX, kTimeY, 68, 24));
    if (r.won) {
      cardSeconds = Seconds(Words(dir, card, kTimeX, kTimeY, 68, 24));
      EXPECT_EQ(cardSeconds, shownBest) << "the first time is the best the card shows";
      ASSERT_GT(won, 0) << run.output;
      EXPECT_LT(won, go + 8 * 60 - 30) << "well within the time";
      EXPECT_EQ(0, lost);
      wonAt = won, startedAt = go;
    } else {
      EXPECT_EQ(-1, shownBest) << "a best, though none was ever set";
      ASSERT_GT(lost, 0) << run.output;
      EXPECT_GE(lost, go + 8 * 60 - 10) << "when the time is up";
      EXPECT_EQ(0, won);
    }
    // The tune through the ride (its held note in one quarter second of
    // every half).
    for (int f = go; f + 30 <= std::max(won, lost); f += 30)
      EXPECT_GT(std::max(mix.Strength(f, f + 15, kTuneHz), mix.Strength(f + 15, f + 30, kTuneHz)), 0.004)
          << "the tune at " << f;
  }
  EXPECT_GT(FirstShowing(dir, 5155 + kDogThird, 5295 + kDogThird, 12, 196, kDogOutro), 0) << "its outro";

  // The train left alone reaches the station with no record: its bar shows
  // the ride's time and no best.
  {
    SCOPED_TRACE("the train");
    EXPECT_TRUE(Near(At(dir, 5400 + kDogThird, 100, 100), kTrainPage)) << "the train's page";
    EXPECT_TRUE(Near(At(dir, 5500 + kDogThird, 12, 196), kTrainIntro)) << "the intro";
    const int go = FirstShowing(dir, 5555 + kDogThird, 6000 + kTrain, 170, 86, kCountdown);
    ASSERT_GT(go, 0) << run.output;
    const int card = FirstShowing(dir, go, 7300 + kTrain, 240, 58, kWin);
    ASSERT_GT(card, 0) << run.output;
    EXPECT_EQ(0, FirstShowing(dir, go, 7300 + kTrain, 240, 58, kTrainRecord)) << "a record left alone";
    EXPECT_NE(Words(dir, card + 20, 171, 78, 174, 22).find("youmadeit"), std::string::npos);
    EXPECT_GE(Seconds(Words(dir, card + 20, 26, 2, 70, 20)), 15) << "the ride's time";
    EXPECT_EQ(-1, Seconds(Words(dir, card + 20, 122, 2, 70, 20))) << "a best, though none was ever set";
    EXPECT_GT(mix.Peak(card + 30, card + 200), kVoice) << "then PlayAgain";
    EXPECT_LT(LongestQuiet(mix, go, card), 120) << "silence in the ride";
    EXPECT_GT(FirstShowing(dir, 7305 + kTrain, 7445 + kTrain, 12, 196, kTrainOutro), 0) << "its outro";
    EXPECT_GT(FirstShowing(dir, 7460 + kTrain, 7650 + kTrain, 240, 150, kEndPage), 0) << "the book's closing page";
  }
  ExpectNeverClipped(mix, 7650 + kTrain);
  const std::string accel = ReadAll(dir / "accel.txt");
  EXPECT_NE(accel.find(" mode 1 rate 5\n"), std::string::npos) << accel;
  EXPECT_EQ(accel.substr(accel.size() - 15), " mode 3 rate 1\n") << accel;
  // Each race stores its won ride's whole seconds in its own word, the time
  // its card showed; the train left alone stores none.
  const std::string dump = SaveDump(dir, "RaceDay");
  EXPECT_EQ(best, SavedWord(dump, "mini-game 0 record")) << dump;
  EXPECT_GE(cardSeconds, (wonAt - startedAt) / 60 - 1);
  EXPECT_EQ(cardSeconds, SavedWord(dump, "mini-game 1 record")) << dump;
  EXPECT_LE(SavedWord(dump, "train game best time"), 0) << dump;
}

// A double tap on the title page's right arrow turns one page: its second
// tap, 0.2 s after the first, is no press on the race's play button where the
// arrow stood. A tap once the double tap's time is over opens the intro.
TEST(RaceDayRaceRun, ADoubleTapOnTheTitlePagesArrowTurnsOnePageAndOpensNoGame) {
  for (const int second : {314, 340}) {
    SCOPED_TRACE(second);
    TempFolder dir;
    const std::string title = CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 1, 0);
    WriteAll(dir / "events.txt", Tap(300, "458 136", 2) + Tap(second, "458 136", 2));
    const RunResult run =
        RunHost(dir, "--virtual-clock --frames 420 --events " + Quote(dir / "events.txt") + " --capture " +
                         Quote(dir / "cap") + " --capture-at 290,420 " + Quote(STORYLOOM_LIB) + " " + Quote(title));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(Near(At(dir, 290, 100, 100), kTitlePage)) << At(dir, 290, 100, 100);
    if (second < 300 + 24)
      EXPECT_TRUE(Near(At(dir, 420, 100, 100), kRacePage)) << "the race's page: " << At(dir, 420, 100, 100);
    else
      EXPECT_FALSE(Near(At(dir, 420, 100, 100), kRacePage)) << "the intro over the page";
  }
}

}  // namespace
