#pragma once

// The application clock that sys:: reads: a time base and the duration of the
// last frame. The application object keeps it and installs itself with
// sys::setAppClock; until then sys:: reads a KernelClock.
class IAppClock {
 public:
  virtual ~IAppClock() = default;
  // Seconds and milliseconds since the time base.
  virtual float getTime() = 0;
  virtual unsigned getTimeMS() = 0;
  // Time base and last frame := now; the frame duration becomes 0.
  virtual void resetTime() = 0;
  // The duration of the last frame in seconds.
  virtual float getElapsedTime() = 0;
};
