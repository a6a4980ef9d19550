// The sample title's fair (spread 7) played through zuli-host on the virtual
// clock, in two runs from the title's first page through the book, each
// meeting the fair's three games: each game left alone is not won, played
// badly is lost, played well is won; the intro, a first tutorial that a tap
// does not cut short, the countdown, the result cards' words, the outro and
// the next fair page; the music only while a game runs, a won game's badge
// once, no record. A whack-a-mole round's length. Then launches the title's copies refuse, each back on the fair; and
// the authoring guide's copy with the berry game in the fair's third slot, made and played by its walk-through alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CatchTitleRun.h"
#include "KeptRun.h"
#include "LanternFoxRun.h"
#include "Ocr.h"

namespace {

using namespace LanternFoxRun;

const int kFair = 7, kEvery = 10;
const Rgb kTutorialCard{150, 60, 200};
const Rgb kCountdown{250, 140, 20};  // the HUD's card, Thrumbo's "321Go" alike
const Rgb kHudBar{40, 90, 200};
const Rgb kWinCard{250, 210, 40};
const Rgb kLoseCard{130, 130, 130};
const Rgb kMole{138, 90, 52};
const char kStart[] = "240 210";  // "T_Start" of an intro or outro
// The countdown (the HUD's and Thrumbo's): a second a number and half a
// second of "Go!", L frames more than the quick one the frames below were
// first timed by; a round after "Retry" comes after two countdowns.
const int kCountFrames = 3 * 60 + 30, L = kCountFrames - 59;
// The cake's tutorial card lasts as long as its rule is said: C frames
// longer than the one the cake's frames below were first timed by (shorter
// when negative).
const int C = CatchTitleRun::SceneFrame(kBook + "/MiniGame/Hud/MiniGameHUD.xui", "EndTutorial") - 362;
// Where each state's flat colour shows beside its drawing: an intro's or
// outro's left of the start button, the tutorial card's margin, the
// countdown card's corner (the HUD's and Thrumbo's), the rims of the result
// cards (the HUD's and Thrumbo's).
const int kPageX = 12, kPageY = 196;
const int kTutorialX = 10, kTutorialY = 136;
const int kCountX = 170, kCountY = 86, kGoX = 315, kGoY = 106;
const int kCardX = 240, kCardY = 58, kBongoCardY = 68;

// A state of the run: the first capture from `from` on (and after the
// previous state) whose pixel (x, y) is `colour`, which must come by `to`.
struct Showing {
  const char* what;
  int x, y;
  Rgb colour;
  int from, to;
};

// A word that a state's frame shows in a box, as OCR reads it.
struct Box {
  int x, y, w, h;
};
struct Read {
  const char* state;
  Box box;
  const char* word;
  int pad = 0;         // a count alone on a card's chip: read with a margin round it, an "o" taken for 0
  bool block = false;  // lines of words, a card's rule: read as a block, its letters alone
};
// The words' lines inside the buttons and the card, their icons beside.
const Box kStartButton{202, 214, 76, 24};
const Box kRetry{134, 174, 92, 42}, kContinue{254, 174, 92, 42};              // under the HUD's result cards
const Box kBongoRetry{130, 174, 104, 36}, kBongoContinue{250, 174, 104, 36};  // under Thrumbo's
const Box kCakeOk{342, 242, 56, 18};
// The cake's won card and its Continue stand at the upper left, clear of
// the cake on the plate.
const int kCakeCardX = 130, kCakeCardY = 10;
const Box kCakeCard{86, 10, 156, 36};  // the won card's title
const Box kCakeGo{74, 122, 92, 24};    // the word under it: a touch goes on

// A fair page's words (black, red while read), under its picture.
const CatchTitleRun::TextBox kFairWords{56, 186, 368, 40, {255, 0, 0}};

// A game met on its page of the fair, its frames counted from a frame that
// shows the page: its events, the states it shows in turn, the words OCR
// reads off them, and what it leaves.
struct Visit {
  const char* name;
  int frames;  // by then the next page shows
  std::string events;
  std::vector<Showing> states;
  std::vector<Read> words;
  int badge;                 // the game's badge
  bool won;                  // once in this visit
  double musicHz;            // the game's held note
  int playFrom, playTo;      // frames of play, with the music in every half second
  const char* tutorialWord;  // the save's word for the game's tutorial
  std::vector<Read> hidden;  // words OCR must not read there
  float underCount = 0.05f;  // the loudest of what plays under the countdown (Thrumbo's tune)
};

int FirstShowing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  for (int frame = (from + kEvery - 1) / kEvery * kEvery; frame <= to; frame += kEvery)
    if (Near(At(dir, frame, x, y), colour)) return frame;
  return 0;
}

// Captures every tenth frame from `capturesFrom` on.
RunResult PlayFair(const TempFolder& dir, int page, int frames, const std::string& events, const std::string& book,
                   int capturesFrom = kEvery, bool trace = true) {
  std::string xml = ReadAll(book + "/Data/config.xml");
  SetRootKey(xml, "StartPage", "int", std::to_string(page));
  WriteAll(book + "/Data/config.xml", xml);
  WriteAll(dir / "events.txt", events);
  std::string list;
  for (int i = capturesFrom; i <= frames; i += kEvery) list += (list.empty() ? "" : ",") + std::to_string(i);
  return RunHost(dir,
                 "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                     " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                     list + " " + Quote(STORYLOOM_LIB) + " " + Quote(book),
                 trace);
}

const Rgb kFairPage[] = {{240, 150, 180}, {110, 170, 70}, {240, 160, 60}, {150, 170, 230}};
const Rgb kCakeIntro{200, 60, 120}, kCakeOutro{250, 200, 220}, kCakeCloth{250, 215, 225};
const Rgb kSponge{233, 184, 119};  // the cake's bottom tier, on the plate
const Rgb kOkGreen{124, 201, 74};  // the cake's OK, enabled, at (370, 232)
const Rgb kMoleIntro{60, 110, 30}, kMoleOutro{190, 230, 150};
const Rgb kBongoIntro{200, 100, 20}, kBongoOutro{250, 220, 150}, kBongoField{90, 160, 80};
const Rgb kCar{244, 122, 34};                                // on the car's start, the track's top right corner
const Rgb kBongo{184, 106, 48};                              // the left bongo's wood at (170, 240)
const Rgb kBarFill{243, 154, 46}, kBarEmpty{255, 246, 224};  // Thrumbo's bars
// The result cards' words: the headline and the line under it.
// The moles' and Thrumbo's lines are a count on a chip, then the words.
const Box kMoleHead{200, 76, 150, 30}, kMoleLine{226, 110, 124, 26}, kMoleChip{199, 113, 22, 18};
const Box kMoleScore{326, 0, 90, 24};  // the bar's count of the three to catch
const Box kBongoHead{200, 84, 150, 30}, kBongoLine{226, 120, 124, 26}, kBongoChip{199, 123, 22, 18};
const Box kCakeLine{90, 60, 140, 26};
// An intro's rule, its whole block: a rule read to its last words shows whole.
const Box kIntroRule{234, 72, 216, 98};
const Box kBongoRule{234, 92, 216, 30};
const Box kOutroLine{
    220, 76, 240,
    40};  // the outro's words, right of its picture  // the first line of Thrumbo's rule on its tutorial card
