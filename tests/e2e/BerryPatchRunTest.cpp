// The sample title The Berry Patch played by zuli-host on the virtual
// clock from its first page through the book, both games reached on their
// pages, at two moments. Each game's intro (opened by the up arrow, started
// by its button or by itself) plays its first tutorial through, saying the
// rule, and counts down; a round left alone, or played badly (the catcher
// dragged where nothing falls), is lost, the one left alone saying its
// rule again 9 s in; "Retry" plays again, a touch skips
// the tutorial now seen, and a round played by a hand that follows the
// falling things (CatchFollow.h) is won; "Continue" shows the outro, whose
// button goes on in the book. The cards' and the bar's words are read by
// OCR as a child sees them: the count caught, the best only once one is
// made. The music plays through every round, a tune under every card
// while the child waits, and no sample goes over -1 dBFS. Launches
// refused for their configuration come back to the games page.
//
// The followed rounds' drags are found in the frames, a drag at a time:
// rerun
//   host_e2e_tests --gtest_also_run_disabled_tests --gtest_filter='BerryPatchRun.DISABLED_*Follow*'
// after a change to the games and put the drags it prints in kFollow, up to
// the goal's worth and a little more: the cards' and the bar's OCR reads
// the counts up to six, and misreads 7 to 9 in their fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "CatchFollow.h"
#include "CatchTitleRun.h"
#include "KeptRun.h"
#include "Ocr.h"

namespace {

using namespace CatchTitleRun;

// Where each state's flat colour shows: the kit's tutorial margin, the
// countdown card's top, the result cards' rims, the intro's and outro's
// margin, the pages' left half; the bars' left end.
const int kTutorialX = 10, kTutorialY = 136, kCountX = 240, kCountY = 82, kCardX = 240, kCardY = 66, kIntroX = 12,
          kIntroY = 196, kPageX = 100, kPageY = 100, kBarX = 20, kBarY = 10;
const Rgb kBar{40, 90, 200};
const Rgb kTitlePage{60, 140, 70}, kBerryPage{200, 70, 90}, kPenguinPage{70, 140, 210}, kEndPage{240, 200, 120};
// The music's held notes and the cues' notes: a catch E6, the lost cue's
// last D4 (the tunes play neither).
const double kCatchHz = 1318.5, kLostHz = 293.66;

struct Box {
  int x, y, w, h;
};
const Box kStartButton{202, 214, 76, 24}, kRetry{134, 194, 92, 42}, kContinue{254, 194, 92, 42},
    kCardTitle{204, 92, 144, 26}, kCardLine{200, 136, 152, 22}, kCardMore{207, 119, 146, 22},
    kMixedLine{200, 136 + kMixedLineDown, 152, 22}, kBest{404, 5, 22, 14};

// A card of the game in the one form of every catch game; the berry tree's
// score mixes kinds (a worm costs a point), so its cards count the berries
// and name the worms apart.
template <typename G>
void ExpectTheCard(const TempFolder& dir, int frame, bool won, const G& g, const std::string& bar) {
  if (g.thing == std::string("berries"))
    ExpectTheMixedCardsForm(dir, frame, won, g.thing, "bigberr", "worm", kCardTitle, kMixedLine, kCardMore, bar);
  else
    ExpectTheCardsForm(dir, frame, won, g.thing, kCardTitle, kCardLine, bar);
}

std::string Read(const TempFolder& dir, int frame, const Box& b) {
  return WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), b.x, b.y, b.w, b.h, dir / "ocr");
}

