// The sample title The Race Day's train game played by zuli-host on the
// virtual clock, reached from the title's first page: the two races on the
// pages before it are left alone and lost, their cards showing no best and
// their rides the tune, which then waits softly with their cards, and each
// outro goes on to the next page. On the
// train's page the up arrow shows the
// intro and its start button launches the game. On a fresh device the HUD
// opens once the loading time has run out and the spoken tutorial plays
// through (a tap cannot skip it), the countdown follows (a second a number,
// each with its sound, the train standing until "Go!"), presses on the
// engine button fill the gauge, throw stars the train catches and bring
// heart or star smoke; the ride ends on the new record page, the engine
// button and its gauge gone under it. The smoke leaves the funnel. "Retry" shows
// the tutorial card and plays its rule again, which a tap now skips, then
// counts down once; a slower ride with an idle child, the best on the bar
// all the way, ends on the win page, "Continue" shows the outro and its start
// button goes on in the book. A record ride is in the save file when the
// device stops on its card. Copies whose finish line is at 0, or whose HUD
// lacks the countdown, are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "CatchTitleRun.h"
#include "KeptRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

// The HUD of the game: its listening card, countdown card, result cards,
// the engine gauge's fill; the train's effects, star and smoke; the pages of
// the book.
const Rgb kListen{150, 60, 200};
const Rgb kRecordCard{240, 120, 200};
const Rgb kGauge{250, 230, 40};
const Rgb kStar{250, 240, 30};
const Rgb kGlow{40, 230, 230};
const Rgb kSpark{230, 40, 230};
const Rgb kHeartSmoke{250, 100, 170};
const Rgb kStarSmoke{250, 200, 40};
const Rgb kSmoke{240, 240, 240};
const Rgb kEngineSlow{194, 58, 53};
const Rgb kFlash{250, 60, 60};  // a full gauge's flash
const Rgb kEngineButton{232, 80, 74};
const Rgb kIntro{180, 60, 20};
const Rgb kOutro{250, 200, 150};
const Rgb kEndPage{240, 200, 120};
const Rgb kTitlePage{220, 150, 60}, kRacePage{60, 170, 60}, kDogPage{60, 90, 190}, kTrainPage{230, 120, 40};
const Rgb kRaceIntro{30, 110, 30}, kRaceOutro{170, 230, 170}, kDogIntro{30, 50, 140}, kDogOutro{160, 180, 240};
const Rgb kVoid{20, 20, 30};   // the host's background, where no map is drawn
const Rgb kClear{26, 26, 38};  // the title's background, where no layer draws
// The tune's held organ note and a note of each cue that tells it from the
// others where it plays (NormalWin's middle one, E5: the tune holds its C5
// and G5 too); the spoken rule and prompts are louder than the rest together.
const double kMusicHz = 92.5, kTapHz = 1318.5, kRunInStarHz = 1046.5, kHeartHz = 1174.7, kNormalWinHz = 659.25,
             kBreakRecordHz = 880;
const float kVoice = 0.25f;
// The loudest the tune plays under the countdown.
const float kUnderCount = 0.12f;

// The train's countdown as its HUD times it (from frame 1 to "End321GO"),
// and how much later the races' and the train's runs start than they were
// first timed by.
const std::string kRaceDayGames = RACEDAY_TITLE "/Data/RaceDay/MiniGame";
const int kTrainCount = SceneFrame(kRaceDayGames + "/Hud/RaceHud.xui", "End321GO") - 1;
const int kTrainLater = WorldStart::Captures(kTrainCount - 59);
const int kRaceLater = ReadWorldStart(kRaceDayGames + "/WorldHud", "QuernelleHUD").later();
const int kDogLater = ReadWorldStart(kRaceDayGames + "/WorldHud", "DogHUD").later();

std::string CopyTitle(const TempFolder& dir) { return CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 3); }

