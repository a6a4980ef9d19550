#pragma once
#include <cstdio>
#include <string>

namespace ZuliHost {

// The host's record of what the application asks of the accelerometer
// (--accel-log): one line "FRAME mode M rate R" each time the mode or the
// rate is set, with both values as they stand after the call.
class SensorLog {
 public:
  static SensorLog& Get();

  // "" closes the log; false with `error` set when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  void SetFrame(long frame) { mFrame = frame; }
  void Record(int mode, int rate);

 private:
  SensorLog() = default;
  ~SensorLog();
  std::FILE* mFile = nullptr;
  long mFrame = 0;
};

}  // namespace ZuliHost