// A game of the book: its pages' colours, its words, its music's held
// note, where its bar reads the count, the frames its tutorial card shows
// beyond 200 (as long as its rule is said), and what the following hand
// sees.
struct Game {
  const char* name;
  Rgb page, intro, outro, next;
  const char* thing;  // the card's line names it
  double musicHz;
  int countX, countW, tutorialLonger;
  CatchFollow::Falling follow;
  int startX, badX;  // the catcher's middle at the start; where a bad hand holds it
  int introRead;     // the frames its intro reads the rule before it may start itself
};
// The countdown: a second a number and half a second of "Go!", 149 frames
// more than the quick one the frames below were first timed by.
const int kCountLonger = 149;
// Berries (red) fall from the tree, whose berries reach down to y 64,
// through y 72..215 into the basket (tan across row 237); penguins (white
// bellies) from the floe through y 40..172 into the boat (brown across row
// 185).
const Game kBerry{"the berry tree",
                  kBerryPage,
                  {170, 40, 60},
                  {250, 160, 170},
                  kPenguinPage,
                  "berries",
                  261.63,
                  286,
                  76,
                  31,
                  {{224, 40, 60}, 0, 72, 479, 215, {200, 150, 80}, 237, 228},
                  420,
                  142,
                  180};
const Game kPenguin{"the penguin boat",
                    kPenguinPage,
                    {20, 60, 140},
                    {160, 210, 250},
                    kEndPage,
                    "penguins",
                    174.61,
                    310,
                    70,
                    35,
                    {{250, 250, 250}, 40, 40, 440, 172, {150, 80, 30}, 185, 175},
                    165,
                    315,
                    240};

// How a round is played: left alone, played badly (the catcher grabbed and
// held where nothing falls) or followed.
enum class How { kAlone, kBadly, kFollowed };

// A game from its page: the up arrow at `at`, the intro's button 100
// frames later (or, `byItself`, the intro left to start the game), round
// one played `first`, "Retry" on its card, the tutorial skipped, round
// two followed with `drags`, "Continue" (after `cardWait` frames more on
// the won card) and the outro's button. The frames each step waits for
// are those the runs show, with a margin.
struct Visit {
  const Game* game;
  int at;
  bool byItself;
  How first;
  std::string badly, drags;
  int cardWait = 0;
};
int RoundOne(const Visit& v) {
  return v.at + (v.byItself ? 480 + v.game->introRead : 470) + v.game->tutorialLonger + kCountLonger;
}
// Round two, after "Retry" and the skipped tutorial's countdown.
int RoundTwo(const Visit& v) { return RoundOne(v) + 1035 + kCountLonger; }
std::string Events(const Visit& v) {
  const int r1 = RoundOne(v), retry = r1 + 930, r2 = RoundTwo(v), next = r2 + 940 + v.cardWait;
  return std::to_string(v.at) + " buttons 0x1\n" + std::to_string(v.at + 4) + " buttons 0\n" +
         (v.byItself ? "" : Tap(v.at + 100, "240 210")) + (v.first == How::kBadly ? v.badly : "") +
         Tap(retry, "180 215") + Tap(retry + 40, "240 100") + v.drags + Tap(next, "300 215") +
         Tap(next + 130, "240 210");
}
int End(const Visit& v) { return RoundTwo(v) + 940 + v.cardWait + 130; }

// The first captured frame in [from, to] whose pixel (x, y) is no longer
// `colour`; 0 when none.
int Gone(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  for (int frame = from + (kEvery - from % kEvery) % kEvery; frame <= to; frame += kEvery)
    if (!Near(At(dir, frame, x, y), colour)) return frame;
  return 0;
}

// What a visit showed: the first frame of each step.
struct Seen {
  int intro, tutorial, countdown, running, first, again, skipped, won, outro, next;
};

