// The sample title The Toy Factory played by zuli-host on the virtual
// clock from its first page through the book, both games reached on their
// pages, at two moments. Each game's intro (opened by the up arrow, started
// by its button or by itself) plays its first tutorial through, saying the
// rule, and counts down; a round left alone, or played badly (the cart
// driven aside by the up arrow held down from the countdown, the turnstile
// held toward the rocks' track), is lost, the one left alone saying its
// rule again 9 s in; a restart ("Retry", or the conveyor's key code 2)
// plays again, a touch skips the tutorial now seen, and a round played by
// a hand that follows the things (CatchFollow.h: the cart under the lowest
// falling crate, grabbed in its countdown, the turnstile toward the
// nearest coming present or star with no rock ahead of it) is won; the
// cards play a tune while they wait; "Continue" (or key code 1) shows the
// outro, whose button goes on in the book. The intro's and the cards' words and the bar's count
// (toward the goal but over the won card) are read by OCR; the music
// plays through each round and no sample goes over -1 dBFS.
//
// The followed rounds' moves are found in the frames, a move at a time:
// rerun
//   host_e2e_tests --gtest_also_run_disabled_tests --gtest_filter='ToyFactoryRun.DISABLED_*Follow*'
// after a change to the games and put the moves it prints in kFollow, up to
// the goal's worth and a little more: the cards' and the bar's OCR reads
// the counts up to six, and misreads 7 to 9 in their fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CatchFollow.h"
#include "CatchTitleRun.h"
#include "KeptRun.h"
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
// The pages of the book and the games' intro and outro cards.
const Rgb kTitlePage{150, 100, 50};
const Rgb kBeltPage{210, 120, 40};
const Rgb kTurnstilePage{60, 90, 150};
const Rgb kClosingPage{230, 210, 170};
// The cues, by their tones.
const double kDrivingHz = 110, kCatchHz = 1319, kMissHz = 440, kTurnHz = 880, kWonHz = 784, kLostHz = 392;

// The words' lines inside the intro's start button, the HUD's buttons
// under the result cards and the cards' title and line.
struct Box {
  int x, y, w, h;
};
const Box kStartButton{202, 214, 76, 24};
const Box kRetry{134, 194, 92, 42}, kContinue{254, 194, 92, 42};
const Box kCardTitle{212, 92, 146, 28}, kCardLine{212, 136, 146, 22};

// The runs capture every tenth frame: every frame read below is one.
const int kTen = 10;
int Showing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  return FirstShowing(dir, from, to, x, y, colour, kTen);
}
int Gone(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  for (int frame = from + (kTen - from % kTen) % kTen; frame <= to; frame += kTen)
    if (!Near(At(dir, frame, x, y), colour)) return frame;
  return 0;
}

