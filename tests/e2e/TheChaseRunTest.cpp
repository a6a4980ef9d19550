// The sample title The Chase played by zuli-host on the virtual clock. Three
// runs start at the title's first page and reach every game through the
// book, its page's up arrow showing the intro and its start button (or the
// intro left alone) launching it, "ExitGame" on the card and the outro going
// on to the next game's page. Played as a child would, the tow truck dodges
// into the lane in front at a touch, takes the star there (its fast-run
// colour under the white overlay), breaks the crate, runs under the lifted
// bar, leaves the cross of the lane behind, passes the cut scenes, scores 50
// on that lane and wins at the finish; Skelvane, a touch on the road
// changing nothing, goes into the lane behind at a tap on its drawn up arrow
// and wins with the three letters there, its bar counting them against the
// three; the dog, knocked
// down at the stone cross, jumps it at a touch once up, jumps the water
// cross and wins with its first time, which the same touches after "Retry"
// only equal: no loss, "as fast as your best", the record kept; the map is
// drawn pixel for pixel.
// Left alone, at later moments, each game is lost: the truck bumped once at
// the cross and standing there, its rule said as it stops, Skelvane at the
// finish without the letters, its rule said again after 9 quiet seconds,
// the dog knocked down once at the stone cross and waiting there, its rule
// said as it stops and every 9 s after, its tune looping through its 30
// seconds. Played badly,
// the truck dodges back into the cross's lane and Skelvane comes back down
// by the drawn down arrow before the last letter: both lost. Each card's
// words (Skelvane's: the letters caught, won alone, lost of the three), the run's time and
// the best are read by OCR, and Skelvane's bar's count as it goes: a new best shows as
// the best, a round with none before shows a dash. Two runs from the games'
// pages show Skelvane by the device's up button, winning and, after "Retry"
// (its tutorial skipped by a touch), losing without input, and the dog
// jumped only every 5 s, lost on its first run (its time to beat the
// title's par), then after "Retry" winning a new best, in the save file as
// the device stops on its card. A run played to the finish, won or lost,
// earns the game's badge (14 for the tow truck, 15 for Skelvane, 16 for the
// dog); running out of time does not, nor a run left alone.
// A tap during the tow truck's cut scene dodges it: its world runs on under
// the page.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "CatchTitleRun.h"
#include "KeptRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

const Rgb kBar{40, 90, 200};
const Rgb kTimeFill{243, 154, 46};
const Rgb kGoalKnob{120, 230, 90};
const Rgb kCut0{240, 80, 160};
const Rgb kCut1{80, 220, 220};
const Rgb kPost{110, 60, 30};
const Rgb kTow{32, 192, 32};
const Rgb kTowDodging{224, 32, 224};
const Rgb kSkelvane{16, 144, 144};
const Rgb kSkelvanePage{90, 120, 200};
const Rgb kTowFast{255, 128, 0};
const Rgb kTowBumped{224, 32, 32};
const Rgb kOverlay{255, 255, 255};
const Rgb kCrate{160, 80, 32};
const Rgb kCrateBroken{255, 208, 0};
const Rgb kCross{64, 64, 64};
const Rgb kCrossHit{96, 224, 255};
const Rgb kCrouchBar{192, 64, 192};
const Rgb kLetter{255, 64, 128};
const Rgb kBoost{160, 255, 255};
const Rgb kDog{192, 128, 64};
const Rgb kDogKnocked{224, 32, 32};
const Rgb kDogAir{160, 255, 160};
const Rgb kDogOutro{230, 200, 160};
const Rgb kClosingPage{240, 200, 120};
const Rgb kDogPage{200, 150, 90};
const Rgb kTowIntro{40, 130, 40}, kSkelvaneIntro{20, 100, 110}, kDogIntro{140, 80, 30};
const Rgb kTowDodgingBack{224, 224, 32};
// Skelvane's drawn arrows, at the left of its run: the up arrow's face at
// (18, 70), the down arrow's at (18, 150); a tap in the middle of each.
const Rgb kArrow{108, 195, 240};
const char* const kUpArrow = "38 84";
const char* const kDownArrow = "38 140";
// The runner's column: the camera keeps it 120 pixels from the left.
const int kRunnerX = 120;
// Where each state's flat colour shows beside its drawing: an intro's or
// outro's left of the start button, a page's sky at the top left, the
// tutorial's margin, the countdown card's corner, the result cards' rim, a
// cut scene's left end.
const int kIntroX = 12, kIntroY = 196, kPageX = 12, kPageY = 40;
const int kTutorialX = 10, kTutorialY = 136, kCountX = 170, kCountY = 86;
const int kCardX = 240, kCardY = 34, kCutX = 150, kCutY = 70;
// The words of a result card: its line under the title, and the run's
// time beside the clock under the card.
struct Box {
  int x, y, w, h;
};
const Box kCardLine{168, 88, 206, 22}, kYourTime{168, 132, 68, 28}, kBest{312, 132, 72, 28};
// Skelvane's line: the count on its chip, which reads best alone, and the
// words after it.
const Box kCount{202, 88, 24, 20}, kCountWords{230, 88, 144, 22};
const double kTowMusicHz = 392, kSkelvaneMusicHz = 294, kDogMusicHz = 330, kStoneHz = 740, kWaterHz = 880;
// The star's twinkle as it flies to the bar: a note no tune or other cue
// of the title has.
const double kStarHz = 2217.5;

// Each game's start as its HUD scene times it.
WorldStart Hud(const char* scene) { return ReadWorldStart(CHASE_TITLE "/Data/Chase/MiniGame/Hud", scene); }
const WorldStart kTowHud = Hud("TowHUD"), kSkelvaneHud = Hud("SkelvaneHUD"), kDogHud = Hud("DogHUD");

std::string CopyTitle(const TempFolder& dir, int page) {
  return CatchTitleRun::CopyTitle(dir, CHASE_TITLE, "Chase", page);
}

// The title opening at its first page (spread 0) without the logo.
std::string CopyBook(const TempFolder& dir) { return CatchTitleRun::CopyTitle(dir, CHASE_TITLE, "Chase", 1, 0); }

// The page's up arrow at `at`.
std::string Up(int at) { return std::to_string(at) + " buttons 0x1\n" + std::to_string(at + 4) + " buttons 0\n"; }

// The up arrow 100 frames before `start` shows the intro, its start button
// at `start` launches the game: its tutorial at once, the countdown, the run
// from about 160 frames and the HUD's `later()` later.
std::string Launch(int start = 300) { return Up(start - 100) + Tap(start, "240 210"); }

// "ExitGame" on a card at `at`, and the outro's start button 60 frames
// later: the book's next page some 20 frames after that.
std::string Leave(int at) { return Tap(at, "300 195") + Tap(at + 60, "240 210"); }