// The steps of a visit, in order, and the words, counts and sounds each shows.
Seen ExpectTheVisit(const TempFolder& dir, const RunResult& run, const Mix& mix, const Visit& v) {
  SCOPED_TRACE(v.game->name);
  const Game& g = *v.game;
  const int every = kEvery;
  Seen s{};
  EXPECT_TRUE(Near(At(dir, (v.at - every) / every * every, kPageX, kPageY), g.page)) << "the game's page";
  s.intro = FirstShowing(dir, v.at, v.at + 100, kIntroX, kIntroY, g.intro);
  EXPECT_GT(s.intro, 0) << "the intro";
  ExpectWord(dir, s.intro, kStartButton, "start");
  // The intro reads the rule, lighting its words, until the start button
  // is touched or, the rule read, pressed for the child.
  ExpectWordsLitInTurn(dir, s.intro, v.byItself ? s.intro + 360 : v.at + 100, kIntroWords, v.byItself ? 6 : 2);
  s.tutorial = FirstShowing(dir, v.at + 100, v.at + 250 + (v.byItself ? v.game->introRead : 0), kTutorialX, kTutorialY,
                            kTutorial);
  EXPECT_GT(s.tutorial, 0) << "the first tutorial\n" << run.output;
  if (v.byItself) ExpectStartPressedAfterTheRule(dir, s.intro, s.tutorial);
  const int tutorialEnd = s.tutorial + 195 + g.tutorialLonger / every * every;
  EXPECT_TRUE(Near(At(dir, tutorialEnd, kTutorialX, kTutorialY), kTutorial)) << "played through, not skipped";
  for (int f = s.tutorial + 60; f < s.tutorial + 150; f += 30)
    EXPECT_GT(mix.Peak(f, f + 30), 0.05f) << "the rule said at frame " << f;
  EXPECT_LT(mix.Peak(tutorialEnd - 15, tutorialEnd), 0.05f) << "the rule said before its card goes";
  s.countdown = FirstShowing(dir, tutorialEnd, tutorialEnd + 105, kCountX, kCountY, kCountdown);
  EXPECT_GT(s.countdown, 0);
  s.running = Gone(dir, s.countdown, s.countdown + 80 + kCountLonger, kCountX, kCountY, kCountdown);
  EXPECT_GT(s.running, 0) << "the countdown over";
  ExpectTheCountdown(mix, s.countdown, s.running);
  EXPECT_TRUE(Near(At(dir, s.running, kBarX, kBarY), kBar)) << "the bar while the round runs";
  EXPECT_EQ(0, CountOfThree(dir, s.running + 20, g.countX, g.countW)) << "\"0/3\"";
  ExpectWord(dir, s.running + 20, ExitWord{}, "exit");
  const int r1 = RoundOne(v);
  EXPECT_LE(s.running, r1) << "round one runs by the frame its play is timed from";
  if (v.first == How::kBadly) {
    // Grabbed in the countdown and held, the catcher stays until "Go!"
    // and then follows the finger.
    // The countdown's card covers the boat's right end: its left end tells
    // where it stands.
    const auto left = [&](int frame) {
      Frame f;
      if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
      for (int x = 0; x < 480; ++x)
        if (Near(f(x, g.follow.bodyRow), g.follow.body)) return x;
      return -1;
    };
    const auto catcher = [&](int frame) {
      Frame f;
      return f.Read(dir / ("cap/" + std::to_string(frame) + ".png")) ? CatchFollow::CatcherAt(f, g.follow) : -1;
    };
    EXPECT_GT(r1 - 200, s.countdown);
    EXPECT_LT(r1 - 200, s.running - 60) << "the finger goes down in the countdown";
    EXPECT_GT(left(s.countdown), 0);
    EXPECT_EQ(left(s.countdown), left(s.running - every)) << "still in the countdown";
    EXPECT_NEAR(g.badX, catcher(s.running + 30), 12) << "the finger held from the countdown drags it";
  }

  // Round one, left alone or played badly, is lost when its 14 s are up.
  s.first = FirstShowing(dir, s.running, r1 + 930, kCardX, kCardY, kLose);
  EXPECT_GE(s.first, s.running + 830) << "the 14 s round is lost";
  EXPECT_LE(s.first, s.running + 15 * 60) << "no wait of more than 15 s after the countdown's \"Go!\"";
  EXPECT_EQ(0, FirstShowing(dir, s.running, r1 + 930, kCardX, kCardY, kWin));
  // Left alone after the intro's button (or, started by itself, after the
  // tutorial's rule), the round says its rule again; the words' own high
  // tones are no catch.
  const int rule =
      v.first == How::kAlone ? ExpectTheRuleAgain(mix, s.running, s.first, v.byItself ? s.tutorial : v.at + 103) : 0;
  const double caught =
      rule ? std::max(Loudest(mix, s.running, rule, kCatchHz), Loudest(mix, rule + kRuleFrames, s.first, kCatchHz))
           : Loudest(mix, s.running, s.first, kCatchHz);
  EXPECT_LT(caught, 0.0008) << "nothing caught";
  EXPECT_GT(mix.Strength(s.first - 10, s.first + 40, kLostHz), 0.0008) << "the lost cue";
  // The count the round ended with, on the card and on the bar over it.
  const auto bar = [&](int frame) { return BarWords(dir, frame, g.countX, g.countW); };
  EXPECT_EQ("0/3", bar(s.first)) << "the count of the lost card: none caught";
  ExpectTheCard(dir, s.first, false, g, bar(s.first));
  ExpectWord(dir, s.first, kRetry, "retry");
  ExpectWord(dir, s.first, kContinue, "continue");
  // The berry tree's music plays on under its cards; the penguins' cards
  // play their tune while the child waits.
  EXPECT_LT(LongestQuiet(mix, s.first, r1 + 925), 3 * 60) << "silence on the lost card";

  s.again = FirstShowing(dir, r1 + 935, r1 + 975, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(s.again, 0) << "\"Retry\": the tutorial again";
  s.skipped = FirstShowing(dir, r1 + 970, r1 + 1040, kCountX, kCountY, kCountdown);
  EXPECT_GT(s.skipped, 0) << "skipped by the touch";
  EXPECT_LT(s.skipped, s.again + 60);

  // Round two, followed, is won: the count over the card is the berries
  // caught, at or past the goal.
  const int r2 = RoundTwo(v);
  s.won = FirstShowing(dir, s.skipped + 830 + kCountLonger, r2 + 940, kCardX, kCardY, kWin);
  EXPECT_GT(s.won, 0) << "the followed round is won\n" << run.output;
  EXPECT_GT(Loudest(mix, r2, s.won, kCatchHz), 0.001) << "the catches";
  EXPECT_EQ(0, CatchFollow::Unanswered(dir, v.drags, g.follow)) << "a drag toward nothing seen falling";
  EXPECT_GE(CountOfThree(dir, s.won - every, g.countX, g.countW), 3) << "the round's last count";
  ExpectTheCard(dir, s.won, true, g, bar(s.won));
  ExpectWord(dir, s.won, kRetry, "retry");
  ExpectWord(dir, s.won, kContinue, "continue");
  EXPECT_LT(LongestQuiet(mix, s.won, r2 + 935 + v.cardWait), 3 * 60) << "silence on the won card";
  for (const auto& round :
       std::vector<std::pair<int, int>>{{s.running + 10, s.first - 10}, {s.skipped + 70 + kCountLonger, s.won - 10}})
    for (int f = round.first; f + 30 <= round.second; f += 30)
      // The music steps back under the rule's words.
      if (!MeetsTheRule(f, f + 30, rule))
        EXPECT_GT(mix.Strength(f, f + 30, g.musicHz), 0.008) << "the music at frame " << f;

  s.outro = FirstShowing(dir, r2 + 945 + v.cardWait, r2 + 1070 + v.cardWait, kIntroX, kIntroY, g.outro);
  EXPECT_GT(s.outro, 0) << "\"Continue\" shows the outro";
  s.next = FirstShowing(dir, r2 + 1075 + v.cardWait, End(v) + 100, kPageX, kPageY, g.next);
  EXPECT_GT(s.next, 0) << "the outro's button goes on in the book";
  // The book's tune under the outro, faded in over its first half second.
  EXPECT_LT(LongestQuiet(mix, s.outro, s.next), 60) << "a quiet outro";
  return s;
}

// The best shown on the berry game's bar: 0 when its pill shows no ink,
// else the number read, -1 when that is no number.
int BestShown(const TempFolder& dir, int frame) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
  bool ink = false;
  for (int y = kBest.y; y < kBest.y + kBest.h; ++y)
    for (int x = kBest.x; x < kBest.x + kBest.w; ++x) ink = ink || 3 * f(x, y).r + 6 * f(x, y).g + f(x, y).b < 1000;
  if (!ink) return 0;
  std::string read =
      WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), kBest.x, kBest.y, kBest.w, kBest.h, dir / "ocr", 30);
  std::replace(read.begin(), read.end(), 'o', '0');
  return !read.empty() && read.find_first_not_of("0123456789") == std::string::npos ? std::stoi(read) : -1;
}