// The countdown first captured at `countdown` heard and seen up to the ride
// at `ride`: a sound a second over the tune and nothing but the count
// changing (the train, its smoke and the world wait for "Go!").
void ExpectTheTrainsCountdown(const TempFolder& dir, const Mix& mix, int countdown, int ride) {
  ExpectTheCountdown(mix, countdown, ride, kUnderCount);
  EXPECT_EQ(0, ChangedBesideTheCount(dir, countdown, ride - kEvery)) << "a change in the countdown at " << countdown;
}

// The rows from the top of the slow engine up to the lowest puff over its
// front half in frame `frame`; -1 when either is not in view.
int PuffAboveEngine(const TempFolder& dir, int frame) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
  int left = 480, right = -1, top = 272;
  for (int y = 30; y < 150; ++y)
    for (int x = 0; x < 350; ++x)
      if (Near(f(x, y), kEngineSlow)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
  for (int y = top; right >= 0 && y >= 24; --y)
    for (int x = (left + right) / 2; x <= right; ++x)
      if (Near(f(x, y), kSmoke)) return top - y;
  return -1;
}

// Presses of the engine button every `every` frames from `from` to `to`.
std::string Presses(int from, int to, int every) {
  std::string out;
  for (int f = from; f < to; f += every) out += Tap(f, "410 220");
  return out;
}