// Top and bottom row of `colour` in column x; {-1, -1} when none.
std::pair<int, int> Rows(const TempFolder& dir, int frame, int x, const Rgb& colour) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return {-1, -1};
  int top = -1, bottom = -1;
  for (int y = 0; y < 272; ++y)
    if (Near(f(x, y), colour)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

// How many columns of [x0, x1) hold a near-white pixel in rows [y0, y1): the
// width of a label's white text. With `read`, the page's words as they are
// read count too: yellow while lit, dimmed once read.
int InkColumns(const TempFolder& dir, int frame, int x0, int x1, int y0, int y1, bool read = false) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
  int columns = 0;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (f(x, y).r > 170 && f(x, y).g > 170 && (read || (f(x, y).r > 200 && f(x, y).g > 200 && f(x, y).b > 200))) {
        ++columns;
        break;
      }
  return columns;
}

// Where `colour` shows below the HUD's bar: the box of its pixels.
struct Area {
  int left = 480, top = 272, right = -1, bottom = -1;
  bool found() const { return right >= 0; }
};
Area Where(const TempFolder& dir, int frame, const Rgb& colour) {
  Area a;
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return a;
  for (int y = 30; y < 272; ++y)
    for (int x = 0; x < 480; ++x)
      if (Near(f(x, y), colour)) {
        a.left = std::min(a.left, x);
        a.right = std::max(a.right, x);
        a.top = std::min(a.top, y);
        a.bottom = std::max(a.bottom, y);
      }
  return a;
}

// The first captured frame in [from, to] where `colour` shows; 0 when none.
int FirstWith(const TempFolder& dir, int from, int to, const Rgb& colour) {
  for (int frame = from + (kEvery - from % kEvery) % kEvery; frame <= to; frame += kEvery)
    if (Where(dir, frame, colour).found()) return frame;
  return 0;
}

// How often the device's log has badge `id` earned.
size_t Earned(const TempFolder& dir, int id) {
  return Count(ReadAll(dir / "device/Logs/appmanager.log"), "\tAchievementEarned\t" + std::to_string(id) + "\n");
}

// The loudest sample over the frames [from, to).
double Peak(const Mix& mix, int from, int to) {
  double peak = 0;
  const std::size_t a = static_cast<std::size_t>(from) * mix.rate / 60;
  const std::size_t b = std::min(static_cast<std::size_t>(to) * mix.rate / 60, mix.left.size());
  for (std::size_t i = a; i < b; ++i) peak = std::max(peak, static_cast<double>(std::fabs(mix.left[i])));
  return peak;
}

// The tune's held note in every half second of [from, to): the music
// loops through a whole round.
void ExpectMusicThrough(const Mix& mix, int from, int to, double hz) {
  for (int f = from; f + 30 <= to; f += 30) EXPECT_GT(mix.Strength(f, f + 30, hz), 0.004) << "the music at frame " << f;
}

// What OCR reads in `box` of a captured frame: its letters, digits and colons.
std::string WordsAt(const TempFolder& dir, int frame, const Box& box) {
  std::string kept;
  for (char c : Words(dir, frame, box.x, box.y, box.w, box.h))
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ':') kept += c;
  return kept;
}

// A result card shown at `frame`: its line reads `line` (a count first
// read on its chip), the run's time
// reads as mm:ss within `slack` seconds of `seconds`, and the best as `best`
// seconds, or with no digit (the dash) for kNoBest.
const long kNoBest = -1;
void ExpectCard(const TempFolder& dir, int frame, const std::string& line, long seconds, long slack, long best) {
  if (std::isdigit(static_cast<unsigned char>(line[0]))) {
    const std::string png = dir / ("cap/" + std::to_string(frame + 10) + ".png");
    EXPECT_EQ(line.substr(0, 1), WordsIn(png, kCount.x, kCount.y, kCount.w, kCount.h, dir / "ocr", 10))
        << "the card's count at " << frame;
    EXPECT_EQ(line.substr(1), WordsAt(dir, frame + 10, kCountWords)) << "the card's words at " << frame;
  } else {
    EXPECT_EQ(line, WordsAt(dir, frame + 10, kCardLine)) << "the card's words at " << frame;
  }
  const std::string clock = WordsAt(dir, frame + 10, kYourTime);
  const int read = Seconds(clock);
  ASSERT_GE(read, 0) << "the card's time at " << frame << ": " << clock;
  EXPECT_NEAR(read, seconds, slack) << "the card's time at " << frame << ": " << clock;
  const std::string shown = Words(dir, frame + 10, kBest.x, kBest.y, kBest.w, kBest.h);
  if (best == kNoBest) {
    EXPECT_EQ(shown.find_first_of("0123456789"), std::string::npos)
        << "a best on the card at " << frame << ": " << shown;
  } else {
    EXPECT_EQ(best, Seconds(shown)) << "the card's best at " << frame << ": " << shown;
  }
}

// Skelvane's bar over the frames (from, to): its goal reads 3 and the
// letters caught (the digit before it, read alone), read at eight moments
// or so, start at 0, never fall and end at `caught`.
void ExpectLettersOnTheBar(const TempFolder& dir, int from, int to, int caught) {
  const std::string goal = Words(dir, from + 10, 225, 4, 22, 16);
  EXPECT_TRUE(!goal.empty() && goal.back() == '3') << "the goal on the bar: " << goal;
  int last = 0;
  const int step = std::max(kEvery, (to - from) / 8 / kEvery * kEvery);
  for (int frame = from + 10; frame < to; frame += step) {
    const std::string digit = WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), 210, 4, 16, 16, dir / "ocr", 10);
    const int shown = digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0])) ? digit[0] - '0' : -1;
    if (frame == from + 10) EXPECT_EQ(0, shown) << "the letters at the start: " << digit;
    EXPECT_GE(shown, last) << "the letters on the bar at " << frame << ": " << digit;
    last = std::max(last, shown);
  }
  EXPECT_EQ(caught, last) << "the letters on the bar before the card at " << to;
}

// The rule, spoken over the tutorial, and no sample of the whole run over
// -1 dBFS.
void ExpectTheRuleSaidAndNoClipping(const Mix& mix, int tutorial) {
  EXPECT_GT(Peak(mix, tutorial, tutorial + 90), 0.1) << "the tutorial's rule";
  ExpectNeverClipped(mix);
}

// The first frame of the tutorial of a game launched at `start`, or whose
// intro starts it by itself about then; 0 when none.
int Tutorial(const TempFolder& dir, int start) {
  return FirstShowing(dir, start - 60, start + 120, kTutorialX, kTutorialY, kTutorial);
}

// The intro before `start` (its start button's press, or the intro's own
// when left alone) and up to the tutorial, then it while its rule is said, the countdown
// a sound a second, nothing else moving, and the first frame of the run,
// each in its HUD colour; returns that frame.
int ExpectTheStart(const TempFolder& dir, const RunResult& run, const Mix& mix, const WorldStart& hud, const Rgb& intro,
                   int start = 300) {
  EXPECT_GT(FirstShowing(dir, start - 100, start, kIntroX, kIntroY, intro), 0) << "the intro before " << start;
  const int tutorial = Tutorial(dir, start);
  EXPECT_GT(tutorial, 0) << "the tutorial after " << start << "\n" << run.output;
  // The card covers the field from the game's first frame: the intro shows
  // up to it.
  EXPECT_TRUE(Near(At(dir, tutorial - kEvery, kIntroX, kIntroY), intro)) << "the frame before the tutorial";
  const int countdown = FirstShowing(dir, tutorial, tutorial + hud.tutorialEnd + 20, kCountX, kCountY, kCountdown);
  EXPECT_GT(countdown, tutorial) << "the countdown";
  const int running = FirstShowing(dir, countdown, countdown + hud.countEnd - hud.tutorialEnd + 20, 466, 12, kBar);
  EXPECT_GT(running, countdown) << "the HUD's bar";
  if (tutorial > 0 && countdown > 0 && running > 0)
    ExpectTheRuleThenTheCountdown(dir, mix, hud, tutorial, countdown, running);
  return running;
}