const char kCakeOkButton[] = "370 242", kCakeQuit[] = "440 242";
// Thrumbo's tune plays on under its countdown, up to 0.08.
const float kUnderBongoCount = 0.1f;

// The cake left alone: its rule said with the tutorial card, played through;
// after ten quiet seconds its prompt; "OK" on the empty plate does nothing;
// "Quit" leaves for the outro and the next page, the cake not baked.
Visit CakeLeftAloneAndPlayedBadly() {
  return {"the cake left alone, then OK on an empty plate",
          1750 + L + C,
          Key(150, "0x1") + Tap(300, kStart) + Tap(400, "240 60") + Tap(1400 + L + C, kCakeOkButton) +
              Tap(1460 + L + C, kCakeQuit) + Tap(1620 + L + C, kStart),
          {{"the cake's page", 100, 100, kFairPage[0], 10, 140},
           {"the intro", kPageX, kPageY, kCakeIntro, 150, 300},
           {"the tutorial", kTutorialX, kTutorialY, kTutorialCard, 300, 420},
           {"the countdown, the tutorial played through", kCountX, kCountY, kCountdown, 700 + C, 800 + C},
           {"the game", 240, 136, kCakeCloth, 740 + L + C, 900 + L + C},
           {"the game after OK on the empty plate", 240, 136, kCakeCloth, 1440 + L + C, 1450 + L + C},
           {"the outro after Quit", kPageX, kPageY, kCakeOutro, 1460 + L + C, 1560 + L + C},
           {"the next page", 100, 100, kFairPage[1], 1620 + L + C, 1750 + L + C}},
          {{"the intro", kStartButton, "start"},
           {"the intro", kIntroRule, "platetapok", 0, true},
           {"the game", kCakeOk, "ok"}},
          14,
          false,
          262,
          0,
          0,
          "mini-game 1 tutorial seen",
          {}};
}

// The cake baked: the cake (a finger put on it in the countdown and held
// past "Go!", as every game takes one), a cup and a decoration onto the
// plate, "OK"; the won card waits five seconds for a touch.
Visit CakeBaked() {
  return {"the cake baked",
          1860 + L + C,
          Key(150, "0x1") + Tap(300, kStart) + std::to_string(760 + C) + " touch 60 140\n" +
              DragToPlate(860 + L + C, 60, 140) + DragToPlate(940 + L + C, 318, 48) +
              DragToPlate(1020 + L + C, 314, 144) + Tap(1300 + L + C, kCakeOkButton) + Tap(1600 + L + C, "240 136") +
              Tap(1750 + L + C, kStart),
          {{"the cake's page", 100, 100, kFairPage[0], 10, 140},
           {"the intro", kPageX, kPageY, kCakeIntro, 150, 300},
           {"the tutorial", kTutorialX, kTutorialY, kTutorialCard, 300, 420},
           {"the game", 240, 136, kCakeCloth, 700 + L + C, 900 + L + C},
           {"the cake on the plate", 240, 185, kSponge, 1281 + L + C, 1290 + L + C},
           {"the won card", kCakeCardX, kCakeCardY, kWinCard, 1300 + L + C, 1360 + L + C},
           {"the won card, waiting for a touch", kCakeCardX, kCakeCardY, kWinCard, 1581 + L + C, 1590 + L + C},
           {"the outro", kPageX, kPageY, kCakeOutro, 1600 + L + C, 1750 + L + C},
           {"the next page", 100, 100, kFairPage[1], 1750 + L + C, 1860 + L + C}},
          {{"the won card", kCakeCard, "didit"},
           {"the won card", kCakeLine, "yummycake"},
           {"the won card", kCakeGo, "continue"}},
          14,
          true,
          262,
          900 + L + C,
          1300 + L + C,
          "mini-game 1 tutorial seen",
          {}};
}

// The moles left alone until time is up; "Retry" and a tap past the
// tutorial; taps on the three holes until three moles are hit; "Continue".
// The tutorial card stays while the rule (2.8 s) is said, 3.3 s in all.
Visit MolesLeftAloneThenCaught() {
  return {"the moles left alone, then caught",
          2611 + 2 * L,
          Key(150, "0x1") + Tap(300, kStart) + Tap(340, "240 120") + Tap(1461 + L, "180 195") +
              Tap(1486 + L, "240 120") + Taps(1571 + 2 * L, 2161 + 2 * L, 8, {"90 170", "240 170", "390 170"}) +
              Tap(2261 + 2 * L, "300 195") + Tap(2411 + 2 * L, kStart),
          {{"the mole's page", 100, 100, kFairPage[1], 10, 140},
           {"the intro", kPageX, kPageY, kMoleIntro, 150, 300},
           {"the tutorial", kTutorialX, kTutorialY, kTutorialCard, 300, 420},
           {"the countdown, the tutorial played through", kCountX, kCountY, kCountdown, 500, 591},
           {"the game's bar", 240, 12, kHudBar, 531 + L, 651 + L},
           {"the lost card at time up", kCardX, kCardY, kLoseCard, 1311 + L, 1461 + L},
           {"the tutorial again", kTutorialX, kTutorialY, kTutorialCard, 1461 + L, 1486 + L},
           {"the countdown at the tap", kCountX, kCountY, kCountdown, 1486 + L, 1506 + L},
           {"the game's bar again", 240, 12, kHudBar, 1506 + 2 * L, 1571 + 2 * L},
           {"the won card", kCardX, kCardY, kWinCard, 1571 + 2 * L, 2161 + 2 * L},
           {"the outro", kPageX, kPageY, kMoleOutro, 2261 + 2 * L, 2411 + 2 * L},
           {"the next page", 100, 100, kFairPage[2], 2411 + 2 * L, 2611 + 2 * L}},
          {{"the intro", kStartButton, "start"},
           {"the intro", kIntroRule, "catchthree", 0, true},
           {"the game's bar", kMoleScore, "/3"},
           {"the lost card at time up", kMoleHead, "tryagain"},
           {"the lost card at time up", kMoleLine, "of3moles"},
           {"the lost card at time up", kMoleChip, "0", 10},
           {"the lost card at time up", kRetry, "retry"},
           {"the lost card at time up", kContinue, "continue"},
           {"the won card", kMoleHead, "didit"},
           {"the won card", kMoleLine, "moles!"},
           {"the won card", kMoleChip, "3", 10},
           {"the won card", kRetry, "retry"},
           {"the won card", kContinue, "continue"}},
          15,
          true,
          294,
          1571 + 2 * L,
          1711 + 2 * L,
          "mini-game 2 tutorial seen",
          {}};
}