// The catcher grabbed where it starts, in the countdown as a child told
// "Drag the basket" does, and held where nothing falls: the basket under
// Worm1 (x 142), between the berries; the boat at x 315, where its
// opening (40 px either side) meets no 40 px penguin dropping on the
// lines 240 and 390. Round one's 14 s run from about `from`, its
// countdown's "2" showing 200 frames before.
std::string Badly(const Game& g, int from) {
  using namespace CatchFollow;
  return Touch(from - 200, g.startX, g.follow.touchY) + Touch(from - 199, g.badX, g.follow.touchY) +
         Line(from + 830, "release");
}

// How much longer the penguins' won card waits for the child than the
// others, which are answered as soon as they are read.
const int kCardWait = 5 * 60;

// The two runs: the title page's arrow at 60 (or 240), the berry game's
// page at 200 (380), the penguins' after it; the berry game is left alone
// then followed (played badly then followed), the penguins played badly
// (left alone, their intro starting by itself) then followed.
struct Moment {
  int arrow;
  Visit berry, penguin;
};
Moment MomentOne(const std::string& berryDrags, const std::string& penguinDrags) {
  Moment m{60, {&kBerry, 200, false, How::kAlone, "", berryDrags}, {}};
  m.penguin = {&kPenguin, End(m.berry) + 130, false, How::kBadly, "", penguinDrags, kCardWait};
  m.penguin.badly = Badly(kPenguin, RoundOne(m.penguin));
  return m;
}
Moment MomentTwo(const std::string& berryDrags, const std::string& penguinDrags) {
  Moment m{240, {&kBerry, 380, false, How::kBadly, "", berryDrags}, {}};
  m.berry.badly = Badly(kBerry, RoundOne(m.berry));
  m.penguin = {&kPenguin, End(m.berry) + 170, true, How::kAlone, "", penguinDrags, kCardWait};
  return m;
}
std::string Events(const Moment& m) { return Tap(m.arrow, "456 136") + Events(m.berry) + Events(m.penguin); }
int Frames(const Moment& m) { return End(m.penguin) + 200; }