// The rule said again about 9 s after `quiet` (the run's start, the last
// touch or the rule said before), louder than the run's music and knocks
// since the last time it was said, and not before.
void ExpectThePromptAfter(const Mix& mix, int quiet) {
  const int at = quiet + 9 * 60;
  const double before = Peak(mix, quiet + 180, at - 20), said = Peak(mix, at - 5, at + 55);
  EXPECT_GT(said, 0.25) << "the rule again at frame " << at;
  EXPECT_GT(said, 1.6 * before) << "the rule again at frame " << at << ", over " << before;
}

// A runner left alone and knocked down at `stop` (the first frame showing
// `knocked`): it stands there, knocked down no more before `end`, and its
// rule is said about 1.5 s after the stop, louder than the run since.
void ExpectHeldAndPrompted(const TempFolder& dir, const Mix& mix, int stop, const Rgb& knocked, int end) {
  EXPECT_EQ(0, FirstWith(dir, stop + 90, end - 5, knocked)) << "knocked down again after the stop at " << stop;
  const double before = Peak(mix, stop + 40, stop + 80), said = Peak(mix, stop + 80, stop + 135);
  EXPECT_GT(said, 0.25) << "the rule soon after the stop at " << stop;
  EXPECT_GT(said, 1.6 * before) << "the rule soon after the stop at " << stop << ", over " << before;
}

// The dog's run launched at 300 + shift: two touches, one after the
// knock-down at the stone cross (it gets up short of it and is on its way
// back there at 675 + shift) and one before the water cross.
std::string DogTouches(int shift) { return Tap(675 + shift, "240 150") + Tap(875 + shift, "240 150"); }

// The frames of the dog's run in [from, to]: when it is first knocked
// down, then first in the air after that, and whether it was knocked down
// again after the jump.
struct DogRun {
  int knocked = 0, air = 0;
  bool knockedAgain = false;
};
DogRun Follow(const TempFolder& dir, int from, int to) {
  DogRun run;
  run.knocked = FirstWith(dir, from, to, kDogKnocked);
  if (!run.knocked) return run;
  run.air = FirstWith(dir, run.knocked, to, kDogAir);
  if (run.air) run.knockedAgain = FirstWith(dir, run.air, to, kDogKnocked) != 0;
  return run;
}

// How many pixels of the sky (rows 30 to 66, above the far clouds) in the captured frames of
// [from, to] are near its colour but not it: a blend with a neighbour, which
// map tiles filtered linearly show at their seams when the camera stands
// between two pixels.
int SkyBlends(const TempFolder& dir, int from, int to) {
  const Rgb sky{150, 200, 240};
  int blends = 0;
  for (int frame = from + (kEvery - from % kEvery) % kEvery; frame <= to; frame += kEvery) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    for (int y = 30; y <= 66; ++y)
      for (int x = 0; x < 480; ++x) {
        const int off = std::abs(f(x, y).r - sky.r) + std::abs(f(x, y).g - sky.g) + std::abs(f(x, y).b - sky.b);
        if (off > 2 && off < 60) ++blends;
      }
  }
  return blends;
}