// The moles played badly: taps on the grass between the holes, never on a
// mole, until time is up; "Continue".
Visit MolesMissed() {
  return {"the moles missed",
          1711 + L,
          Key(150, "0x1") + Tap(300, kStart) + Taps(611 + L, 1261 + L, 20, {"165 120", "315 120"}) +
              Tap(1461 + L, "300 195") + Tap(1611 + L, kStart),
          {{"the mole's page", 100, 100, kFairPage[1], 10, 140},
           {"the intro", kPageX, kPageY, kMoleIntro, 150, 300},
           {"the tutorial", kTutorialX, kTutorialY, kTutorialCard, 300, 420},
           {"the game's bar", 240, 12, kHudBar, 531 + L, 651 + L},
           {"the lost card at time up", kCardX, kCardY, kLoseCard, 1261 + L, 1411 + L},
           {"the outro", kPageX, kPageY, kMoleOutro, 1461 + L, 1611 + L},
           {"the next page", 100, 100, kFairPage[2], 1611 + L, 1711 + L}},
          {{"the lost card at time up", kMoleHead, "tryagain"},
           {"the lost card at time up", kMoleLine, "of3moles"},
           {"the lost card at time up", kMoleChip, "0", 10},
           {"the lost card at time up", kContinue, "continue"}},
          15,
          false,
          294,
          711 + L,
          1261 + L,
          "mini-game 2 tutorial seen",
          {}};
}

// Thrumbo left alone until time is up (after its spoken rule, the countdown
// in place of the rule's words and the round); "Retry" and a tap past the
// tutorial; the two bongos in turn until three robots ride; "Continue".
Visit BongosLeftAloneThenPlayed() {
  return {"the bongos left alone, then played",
          2950 + 2 * L,
          Key(150, "0x1") + Tap(300, kStart) + Tap(400, "240 100") + Tap(1650 + L, "180 190") +
              Tap(1670 + L, "240 100") + Taps(1750 + 2 * L, 2550 + 2 * L, 10, {"190 235", "290 235"}) +
              Tap(2650 + 2 * L, "300 190") + Tap(2800 + 2 * L, kStart),
          {{"Thrumbo's page", 100, 100, kFairPage[2], 10, 140},
           {"the intro", kPageX, kPageY, kBongoIntro, 150, 300},
           {"the tutorial", kTutorialX, kTutorialY, kTutorialCard, 300, 420},
           {"the countdown, the tutorial played through", kGoX, kGoY, kCountdown, 450, 720},
           {"the field in play", 240, 136, kBongoField, 460 + L, 800 + L},
           {"the lost card at time up", kCardX, kBongoCardY, kLoseCard, 1400 + L, 1650 + L},
           {"the countdown at the tap", kGoX, kGoY, kCountdown, 1670 + L, 1690 + L},
           {"the field in play again", 240, 136, kBongoField, 1690 + 2 * L, 1750 + 2 * L},
           {"the won card", kCardX, kBongoCardY, kWinCard, 1750 + 2 * L, 2550 + 2 * L},
           {"the outro", kPageX, kPageY, kBongoOutro, 2650 + 2 * L, 2800 + 2 * L},
           {"the next page", 100, 100, kFairPage[3], 2800 + 2 * L, 2950 + 2 * L}},
          {{"the intro", kStartButton, "start"},
           {"the tutorial", kBongoRule, "bongos"},
           {"the lost card at time up", kBongoHead, "tryagain"},
           {"the lost card at time up", kBongoLine, "of3robots"},
           {"the lost card at time up", kBongoChip, "0", 10},
           {"the lost card at time up", kBongoRetry, "retry"},
           {"the lost card at time up", kBongoContinue, "continue"},
           {"the won card", kBongoHead, "didit"},
           {"the won card", kBongoLine, "robots!"},
           {"the won card", kBongoChip, "3", 10},
           {"the won card", kBongoRetry, "retry"},
           {"the won card", kBongoContinue, "continue"}},
          16,
          true,
          294,
          1750 + 2 * L,
          1950 + 2 * L,
          "mini-game 3 tutorial seen",
          {{"the countdown, the tutorial played through", kBongoRule, "bongos"}},
          kUnderBongoCount};
}

// Thrumbo played too late: seven taps from 6 s into the round, two robots
// aboard and the car rolling toward the third when time is up. The car
// stands at the time-up and the round stays lost under its card, which
// takes the bongos away, tapped where they were or not; "Retry" starts it
// afresh (the car on its start, no robot aboard, the bongos back); the
// cross leaves it.
Visit BongosPlayedTooLateThenRetried() {
  return {"the bongos played too late, then retried",
          2100 + 2 * L,
          Key(150, "0x1") + Tap(300, kStart) + Taps(1025 + L, 1215 + L, 30, {"190 235", "290 235"}) +
              Taps(1450 + L, 1570 + L, 30, {"190 235", "290 235"}) + Tap(1650 + L, "180 190") +
              Tap(1670 + L, "240 100") + Tap(1800 + 2 * L, "440 17") + Tap(1950 + 2 * L, kStart),
          {{"Thrumbo's page", 100, 100, kFairPage[2], 10, 140},
           {"the intro", kPageX, kPageY, kBongoIntro, 150, 300},
           {"the countdown, the tutorial played through", kGoX, kGoY, kCountdown, 450, 720},
           {"the field in play", 240, 136, kBongoField, 460 + L, 800 + L},
           {"the lost card at time up", kCardX, kBongoCardY, kLoseCard, 1300 + L, 1450 + L},
           {"the lost card after taps where the bongos were", kCardX, kBongoCardY, kLoseCard, 1640 + L, 1649 + L},
           {"the countdown at the tap", kGoX, kGoY, kCountdown, 1670 + L, 1720 + L},
           {"the field in play again", 240, 136, kBongoField, 1690 + 2 * L, 1790 + 2 * L},
           {"the outro", kPageX, kPageY, kBongoOutro, 1800 + 2 * L, 1950 + 2 * L},
           {"the next page", 100, 100, kFairPage[3], 1950 + 2 * L, 2100 + 2 * L}},
          {{"the lost card at time up", kBongoHead, "tryagain"},
           {"the lost card at time up", kBongoLine, "of3robots"},
           {"the lost card at time up", kBongoChip, "2", 10},
           {"the lost card at time up", kBongoRetry, "retry"},
           {"the lost card at time up", kBongoContinue, "continue"}},
          16,
          false,
          294,
          800 + L,
          1300 + L,
          "mini-game 3 tutorial seen",
          {},
          kUnderBongoCount};
}