RunResult PlayMoment(const TempFolder& dir, const Moment& m, std::string* title = nullptr) {
  const std::string copy = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1, 0);
  if (title) *title = copy;
  return Play(dir, copy, Events(m), Frames(m));
}

// The followed rounds' drags, as DISABLED_FindTheFollowedRoundsDrags
// prints them: moment one's berry and penguin rounds, then moment two's.
struct Follow {
  const char *berry, *penguin;
};
const Follow kFollow[2] = {{"2180 touch 419 228\n2181 touch 71 228\n2250 touch 212 228\n2330 touch 351 228\n"
                            "2400 touch 72 228\n2455 touch 212 228\n2500 release\n",
                            "5125 touch 164 175\n5126 touch 89 175\n5405 touch 239 175\n5430 touch 259 175\n"
                            "5435 touch 319 175\n5455 touch 339 175\n5460 touch 399 175\n5480 touch 419 175\n"
                            "5485 touch 389 175\n5730 touch 89 175\n5900 release\n"},
                           {"2360 touch 139 228\n2361 touch 71 228\n2430 touch 212 228\n2510 touch 351 228\n"
                            "2580 touch 72 228\n2635 touch 212 228\n2680 release\n",
                            "5650 touch 164 175\n5651 touch 389 175\n5940 touch 89 175\n5975 touch 239 175\n"
                            "6155 touch 89 175\n6200 touch 389 175\n6370 release\n"}};