TEST(TheChaseRun, FromTheTitlePageEachGameIsWonAsAChildPlaysItAndTheDogsEqualSecondRunIsAsFastAsItsBest) {
  TempFolder dir;
  const std::string title = CopyBook(dir);
  // A touch on the white arrow at the right at 60 (as the up key does)
  // turns to the tow truck's page; its touch at 560 dodges; "ExitGame" on
  // the win card at 1200 and the outro go on to Skelvane's page, launched
  // at 1500 (1200 later than from its own page), where a touch on the road
  // at 1730 and the up arrow at 1760 follow; its "ExitGame" at 2400 goes on
  // to the dog's page, launched at 2700 (2400 later); "Retry" on the dog's
  // win card at 3600 and the tutorial skipped at 3660 give a second run 820
  // frames after the first with the same touches; "ExitGame" on its lose
  // card at 4400, the outro at 4460. Each game's frames in its run come
  // later by its HUD's start (kTowRun, kSkelvaneRun, kDogRun; after the
  // dog's skipped tutorial kDogAgain), and each launch after a game by the
  // starts before.
  const int kTowRun = kTowHud.later(), kSkelvaneLater = 1200 + kTowRun,
            kSkelvaneRun = kSkelvaneLater + kSkelvaneHud.later();
  const int kDogLater = 1200 + kSkelvaneRun, kDogRun = kDogLater + kDogHud.later();
  const int kSecond = 820 + kDogHud.laterSkipped(), kDogAgain = kDogRun + kDogHud.laterSkipped();
  const RunResult run = Play(
      dir, title,
      Tap(60, "456 136") + Launch() + Tap(560 + kTowRun, "240 150") + Leave(1200 + kTowRun) +
          Launch(300 + kSkelvaneLater) + Tap(530 + kSkelvaneRun, "240 150") + Tap(560 + kSkelvaneRun, kUpArrow) +
          Leave(1200 + kSkelvaneRun) + Launch(300 + kDogLater) + DogTouches(kDogRun) + Tap(1200 + kDogRun, "180 195") +
          Tap(1260 + kDogRun, "240 100") + DogTouches(kDogRun + kSecond) + Leave(2000 + kDogAgain),
      2150 + kDogAgain);
  const Mix mix = ReadMix(dir / "out.wav");
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  EXPECT_GT(InkColumns(dir, 150, 40, 440, 200, 260, true), 150) << "the page's words, on the text of its reading level";
  // The tow truck's page, read aloud, lights its words in turn until the up
  // arrow opens its game.
  ExpectWordsLitInTurn(dir, 70, 199, kPageWords);
  // So do Skelvane's and the dog's pages, come back to from the outros.
  for (int later : {kSkelvaneLater, kDogLater}) ExpectWordsLitInTurn(dir, later + 85, later + 199, kPageWords, 2);
  // Each intro reads its rule, lighting its words, until Start is touched.
  for (int up : {200, 200 + kSkelvaneLater, 200 + kDogLater})
    ExpectWordsLitInTurn(dir, up + 5, up + 99, kIntroWords, 2);
  const int running = ExpectTheStart(dir, run, mix, kTowHud, kTowIntro);
  ASSERT_GT(running, 0);
  EXPECT_GT(Span(dir, running, 12, kTimeFill).second, 170) << "the time bar, full";
  EXPECT_GT(Span(dir, running, 12, kGoalKnob).first, 269) << "the way slider's knob";
  EXPECT_LT(Span(dir, running + 90, 12, kTimeFill).second, Span(dir, running, 12, kTimeFill).second) << "time runs";
  EXPECT_GT(Span(dir, running + 90, 12, kGoalKnob).first, Span(dir, running, 12, kGoalKnob).first) << "the way";

  // Behind, then into the lane in front (drawn 24 pixels lower, less the
  // road's fall meanwhile) in its dodge colour, then running on there.
  const int back = Rows(dir, 555 + kTowRun, kRunnerX, kTow).second;
  EXPECT_GT(back, 0);
  EXPECT_GT(Rows(dir, 570 + kTowRun, kRunnerX, kTowDodging).second, 0) << "dodging";
  const int front = Rows(dir, 600 + kTowRun, kRunnerX, kTow).second;
  EXPECT_GE(front - back, 22) << back << " to " << front;
  EXPECT_LE(front - back, 28);

  // The star after the points: the truck runs on in its fast-run colour
  // with the white overlay over it; the crate ahead shows its hit colour as
  // the truck runs through it, then the ground is bare.
  const int fast = FirstWith(dir, 575 + kTowRun, 900 + kTowRun, kTowFast);
  ASSERT_GT(fast, 0) << "invincible";
  EXPECT_TRUE(Where(dir, fast, kCrate).found()) << "the crate ahead";
  const Area truck = Where(dir, fast + 5, kTowFast), overlay = Where(dir, fast + 5, kOverlay);
  ASSERT_TRUE(overlay.found()) << "the overlay";
  EXPECT_GE(overlay.left, truck.left);
  EXPECT_LE(overlay.right, truck.right);
  const int broken = FirstWith(dir, fast, fast + 150, kCrateBroken);
  ASSERT_GT(broken, 0) << "the crate's hit";
  EXPECT_FALSE(Where(dir, broken + 40, kCrate).found()) << "bare ground";
  EXPECT_FALSE(Where(dir, broken + 40, kCrateBroken).found());

  // The cross of the lane behind goes by to the left, the bar over the
  // lane in front is lifted before the truck gets to it: it runs under.
  const int cross = FirstWith(dir, 560 + kTowRun, 900 + kTowRun, kCross);
  ASSERT_GT(cross, 0);
  int behind = 0, under = 0;
  for (int frame = cross; frame < 1100 + kTowRun && !(behind && under); frame += kEvery) {
    const Area c = Where(dir, frame, kCross), bar = Where(dir, frame, kCrouchBar);
    Area t = Where(dir, frame, kTow);
    if (!t.found()) t = Where(dir, frame, kTowFast);
    if (!behind && c.found() && c.right < kRunnerX - 30) behind = frame;
    if (!under && bar.found() && t.found() && bar.left <= t.right && bar.right >= t.left) {
      under = frame;
      EXPECT_LT(bar.bottom, t.top - 20) << "lifted, at " << frame;
    }
  }
  EXPECT_GT(behind, 0) << "the cross left behind";
  EXPECT_GT(under, 0) << "under the bar";

  // The cut scenes in turn, with the ground scrolling under the first.
  const int cut0 = FirstShowing(dir, running, 1000 + kTowRun, kCutX, kCutY, kCut0);
  ASSERT_GT(cut0, 0) << "Page0";
  EXPECT_FALSE(Near(At(dir, cut0, 466, 12), kBar)) << "the cut scene's page";
  EXPECT_NE(Span(dir, cut0, 262, kPost).first, Span(dir, cut0 + 10, 262, kPost).first) << "the ground scrolls";
  const int cut1 = FirstShowing(dir, cut0 + 20, 1100 + kTowRun, kCutX, kCutY, kCut1);
  EXPECT_GT(cut1, cut0) << "Page1";
  EXPECT_TRUE(Near(At(dir, cut1 + 50, 466, 12), kBar)) << "the run goes on";
  // "Score" shows "0", then "50" from the lane in front's trigger.
  const int before = InkColumns(dir, 600 + kTowRun, 205, 265, 2, 22);
  EXPECT_GT(before, 3);
  EXPECT_GE(InkColumns(dir, cut1 + 50, 205, 265, 2, 22), before + 5) << "two digits";

  const int won = FirstShowing(dir, cut1, 1200 + kTowRun, kCardX, kCardY, kWin);
  ASSERT_GT(won, 0) << "WinPage at the finish\n" << run.output;
  EXPECT_EQ(0, FirstShowing(dir, running, 1200 + kTowRun, kCardX, kCardY, kLose));
  EXPECT_EQ(0, FirstWith(dir, running, won - 5, kTowBumped)) << "never bumped";
  EXPECT_GT(FirstShowing(dir, 1205 + kTowRun, 1400 + kTowRun, kPageX, kPageY, kSkelvanePage), 0)
      << "\"ExitGame\": the games spread's next page";

  ExpectMusicThrough(mix, running + 10, won - 10, kTowMusicHz);
  // The star twinkles once as it flies, as the truck turns fast.
  EXPECT_LT(Loudest(mix, running, fast - 40, kStarHz), 0.0003) << "a twinkle before the star";
  EXPECT_GT(Loudest(mix, fast - 30, fast + 20, kStarHz), 0.0012) << "\"ChaseStar\"";
  EXPECT_LT(Loudest(mix, fast + 40, won, kStarHz), 0.0006) << "a second twinkle";
  ExpectTheRuleSaidAndNoClipping(mix, Tutorial(dir, 300));
  EXPECT_LT(LongestQuiet(mix, won, 1195 + kTowRun), 60) << "the card waits with the run's tune";

  const std::string dump = SaveDump(dir, "Chase");
  const long seconds = SavedWord(dump, "mini-game 0 record");
  EXPECT_GE(seconds, (won - running) / 60 - 1) << dump;
  EXPECT_LE(seconds, (won - running) / 60 + 1);
  ExpectCard(dir, won, "yougotthere", seconds, 0, seconds);
  EXPECT_EQ(1, SavedWord(dump, "mini-game 1 tutorial seen"));

  // Skelvane: its arrows stand at the left of its run (not the truck's); the
  // touch on the road leaves it in the lane in front, the tap on the up
  // arrow takes it into the lane behind, 24 pixels above.
  const int skelvane = ExpectTheStart(dir, run, mix, kSkelvaneHud, kSkelvaneIntro, 300 + kSkelvaneLater);
  ASSERT_GT(skelvane, 0);
  EXPECT_FALSE(Near(At(dir, running + 10, 18, 70), kArrow)) << "no arrows over the truck's run";
  EXPECT_TRUE(Near(At(dir, skelvane + 10, 18, 70), kArrow)) << "the up arrow";
  EXPECT_TRUE(Near(At(dir, skelvane + 10, 18, 150), kArrow)) << "the down arrow";
  const int inFront = Rows(dir, 555 + kSkelvaneRun, kRunnerX, kSkelvane).second;
  const int lifted = Rows(dir, 580 + kSkelvaneRun, kRunnerX, kSkelvane).second;
  EXPECT_GE(inFront - lifted, 20) << "a tap on the up arrow: " << inFront << " to " << lifted;
  EXPECT_LE(inFront - lifted, 26);
  EXPECT_NEAR(inFront, Rows(dir, 525 + kSkelvaneRun, kRunnerX, kSkelvane).second, 3)
      << "the touch on the road changed nothing";
  const int skelvaneWon = FirstShowing(dir, skelvane, 1200 + kSkelvaneRun, kCardX, kCardY, kWin);
  ASSERT_GT(skelvaneWon, 0) << "the three letters at the finish\n" << run.output;
  ExpectLettersOnTheBar(dir, skelvane, skelvaneWon, 3);
  ExpectMusicThrough(mix, skelvane + 10, skelvaneWon - 10, kSkelvaneMusicHz);
  ExpectTheRuleSaidAndNoClipping(mix, Tutorial(dir, 300 + kSkelvaneLater));
  const long skelvaneSeconds = SavedWord(dump, "mini-game 1 record");
  EXPECT_NEAR(skelvaneSeconds, (skelvaneWon - skelvane) / 60, 1) << dump;
  ExpectCard(dir, skelvaneWon, "3letters", skelvaneSeconds, 0, skelvaneSeconds);
  EXPECT_GT(FirstShowing(dir, 1205 + kSkelvaneRun, 1400 + kSkelvaneRun, kPageX, kPageY, kDogPage), 0)
      << "\"ExitGame\": the dog's page";

  // The dog: knocked down at the stone cross before the first touch, over
  // both crosses after it, its first time a record; the same touches after
  // "Retry" only equal it: as fast as its best, no loss.
  const int dog = ExpectTheStart(dir, run, mix, kDogHud, kDogIntro, 300 + kDogLater);
  ASSERT_GT(dog, 0);
  EXPECT_TRUE(Where(dir, dog + 30, kDog).found()) << "running";
  const DogRun first = Follow(dir, dog, 1200 + kDogRun);
  ASSERT_GT(first.knocked, 0) << "knocked down at the stone cross";
  EXPECT_LT(first.knocked, 675 + kDogRun) << "before the touch";
  EXPECT_GT(FirstWith(dir, first.knocked - 5, first.knocked + 10, kCrossHit), 0) << "the cross plays its hit";
  ASSERT_GT(first.air, 0) << "the touch jumps it";
  EXPECT_FALSE(first.knockedAgain) << "over both crosses";
  const int dogWon = FirstShowing(dir, first.air, 1200 + kDogRun, kCardX, kCardY, kWin);
  ASSERT_GT(dogWon, 0) << "WinPage: the first time is a record\n" << run.output;
  EXPECT_EQ(0, FirstShowing(dir, dog, 1200 + kDogRun, kCardX, kCardY, kLose));

  const int rerun = FirstShowing(dir, 1260 + kDogRun, 1400 + kDogAgain, 466, 12, kBar);
  ASSERT_GT(rerun, 0);
  EXPECT_NEAR(rerun - dog, kSecond, kEvery) << "the touches come at the same times of the run";
  const DogRun second = Follow(dir, rerun, 2000 + kDogAgain);
  EXPECT_NEAR(second.knocked - rerun, first.knocked - dog, kEvery);
  EXPECT_NEAR(second.air - rerun, first.air - dog, kEvery);
  EXPECT_FALSE(second.knockedAgain);
  // The tie's card wears the win's gold.
  const int dogEqual = FirstShowing(dir, rerun, 2000 + kDogAgain, kCardX, kCardY, kWin);
  ASSERT_GT(dogEqual, 0) << "an equal time: TiePage\n" << run.output;
  EXPECT_NEAR(dogEqual - rerun, dogWon - dog, kEvery);
  EXPECT_EQ(0, FirstShowing(dir, rerun, 2000 + kDogAgain, kCardX, kCardY, kLose));
  EXPECT_EQ(0, SkyBlends(dir, dog, dogWon - 5)) << "the map drawn pixel for pixel";
  EXPECT_EQ(0, SkyBlends(dir, rerun, dogEqual - 5)) << "after \"Retry\" too";
  EXPECT_GT(FirstShowing(dir, 2005 + kDogAgain, 2060 + kDogAgain, kIntroX, kIntroY, kDogOutro), 0)
      << "\"ExitGame\": the outro";
  EXPECT_GT(FirstShowing(dir, 2065 + kDogAgain, 2150 + kDogAgain, kPageX, kPageY, kClosingPage), 0)
      << "then the book's next page";

  EXPECT_GT(Loudest(mix, first.knocked - 10, first.knocked + 30, kStoneHz), 0.008) << "\"stone_Drev\"";
  ExpectMusicThrough(mix, dog + 10, dogWon - 10, kDogMusicHz);
  ExpectMusicThrough(mix, rerun + 10, dogEqual - 10, kDogMusicHz);
  ExpectTheRuleSaidAndNoClipping(mix, Tutorial(dir, 300 + kDogLater));
  EXPECT_LT(Loudest(mix, dog, dogWon, kWaterHz), 0.01) << "never knocked down at the water cross";
  const long dogSeconds = SavedWord(dump, "mini-game 2 record");
  EXPECT_NEAR(dogSeconds, (dogWon - dog) / 60, 1) << "the first time, kept\n" << dump;
  ExpectCard(dir, dogWon, "newbesttime", dogSeconds, 0, dogSeconds);
  ExpectCard(dir, dogEqual, "asfastasyourbest", dogSeconds, 0, dogSeconds);
  EXPECT_EQ(1, SavedWord(dump, "mini-game 3 tutorial seen"));
  for (int badge : {14, 15, 16}) EXPECT_EQ(1u, Earned(dir, badge)) << "each game's badge at its finish: " << badge;
}

