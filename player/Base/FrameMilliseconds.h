#pragma once
#include <cstdint>

// Frame times in seconds as whole milliseconds whose running sum keeps up
// with the time that passed: the part of a millisecond a frame leaves over is
// carried into the next, so frames of 1/60 s give 16, 17, 17, ... and the
// clock they drive keeps real time instead of losing 0.67 ms a frame.
class FrameMilliseconds {
 public:
  // The whole milliseconds of a frame of `seconds`. A negative or non-finite
  // time (a clock that went back) gives 0 and leaves the carry as it is.
  int Step(float seconds);
  void Reset() { mCarry = 0; }

 private:
  // What is left of the frames so far below a whole millisecond, in tenths of
  // a microsecond: fine enough for 1/60 s, coarse enough that a float's noise
  // on a whole number of milliseconds or microseconds rounds away.
  std::int64_t mCarry = 0;
};
