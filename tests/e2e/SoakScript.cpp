#include "SoakScript.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <sstream>

namespace SoakScript {

namespace {

const long kWidth = 480;
const long kHeight = 272;
// How far beyond the screen's edge a touch may be reported.
const long kMargin = 24;
// The device's buttons are the twelve bits from up (0x1) to brightness (0x800).
const int kButtonBits = 12;
// No action takes longer than this many frames, so one that starts this far
// before the end is over by the last frame.
const long kLongestAction = 100;

// Random play in the book at the start of a round, and between the games
// launched from the menu and those launched from their pages.
const long kBookFrames = 1500;
// Frames on the next game's page before its launch: the book alone, with no
// game or intro open, is then live now and then however long the round.
const long kOnThePage = 300;

// The sample titles share their page overlay, reader's menu and HUD
// layouts: where their controls are touched.
const Step kForward{458, 136, 0, 250};  // the overlay's right arrow: a game page's intro
const Step kStart{240, 210, 0, 40};     // "T_Start" of an intro or outro
const unsigned kMenuKey = 0x8, kCloseKey = 0x4, kPressKey = 0x10;
const Step kGamesTab{302, 19, 0, 90};
// "Read on my own" chosen on the menu's reading tab. The other reading
// modes, which random play may choose, turn past a game's page without
// starting its game and read on by themselves to the book's last spread.
const std::vector<Step> kOwnReading = {{0, 0, kMenuKey, 90}, {44, 19, 0, 90}, {78, 142, 0, 200}};
// The menu's contents, then its first preview: the book's first spread.
const std::vector<Step> kFirstSpread = {{0, 0, kMenuKey, 90}, {216, 19, 0, 90}, {90, 216, 0, 200}};
// "MiniGameButton1" .. 3 of the menu's games tab.
Step MenuButton(int game) { return {288 + 60 * (game - 1), 176, 0, 250}; }

// Out of a game in any state: "ExitGame" of a catch, train or mole HUD
// (shown all along), the cake's "Quit", "ExitGame" of a world HUD's result
// card (the catch HUD's "Continue" there), then the outro's start button; all
// twice, for a game that random play had taken back to its tutorial or
// countdown. With `waitOut`, a game that nothing leaves while it plays is
// waited out between the two: its round ends by time, on the card the
// second pass leaves.
std::vector<Step> Leave(const Title& title, bool waitOut) {
  const std::vector<Step> pass = {{460, 12, 0, 40}, {440, 242, 0, 40}, {300, 195, 0, 150}, {240, 210, 0, 150}};
  std::vector<Step> steps = pass;
  if (waitOut) steps.back().wait += title.waitOut;
  steps.insert(steps.end(), pass.begin(), pass.end());
  return steps;
}
// What random play may have left over the page: a box's ringed button
// pressed, twice, the branch box's first choice taken (it rings none), and
// the reader's menu closed.
const std::vector<Step> kClear = {
    {0, 0, kPressKey, 60}, {0, 0, kPressKey, 60}, {170, 110, 0, 200}, {0, 0, kCloseKey, 90}};

long StepsFrames(const std::vector<Step>& steps) {
  long frames = 0;
  for (const Step& step : steps) frames += step.wait;
  return frames;
}

std::vector<Step> Joined(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const std::vector<Step>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Out of any game, box or menu, into the book; then into reading on one's own.
// These lead to a scripted road (a launch from the menu, the reading tab)
// after random play, which may have started a game from its page in the
// book or from a card's "Retry": they wait such a game out. A visit's own
// leave does not: its game ends by time within the visit.
std::vector<Step> ToBook(const Title& title) { return Joined({Leave(title, true), kClear}); }
std::vector<Step> ToOwnReading(const Title& title) { return Joined({ToBook(title), kOwnReading}); }
// A run with games ends where it began, on the book's first spread read on
// one's own: the heap's last readings are then not those of whatever spread
// or game random play happened to leave open.
std::vector<Step> ToTheEnd(const Title& title) { return Joined({ToOwnReading(title), kFirstSpread}); }

long EndFrames(const Title& title) { return StepsFrames(ToTheEnd(title)) + kOnThePage; }

long VisitFrames(const Title& title, int game) {
  return game <= static_cast<int>(title.visitFrames.size()) ? title.visitFrames[game - 1] : 1500;
}

// Numbers drawn from the seed alone: the modulo keeps them the same on every
// standard library, which the library's distributions do not promise.
class Dice {
 public:
  explicit Dice(uint64_t seed) : mEngine(seed) {}
  long Between(long low, long high) {
    return low + static_cast<long>(mEngine() % static_cast<uint64_t>(high - low + 1));
  }
  bool Chance(long percent) { return Between(0, 99) < percent; }

 private:
  std::mt19937_64 mEngine;
};

class Writer {
 public:
  Writer(uint64_t seed, long frames) : mDice(seed), mFrames(frames) {
    mOut << "# random play, seed " << seed << ", " << frames << " frames\n";
  }

  Script Play(const Title& title) {
    long frame = 0;
    if (title.games == 0) {
      Random(frame + 1, mFrames);
    } else {
      for (const long round = RoundFrames(title); frame + round <= mFrames;) frame = Round(frame, title);
      Steps(Random(frame, mFrames - EndFrames(title)), ToTheEnd(title));
    }
    return {mOut.str(), mVisits};
  }

 private:
  // Random play after `frame`, every action over by `until`, which it returns.
  long Random(long frame, long until) {
    for (;;) {
      frame += mDice.Between(2, 45);  // the reader looks before acting again
      if (frame + kLongestAction > until) return until;
      const long pick = mDice.Between(0, 99);
      if (pick < 30)
        frame = Tap(frame);
      else if (pick < 60)
        frame = Drag(frame);
      else if (pick < 85)
        frame = Key(frame);
      else
        frame = Tilt(frame);
    }
  }

  long Steps(long frame, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (step.mask) {
        mOut << frame << " buttons 0x" << std::hex << step.mask << std::dec << '\n' << frame + 4 << " buttons 0\n";
      } else {
        Touch(frame, step.x, step.y);
        mOut << frame + 3 << " release\n";
      }
      frame += step.wait;
    }
    return frame;
  }

  // The game launched at `from` by the steps of `road`, random play inside
  // it, then the steps that leave it.
  long PlayGame(long from, int game, bool fromMenu, const std::vector<Step>& road, const Title& title) {
    const long to = Random(Steps(from, road), from + VisitFrames(title, game));
    mVisits.push_back({game, fromMenu, from, to});
    return Steps(to, Leave(title, false));
  }

  // Book play; each game from the menu, one after the other, wherever the
  // book then is; more book play; each game from its page, read on one's
  // own, the outro of one leading to the next one's page.
  long Round(long frame, const Title& title) {
    frame = Random(frame, frame + kBookFrames);
    for (int game = 1; game <= title.games; ++game) {
      frame = Steps(frame, ToBook(title));
      frame = PlayGame(frame, game, true, {{0, 0, kMenuKey, 90}, kGamesTab, MenuButton(game), kStart}, title);
    }
    frame = Random(frame, frame + kBookFrames);
    frame = Steps(Steps(frame, ToOwnReading(title)), title.toFirstGame);
    for (int game = 1; game <= title.games; ++game)
      frame = PlayGame(frame + kOnThePage, game, false, {kForward, kStart}, title);
    return frame;
  }

  // A point on the screen; now and then a little beyond its edge, where a
  // finger sliding off it reports one.
  void Point(long& x, long& y) {
    const long margin = mDice.Chance(5) ? kMargin : 0;
    x = mDice.Between(-margin, kWidth - 1 + margin);
    y = mDice.Between(-margin, kHeight - 1 + margin);
  }

  // The screen reports no point further off its edge than Point does.
  static long Clamp(long at, long size) { return std::max(-kMargin, std::min(size - 1 + kMargin, at)); }

  void Touch(long frame, long x, long y) { mOut << frame << " touch " << x << ' ' << y << '\n'; }

  long Tap(long frame) {
    long x = 0, y = 0;
    Point(x, y);
    Touch(frame, x, y);
    const long up = frame + mDice.Between(1, 6);
    mOut << up << " release\n";
    return up;
  }

  // Half the drags are swipes across the page, which turn it; the rest go
  // anywhere, as a dragged picture does.
  long Drag(long frame) {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Point(x0, y0);
    if (mDice.Chance(50)) {
      x1 = Clamp(x0 + (mDice.Chance(50) ? 1 : -1) * mDice.Between(80, 400), kWidth);
      y1 = Clamp(y0 + mDice.Between(-30, 30), kHeight);
    } else {
      Point(x1, y1);
    }
    const long steps = mDice.Between(3, 40);
    for (long i = 0; i <= steps; ++i) Touch(frame + i, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    mOut << frame + steps + 1 << " release\n";
    return frame + steps + 1;
  }

  // One key, sometimes two together, held for a moment.
  long Key(long frame) {
    unsigned long mask = 1ul << mDice.Between(0, kButtonBits - 1);
    if (mDice.Chance(15)) mask |= 1ul << mDice.Between(0, kButtonBits - 1);
    mOut << frame << " buttons 0x" << std::hex << mask << std::dec << '\n';
    const long up = frame + mDice.Between(1, 15);
    mOut << up << " buttons 0\n";
    return up;
  }

  // The device turned this way and that, a sample every frame or few.
  long Tilt(long frame) {
    const long samples = mDice.Between(3, 30);
    for (long i = 0; i < samples; ++i) {
      mOut << frame << " tilt " << mDice.Between(-256, 256) << ' ' << mDice.Between(-256, 256) << ' '
           << mDice.Between(-256, 256) << '\n';
      frame += mDice.Between(1, 3);
    }
    return frame;
  }

  Dice mDice;
  long mFrames;
  std::ostringstream mOut;
  std::vector<SoakScript::Visit> mVisits;
};

}  // namespace

Script Make(uint64_t seed, long frames, const Title& title) { return Writer(seed, frames).Play(title); }

long RoundFrames(const Title& title) {
  long frames = EndFrames(title) + 2 * kBookFrames + StepsFrames(ToOwnReading(title)) + StepsFrames(title.toFirstGame);
  for (int game = 1; game <= title.games; ++game)
    frames +=
        2 * (VisitFrames(title, game) + StepsFrames(Leave(title, false))) + StepsFrames(ToBook(title)) + kOnThePage;
  return frames;
}

}  // namespace SoakScript