void ExpectTheMoment(const Moment& m) {
  TempFolder dir;
  const RunResult run = PlayMoment(dir, m);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  EXPECT_TRUE(Near(At(dir, m.arrow - kEvery, kPageX, kPageY), kTitlePage)) << "the title page";
  // The berry tree's page, read aloud, lights its words in turn until the
  // up arrow opens its game.
  ExpectWordsLitInTurn(dir, m.arrow + 10, m.berry.at - 1, kPageWords);
  const Mix mix = ReadMix(dir / "out.wav");
  const Seen berry = ExpectTheVisit(dir, run, mix, m.berry);
  EXPECT_EQ(0, BestShown(dir, berry.first)) << "a first round lost shows no best";
  // The berry tree's card has the worms' line over its count.
  const int caught = CountOnTheCard(dir, berry.won, kMixedLineDown);
  EXPECT_EQ(caught, BestShown(dir, berry.won))
      << "the best is the berries just caught: read \"" << Read(dir, berry.won, kBest) << "\"";
  // So does the penguins' page, come back to from the berry game's outro.
  ExpectWordsLitInTurn(dir, berry.next, m.penguin.at - 1, kPageWords, 2);
  ExpectTheVisit(dir, run, mix, m.penguin);
  ExpectNeverClipped(mix);
  const std::string dump = SaveDump(dir, "Patch");
  EXPECT_EQ(1, SavedWord(dump, "mini-game 3 tutorial seen")) << "slot 3, whose record word the berry game keeps\n"
                                                             << dump;
  EXPECT_EQ(1, SavedWord(dump, "mini-game 2 tutorial seen"));
  EXPECT_EQ(caught, SavedWord(dump, "mini-game 2 record")) << "word 17, the berry best";
}

TEST(BerryPatchRun, FromTheTitlePageTheBerryTreeLeftAloneAndThePenguinBoatPlayedBadlyAreLostAndFollowedAreWon) {
  ExpectTheMoment(MomentOne(kFollow[0].berry, kFollow[0].penguin));
}

TEST(BerryPatchRun, LaterTheBerryTreePlayedBadlyAndThePenguinBoatLeftAloneAreLostAndFollowedAreWon) {
  ExpectTheMoment(MomentTwo(kFollow[1].berry, kFollow[1].penguin));
}

// The berry game keeps a best: made in the followed round, it is in the
// save file the moment its card shows, and so when the device stops there
// before the child answers the card, its frames run out or its battery
// pulled; so are the tutorials seen, the penguins' too when the battery is
// pulled on their won card. The next start keeps them.
TEST(BerryPatchRun, ABestMadeIsInTheSaveFileWhenTheDeviceStopsOnItsCard) {
  const Moment m = MomentOne(kFollow[0].berry, kFollow[0].penguin);
  // "Continue" is tapped at RoundTwo + 940: the device stops before.
  const struct {
    const char* what;
    int stop;
    bool pulled;
    std::map<std::string, long> tutorials;
  } stops[] = {
      {"the berries' card, its frames run out", RoundTwo(m.berry) + 936, false, {{"mini-game 3 tutorial seen", 1}}},
      {"the berries' card, the battery pulled", RoundTwo(m.berry) + 936, true, {{"mini-game 3 tutorial seen", 1}}},
      {"the penguins' card, the battery pulled",
       RoundTwo(m.penguin) + 936 + m.penguin.cardWait,
       true,
       {{"mini-game 3 tutorial seen", 1}, {"mini-game 2 tutorial seen", 1}}}};
  for (const auto& c : stops) {
    SCOPED_TRACE(c.what);
    const int from = (c.stop - 300) / kEvery * kEvery;
    TempFolder dir;
    const std::string copy = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1, 0);
    WriteAll(dir / "events.txt", Events(m) + (c.pulled ? std::to_string(c.stop + 1) + " kill\n" : ""));
    std::string at;
    for (int f = from; f < c.stop; f += kEvery) at += std::to_string(f) + ",";
    at += std::to_string(c.stop);
    const RunResult run =
        RunHost(dir, "--virtual-clock --frames " + std::to_string(c.stop + (c.pulled ? 10 : 1)) + " --events " +
                         Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " + at + " " +
                         Quote(STORYLOOM_LIB) + " " + Quote(copy));
    ASSERT_EQ(c.pulled ? KeptRun::kKilled : 0, run.status) << run.output;
    const int won = FirstShowing(dir, from, c.stop, kCardX, kCardY, kWin);
    ASSERT_GT(won, 0) << "the won card before the device stops\n" << run.output;
    EXPECT_TRUE(Near(At(dir, c.stop, kCardX, kCardY), kWin)) << "the card at the stop";
    KeptRun::Earned earned{{}, c.tutorials, {}, {"mini-game 2 record"}};
    if (c.stop == RoundTwo(m.berry) + 936) {
      const int caught = CountOnTheCard(dir, won, kMixedLineDown);
      EXPECT_GE(caught, 3);
      earned.words["mini-game 2 record"] = caught;  // word 17, the berry best
    }
    KeptRun::ExpectKept(dir, "Patch", earned, {});
    ASSERT_EQ(0, RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(copy)).status);
    KeptRun::ExpectKept(dir, "Patch", earned, {});
  }
}