// Events of a run shifted on by `by` frames.
std::string Later(const std::string& events, int by) {
  std::string out;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    out += std::to_string(std::stoi(line.substr(0, space)) + by) + line.substr(space) + "\n";
  }
  return out;
}

// A run from the title's first page: the book turned to the fair's first
// page by `walk`, which shows it by frame `atFair`, then the fair's three
// games met in turn as `visits` play them, the last page of the fair at the
// end. Each visit's states come in order, its cards' words read, its rule
// heard with its tutorial, its music heard in play and nowhere else; a won
// visit earns its game's badge once, the others none; no game keeps a
// record.
void PlayTheBookToTheFair(const std::string& walk, int atFair, const std::vector<Visit>& visits) {
  TempFolder dir;
  std::string events = walk;
  int frames = atFair;
  std::vector<int> starts;
  for (const Visit& v : visits) {
    starts.push_back(frames);
    events += Later(v.events, frames);
    frames += v.frames;
  }
  RunResult run = PlayFair(dir, 1, frames, events, CopyBook(dir, 0));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  EXPECT_EQ(Count(run.output, "failed"), 0u) << run.output;
  ASSERT_TRUE(Near(At(dir, atFair, 100, 100), kFairPage[0])) << "the fair's first page: " << At(dir, atFair, 100, 100);
  const Mix mix = ReadMix(dir / "out.wav");
  ExpectNeverClipped(mix);
  int pageFrom = atFair;  // the first frame of the game's page
  for (std::size_t n = 0; n < visits.size(); ++n) {
    const Visit& v = visits[n];
    SCOPED_TRACE(v.name);
    const int t = starts[n];
    int after = t;
    std::vector<int> at;
    for (const Showing& s : v.states) {
      const int frame = FirstShowing(dir, std::max(t + s.from, after), t + s.to, s.x, s.y, s.colour);
      ASSERT_GT(frame, 0) << s.what << " never showed in [" << std::max(t + s.from, after) << ", " << t + s.to
                          << "]; at the end " << At(dir, (t + s.to) / kEvery * kEvery, s.x, s.y);
      at.push_back(after = frame);
    }
    const auto state = [&](const char* what) {
      for (std::size_t i = 0; i < v.states.size(); ++i)
        if (std::string(v.states[i].what) == what) return static_cast<int>(i);
      return -1;
    };
    // The tutorial's card covers the game from its first frame: between the
    // intro and the card no frame shows the look of play (the first state
    // after the card that is no countdown).
    if (const int card = state("the tutorial"); card > 0) {
      std::size_t play = static_cast<std::size_t>(card) + 1;
      while (play < v.states.size() && std::string(v.states[play].what).rfind("the countdown", 0) == 0) ++play;
      ASSERT_LT(play, v.states.size());
      const Showing& look = v.states[play];
      for (int f = at[1]; f < at[static_cast<std::size_t>(card)]; f += kEvery)
        EXPECT_FALSE(Near(At(dir, f, look.x, look.y), look.colour)) << look.what << " before the tutorial, frame " << f;
    }
    // The game's page reads its words, lighting them in turn, and the
    // intro its rule while it shows, until the start button is touched.
    CatchTitleRun::ExpectWordsLitInTurn(dir, pageFrom, at[1] - 1, kFairWords, 2, kEvery);
    const Showing& intro = v.states[1];
    int introEnd = at[1];
    while (introEnd < at[2] && Near(At(dir, introEnd, intro.x, intro.y), intro.colour)) introEnd += kEvery;
    CatchTitleRun::ExpectWordsLitInTurn(dir, at[1], introEnd - 1, CatchTitleRun::kIntroWords, 2, kEvery);
    pageFrom = at.back();
    // The moles' pace, through a game left alone until time is up, a
    // second after the first comes: one mole up, or two, never none or three
    // (read on a mole's brown left of its nose), until the time-up clears
    // them a frame or so before the lost card shows.
    if (state("the game's bar again") >= 0)
      for (int frame = (at[state("the game's bar")] + 150) / kEvery * kEvery;
           frame < at[state("the lost card at time up")] - kEvery; frame += kEvery) {
        int up = 0;
        for (int hole : {90, 240, 390}) up += Near(At(dir, frame, hole - 12, 160), kMole);
        EXPECT_TRUE(up == 1 || up == 2) << up << " moles up at frame " << frame;
      }
    // Between the start button and the game no result card shows: the HUD
    // is drawn for some frames before its first page plays.
    for (int frame = at[1]; frame < at[2]; frame += kEvery)
      for (const Rgb& card : {kWinCard, kLoseCard})
        for (int y : {kCardY, kBongoCardY})
          EXPECT_FALSE(Near(At(dir, frame, kCardX, y), card)) << "a result card at frame " << frame;
    // Each state's words, read off its first frame scaled up three times. A
    // card never speaks of a best or a record: these games keep none.
    for (const Read& r : v.words) {
      const int i = state(r.state);
      ASSERT_GE(i, 0) << r.state;
      std::string read = WordsIn(dir / ("cap/" + std::to_string(at[i]) + ".png"), r.box.x, r.box.y, r.box.w, r.box.h,
                                 dir / "ocr", r.pad, r.block);
      if (r.pad > 0) std::replace(read.begin(), read.end(), 'o', '0');
      EXPECT_NE(read.find(r.word), std::string::npos)
          << r.state << " at frame " << at[i] << ": read \"" << read << "\"";
      for (const char* never : {"best", "record"})
        EXPECT_EQ(read.find(never), std::string::npos)
            << r.state << " at frame " << at[i] << ": read \"" << read << "\"";
    }
    // An outro asks the child back, after a won round or a lost one alike.
    for (std::size_t i = 0; i < v.states.size(); ++i)
      if (std::string(v.states[i].what).rfind("the outro", 0) == 0) {
        const Box& b = kOutroLine;
        const std::string read =
            WordsIn(dir / ("cap/" + std::to_string(at[i]) + ".png"), b.x, b.y, b.w, b.h, dir / "ocr");
        EXPECT_NE(read.find("againsoon"), std::string::npos) << v.states[i].what << ": read \"" << read << "\"";
      }
    for (const Read& r : v.hidden) {
      const int i = state(r.state);
      ASSERT_GE(i, 0) << r.state;
      const std::string read =
          WordsIn(dir / ("cap/" + std::to_string(at[i]) + ".png"), r.box.x, r.box.y, r.box.w, r.box.h, dir / "ocr");
      EXPECT_EQ(read.find(r.word), std::string::npos)
          << r.state << " at frame " << at[i] << ": read \"" << read << "\"";
    }
    // A game with a tutorial card says its rule while the card shows, and
    // has said it before the card goes.
    for (std::size_t i = 0; i + 1 < at.size(); ++i)
      if (std::string(v.states[i].what) == "the tutorial") {
        EXPECT_GT(mix.Peak(at[i], at[i + 1]), 0.25f) << "the rule said with the tutorial card";
        if (std::string(v.states[i + 1].what) == "the countdown, the tutorial played through")
          EXPECT_LT(mix.Peak(at[i + 1] - 30, at[i + 1] - 10), 0.15f) << "the rule still said as its card goes";
      }
    // Every countdown counts a second a number, each with its sound, up to
    // the round's first frame.
    for (std::size_t i = 0; i + 1 < at.size(); ++i)
      if (std::string(v.states[i].what).rfind("the countdown", 0) == 0) {
        SCOPED_TRACE(v.states[i].what);
        CatchTitleRun::ExpectTheCountdown(mix, at[i], at[i + 1], v.underCount);
      }
    // A card a child waits on is never silent: its cue, then the book's
    // tune, until a button takes it away.
    const auto card = [&](std::size_t i) {
      const std::string what = v.states[i].what;
      return what.rfind("the won card", 0) == 0 || what.rfind("the lost card", 0) == 0;
    };
    for (std::size_t i = 0; i + 1 < at.size(); ++i)
      if (card(i) && (i == 0 || !card(i - 1))) {
        std::size_t next = i + 1;
        while (next + 1 < at.size() && card(next)) ++next;
        EXPECT_LT(CatchTitleRun::LongestQuiet(mix, at[i], at[next]), 60)
            << v.states[i].what << " from frame " << at[i] << " to " << at[next];
      }
    // The finished cake stays in sight beside its won card, which says the
    // win aloud.
    if (state("the cake on the plate") >= 0) {
      const int won = at[state("the won card")];
      EXPECT_TRUE(Near(At(dir, won, 240, 185), kSponge)) << "the cake under the card: " << At(dir, won, 240, 185);
      EXPECT_GT(mix.Peak(won, won + 90), 0.25f) << "the win said";
    }
    // A round's end is final: from its lost card on nothing of the round
    // moves, tapped or not (the top of the track, where the car
    // stands with two robots, short of the third), and the score bar keeps
    // its two thirds.
    if (state("the lost card after taps where the bongos were") >= 0) {
      const int from = at[state("the lost card at time up")] + 10,
                to = at[state("the lost card after taps where the bongos were")];
      for (int y = 34; y <= 58; y += 4)
        for (int x = 40; x <= 470; x += 5)
          ASSERT_TRUE(Near(At(dir, from, x, y), At(dir, to, x, y)))
              << "(" << x << ", " << y << ") changed under the card between frames " << from << " and " << to;
      for (int frame : {from, to}) {
        EXPECT_TRUE(Near(At(dir, frame, 300, 10), kBarFill)) << "two robots aboard at frame " << frame;
        EXPECT_TRUE(Near(At(dir, frame, 370, 10), kBarEmpty)) << "the third not aboard at frame " << frame;
        EXPECT_FALSE(Near(At(dir, frame, 170, 240), kBongo)) << "a bongo under the card at frame " << frame;
      }
    }
    // A retry starts the round afresh: once it plays, the car stands on its
    // start and no robot is aboard.
    if (state("the field in play again") >= 0) {
      const int again = at[state("the field in play again")];
      EXPECT_TRUE(Near(At(dir, again, 410, 60), kCar)) << "the car's start: " << At(dir, again, 410, 60);
      EXPECT_TRUE(Near(At(dir, again, 250, 10), kBarEmpty)) << "the score bar: " << At(dir, again, 250, 10);
      EXPECT_TRUE(Near(At(dir, again, 170, 240), kBongo)) << "the bongos back: " << At(dir, again, 170, 240);
    }
    // The cake's OK looks as it answers: greyed on the empty plate, where it
    // does nothing, green once a tier stands.
    for (const char* what : {"the game", "the game after OK on the empty plate"})
      if (state("the game after OK on the empty plate") >= 0)
        EXPECT_FALSE(Near(At(dir, at[state(what)], 370, 232), kOkGreen)) << what << ": OK looks enabled";
    if (state("the cake on the plate") >= 0)
      EXPECT_TRUE(Near(At(dir, at[state("the cake on the plate")], 370, 232), kOkGreen))
          << "OK over the cake: " << At(dir, at[state("the cake on the plate")], 370, 232);
    // The cake left alone prompts after ten quiet seconds of its game.
    if (state("the game after OK on the empty plate") >= 0)
      EXPECT_GT(mix.Peak(at[state("the game")] + 600, at[state("the game")] + 700), 0.25f) << "the cake's prompt";
    // The music plays in the game alone, from the first frame of play to the
    // last (its held note in every half second): not on the intro, the
    // outro or the page.
    for (int f = t + v.playFrom; f + 30 <= t + v.playTo; f += 30)
      EXPECT_GT(mix.Strength(f, f + 30, v.musicHz), 0.008) << "the music at frame " << f;
    EXPECT_LT(mix.Strength(at[1], at[1] + 120, v.musicHz), 0.01) << "the intro";
    EXPECT_LT(mix.Strength(at.back(), t + v.frames, v.musicHz), 0.01) << "the next page";
    EXPECT_LT(mix.Strength(at.end()[-2], at.back() - 10, v.musicHz), 0.01) << "the outro";
    EXPECT_EQ(Count(run.output, "AchievementEarned id: " + std::to_string(v.badge)), v.won ? 1u : 0u) << run.output;
  }

  // Only the won games count: each badge once, in the profile and the save;
  // every game's tutorial seen; no record kept; the fair's last page.
  const std::string dump = SaveDumpOf(dir);
  std::string profile = ReadAll(dir / "device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  std::string badges;
  for (const Visit& v : visits) {
    EXPECT_NE(dump.find("counter " + std::to_string(v.badge) + " complete " + (v.won ? "1 count 1 " : "0 count 0 ")),
              std::string::npos)
        << v.name << "\n"
        << dump;
    if (v.won) badges += (badges.empty() ? "" : ",") + std::to_string(v.badge);
    EXPECT_EQ(SavedWord(dump, v.tutorialWord), 1) << dump;
  }
  EXPECT_NE(profile.find("\"badges\":[" + badges + "]"), std::string::npos) << profile;
  for (const char* record : {"mini-game 0 record", "mini-game 1 record", "mini-game 2 record"})
    EXPECT_EQ(SavedWord(dump, record), 0) << dump;
  EXPECT_EQ(SavedWord(dump, "clue index"), 5) << dump;
}

// Straight through the book: the title page, both story pages, the branch's
// woods, the activity's page, the glossary, on to the fair. The cake left
// alone and played badly; the moles and Thrumbo each left alone until time is
// up, then played and won.
TEST(LanternFoxFairRun, StraightFromTheTitlePageEachGameLeftAloneIsLostAndPlayedIsWon) {
  const std::string walk = Key(100, "0x1") + Key(250, "0x1") + Key(400, "0x1") + Key(550, "0x1") + Tap(630, "170 110") +
                           Key(800, "0x1") + Key(950, "0x1") + Key(1100, "0x1");
  PlayTheBookToTheFair(walk, 1110,
                       {CakeLeftAloneAndPlayedBadly(), MolesLeftAloneThenCaught(), BongosLeftAloneThenPlayed()});
}

// A reader who lingers: the title page read through, each story page a while,
// the river at the branch, the activity's page until its invitation is
// heard, the glossary, on to the fair. The cake baked; the moles played
// badly and Thrumbo too late, both lost.
TEST(LanternFoxFairRun, LingeringOnTheBooksPagesTheCakeIsBakedAndBadlyPlayedGamesAreLost) {
  const std::string walk = Key(400, "0x1") + Key(700, "0x1") + Key(1000, "0x1") + Key(1150, "0x1") +
                           Tap(1230, "300 110") + Key(1500, "0x1") + Key(1800, "0x1") + Key(2000, "0x1");
  PlayTheBookToTheFair(walk, 2010, {CakeBaked(), MolesMissed(), BongosPlayedTooLateThenRetried()});
}

// The first frame of [from, to) whose pixel (x, y) is (or, with `is` false,
// is not) `colour`, from captures of every frame there; 0 when none is.
int FirstFrame(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour, bool is = true) {
  for (int frame = from; frame < to; ++frame)
    if (Near(At(dir, frame, x, y), colour) == is) return frame;
  return 0;
}

// The game's clock keeps real time: a whack-a-mole game of 8 s lasts 480
// frames of 1/60 s, from the frame the countdown leaves to the lost card.
// Then "Retry", and the HUD's cross in the middle of the round leaves it for
// the outro.
// Each game won and the battery pulled on its won card (the cake a little
// after "OK" took it): the badge and the tutorial seen are in the save, the
// profile holds the same badges, and at the next start the board shows it.
TEST(LanternFoxFairRun, EachGamesBadgeIsKeptWhenTheBatteryIsPulledOnItsWonCard) {
  const struct {
    Visit visit;
    int page, kill;
  } games[] = {{CakeBaked(), 1, 1340 + L},
               {MolesLeftAloneThenCaught(), 2, 2161 + 2 * L},
               {BongosLeftAloneThenPlayed(), 3, 2550 + 2 * L}};
  for (const auto& g : games) {
    SCOPED_TRACE(g.visit.name);
    TempFolder dir;
    const std::string book = CopyBook(dir, kFair);
    const RunResult run =
        PlayFair(dir, g.page, g.kill + 10, g.visit.events + std::to_string(g.kill) + " kill\n", book, g.kill - 100);
    ASSERT_EQ(run.status, KeptRun::kKilled) << run.output;
    const int card = g.page == 3 ? kBongoCardY : g.page == 1 ? kCakeCardY : kCardY;
    const int x = g.page == 1 ? kCakeCardX : kCardX;
    const int last = g.kill - kEvery;  // the last frame captured
    EXPECT_TRUE(Near(At(dir, last, x, card), kWinCard)) << "the won card at the stop: " << At(dir, last, x, card);
    const KeptRun::Earned earned{{"counter " + std::to_string(g.visit.badge) + " complete 1"},
                                 {{g.visit.tutorialWord, 1}},
                                 {static_cast<unsigned>(g.visit.badge)},
                                 {}};
    KeptRun::ExpectKept(dir, "LanternFox", earned, kBadgeNumbers);
    // "No" at the next start: the title page, then the board.
    const RunResult again = NextStart(dir, book, "290 156");
    ASSERT_EQ(again.status, 0) << again.output;
    ExpectTheBoard(dir, earned.badges);
    KeptRun::ExpectKept(dir, "LanternFox", earned, kBadgeNumbers);
  }
}

TEST(LanternFoxFairRun, AWhackAMoleGameOfEightSecondsLastsFourHundredEightyFramesAndTheCrossLeavesARound) {
  TempFolder dir;
  const std::string book = CopyBook(dir, kFair);
  const std::string mole = book + "/Data/LanternFox/MiniGame/Mole/Mole.xml";
  std::string xml = ReadAll(mole);
  const std::string total = "name=\"TotalTime\" type=\"float\" value=\"12\"";
  ASSERT_NE(xml.find(total), std::string::npos);
  xml.replace(xml.find(total), total.size(), "name=\"TotalTime\" type=\"float\" value=\"8\"");
  WriteAll(mole, xml);
  std::string config = ReadAll(book + "/Data/config.xml");
  SetRootKey(config, "StartPage", "int", "2");
  WriteAll(book + "/Data/config.xml", config);
  WriteAll(dir / "events.txt",
           Key(60, "0x1") + Tap(130, kStart) + Tap(991 + L, "180 195") + Tap(1300 + 2 * L, "460 12"));
  // Every frame around the start (about 416 + L) and the end (about 896 +
  // L), the round again (after its whole tutorial) before the cross and the
  // outro after it.
  const int windows[3][2] = {{311, 471 + L}, {841 + L, 971 + L}, {1290 + 2 * L, 1360 + 2 * L}};
  std::string list;
  for (const auto& w : windows)
    for (int frame = w[0]; frame < w[1]; ++frame) list += (list.empty() ? "" : ",") + std::to_string(frame);
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(1360 + 2 * L) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                                   list + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  const int countdown = FirstFrame(dir, 311, 471 + L, kCountX, kCountY, kCountdown);
  ASSERT_GT(countdown, 0) << run.output;
  const int start = FirstFrame(dir, countdown, 471 + L, kCountX, kCountY, kCountdown, false);
  ASSERT_GT(start, 0) << "the countdown never ended";
  const int end = FirstFrame(dir, 841 + L, 971 + L, kCardX, kCardY, kLoseCard);
  ASSERT_GT(end, 0) << "no lost card by frame " << 971 + L;
  EXPECT_NEAR(end - start, 480, 2) << "play from frame " << start << " to " << end;
  EXPECT_TRUE(Near(At(dir, 1299 + 2 * L, 240, 12), kHudBar)) << "the round again is on by frame " << 1300 + 2 * L;
  EXPECT_GT(FirstFrame(dir, 1300 + 2 * L, 1360 + 2 * L, kPageX, kPageY, kMoleOutro), 0) << "the cross left no round";
}

// A copy of the title whose game cannot start: the launch is refused with one
// line saying why, and the book leaves the game as any game's end does, for
// the next fair page, without a tutorial.
struct Refusal {
  const char* what;
  int page;
  const char* file;  // under the title's Data/
  const char* from;
  const char* to;    // what replaces the first `from`; null: the file ends before the last
  const char* line;  // after "Storyloom: Data/config.xml: "
};

TEST(LanternFoxFairRun, ALaunchThatCannotStartIsTracedAndTheFairShowsItsNextPage) {
  const Refusal refusals[] = {
      {"whack-a-mole without Path", 2, "config.xml",
       "<p name=\"Path\" type=\"string\" value=\"Data/LanternFox/MiniGame/Mole/Mole.xml\"/>", "",
       "mini-game \"WhackAMole\" cannot start: it needs the parameter \"Path\"\n"},
      {"whack-a-mole's file cut short", 2, "LanternFox/MiniGame/Mole/Mole.xml", "</node>", nullptr,
       "mini-game \"WhackAMole\" cannot start: the file \"Data/LanternFox/MiniGame/Mole/Mole.xml\" of \"Path\" does "
       "not load\n"},
      {"Thrumbo without ConfigFilePath", 3, "config.xml", "<p name=\"ConfigFilePath\"", "<p name=\"Unused\"",
       "mini-game \"Thrumbo\" cannot start: it needs the parameter \"ConfigFilePath\"\n"},
      {"a name no game has", 3, "config.xml", "value=\"Thrumbo\"", "value=\"Thrumbo2\"",
       "mini-game \"Thrumbo2\" cannot start: it is not a built-in game\n"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    TempFolder dir;
    const std::string book = CopyBook(dir, kFair);
    const std::string file = book + "/Data/" + r.file;
    std::string text = ReadAll(file);
    const std::size_t at = r.to ? text.find(r.from) : text.rfind(r.from);
    ASSERT_NE(at, std::string::npos) << r.from;
    if (r.to)
      text.replace(at, std::string(r.from).size(), r.to);
    else
      text.resize(at);
    WriteAll(file, text);
    RunResult run = PlayFair(dir, r.page, 600, Key(150, "0x1") + Tap(300, kStart), book);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, std::string("Storyloom: Data/config.xml: ") + r.line), 1u) << run.output;
    EXPECT_EQ(FirstShowing(dir, 310, 600, kTutorialX, kTutorialY, kTutorialCard), 0);
    const int back = FirstShowing(dir, 310, 600, 100, 100, kFairPage[r.page]);
    EXPECT_GT(back, 0) << "the fair page never showed again: " << At(dir, 600, 100, 100) << "\n" << run.output;
    EXPECT_EQ(Count(run.output, "AchievementEarned"), 0u);
  }
}