TEST(TheChaseRun, FromTheTitlePageLeftAloneEachGameSaysItsRuleAgainAndIsLostWithNoBest) {
  TempFolder dir;
  const std::string title = CopyBook(dir);
  // Later moments: the white arrow at the right at 130, the tow truck's
  // intro by the up arrow at 330, left alone to read its rule and start
  // itself (about 710); "ExitGame" on its card at 1900 and the outro on to
  // Skelvane's page, its intro at 2100 (starting itself at about 2600);
  // "ExitGame" at 3500, the dog's intro at 3700 (about 4080). No touch in
  // any run. Each game's frames come later by the starts of its HUD and
  // those before.
  const int kTowRun = kTowHud.later(), kSkelvaneRun = kTowRun + kSkelvaneHud.later(),
            kDogRun = kSkelvaneRun + kDogHud.later();
  const RunResult run = Play(dir, title,
                             Tap(130, "456 136") + Up(330) + Leave(1900 + kTowRun) + Up(2100 + kTowRun) +
                                 Leave(3500 + kSkelvaneRun) + Up(3700 + kSkelvaneRun),
                             6130 + kDogRun);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");

  // The tow truck, bumped once at the cross, stands there and hears its
  // rule, and loses when the 15 s are up.
  const int tow = ExpectTheStart(dir, run, mix, kTowHud, kTowIntro, 710);
  ASSERT_GT(tow, 0);
  const int bumped = FirstWith(dir, tow, tow + 900, kTowBumped);
  ASSERT_GT(bumped, 0) << "bumped at the cross";
  const int towLost = FirstShowing(dir, tow, 1900 + kTowRun, kCardX, kCardY, kLose);
  ASSERT_GT(towLost, 0) << "LosePage when the time is up\n" << run.output;
  ExpectHeldAndPrompted(dir, mix, bumped, kTowBumped, towLost);
  const Area held = Where(dir, bumped + 100, kTow), later = Where(dir, towLost - 10, kTow);
  ASSERT_TRUE(held.found() && later.found());
  EXPECT_NEAR(held.left, later.left, 2) << "standing at the cross";
  EXPECT_NEAR(towLost - tow, 15 * 60, 30);
  ExpectCard(dir, towLost, "taptododgethecross", 15, 1, kNoBest);
  ExpectMusicThrough(mix, tow + 10, towLost - 10, kTowMusicHz);
  EXPECT_LT(LongestQuiet(mix, towLost, 1895 + kTowRun), 60) << "the card waits with the run's tune";

  // Skelvane runs on in the lane in front, hears its rule and loses at the
  // finish without the letters.
  const int skelvane = ExpectTheStart(dir, run, mix, kSkelvaneHud, kSkelvaneIntro, 2600 + kTowRun);
  ASSERT_GT(skelvane, 0);
  ExpectThePromptAfter(mix, skelvane);
  const int skelvaneLost = FirstShowing(dir, skelvane, 3500 + kSkelvaneRun, kCardX, kCardY, kLose);
  ASSERT_GT(skelvaneLost, 0) << run.output;
  EXPECT_GT(skelvaneLost, skelvane + 540) << "at the finish";
  ExpectLettersOnTheBar(dir, skelvane, skelvaneLost, 0);
  ExpectCard(dir, skelvaneLost, "0of3letters", (skelvaneLost - skelvane) / 60, 1, kNoBest);
  EXPECT_LT(LongestQuiet(mix, skelvaneLost, 3495 + kSkelvaneRun), 60) << "the card waits with the run's tune";

  // The dog is knocked down once at the stone cross, with one knock, and
  // waits there, hearing its rule as it stops and every 9 s after; it loses
  // when its 30 s are up, its tune (shorter than that) looping all through.
  const int dog = ExpectTheStart(dir, run, mix, kDogHud, kDogIntro, 4080 + kSkelvaneRun);
  ASSERT_GT(dog, 0);
  const DogRun stopped = Follow(dir, dog, dog + 1800);
  ASSERT_GT(stopped.knocked, 0);
  EXPECT_EQ(0, stopped.air);
  const int dogLost = FirstShowing(dir, dog, 6130 + kDogRun, kCardX, kCardY, kLose);
  ASSERT_GT(dogLost, 0) << run.output;
  ExpectHeldAndPrompted(dir, mix, stopped.knocked, kDogKnocked, dogLost);
  for (int quiet = stopped.knocked + 90; quiet + 600 < dogLost; quiet += 9 * 60) ExpectThePromptAfter(mix, quiet);
  EXPECT_GT(Loudest(mix, stopped.knocked - 10, stopped.knocked + 30, kStoneHz), 0.008) << "the knock";
  EXPECT_NEAR(dogLost - dog, 30 * 60, 30);
  ExpectCard(dir, dogLost, "jumpsoonerandtryagain", 30, 1, kNoBest);
  ExpectMusicThrough(mix, dog + 10, dogLost - 10, kDogMusicHz);
  EXPECT_LT(LongestQuiet(mix, dogLost, 6130 + kDogRun), 60) << "the card waits with the run's tune";

  EXPECT_EQ(0u, Earned(dir, 14)) << "out of time: no badge";
  EXPECT_EQ(0u, Earned(dir, 15)) << "left alone, Skelvane drives to the finish by itself and earns nothing";
  EXPECT_EQ(0u, Earned(dir, 16));
  const std::string dump = SaveDump(dir, "Chase");
  for (const char* record : {"mini-game 0 record", "mini-game 1 record", "mini-game 2 record"})
    EXPECT_EQ(0, SavedWord(dump, record)) << record;
}