TEST(RaceDayTrainRun, FromTheTitlePageTheRacesLeftAloneAreLostThenARecordRideAndARetriedSlowerOne) {
  TempFolder dir;
  const std::string title = CatchTitleRun::CopyTitle(dir, RACEDAY_TITLE, "RaceDay", 1, 0);
  // The title page's arrow at 60 turns to the first race's page. Each race:
  // the up arrow shows its intro (200, 1700), its start button launches it
  // (300, 1800), it is left alone until its card's "ExitGame" (1400,
  // 2650) and the outro's start goes on to the next page (1550, 2800).
  // The train's page from 2850: its intro at 2950, the launch at 3050, a
  // tap during the first tutorial at 3170, presses every 8 frames from
  // 3370 to 3830 (the last ones under the record card), "Retry" at 3850, a
  // tap at 3930 skips the tutorial, three presses at 4050, then nothing
  // until the win page's "Continue" at 5350 and the outro's start at 5500.
  // Each run's frames come later by its HUD's start and those before it:
  // the first race's by kRace, the second's by kDog, the train's first ride
  // by kRide, its second and what follows by kAgain.
  const int kRace = kRaceLater, kDog = kRace + kDogLater, kRide = kDog + kTrainLater - kTrainOpenedLate,
            kAgain = kRide + kTrainLater;
  const auto up = [](int at) {
    return std::to_string(at) + " buttons 0x1\n" + std::to_string(at + 4) + " buttons 0\n";
  };
  const std::string before = Tap(60, "456 136") + up(200) + Tap(300, "240 210") + Tap(1400 + kRace, "300 195") +
                             Tap(1550 + kRace, "240 210") + up(1700 + kRace) + Tap(1800 + kRace, "240 210") +
                             Tap(2650 + kDog, "300 195") + Tap(2800 + kDog, "240 210");
  const std::string events = before + up(2950 + kDog) + Tap(3050 + kDog, "240 210") + Tap(3170 + kDog, "240 100") +
                             Presses(3370 + kRide, 3830 + kRide, 8) + Tap(3850 + kRide, "180 195") +
                             Tap(3930 + kRide, "240 100") + Presses(4050 + kAgain, 4080 + kAgain, 10) +
                             Tap(5350 + kAgain, "300 195") + Tap(5500 + kAgain, "240 210");
  const RunResult run = Play(dir, title, events, 5750 + kAgain);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("failed")) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_TRUE(Near(At(dir, 50, 100, 100), kTitlePage)) << "the title page";

  // Each race left alone runs out of time; its card says so, with the
  // time and no best beside it, and the tune plays through the ride.
  const struct {
    const char* race;
    int page, exit;  // the frames its page shows and "ExitGame" is touched
    Rgb pageColour, intro, outro;
    int seconds;
    const char* line;
  } races[] = {{"Quernelle's race", 150, 1400 + kRace, kRacePage, kRaceIntro, kRaceOutro, 10, "tooslowthistime"},
               {"the dog's race", 1650 + kRace, 2650 + kDog, kDogPage, kDogIntro, kDogOutro, 8, "outoftime"}};
  for (const auto& r : races) {
    SCOPED_TRACE(r.race);
    EXPECT_TRUE(Near(At(dir, r.page, 100, 100), r.pageColour)) << "its page";
    EXPECT_TRUE(Near(At(dir, r.page + 100, 12, 196), r.intro)) << "its intro";
    const int countdown = FirstShowing(dir, r.page + 155, r.exit, 170, 86, kCountdown);
    ASSERT_GT(countdown, 0) << run.output;
    const int lost = FirstShowing(dir, countdown, r.exit, 240, 34, kLose);
    ASSERT_GT(lost, 0) << run.output;
    EXPECT_EQ(0, FirstShowing(dir, countdown, r.exit, 240, 34, kWin));
    EXPECT_NE(Words(dir, lost + 20, 168, 54, 206, 22).find("ohno"), std::string::npos);
    EXPECT_NE(Words(dir, lost + 20, 168, 90, 206, 16).find(r.line), std::string::npos);
    EXPECT_EQ(r.seconds, Seconds(Words(dir, lost + 20, 168, 134, 68, 24))) << "the time";
    EXPECT_EQ(-1, Seconds(Words(dir, lost + 20, 316, 134, 68, 24))) << "a best, though none was ever set";
    EXPECT_LT(LongestQuiet(mix, countdown, lost), 120) << "silence in the ride";
    EXPECT_LT(LongestQuiet(mix, lost, r.exit), 60) << "the card waits with the race's tune";
    EXPECT_GT(FirstShowing(dir, r.exit + 5, r.exit + 145, 12, 196, r.outro), 0) << "its outro";
  }
  EXPECT_TRUE(Near(At(dir, 2900 + kDog, 100, 100), kTrainPage)) << "the train's page";

  EXPECT_TRUE(Near(At(dir, 3000 + kDog, 12, 196), kIntro)) << "the intro";

  // The HUD opens on its tutorial card at the launch, over the drawn level:
  // every frame from the intro to the card is one or the other; the
  // tutorial plays through the tap.
  const int listening = FirstShowing(dir, 3050 + kDog, 3250 + kDog, 10, 136, kListen);
  ASSERT_GT(listening, 0) << run.output;
  EXPECT_LE(listening, 3050 + kDog + 3 * kEvery) << "the card at the launch";
  for (int f = 3050 + kDog; f < listening; f += kEvery)
    EXPECT_TRUE(Near(At(dir, f, 12, 196), kIntro)) << "the intro or the card, frame " << f;
  const int countdown = FirstShowing(dir, listening, 3450 + kDog, 170, 86, kCountdown);
  ASSERT_GT(countdown, 0);
  EXPECT_GE(countdown, listening + 235) << "the 4 s tutorial was not skipped by the tap at 3170";
  EXPECT_GT(mix.Peak(listening, countdown), kVoice) << "the spoken tutorial";
  // The level is drawn over the whole screen from its first frame: the
  // camera, which starts on the train, is kept off the left of the map.
  EXPECT_FALSE(ShowsAnywhere(dir, listening - 40, countdown + kTrainCount + 60, 0, 0, 479, 271, kVoid))
      << "the void band";

  // The ride: the gauge fills, a full gauge throws a star the train catches
  // (its effects' colours and cue), heart or star smoke after the third
  // press, the tap cue with each press.
  const int ride = countdown + WorldStart::Captures(kTrainCount);
  EXPECT_LT(mix.Peak(countdown - 25, countdown - 8), kUnderCount) << "the rule said into the countdown";
  ExpectTheTrainsCountdown(dir, mix, countdown, ride);
  EXPECT_TRUE(ShowsAnywhere(dir, 3370 + kRide, 3450 + kRide, 355, 160, 455, 186, kGauge)) << "the engine gauge fills";
  ExpectWord(dir, ride, ExitWord{}, "exit");  // under the cross of the 40 x 32 "ExitGame"
  EXPECT_TRUE(ShowsAnywhere(dir, 3370 + kRide, 3750 + kRide, 0, 30, 479, 180, kStar)) << "a thrown star";
  EXPECT_TRUE(ShowsAnywhere(dir, 3370 + kRide, 3750 + kRide, 0, 30, 479, 180, kGlow)) << "the star caught";
  EXPECT_TRUE(ShowsAnywhere(dir, 3370 + kRide, 3750 + kRide, 0, 30, 479, 180, kSpark));
  EXPECT_TRUE(ShowsAnywhere(dir, 3390 + kRide, 3750 + kRide, 0, 24, 479, 150, kHeartSmoke) ||
              ShowsAnywhere(dir, 3390 + kRide, 3750 + kRide, 0, 24, 479, 150, kStarSmoke))
      << "heart or star smoke";
  EXPECT_GT(Loudest(mix, 3370 + kRide, 3450 + kRide, kTapHz), 0.0015) << "the tap cue";
  EXPECT_GT(Loudest(mix, 3370 + kRide, 3750 + kRide, kRunInStarHz), 0.0015) << "the star's cue";
  EXPECT_GT(Loudest(mix, 3370 + kRide, 3750 + kRide, kHeartHz), 0.0015) << "the heart smoke's cue";

  // Arrival: the new record page with its cue, then the play-again prompt.
  const int record = FirstShowing(dir, ride, 3850 + kRide, 240, 58, kRecordCard);
  ASSERT_GT(record, 0) << run.output;
  EXPECT_EQ(0, FirstHole(dir, ride, record - 1, kClear)) << "a hole in the map round the station";
  EXPECT_GT(Loudest(mix, record - 5, record + 60, kBreakRecordHz), 0.0015) << "BreakRecord";
  EXPECT_GT(mix.Peak(record + 30, record + 150), kVoice) << "then PlayAgain";
  // The card names the challenge; the bar above it shows the ride's time,
  // the one kept as the best, and the buttons their words.
  EXPECT_NE(Words(dir, record + 20, 171, 78, 174, 22).find("newrecord"), std::string::npos);
  const int seconds = Seconds(Words(dir, record + 20, 26, 2, 70, 20));
  EXPECT_GE(seconds, (record - ride) / 60 - 1) << "the time on the bar";
  EXPECT_LE(seconds, (record - ride) / 60) << "the time on the bar";
  EXPECT_EQ(seconds, Seconds(Words(dir, record + 20, 122, 2, 70, 20))) << "the new record is the best the bar shows";
  // Under the card the engine no longer answers, and neither it nor its
  // gauge (full as the last star was thrown) shows.
  for (const Rgb& control : {kGauge, kFlash, kEngineButton})
    EXPECT_FALSE(ShowsAnywhere(dir, record, record + 150, 355, 158, 455, 250, control)) << "a control under the card";
  EXPECT_NE(Words(dir, record + 20, 134, 174, 92, 42).find("retry"), std::string::npos);
  EXPECT_NE(Words(dir, record + 20, 254, 174, 92, 42).find("continue"), std::string::npos);

  // "Retry": the tutorial card and its rule again, skipped by the tap now
  // that it was heard, then the one countdown and the ride.
  EXPECT_GT(FirstShowing(dir, 3855 + kRide, 3925 + kRide, 10, 136, kListen), 0) << "the tutorial card again";
  EXPECT_EQ(0, FirstShowing(dir, 3855 + kRide, 3925 + kRide, 170, 86, kCountdown)) << "a countdown under the tutorial";
  const int skipped = FirstShowing(dir, 3930 + kRide, 4050 + kRide, 170, 86, kCountdown);
  EXPECT_GT(mix.Peak(3860 + kRide, 3925 + kRide), kVoice) << "the tutorial plays again";
  EXPECT_LT(mix.Peak(3950 + kRide, 4040 + kRide), kVoice) << "until the tap";
  ASSERT_GT(skipped, 0);
  int countEnds = 0;
  for (int f = skipped; f < 4300 + kAgain; f += kEvery)
    if (Near(At(dir, f, 170, 86), kCountdown) && !Near(At(dir, f + kEvery, 170, 86), kCountdown)) ++countEnds;
  EXPECT_EQ(1, countEnds) << "one countdown";
  ExpectTheTrainsCountdown(dir, mix, skipped, skipped + WorldStart::Captures(kTrainCount));
  EXPECT_FALSE(ShowsAnywhere(dir, 3855 + kRide, 4150 + kAgain, 0, 0, 479, 271, kVoid))
      << "the void band after \"Retry\"";

  // The slower ride: plain smoke, the idle prompt, the win page; the bar
  // shows the best all the way.
  EXPECT_TRUE(ShowsAnywhere(dir, 4150 + kAgain, 4750 + kAgain, 0, 24, 479, 150, kSmoke)) << "plain smoke";
  EXPECT_EQ(seconds, Seconds(Words(dir, 4300 + kAgain, 122, 2, 70, 20))) << "the best on the bar during the ride";
  // From the funnel: the puff let out last stands on it (a puff every 9
  // frames, rising 50 px a second).
  for (int frame = 4350 + kAgain; frame <= 4850 + kAgain; frame += 100) {
    const int gap = PuffAboveEngine(dir, frame);
    EXPECT_GE(gap, 0) << frame;
    EXPECT_LE(gap, 12) << "the smoke starts above the funnel at " << frame;
  }
  EXPECT_GT(mix.Peak(4450 + kAgain, 5050 + kAgain), kVoice) << "the idle prompt";
  const int win = FirstShowing(dir, 4150 + kAgain, 5350 + kAgain, 240, 58, kWin);
  ASSERT_GT(win, 0) << run.output;
  EXPECT_EQ(0, FirstShowing(dir, 4150 + kAgain, 5350 + kAgain, 240, 58, kRecordCard)) << "no record";
  EXPECT_NE(Words(dir, win + 20, 171, 78, 174, 22).find("youmadeit"), std::string::npos);
  EXPECT_GT(Seconds(Words(dir, win + 20, 26, 2, 70, 20)), seconds) << "the slower ride's time";
  EXPECT_EQ(seconds, Seconds(Words(dir, win + 20, 122, 2, 70, 20))) << "the best, the first ride's";
  // Its note lasts a fifth of a second: a window as long finds it whole.
  double normalWin = 0;
  for (int f = win - 5; f + 12 <= win + 60; f += 2)
    normalWin = std::max(normalWin, mix.Strength(f, f + 12, kNormalWinHz));
  EXPECT_GT(normalWin, 0.0028) << "NormalWin";
  EXPECT_GT(mix.Peak(win + 30, win + 150), kVoice) << "then PlayAgain";
  // The tune through both rides, from the tutorial to the win: its held
  // note in one quarter second of every half (a window across the tune's
  // start again mixes two phases of the note); no sample over -1 dBFS.
  for (int f = listening; f + 30 <= win; f += 30)
    EXPECT_GT(std::max(mix.Strength(f, f + 15, kMusicHz), mix.Strength(f + 15, f + 30, kMusicHz)), 0.008)
        << "the tune at " << f;
  ExpectNeverClipped(mix, 5750 + kAgain);

  // "Continue": the outro, then the book's next page.
  EXPECT_GT(FirstShowing(dir, 5355 + kAgain, 5495 + kAgain, 12, 196, kOutro), 0) << "the outro";
  EXPECT_GT(FirstShowing(dir, 5510 + kAgain, 5750 + kAgain, 240, 150, kEndPage), 0) << "the book's closing page";

  const std::string dump = SaveDump(dir, "RaceDay");
  EXPECT_EQ(seconds, SavedWord(dump, "train game best time")) << dump;
  EXPECT_LE(SavedWord(dump, "mini-game 0 record"), 0) << "a record from a race left alone\n" << dump;
  EXPECT_LE(SavedWord(dump, "mini-game 1 record"), 0) << dump;
  EXPECT_EQ(1, SavedWord(dump, "mini-game 3 tutorial seen"));
  // Winning counts the game's badge; the usage log holds the title's run.
  EXPECT_NE(ReadAll(dir / "device/Logs/appmanager.log").find("\tAchievementEarned\t16\n"), std::string::npos)
      << ReadAll(dir / "device/Logs/appmanager.log");
  const std::string usage = ReadAll(dir / "device/Logs/usage.log");
  EXPECT_NE(usage.find("\tTitleStart\t2003\tSL-RD-0001\t"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\tTitleExit\t0\n"), std::string::npos) << usage;
}

// The best is in the save file the moment the record card shows: a device
// that stops there (its frames run out, or the battery is pulled) before
// the child answers the card keeps the time the card's bar shows as the
// best, and the train's achievement; the next start keeps them.
TEST(RaceDayTrainRun, ARecordRideIsInTheSaveFileWhenTheDeviceStopsOnItsCard) {
  for (const bool pulled : {false, true}) {
    SCOPED_TRACE(pulled ? "the battery pulled" : "the frames run out");
    TempFolder dir;
    const std::string title = CopyTitle(dir);
    const int later = kTrainLater - kTrainOpenedLate, stop = 1060 + later;
    const RunResult run =
        Play(dir, title,
             "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Presses(620 + later, 1000 + later, 8) +
                 (pulled ? std::to_string(stop + 1) + " kill\n" : ""),
             pulled ? stop + 10 : stop);
    ASSERT_EQ(pulled ? KeptRun::kKilled : 0, run.status) << run.output;
    const int record = FirstShowing(dir, 700 + later, stop, 240, 58, kRecordCard);
    ASSERT_GT(record, 0) << "the record card before the device stops\n" << run.output;
    ASSERT_LE(record, stop - 40) << "the card's bar is read 20 frames in";
    EXPECT_TRUE(Near(At(dir, stop / kEvery * kEvery, 240, 58), kRecordCard)) << "the card at the stop";
    const int best = Seconds(Words(dir, record + 20, 122, 2, 70, 20));
    EXPECT_GT(best, 0) << "the best on the card's bar";
    const KeptRun::Earned earned{{"counter 16 complete 1"}, {{"train game best time", best}}, {}, {}};
    KeptRun::ExpectKept(dir, "RaceDay", earned, {});
    ASSERT_EQ(0, RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(title)).status);
    KeptRun::ExpectKept(dir, "RaceDay", earned, {});
  }
}