// Values a round cannot be played with, in both games' files: each launch is
// one line without a trace, and the fair goes on to its next page as from
// any refused game, the moles' page to the bongos' and on to the last.
TEST(LanternFoxFairRun, ARoundItsValuesCannotPlayIsOneLineWithoutATraceAndTheFairGoesOn) {
  TempFolder dir;
  const std::string book = CopyBook(dir, kFair);
  const struct {
    const char* file;  // under the title's Data/
    const char* from;
    const char* to;
  } damages[] = {
      {"LanternFox/MiniGame/Mole/Mole.xml", "name=\"TotalTime\" type=\"float\" value=\"12\"",
       "name=\"TotalTime\" type=\"float\" value=\"-12\""},
      {"LanternFox/MiniGame/Bongo/Bongo.xml", "name=\"SpeedUp\" type=\"float\"", "name=\"SpeedUp\" type=\"int\""},
  };
  for (const auto& d : damages) {
    const std::string file = book + "/Data/" + d.file;
    std::string text = ReadAll(file);
    ASSERT_NE(text.find(d.from), std::string::npos) << d.from;
    WriteAll(file, text.replace(text.find(d.from), std::string(d.from).size(), d.to));
  }
  const RunResult run =
      PlayFair(dir, 2, 1100, Key(150, "0x1") + Tap(300, kStart) + Key(650, "0x1") + Tap(800, kStart), book, 310, false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.errors,
            "Storyloom: Data/config.xml: mini-game \"WhackAMole\" cannot start: "
            "Data/LanternFox/MiniGame/Mole/Mole.xml: \"HUD.TotalTime\" is -12: the round's length in seconds must be "
            "above 0\n"
            "Storyloom: Data/config.xml: mini-game \"Thrumbo\" cannot start: Data/LanternFox/MiniGame/Bongo/Bongo.xml: "
            "\"ConstValue.SpeedUp\" is written as int, and the game reads it only as float: the speed a bongo gives "
            "must be above 0\n");
  EXPECT_EQ(FirstShowing(dir, 310, 1100, kTutorialX, kTutorialY, kTutorialCard), 0) << "no round began";
  const int bongos = FirstShowing(dir, 310, 640, 100, 100, kFairPage[2]);
  EXPECT_GT(bongos, 0) << "the bongos' page after the moles': " << At(dir, 640, 100, 100);
  EXPECT_GT(FirstShowing(dir, 810, 1100, 100, 100, kFairPage[3]), 0)
      << "the last page after the bongos': " << At(dir, 1100, 100, 100);
}