TEST(TheChaseRun, FromTheTitlePagePlayedBadlyTheTowTruckAndSkelvaneAreLost) {
  TempFolder dir;
  const std::string title = CopyBook(dir);
  // The tow truck dodges into the lane in front at 560 and back into the
  // cross's lane at 620; "ExitGame" at 1500 goes on to Skelvane's page,
  // launched at 1800 (1500 later than from its page): its up arrow at 2060
  // takes it to the letters, its down arrow at 2350 back, after the second
  // letter and before the third.
  // Each game's frames in its run come later by its HUD's start.
  const int kTowRun = kTowHud.later(), kSkelvaneLater = 1500 + kTowRun,
            kSkelvaneRun = kSkelvaneLater + kSkelvaneHud.later();
  const RunResult run = Play(dir, title,
                             Tap(60, "456 136") + Launch() + Tap(560 + kTowRun, "240 150") +
                                 Tap(620 + kTowRun, "240 150") + Leave(1500 + kTowRun) + Launch(300 + kSkelvaneLater) +
                                 Tap(560 + kSkelvaneRun, kUpArrow) + Tap(850 + kSkelvaneRun, kDownArrow),
                             2520 + kSkelvaneRun);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  const int tow = ExpectTheStart(dir, run, mix, kTowHud, kTowIntro);
  ASSERT_GT(tow, 0);
  EXPECT_GT(FirstWith(dir, 560 + kTowRun, 600 + kTowRun, kTowDodging), 0) << "into the lane in front";
  EXPECT_GT(FirstWith(dir, 620 + kTowRun, 660 + kTowRun, kTowDodgingBack), 0) << "and back";
  EXPECT_GT(FirstWith(dir, 620 + kTowRun, 1400 + kTowRun, kTowBumped), 0) << "bumped at the cross";
  const int towLost = FirstShowing(dir, tow, 1500 + kTowRun, kCardX, kCardY, kLose);
  ASSERT_GT(towLost, 0) << run.output;
  ExpectCard(dir, towLost, "taptododgethecross", 15, 1, kNoBest);
  EXPECT_EQ(0u, Earned(dir, 14));

  const int skelvane = ExpectTheStart(dir, run, mix, kSkelvaneHud, kSkelvaneIntro, 300 + kSkelvaneLater);
  ASSERT_GT(skelvane, 0);
  const int front = Rows(dir, 555 + kSkelvaneRun, kRunnerX, kSkelvane).second;
  const int behind = Rows(dir, 580 + kSkelvaneRun, kRunnerX, kSkelvane).second;
  EXPECT_GE(front - behind, 20) << "the up arrow: " << front << " to " << behind;
  // Fast after the letters, in its orange beside the glint over its middle.
  const int high = Rows(dir, 845 + kSkelvaneRun, kRunnerX + 6, kTowFast).second;
  const int low = Rows(dir, 880 + kSkelvaneRun, kRunnerX + 6, kTowFast).second;
  EXPECT_GE(low - high, 20) << "the down arrow, back to the lane in front: " << high << " to " << low;
  EXPECT_LE(low - high, 26);
  const int lost = FirstShowing(dir, 860 + kSkelvaneRun, 2520 + kSkelvaneRun, kCardX, kCardY, kLose);
  ASSERT_GT(lost, 0) << "two letters of the three\n" << run.output;
  EXPECT_EQ(0, FirstShowing(dir, skelvane, 2520 + kSkelvaneRun, kCardX, kCardY, kWin));
  ExpectLettersOnTheBar(dir, skelvane, lost, 2);
  ExpectCard(dir, lost, "2of3letters", (lost - skelvane) / 60, 1, kNoBest);
  EXPECT_EQ(1u, Earned(dir, 15)) << "the badge counts the finish, won or not";
}