// What the game cannot start with is traced and leaves for the outro and the
// book: a finish line at 0 before the HUD opens, a HUD without the countdown
// page or without the countdown's element once it has opened.
TEST(RaceDayTrainRun, AStartTheGameCannotMakeIsRefusedAndTheBookComesBack) {
  const std::string hud = "Data/RaceDay/MiniGame/Hud/RaceHud.xui";
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* trace;
  } cases[] = {
      {"Data/config.xml", "name=\"TotalDistance\" type=\"int\" value=\"1400\"",
       "name=\"TotalDistance\" type=\"int\" value=\"0\"",
       "\"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0"},
      {hud.c_str(), "<Name>321GO</Name>", "<Name>Count</Name>", "the HUD lacks \"321GO\""},
      {hud.c_str(), "<Id>321GO</Id>", "<Id>Go</Id>", "the HUD's \"321GO\" has no visual"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    TempFolder dir;
    const std::string title = CopyTitle(dir);
    std::string text = ReadAll(title + "/" + c.file);
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    WriteAll(title + "/" + c.file, text);
    const RunResult run =
        Play(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(1u, Count(run.output, std::string("[HobrinTrainTrip] the game cannot run: ") + c.trace)) << run.output;
    EXPECT_EQ(0, FirstShowing(dir, 300, 900, 170, 86, kCountdown)) << "no countdown";
    EXPECT_GT(FirstShowing(dir, 300, 600, 12, 196, kOutro), 0) << "the outro";
    EXPECT_GT(FirstShowing(dir, 605, 900, 240, 150, kEndPage), 0) << "the book again";
  }
}

}  // namespace