// In read-to-me on the fair's last page, the reader's first touch brings the
// overlay back (and stops the reading); once its arrows are up, a back swipe
// opens the page before, the bongo car's. Read-to-me reads that page once and, once its
// narration has ended, turns on as it does from any page: to the last page
// again and from there to the badge board. No page opens twice in a row and
// no narration starts again.
TEST(LanternFoxFairRun, InReadToMeABackSwipeOnTheLastPageOpensThePageBeforeWhichReadToMeReadsOnce) {
  TempFolder dir;
  const char kModeTab[] = "44 19", kReadToMe[] = "78 62";  // the menu's, opened by the key 0x8
  const int kSwipe = 430, kFrames = 840;
  const std::string events =
      Key(100, "0x8") + Tap(160, kModeTab) + Tap(240, kReadToMe) + Tap(300, "240 100") + Swipe(kSwipe, 200, 20, 100);
  RunResult run = PlayFair(dir, 4, kFrames, events, CopyBook(dir, kFair), kSwipe);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");

  // The pages from the swipe on, each with the first frame it shows.
  std::vector<std::string> pages;
  std::vector<int> from;
  for (int frame = kSwipe; frame <= kFrames; frame += kEvery) {
    const Rgb pixel = At(dir, frame, 100, 100);
    std::string page = Near(pixel, kBoard) ? "the board" : "";
    for (int p = 0; p < 4; ++p)
      if (Near(pixel, kFairPage[p])) page = "page " + std::to_string(p + 1);
    if (page.empty() || (!pages.empty() && pages.back() == page)) continue;
    pages.push_back(page);
    from.push_back(frame);
  }
  ASSERT_EQ(pages, std::vector<std::string>({"page 4", "page 3", "page 4", "the board"})) << run.output;
  EXPECT_LE(from[1] - kSwipe, 30) << "the page before opens at the swipe";

  // Page 3 is read once, and the last page's narration starts once more,
  // after it; the turn comes a second after page 3's narration has ended.
  const std::string after = run.output.substr(run.output.find("Audio File Name: fair3.wav"));
  EXPECT_EQ(Count(run.output, "Audio File Name: fair3.wav"), 1u) << run.output;
  EXPECT_EQ(Count(after, "Audio File Name: fair4.wav"), 1u) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Peak(from[1], from[2] - 60), 0.05f) << "page 3's narration";
  EXPECT_LT(mix.Peak(from[2] - 50, from[2] - 10), 0.01f) << "a quiet second before the turn";
}

