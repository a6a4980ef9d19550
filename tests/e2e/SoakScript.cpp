#include "SoakScript.h"

#include <algorithm>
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

  std::string Play() {
    for (long frame = 1;;) {
      frame += mDice.Between(2, 45);  // the reader looks before acting again
      if (frame + kLongestAction > mFrames) break;
      const long pick = mDice.Between(0, 99);
      if (pick < 30) frame = Tap(frame);
      else if (pick < 60) frame = Drag(frame);
      else if (pick < 85) frame = Key(frame);
      else frame = Tilt(frame);
    }
    return mOut.str();
  }

 private:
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
};

}  // namespace

std::string Make(uint64_t seed, long frames) { return Writer(seed, frames).Play(); }

}  // namespace SoakScript