// Prints the followed rounds' drags, each found in runs of the moment up
// to that round's end with the drags before it (FOLLOW_MOMENT=N finds only
// moment N's, for two finders side by side).
TEST(BerryPatchRun, DISABLED_FindTheFollowedRoundsDrags) {
  for (int n = 0; n < 2; ++n) {
    if (const char* only = std::getenv("FOLLOW_MOMENT"))
      if (std::atoi(only) != n + 1) continue;
    std::string drags[2];
    for (int game = 0; game < 2; ++game)
      drags[game] = CatchFollow::OneAtATime([&](const std::string& kept) {
        TempFolder dir;
        const std::string berry = game == 0 ? kept : drags[0], penguin = game == 1 ? kept : "";
        const Moment m = n == 0 ? MomentOne(berry, penguin) : MomentTwo(berry, penguin);
        const Visit& v = game == 0 ? m.berry : m.penguin;
        const int r2 = RoundTwo(v);
        const std::string copy = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1, 0);
        const RunResult run = Play(dir, copy, Events(m), r2 + 860);
        EXPECT_EQ(0, run.status) << run.output;
        const int skipped = FirstShowing(dir, r2 - 100 - kCountLonger, r2, kCountX, kCountY, kCountdown);
        const int running = Gone(dir, skipped, r2 + 80, kCountX, kCountY, kCountdown);
        return CatchFollow::FollowFalling(dir, running, running + 830, kEvery, v.game->follow);
      });
    std::cout << "moment " << n + 1 << "\n" << kBerry.name << "\n" << drags[0] << kPenguin.name << "\n" << drags[1];
  }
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
    const std::string title = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1);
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

// A value the round cannot be played with is the author's one line, with
// no trace asked for, and the child goes on with the book as from a
// refused game.
TEST(BerryPatchRun, AValueTheRoundCannotUseIsOneLineWithoutTraceAndTheGamesPageComesBack) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* line;
  } const cases[] = {
      {"a round of negative time", "name=\"TotalTime\" type=\"float\" value=\"14\"",
       "name=\"TotalTime\" type=\"float\" value=\"-14\"",
       "\"CatchObject.Game.TotalTime\" is -14: the round's length in seconds must be above 0"},
      {"a goal written as text", "name=\"Goal\" type=\"int\" value=\"3\"",
       "name=\"Goal\" type=\"string\" value=\"three\"",
       "\"CatchObject.Game.Goal\" is written as string, and the game reads it only as int: the score that wins the "
       "round must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CatchTitleRun::CopyTitle(dir, BERRYPATCH_TITLE, "Patch", 1);
    const std::string config = title + "/Data/BerryPatch/MiniGame/Berry/Berry.xml";
    std::string xml = ReadAll(config);
    ASSERT_NE(xml.find(c.from), std::string::npos);
    WriteAll(config, xml.replace(xml.find(c.from), std::string(c.from).size(), c.to));
    const RunResult run = Play(
        dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900, kEvery, false);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(
        "Storyloom: Data/BerryPatch/MiniGame/Berry/Berry.xml: " + std::string(c.line) + "; the game does not start\n",
        run.errors);
    EXPECT_EQ(0, FirstShowing(dir, 300, 900, kTutorialX, kTutorialY, kTutorial)) << "never entered";
    EXPECT_GT(FirstShowing(dir, 605, 900, kPageX, kPageY, kPenguinPage), 0) << "the games spread again";
  }
}

}  // namespace
