#pragma once
#include <cstdint>

// A stopwatch over the platform's millisecond clock (gKernelKio), which must
// exist whenever a timer is started, stopped or read while running.
class Timer {
 public:
  Timer() = default;
  void reset();
  void start();
  void stop();
  // Seconds from the start to the stop, or to now while running. The unsigned
  // subtraction keeps the step true across a wrap of the clock.
  float getElapsedTime() const;
  // The clock now, in milliseconds.
  float getAbsoluteTime() const;
  bool isStopped() const { return mStopped != 0; }

 private:
  static uint32_t now();

  int mStopped = 1;
  uint32_t mStopTime = 0;
  uint32_t mStartTime = 0;
};
