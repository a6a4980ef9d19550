#pragma once

namespace ZuliHost {

// Standard error goes nowhere while one lives. Opening the sound devices
// without a sound card, or the window where a display server is missing, the
// libraries and the back ends they try print their own diagnostics there
// ("ALSA lib ...", one line per step they fail); the platform says what
// failed in one line of its own instead.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int mSaved = -1;
};

}  // namespace ZuliHost