TEST(TheChaseRun, SkelvaneWinsWithTheLaneBehindsLettersAndAfterRetryLosesWithoutThemKeepingItsFirstTime) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 2);
  // The device's up arrow at 560 takes Skelvane into the lane behind;
  // "Retry" on the win card at 1200, a touch at 1260 skips the tutorial; no
  // input then. The run's frames come later by its HUD's start, the second
  // run's also by its countdown.
  const int kRun = kSkelvaneHud.later(), kAgain = kRun + kSkelvaneHud.laterSkipped();
  const RunResult run = Play(
      dir, title, Launch() + Up(560 + kRun) + Tap(1200 + kRun, "180 195") + Tap(1260 + kRun, "240 100"), 2100 + kAgain);
  ASSERT_EQ(0, run.status) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  const int running = ExpectTheStart(dir, run, mix, kSkelvaneHud, kSkelvaneIntro);
  ASSERT_GT(running, 0);
  const int front = Rows(dir, 555 + kRun, kRunnerX, kSkelvane).second;
  const int back = Rows(dir, 580 + kRun, kRunnerX, kSkelvane).second;
  EXPECT_GE(front - back, 20) << front << " to " << back;
  EXPECT_LE(front - back, 26);

  const int won = FirstShowing(dir, running, 1200 + kRun, kCardX, kCardY, kWin);
  ASSERT_GT(won, 0) << "the three letters at the finish\n" << run.output;
  // The boost of the lane in front stays where it was: Skelvane cannot take
  // it. The letters go one by one, each leaving Skelvane fast for a while,
  // and the crate after them breaks.
  EXPECT_GT(FirstWith(dir, running, running + 60, kBoost), 0);
  EXPECT_TRUE(Where(dir, running + 120, kBoost).found()) << "left behind";
  EXPECT_LT(Where(dir, running + 120, kBoost).right, kRunnerX - 30);
  const int letters = FirstWith(dir, running, won, kLetter);
  ASSERT_GT(letters, 0);
  int gone = 0;
  for (int frame = letters; frame < won && !gone; frame += kEvery)
    if (!Where(dir, frame, kLetter).found()) gone = frame;
  EXPECT_GT(gone, 0) << "every letter gathered";
  EXPECT_GT(FirstWith(dir, letters, won, kTowFast), 0) << "fast after a letter";
  EXPECT_GT(FirstWith(dir, letters, won, kCrateBroken), 0) << "the crate broken";
  const int again = FirstShowing(dir, 1205 + kRun, 1260 + kRun, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(again, 0) << "\"Retry\": the tutorial again";
  const int skipped = FirstShowing(dir, 1260 + kRun, 1340 + kRun, kCountX, kCountY, kCountdown);
  EXPECT_GT(skipped, 0);
  EXPECT_LT(skipped, again + 80) << "skipped by the touch";
  const int rerun = FirstShowing(dir, skipped, 1400 + kAgain, 466, 12, kBar);
  ASSERT_GT(rerun, 0);
  ExpectTheCountdown(mix, skipped, rerun);
  EXPECT_FALSE(Near(At(dir, skipped + 10, 18, 70), kArrow)) << "no arrows in the countdown";
  // (Where the road falls a pixel within a capture of the first run's moment.)
  EXPECT_NEAR(front, Rows(dir, rerun + 60, kRunnerX, kSkelvane).second, 1) << "a fresh run in the lane in front";
  const int lost = FirstShowing(dir, rerun, 2100 + kAgain, kCardX, kCardY, kLose);
  EXPECT_GT(lost, rerun + 500) << "no letters: lost at the finish";

  ExpectMusicThrough(mix, running + 10, won - 10, kSkelvaneMusicHz);
  ExpectMusicThrough(mix, rerun + 10, lost - 10, kSkelvaneMusicHz);
  ExpectTheRuleSaidAndNoClipping(mix, Tutorial(dir, 300));
  EXPECT_LT(LongestQuiet(mix, won, 1195 + kRun), 60) << "the card waits with the run's tune";

  const std::string dump = SaveDump(dir, "Chase");
  const long seconds = SavedWord(dump, "mini-game 1 record");
  EXPECT_GE(seconds, (won - running) / 60 - 1) << "the first run's time, not beaten\n" << dump;
  EXPECT_LE(seconds, (won - running) / 60 + 1);
  ExpectCard(dir, won, "3letters", seconds, 0, seconds);
  ExpectCard(dir, lost, "0of3letters", (lost - rerun) / 60, 1, seconds);
  EXPECT_EQ(1, SavedWord(dump, "mini-game 2 tutorial seen"));
  EXPECT_EQ(1u, Earned(dir, 15)) << "Skelvane's badge";
}

// From the title page the tow truck is won as in the first run, and the
// battery runs low on its card, which nobody answers before the device
// stops: the save file holds the best the card shows.
TEST(TheChaseRun, FromTheTitlePageATowBestIsInTheSaveFileWhenTheBatteryRunsLowOnItsCard) {
  TempFolder dir;
  const std::string title = CopyBook(dir);
  // The first run's moments up to its card, the battery low at 1250 and the
  // stop at 1300 (each later by the HUD's start).
  const int kTowRun = kTowHud.later(), stop = 1300 + kTowRun;
  const RunResult run = Play(
      dir, title,
      Tap(60, "456 136") + Launch() + Tap(560 + kTowRun, "240 150") + std::to_string(1250 + kTowRun) + " power 3\n",
      stop);
  ASSERT_EQ(0, run.status) << run.output;
  const int won = FirstShowing(dir, 900 + kTowRun, 1250 + kTowRun, kCardX, kCardY, kWin);
  ASSERT_GT(won, 0) << "the won card before the battery runs low\n" << run.output;
  EXPECT_TRUE(Near(At(dir, stop, kCardX, kCardY), kWin)) << "the card at the stop";
  const long seconds = SavedWord(SaveDump(dir, "Chase"), "mini-game 0 record");
  EXPECT_GT(seconds, 0) << "a best kept";
  ExpectCard(dir, won, "yougotthere", seconds, 0, seconds);
}

