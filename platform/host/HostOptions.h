#pragma once
#include <set>
#include <string>

namespace ZuliHost {

struct HostOptions {
  bool headless = false;
  long frames = -1;  // run until the application ends
  bool virtualClock = false;
  std::string eventsFile;
  std::string captureDir;
  std::set<long> captureAt;
  std::string audioOut;
  std::string mic;
  std::string device = "build/device";
  int player = 1;
  std::string library;
  std::string titleFolder;  // "" when the library's folder is the title
  bool help = false;

  // False with `error` set when the command line is not valid.
  bool Parse(int argc, const char* const* argv, std::string& error);
  static const char* Usage();
};

}  // namespace ZuliHost
