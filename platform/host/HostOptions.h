#pragma once
#include <set>
#include <string>

namespace ZuliHost {

struct HostOptions {
  bool headless = false;
  long frames = -1;  // run until the application ends
  bool virtualClock = false;
  bool drawEveryFrame = false;  // the surface says it keeps no picture between frames
  std::string eventsFile;
  std::string captureDir;
  std::set<long> captureAt;
  std::set<long> heapAt;  // frames after which the live heap is printed
  std::string audioOut;
  std::string accelLog;  // a line per accelerometer mode or rate the application sets
  std::string mic;
  std::string paramsFile;  // a JSON launch-parameter document, as PushApp would pass
  std::string device = "build/device";
  int player = 1;
  bool trace = false;  // the applications' trace lines, on standard error
  std::string library;
  std::string titleFolder;  // "" when the library's folder is the title
  bool help = false;

  // False with `error` set when the command line is not valid.
  bool Parse(int argc, const char* const* argv, std::string& error);
  // Makes every path option and the title folder absolute against `base`
  // (the folder the host was started in), since the application changes
  // the working directory.
  void ResolvePaths(const std::string& base);
  static std::string AbsolutePath(const std::string& path, const std::string& base);
  static const char* Usage();
};

}  // namespace ZuliHost