// From its page, the dog jumped only every 5 s loses its first run: its
// time to beat is the title's par, not any finish. After "Retry" (its
// tutorial skipped by a touch) it is jumped at once, wins with a new best
// and the device stops on the card: the save file holds the best.
TEST(TheChaseRun, TheDogPlayedBadlyLosesItsFirstRunAndANewBestAfterRetryIsSavedWhileItsCardShows) {
  TempFolder dir;
  const std::string title = CopyTitle(dir, 3);
  // Touches every 5 s from 800; "Retry" on the lost card at 1700, the
  // tutorial skipped at 1760, the dog's good touches 1320 frames after the
  // first run's; the device stops at 2500, on the win card. The run's
  // frames come later by its HUD's start, the second run's also by its
  // countdown.
  const int kRun = kDogHud.later(), kAgain = kRun + kDogHud.laterSkipped(), kSecond = 1320 + kAgain;
  const RunResult run = Play(dir, title,
                             Launch() + Taps(800 + kRun, 1500 + kRun, 300, {"240 150"}) + Tap(1700 + kRun, "180 195") +
                                 Tap(1760 + kRun, "240 100") + DogTouches(kSecond),
                             2500 + kAgain);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  const int dog = ExpectTheStart(dir, run, ReadMix(dir / "out.wav"), kDogHud, kDogIntro);
  ASSERT_GT(dog, 0);
  const int lost = FirstShowing(dir, dog, 1700 + kRun, kCardX, kCardY, kLose);
  ASSERT_GT(lost, 0) << "a slow first run is lost\n" << run.output;
  EXPECT_EQ(0, FirstShowing(dir, dog, 1700 + kRun, kCardX, kCardY, kWin));
  EXPECT_GT(lost - dog, 14 * 60) << "at the finish, over the par";
  EXPECT_LT(lost - dog, 30 * 60) << "before the time is up";
  ExpectCard(dir, lost, "jumpsoonerandtryagain", (lost - dog) / 60, 1, kNoBest);

  const int rerun = FirstShowing(dir, 1760 + kRun, 1900 + kAgain, 466, 12, kBar);
  ASSERT_GT(rerun, 0) << run.output;
  const int won = FirstShowing(dir, rerun, 2500 + kAgain, kCardX, kCardY, kWin);
  ASSERT_GT(won, 0) << "jumped at once: a new best\n" << run.output;
  EXPECT_LT(won, 2450 + kAgain) << "the card shows when the device stops";
  const long seconds = SavedWord(SaveDump(dir, "Chase"), "mini-game 2 record");
  EXPECT_NEAR(seconds, (won - rerun) / 60, 1) << "kept as the card showed";
  EXPECT_LT(seconds, 14);
  ExpectCard(dir, won, "newbesttime", seconds, 0, seconds);
  EXPECT_TRUE(Near(At(dir, 2495 + kAgain, kCardX, kCardY), kWin)) << "the card at the stop";
}

// Each game won and the battery pulled on its card, before anybody answers
// it: the game's achievement, its best and its tutorial seen are in the
// save file, and stay there through the next start. The title gives no
// badge texts: the profile holds no badge.
TEST(TheChaseRun, EachGamesAchievementAndBestAreKeptWhenTheBatteryIsPulledOnItsCard) {
  const int kTowRun = kTowHud.later(), kSkelvaneRun = kSkelvaneHud.later(), kDogRun = kDogHud.later(),
            kDogAgain = kDogRun + kDogHud.laterSkipped();
  const struct {
    const char* what;
    int page;  // 0: from the title page
    std::string events;
    int won, kill;  // the card shows from `won` on
    KeptRun::Earned earned;
  } games[] = {
      {"the tow truck",
       0,
       Tap(60, "456 136") + Launch() + Tap(560 + kTowRun, "240 150"),
       900 + kTowRun,
       1250 + kTowRun,
       {{"counter 14 complete 1"}, {{"mini-game 1 tutorial seen", 1}}, {}, {"mini-game 0 record"}}},
      {"Skelvane",
       2,
       Launch() + Up(560 + kSkelvaneRun),
       900 + kSkelvaneRun,
       1190 + kSkelvaneRun,
       {{"counter 15 complete 1"}, {{"mini-game 2 tutorial seen", 1}}, {}, {"mini-game 1 record"}}},
      {"the dog after \"Retry\"",
       3,
       Launch() + Taps(800 + kDogRun, 1500 + kDogRun, 300, {"240 150"}) + Tap(1700 + kDogRun, "180 195") +
           Tap(1760 + kDogRun, "240 100") + DogTouches(1320 + kDogAgain),
       2100 + kDogAgain,
       2495 + kDogAgain,
       {{"counter 16 complete 1"}, {{"mini-game 3 tutorial seen", 1}}, {}, {"mini-game 2 record"}}},
  };
  for (const auto& g : games) {
    SCOPED_TRACE(g.what);
    TempFolder dir;
    const std::string title = g.page == 0 ? CopyBook(dir) : CopyTitle(dir, g.page);
    const RunResult run = Play(dir, title, g.events + std::to_string(g.kill) + " kill\n", g.kill + 10);
    ASSERT_EQ(KeptRun::kKilled, run.status) << run.output;
    const int won = FirstShowing(dir, g.won, g.kill - 1, kCardX, kCardY, kWin);
    ASSERT_GT(won, 0) << "the won card before the stop";
    EXPECT_TRUE(Near(At(dir, g.kill - kEvery, kCardX, kCardY), kWin)) << "the card at the stop";
    KeptRun::ExpectKept(dir, "Chase", g.earned, {});
    const RunResult again = RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(title));
    ASSERT_EQ(0, again.status) << again.output;
    KeptRun::ExpectKept(dir, "Chase", g.earned, {});
  }
}

}  // namespace

// Left alone until its first cut scene, the tow truck is tapped while the
// scene's page shows: its world runs on under the page and takes the tap, so
// the truck dodges into the lane in front there and never meets the cross of
// the lane behind, some 0.9 s after the page, and wins ("You got there!").
TEST(TheChaseRun, ATapDuringTheTowTrucksCutSceneDodgesItPastTheCross) {
  TempFolder dir;
  const std::string title = CopyBook(dir);
  // The truck's intro launched at 300 (its run from about 500), the first
  // cut scene's page from about 675 to 710, the tap at 690; all later by
  // the HUD's start.
  const int kTowRun = kTowHud.later();
  const RunResult run = Play(dir, title, Tap(60, "456 136") + Launch() + Tap(690 + kTowRun, "240 150"), 1150 + kTowRun);
  ASSERT_EQ(0, run.status) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  const int running = ExpectTheStart(dir, run, mix, kTowHud, kTowIntro);
  ASSERT_GT(running, 0);
  const int cut0 = FirstShowing(dir, running, 1000 + kTowRun, kCutX, kCutY, kCut0);
  ASSERT_GT(cut0, 0) << "Page0";
  ASSERT_LT(cut0, 690 + kTowRun) << "the tap falls in the cut scene";
  const int tapped = (690 + kTowRun) / kEvery * kEvery;  // the captured frame of the tap
  ASSERT_TRUE(Near(At(dir, tapped, kCutX, kCutY), kCut0)) << "the cut scene shows at the tap";
  const int back = Rows(dir, cut0 - 5, kRunnerX, kTow).second;
  ASSERT_GT(back, 0) << "in the lane behind before the tap";
  const int card = FirstShowing(dir, running, 1150 + kTowRun, kCardX, kCardY, kWin);
  ASSERT_GT(card, 0) << "won at the finish\n" << run.output;
  EXPECT_EQ(0, FirstWith(dir, running, card - 5, kTowBumped)) << "never bumped at the cross";
  int front = -1;
  for (int frame = tapped + 40; frame < card && front < 0; frame += kEvery)
    front = Rows(dir, frame, kRunnerX, kTow).second;
  EXPECT_GE(front - back, 15) << "in the lane in front after the tap: " << back << " to " << front;
  EXPECT_LT(card - running, 14 * 60) << "at the finish, not held until the time is up";
  EXPECT_EQ("yougotthere", WordsAt(dir, card + 10, kCardLine)) << "no card blames the tap";
}
