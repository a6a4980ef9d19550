#pragma once

namespace ZuliHost {

// Standard error goes nowhere while one lives. Opening the sound devices
// without a sound card, or the window where a display server is missing, the
// libraries and the back ends they try print their own diagnostics there
// ("ALSA lib ...", one line per step they fail); the platform says what
// failed in one line of its own instead.
//
// With kOutput it is standard output that goes nowhere: a tool running the
// recorder's code keeps that code's console lines out of its results.
class QuietStandardError {
 public:
  enum Stream { kError = 2, kOutput = 1 };
  explicit QuietStandardError(Stream stream = kError);
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int mStream;
  int mSaved = -1;
};

}  // namespace ZuliHost