// The strongest `hz` over 30-frame windows in [from, to).
double Loudest(const Mix& mix, int from, int to, double hz) {
  double best = 0;
  for (int f = from; f + 30 <= to; f += 10) best = std::max(best, mix.Strength(f, f + 30, hz));
  return best;
}

TEST(LanternFoxFairRun, TheGuidesGamesWalkThroughPutsTheBerryGameInSlotThreeWhichTheMenuAndThePageLaunch) {
  TempFolder dir;
  const std::string script = DocumentBlock(GUIDE, "    # The fair walk-through");
  ASSERT_NE(script.find("zuli-host"), std::string::npos) << script;
  WriteAll(dir / "walk.sh", script);
  // As in the checkout after the play command: the samples beside, the host
  // and the player in build/play, the tool on the PATH.
  std::string build = ZULI_HOST, tool = STORYLOOM_TOOL;
  build.erase(build.rfind("/platform/"));
  tool.erase(tool.rfind('/'));
  std::system(("ln -s " + Quote(std::string(SAMPLE_TITLE) + "/..") + " " + Quote(dir / "samples") + " && mkdir " +
               Quote(dir / "build") + " && ln -s " + Quote(build) + " " + Quote(dir / "build/play"))
                  .c_str());
  const std::string walked = dir / "walked.txt";
  const int status = std::system(
      ("cd " + Quote(dir / ".") + " && PATH=" + Quote(tool) + ":$PATH bash -e walk.sh > " + Quote(walked) + " 2>&1")
          .c_str());
  const std::string out = ReadAll(walked);
  ASSERT_EQ(status, 0) << out;
  const std::size_t entry = out.find("MiniGame3 (XUI2 BerryCatch, slot 3 ");
  ASSERT_NE(entry, std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find('\n', entry) - 4, 4), ": ok") << out.substr(entry, out.find('\n', entry) - entry);
  EXPECT_NE(out.find("\n0 errors"), std::string::npos) << out;

  // The run's frames: the berry game's intro from the menu's third button,
  // the game under the catch HUD, the won card, the title page again.
  const auto shot = [&](int frame, int x, int y) {
    return PixelOf(dir / ("shots/" + std::to_string(frame) + ".png"), x, y);
  };
  EXPECT_TRUE(Near(shot(480, 12, 196), {170, 40, 60})) << shot(480, 12, 196);
  EXPECT_TRUE(Near(shot(1160, 20, 10), kHudBar)) << shot(1160, 20, 10);
  EXPECT_TRUE(Near(shot(1160, 100, 200), {140, 200, 80})) << "the grass: " << shot(1160, 100, 200);
  EXPECT_TRUE(Near(shot(1850, 240, 66), kWinCard)) << "the won card's rim: " << shot(1850, 240, 66);
  EXPECT_TRUE(Near(shot(2300, 100, 100), kCover)) << shot(2300, 100, 100);
  const Mix mix = ReadMix(dir / "berry.wav");
  EXPECT_GT(Loudest(mix, 980, 1790, 261.63), 0.008) << "the berry game's music, its held C";
  EXPECT_LT(mix.Strength(2200, 2300, 261.63), 0.004) << "none on the title page";
  EXPECT_GT(Loudest(mix, 1040, 1320, 1318.5), 0.001) << "the catches, a pluck at E6 each";

  // The slot's words and badge, as the guide's save dump shows them.
  EXPECT_EQ(SavedWord(out, "mini-game 3 tutorial seen"), 1) << out;
  EXPECT_GE(SavedWord(out, "mini-game 2 record"), 3) << out;
  EXPECT_NE(out.find("counter 16 complete 1 count 1 "), std::string::npos) << out;
  std::string profile = ReadAll(dir / "build/device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  EXPECT_NE(profile.find("\"badges\":[16]"), std::string::npos) << profile;

  // From its page of the fair, as the bongo car was: the forward button
  // shows the intro, its start button the berry game's first tutorial and
  // countdown, every file and cue there.
  const std::string book = dir / "MyFair";
  std::string xml = ReadAll(book + "/Data/config.xml");
  SetRootKey(xml, "StartSpread", "int", std::to_string(kFair));
  WriteAll(book + "/Data/config.xml", std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
  RunResult run = PlayFair(dir, 3, 900, Key(300, "0x1") + Tap(450, kStart), book);
  ASSERT_EQ(run.status, 0) << run.output;
  const int intro = FirstShowing(dir, 300, 450, 12, 196, {170, 40, 60});
  EXPECT_GT(intro, 0) << "the intro";
  EXPECT_GT(FirstShowing(dir, std::max(intro, 450), 800, 10, 136, kTutorialCard), 0) << run.output;
  EXPECT_GT(FirstShowing(dir, 500, 900, 240, 82, kCountdown), 0);
  EXPECT_EQ(MissingIn(run.output, true), "");
}

}  // namespace