// The loudness (root mean square) of the frames [from, to).
double Rms(const Mix& mix, int from, int to) {
  const std::size_t a = static_cast<std::size_t>(from) * mix.rate / 60;
  const std::size_t b = std::min(static_cast<std::size_t>(to) * mix.rate / 60, mix.left.size());
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += mix.left[i] * mix.left[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// A game of the book: its pages' colours, the things its cards count, its
// music's held note, how long its rounds may run (a caught bonus adds 3 s
// to the conveyor's: four of them) and the frames its tutorial card shows beyond 200 (as
// long as its rule is said).
struct Game {
  const char* name;
  Rgb page, intro, outro, next;
  const char* thing;
  double musicHz;
  int roundFrames, tutorialLonger;
  int introRead;  // the frames its intro reads the rule before it may start itself
};
const Game kBelt{
    "the conveyor", kBeltPage, {120, 60, 20}, {250, 190, 120}, kTurnstilePage, "crates", 349, 1500, 24, 180};
const Game kGate{"the gate", kTurnstilePage, {30, 40, 90}, {150, 170, 240}, kClosingPage, "presents", 294, 850, 114,
                 300};
// The countdown: a second a number and half a second of "Go!", 149 frames
// more than the quick one the frames below were first timed by.
const int kCountLonger = 149;

// The conveyor's crates (wood) falling through y 90..222 into the cart
// (its body across row 245); the turnstile's pivot and tracks, the things
// it lets in (stars, presents) and keeps out (rocks).
const CatchFollow::Falling kCrates{{212, 154, 85}, 0, 90, 479, 222, {200, 120, 60}, 245, 245};
const CatchFollow::Turnstile kTurnstile{
    240, 200, {18, 54, 90, 126, 162}, 50, 190, {{255, 225, 77}, {79, 176, 96}}, {{154, 154, 166}}};
// The hub's colour facing each track.
const Rgb kHub[5] = {{230, 80, 80}, {240, 160, 40}, {240, 240, 80}, {80, 200, 120}, {80, 140, 240}};

// A game from its page: the up arrow at `at`, the intro's button 100
// frames later (or, `byItself`, the intro left to start the game), round
// one's `first` moves, a restart on its card (key code 2 with `byKeys`,
// else "Retry"), the tutorial skipped, round two with the followed
// `moves` (with `grab`, their finger put down on the cart in the countdown
// and held there until they start), then "Continue" (key code 1), after
// `cardWait` frames more on the won card, and the outro's button.
struct Visit {
  const Game* game;
  int at;
  bool byItself, byKeys;
  std::string first, moves;
  int keyHeld;  // the frame an arrow key goes down in round one's countdown, 0 for none
  bool grab;
  int cardWait;
};
int RoundOne(const Visit& v) {
  return v.at + (v.byItself ? 480 + v.game->introRead : 470) + v.game->tutorialLonger + kCountLonger;
}
int Retry(const Visit& v) { return RoundOne(v) + v.game->roundFrames + 90; }
int RoundTwo(const Visit& v) { return Retry(v) + 105 + kCountLonger; }
int Next(const Visit& v) { return RoundTwo(v) + v.game->roundFrames + 100 + v.cardWait; }
int End(const Visit& v) { return Next(v) + 130; }
// The frame the finger goes down on the cart with `grab`: in round two's
// countdown, its "2" showing.
int Grab(const Visit& v) { return RoundTwo(v) - 130; }
// The first two touches of `moves`: the finger on the cart, then its first
// move; {frame, x, y} each.
std::vector<std::vector<int>> FirstTouches(const std::string& moves) {
  std::vector<std::vector<int>> touches;
  const std::regex touch("(\\d+) touch (\\d+) (\\d+)");
  for (auto it = std::sregex_iterator(moves.begin(), moves.end(), touch);
       it != std::sregex_iterator() && touches.size() < 2; ++it)
    touches.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
  return touches;
}
std::string Events(const Visit& v) {
  std::string grab;
  if (v.grab && !v.moves.empty()) {
    const std::vector<int> on = FirstTouches(v.moves)[0];
    grab = CatchFollow::Touch(Grab(v), on[1], on[2]);
  }
  return Key(v.at, "0x1") + (v.byItself ? "" : Tap(v.at + 100, "240 210")) + v.first +
         (v.byKeys ? Key(Retry(v), "0x2") : Tap(Retry(v), "180 215")) + Tap(Retry(v) + 40, "240 150") + grab + v.moves +
         (v.byKeys ? Key(Next(v), "0x1") : Tap(Next(v), "300 215")) + Tap(End(v), "240 210");
}

struct Seen {
  int tutorial, running, first, skipped, won;
};

// A result card's words and buttons, read off its first frame, and the
// count the round ended with, on the card (in the one form of every catch
// game) and on the bar over it.
// The gate's score mixes kinds (a star adds 2, a rock costs 1): its cards
// count the presents and name the stars and rocks on the line over it,
// centred under the title, clear of the card's face.
const Box kCardMore{207, 119, 146, 22}, kMixedLine{212, 136 + kMixedLineDown, 146, 22};

void ExpectTheCard(const TempFolder& dir, int frame, bool won, const Game& g) {
  if (&g == &kGate)
    ExpectTheMixedCardsForm(dir, frame, won, "presents", "star", "rock", kCardTitle, kMixedLine, kCardMore,
                            BarWords(dir, frame));
  else
    ExpectTheCardsForm(dir, frame, won, g.thing, kCardTitle, kCardLine, BarWords(dir, frame));
  ExpectWord(dir, frame, kRetry, "retry");
  ExpectWord(dir, frame, kContinue, "continue");
}

// The steps of a visit, in order, and the words, counts and sounds each shows.
Seen ExpectTheVisit(const TempFolder& dir, const RunResult& run, const Mix& mix, const Visit& v) {
  SCOPED_TRACE(v.game->name);
  const Game& g = *v.game;
  Seen s{};
  EXPECT_GT(Showing(dir, v.at - 150, v.at, kPageX, kPageY, g.page), 0) << "the game's page";
  const int intro = Showing(dir, v.at, v.at + 100, kIntroX, kIntroY, g.intro);
  EXPECT_GT(intro, 0) << "the intro";
  ExpectWord(dir, intro, kStartButton, "start");
  // The intro reads the rule, lighting its words, until the start button
  // is touched or, the rule read, pressed for the child.
  ExpectWordsLitInTurn(dir, intro, v.byItself ? intro + g.introRead + 60 : v.at + 100, kIntroWords, v.byItself ? 6 : 2,
                       kTen);
  s.tutorial = Showing(dir, v.at + 100, v.at + 260 + (v.byItself ? g.introRead : 0), kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(s.tutorial, 0) << "the first tutorial\n" << run.output;
  if (v.byItself) ExpectStartPressedAfterTheRule(dir, intro, s.tutorial, kTen);
  const int longer = g.tutorialLonger / kTen * kTen;
  EXPECT_TRUE(Near(At(dir, s.tutorial + 180 + longer, kTutorialX, kTutorialY), kTutorial))
      << "played through, not skipped";
  EXPECT_GT(Rms(mix, s.tutorial + 20, s.tutorial + 140), 0.02) << "the rule spoken";
  const int countdown =
      Showing(dir, s.tutorial + 190 + longer, s.tutorial + 300 + longer, kCountX, kCountY, kCountdown);
  EXPECT_GT(countdown, 0);
  EXPECT_LT(mix.Peak(countdown - 20, countdown - 10), 0.05f) << "the rule said before its card goes";
  s.running = Gone(dir, countdown, countdown + 80 + kCountLonger, kCountX, kCountY, kCountdown);
  EXPECT_GT(s.running, 0) << "the countdown over";
  ExpectTheCountdown(mix, countdown, s.running);
  EXPECT_LE(s.running, RoundOne(v) + kTen) << "round one runs by the frame its play is timed from";
  EXPECT_EQ(0, CountOfThree(dir, s.running + 10)) << "\"0/3\"";
  if (v.keyHeld) {
    // Held down from the countdown, the arrow key steers the cart from
    // "Go!", as a held finger does.
    const auto cart = [&](int frame) {
      Frame f;
      return f.Read(dir / ("cap/" + std::to_string(frame) + ".png")) ? CatchFollow::CatcherAt(f, kCrates) : -1;
    };
    EXPECT_GT(v.keyHeld, countdown);
    EXPECT_LT(v.keyHeld, s.running - 60) << "the key goes down in the countdown";
    const int start = cart(countdown);
    EXPECT_GT(start, 0);
    EXPECT_EQ(start, cart(s.running - kTen)) << "still in the countdown";
    EXPECT_GT(cart(s.running + 20), start + 40) << "driven from \"Go!\" by the key held";
  }
  ExpectWord(dir, s.running + 10, ExitWord{}, "exit");

  s.first = Showing(dir, s.running, Retry(v), kCardX, kCardY, kLose);
  EXPECT_GE(s.first, s.running + 830) << "the 14 s round is lost";
  EXPECT_LE(s.first, s.running + 15 * 60) << "no wait of more than 15 s after the countdown's \"Go!\"";
  EXPECT_EQ(0, Showing(dir, s.running, Retry(v), kCardX, kCardY, kWin));
  EXPECT_GT(mix.Strength(s.first, s.first + 50, kLostHz), 0.0006) << "the lost cue";
  // Left alone after the intro's button (or, started by itself, after the
  // tutorial's rule), the round says its rule again.
  if (v.first.empty()) ExpectTheRuleAgain(mix, s.running, s.first, v.byItself ? s.tutorial : v.at + 103);
  ExpectTheCard(dir, s.first, false, g);
  // Its music gone with the round, the card plays a tune while the child
  // waits.
  EXPECT_LT(LongestQuiet(mix, s.first, Retry(v) - 5), 3 * 60) << "silence on the lost card";

  const int again = Showing(dir, Retry(v), Retry(v) + 40, kTutorialX, kTutorialY, kTutorial);
  EXPECT_GT(again, 0) << "the tutorial again";
  s.skipped = Showing(dir, Retry(v) + 40, Retry(v) + 100, kCountX, kCountY, kCountdown);
  EXPECT_GT(s.skipped, 0) << "skipped by the touch";
  if (v.grab) {
    // Put on the cart in the countdown and held, the finger stands still
    // until "Go!" and drags the cart when it first moves.
    const auto cart = [&](int frame) {
      Frame f;
      return f.Read(dir / ("cap/" + std::to_string(frame) + ".png")) ? CatchFollow::CatcherAt(f, kCrates) : -1;
    };
    const int running = Gone(dir, s.skipped, s.skipped + 80 + kCountLonger, kCountX, kCountY, kCountdown);
    const std::vector<std::vector<int>> touches = FirstTouches(v.moves);
    EXPECT_EQ(2u, touches.size());
    EXPECT_GT(Grab(v), s.skipped);
    EXPECT_LT(Grab(v), running - 60) << "the finger goes down in the countdown";
    if (touches.size() == 2) {
      EXPECT_NEAR(touches[0][1], cart(s.skipped), 12) << "on the cart";
      EXPECT_EQ(cart(s.skipped), cart(running - kTen)) << "still in the countdown";
      const int moved = (touches[1][0] + 30) / kTen * kTen;
      EXPECT_NEAR(touches[1][1], cart(moved), 12) << "the finger held from the countdown drags the cart";
    }
  }

  s.won = Showing(dir, s.skipped + 830 + kCountLonger, Next(v), kCardX, kCardY, kWin);
  EXPECT_GT(s.won, 0) << "the followed round is won\n" << run.output;
  EXPECT_GT(Loudest(mix, RoundTwo(v), s.won, kCatchHz), 0.0009) << "things caught";
  EXPECT_GT(mix.Strength(s.won, s.won + 45, kWonHz), 0.001) << "the won cue";
  ExpectTheCard(dir, s.won, true, g);
  EXPECT_LT(LongestQuiet(mix, s.won, Next(v) - 5), 3 * 60) << "silence on the won card";
  for (const auto& round :
       std::vector<std::pair<int, int>>{{s.running, s.first}, {s.skipped + 60 + kCountLonger, s.won}})
    for (int f = round.first; f + 30 <= round.second; f += 30)
      EXPECT_GT(mix.Strength(f, f + 30, g.musicHz), 0.003) << "the music at frame " << f;

  const int outro = Showing(dir, Next(v) + 5, End(v), kIntroX, kIntroY, g.outro);
  EXPECT_GT(outro, 0) << "the outro";
  // The book's tune under the outro, faded in over its first half second.
  EXPECT_LT(LongestQuiet(mix, outro, End(v)), 60) << "a quiet outro";
  EXPECT_GT(Showing(dir, End(v) + 5, End(v) + 200, kPageX, kPageY, g.next), 0) << "the book's next page";
  return s;
}

// The turnstile held toward the rocks' track (54 degrees, left of the
// middle) through round one, from about `from`.
std::string HeldTowardTheRocks(int from) {
  using namespace CatchFollow;
  return Touch(from + 30, 181, 119) + Line(from + 830, "release");
}

// How much longer than its round the gate's won card waits for the
// child: the conveyor's cards wait as long anyway, its rounds being timed
// by the longest a round may run.
const int kCardWait = 5 * 60;

// The two runs: the title page's arrow at 60 (or 240), the conveyor's
// page at 200 (380), the gate's after it. At the first moment the
// conveyor is left alone, the gate held toward the rocks; at the second
// the conveyor's cart is driven aside by the up arrow held from the
// countdown (and its card answered by keys), the gate's intro starts by
// itself and the round is left alone. Each game's round two is followed,
// the conveyor's by a finger put on the cart in its countdown.
struct Moment {
  int arrow;
  Visit belt, gate;
};
Moment MomentOne(const std::string& beltMoves, const std::string& gateMoves) {
  Moment m{60, {&kBelt, 200, false, false, "", beltMoves, 0, true, 0}, {}};
  m.gate = {&kGate, End(m.belt) + 150, false, false, "", gateMoves, 0, false, kCardWait};
  m.gate.first = HeldTowardTheRocks(RoundOne(m.gate));
  return m;
}
Moment MomentTwo(const std::string& beltMoves, const std::string& gateMoves) {
  Moment m{240, {&kBelt, 380, false, true, "", beltMoves, 0, true, 0}, {}};
  m.belt.keyHeld = RoundOne(m.belt) - 260;
  m.belt.first =
      std::to_string(m.belt.keyHeld) + " buttons 0x1\n" + std::to_string(RoundOne(m.belt) + 160) + " buttons 0\n";
  m.gate = {&kGate, End(m.belt) + 190, true, false, "", gateMoves, 0, false, kCardWait};
  return m;
}
int Frames(const Moment& m) { return End(m.gate) + 200; }

RunResult PlayMoment(const TempFolder& dir, const Moment& m) {
  const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", 1, 0);
  return Play(dir, title, Tap(m.arrow, "456 136") + Events(m.belt) + Events(m.gate), Frames(m), kTen);
}

// The followed rounds' moves, as DISABLED_FindTheFollowedRoundsMoves
// prints them: moment one's conveyor and gate rounds, then moment two's.
struct Follow {
  const char *belt, *gate;
};
const Follow kFollow[2] = {{"2810 touch 39 245\n2811 touch 102 245\n2940 touch 94 245\n3050 touch 222 245\n"
                            "3100 touch 96 245\n3230 touch 226 245\n3300 release\n",
                            "6560 touch 335 169\n6670 touch 145 169\n6780 touch 299 119\n6820 touch 145 169\n"
                            "6870 touch 299 119\n7220 touch 335 169\n7250 release\n"},
                           {"2990 touch 39 245\n2991 touch 102 245\n3120 touch 94 245\n3230 touch 222 245\n"
                            "3280 touch 96 245\n3410 touch 226 245\n3480 release\n",
                            "7130 touch 145 169\n7240 touch 299 119\n7290 touch 145 169\n7330 touch 299 119\n"
                            "7690 touch 335 169\n7720 release\n"}};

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

// What both moments show besides the visits: the title page, no failed
// line, the one count of the conveyor, its belt moving, the turnstile
// turned by the followed finger, the saved tutorials, no sample over -1
// dBFS.
void ExpectTheMoment(const Moment& m) {
  TempFolder dir;
  const RunResult run = PlayMoment(dir, m);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  EXPECT_TRUE(Near(At(dir, m.arrow - kTen, kPageX, kPageY), kTitlePage)) << "the title page";
  // The conveyor's page, read aloud, lights its words in turn until the up
  // arrow opens its game.
  ExpectWordsLitInTurn(dir, m.arrow + 10, m.belt.at - 1, kPageWords, 3, kTen);
  const Mix mix = ReadMix(dir / "out.wav");
  const Seen belt = ExpectTheVisit(dir, run, mix, m.belt);
  // So does the gate's page, come back to from the conveyor's outro.
  ExpectWordsLitInTurn(dir, End(m.belt) + 10, m.gate.at - 1, kPageWords, 2, kTen);
  const Seen gate = ExpectTheVisit(dir, run, mix, m.gate);

  EXPECT_EQ(0, CatchFollow::Unanswered(dir, m.belt.moves, kCrates)) << "a drag toward no crate seen falling";
  // One count, on the bar; the floor's lower right shows no white digits.
  Frame floor;
  ASSERT_TRUE(floor.Read(dir / ("cap/" + std::to_string(belt.running + 10) + ".png")));
  int white = 0;
  for (int y = 248; y < 268; ++y)
    for (int x = 400; x < 480; ++x) white += Near(floor(x, y), {255, 255, 255}) ? 1 : 0;
  EXPECT_EQ(0, white) << "a second count at the floor's lower right";
  // The belt's stripe moves right and wraps: it still starts at the left
  // edge after it has moved on by more than its 40 px period.
  const int a = StripeAt(dir, belt.running + 10), b = StripeAt(dir, belt.running + 40);
  EXPECT_GE(a, 0);
  EXPECT_NE(a, b) << "the stripe moved";
  int later = -1;
  for (int f = belt.running + 600; f <= belt.running + 640 && later < 0; f += kTen) later = StripeAt(dir, f);
  EXPECT_GE(later, 0) << "and wrapped";
  EXPECT_GT(Loudest(mix, belt.skipped, belt.won, kDrivingHz), 0.0012) << "the driving sound while the cart is dragged";

  // The turnstile starts on the middle track, on which nothing comes, and
  // faces each track the following finger turns it to (once what rides has
  // entered and any stun is over).
  EXPECT_TRUE(Near(At(dir, gate.running + 10, 240, 200), kHub[2])) << "the middle, where nothing comes";
  const std::string moves = m.gate.moves;
  const std::regex touch("(\\d+) touch (\\d+) (\\d+)");
  int faced = 0, turns = 0;
  for (auto it = std::sregex_iterator(moves.begin(), moves.end(), touch); it != std::sregex_iterator(); ++it, ++turns) {
    const int frame = std::stoi((*it)[1]), x = std::stoi((*it)[2]), y = std::stoi((*it)[3]);
    int d = 0;
    const int k = CatchFollow::TrackOf(kTurnstile, x, y, &d);
    for (int f = frame + 10 - frame % 10; f <= frame + 120 && k >= 0; f += kTen)
      if (Near(At(dir, f, 240, 200), kHub[k])) {
        ++faced;
        break;
      }
  }
  EXPECT_GE(turns, 3) << "the followed round turns the turnstile";
  EXPECT_GE(faced, turns - 1) << "and the turnstile faces where the finger points";
  EXPECT_GT(Loudest(mix, gate.skipped, gate.won, kTurnHz), 0.0004) << "the turnstile's cue as the finger turns it";
  if (!m.gate.first.empty())
    EXPECT_GT(Loudest(mix, gate.running, gate.first, kMissHz), 0.0008) << "rocks let in, held on the rocks' track";

  ExpectNeverClipped(mix);
  const std::string dump = SaveDump(dir, "Toys");
  EXPECT_EQ(1, SavedWord(dump, "mini-game 1 tutorial seen"));
  EXPECT_EQ(1, SavedWord(dump, "mini-game 2 tutorial seen"));
}

TEST(ToyFactoryRun, FromTheTitlePageTheConveyorLeftAloneAndTheGateHeldOnTheRocksAreLostAndFollowedAreWon) {
  ExpectTheMoment(MomentOne(kFollow[0].belt, kFollow[0].gate));
}

TEST(ToyFactoryRun, LaterTheConveyorDrivenAsideAndTheGateLeftAloneAreLostAndFollowedAreWon) {
  const Moment m = MomentTwo(kFollow[1].belt, kFollow[1].gate);
  ExpectTheMoment(m);
}

// The battery pulled on each game's won card, before the child answers it:
// the tutorials seen are in the save file, and the next start keeps them.
TEST(ToyFactoryRun, TheTutorialsSeenAreKeptWhenTheBatteryIsPulledOnAWonCard) {
  const Moment m = MomentOne(kFollow[0].belt, kFollow[0].gate);
  const struct {
    const char* what;
    int stop;
    std::map<std::string, long> tutorials;
  } stops[] = {
      {"the conveyor's card", Next(m.belt) - 10, {{"mini-game 1 tutorial seen", 1}}},
      {"the gate's card", Next(m.gate) - 10, {{"mini-game 1 tutorial seen", 1}, {"mini-game 2 tutorial seen", 1}}}};
  for (const auto& c : stops) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", 1, 0);
    const RunResult run = Play(
        dir, title, Tap(m.arrow, "456 136") + Events(m.belt) + Events(m.gate) + std::to_string(c.stop + 1) + " kill\n",
        c.stop + 10, kTen);
    ASSERT_EQ(KeptRun::kKilled, run.status) << run.output;
    EXPECT_TRUE(Near(At(dir, c.stop / kTen * kTen, kCardX, kCardY), kWin)) << "the won card at the stop";
    const KeptRun::Earned earned{{}, c.tutorials, {}, {}};
    KeptRun::ExpectKept(dir, "Toys", earned, {});
    ASSERT_EQ(0, RunHost(dir, "--virtual-clock --frames 60 " + Quote(STORYLOOM_LIB) + " " + Quote(title)).status);
    KeptRun::ExpectKept(dir, "Toys", earned, {});
  }
}

// Prints the followed rounds' moves, found in the runs with those rounds
// left alone.
// Prints the followed rounds' moves, each found in runs of the moment up
// to that round's end with the moves before it (FOLLOW_MOMENT=N finds only
// moment N's, for two finders side by side).
TEST(ToyFactoryRun, DISABLED_FindTheFollowedRoundsMoves) {
  for (int n = 0; n < 2; ++n) {
    if (const char* only = std::getenv("FOLLOW_MOMENT"))
      if (std::atoi(only) != n + 1) continue;
    std::string moves[2];
    for (int game = 0; game < 2; ++game)
      moves[game] = CatchFollow::OneAtATime([&](const std::string& kept) {
        TempFolder dir;
        const std::string belt = game == 0 ? kept : moves[0], gate = game == 1 ? kept : "";
        const Moment m = n == 0 ? MomentOne(belt, gate) : MomentTwo(belt, gate);
        const Visit& v = game == 0 ? m.belt : m.gate;
        const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", 1, 0);
        const RunResult run =
            Play(dir, title, Tap(m.arrow, "456 136") + Events(m.belt) + Events(m.gate), RoundTwo(v) + 860, kTen);
        EXPECT_EQ(0, run.status) << run.output;
        const int skipped = Showing(dir, Retry(v) + 40, Retry(v) + 100, kCountX, kCountY, kCountdown);
        const int running = Gone(dir, skipped, skipped + 80 + kCountLonger, kCountX, kCountY, kCountdown);
        return game == 0 ? CatchFollow::FollowFalling(dir, running, running + 830, kTen, kCrates)
                         : CatchFollow::FollowTurnstile(dir, running, running + 830, kTen, kTurnstile);
      });
    std::cout << "moment " << n + 1 << "\n" << kBelt.name << "\n" << moves[0] << kGate.name << "\n" << moves[1];
  }
}

TEST(ToyFactoryRun, ALaunchRefusedForItsConfigurationIsTracedAndTheOutroLeadsOnInTheBook) {
  struct Case {
    const char* what;
    int page;
    std::string trace;
    Rgb outro, next;
  } const cases[] = {
      {"the conveyor without ConfigFilePath", 1, "no \"ConfigFilePath\"", kBelt.outro, kTurnstilePage},
      {"the turnstile's file cut short", 2,
       "\"ConfigFilePath\" Data/ToyFactory/MiniGame/Turnstile/Turnstile.xml does not load", kGate.outro, kClosingPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CatchTitleRun::CopyTitle(dir, TOYFACTORY_TITLE, "Toys", c.page);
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
        Play(dir, title, "200 buttons 0x1\n204 buttons 0\n" + Tap(300, "240 210") + Tap(600, "240 210"), 900, kTen);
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
