#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../Base/DocumentBlock.h"
#include "FrameCapture.h"
#include "TempFolder.h"

// Running zuli-host as a separate process, and reading what it left behind.
namespace HostRun {

struct RunResult {
  int status = -1;
  std::string output;  // standard error and output
  std::string errors;  // standard error alone
  std::string FirstError() const { return errors.substr(0, errors.find('\n')); }
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A touch at "X Y" in `frame`, held `hold` frames, as an event script's lines.
inline std::string Tap(int frame, const char* where, int hold = 3) {
  return std::to_string(frame) + " touch " + where + "\n" + std::to_string(frame + hold) + " release\n";
}

// Device buttons `mask` pressed in `frame` and let go two frames later.
inline std::string Key(int frame, const char* mask) {
  return std::to_string(frame) + " buttons " + mask + "\n" + std::to_string(frame + 2) + " buttons 0\n";
}

// Taps of two frames every `gap` frames over [from, to), in turn over `places`.
inline std::string Taps(int from, int to, int gap, const std::vector<const char*>& places) {
  std::string events;
  for (int frame = from, n = 0; frame < to; frame += gap, ++n) events += Tap(frame, places[n % places.size()], 2);
  return events;
}

// How often `what` occurs in `text`.
inline size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The path with its links resolved; empty when it does not exist.
inline std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  std::string out = real ? real : "";
  std::free(real);
  return out;
}

// A fixture title: a folder with "fixture.json".
inline std::string MakeTitle(const TempFolder& dir, const std::string& name, const std::string& settings) {
  const std::string folder = dir / name;
  mkdir(folder.c_str(), 0755);
  WriteAll(folder + "/fixture.json", settings);
  return folder;
}

// zuli-host --headless ARGS started in the folder `cwd`; its output is kept in `dir`.
// With `trace` (as most tests want, for they read what the applications
// traced) the trace lines come on standard error.
inline RunResult RunHostFrom(const TempFolder& dir, const std::string& cwd, const std::string& args,
                             bool trace = true) {
  const std::string out = dir / "host-output.txt";
  const std::string err = dir / "host-errors.txt";
  const std::string command = "cd " + Quote(cwd) + " && " + Quote(ZULI_HOST) + " --headless " +
                              (trace ? "--trace " : "") + args + " > " + Quote(out) + " 2> " + Quote(err);
  RunResult result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.errors = ReadAll(err);
  result.output = result.errors + ReadAll(out);
  return result;
}

// The same with the device storage in `dir`/device.
inline RunResult RunHost(const TempFolder& dir, const std::string& args, bool trace = true) {
  return RunHostFrom(dir, dir.Path(), "--device " + Quote(dir / "device") + " " + args, trace);
}

inline std::vector<std::string> Journal(const TempFolder& dir, const std::string& package, const std::string& name) {
  std::istringstream in(ReadAll(dir / ("device/Players/1/LocalData/" + package + "/" + name + "-journal.txt")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
  return out;
}

// The "heap: FRAME BYTES" lines of a run printed by --heap-at, by frame.
inline std::map<long, long long> HeapByFrame(const std::string& output) {
  std::map<long, long long> heap;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    long frame = 0;
    long long bytes = 0;
    if (std::sscanf(line.c_str(), "heap: %ld %lld", &frame, &bytes) == 2) heap[frame] = bytes;
  }
  return heap;
}

// Starts zuli-host in the background; returns its process id.
inline pid_t StartHost(const TempFolder& dir, const std::string& args) {
  const std::string command = "exec " + Quote(ZULI_HOST) + " --headless --device " + Quote(dir / "device") + " " +
                              args + " > " + Quote(dir / "host-output.txt") + " 2>&1";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Waits (without a time limit of its own: ctest's applies) until the file holds `text`.
inline void WaitFor(const std::string& path, const std::string& text) {
  while (ReadAll(path).find(text) == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

inline Rgb PixelOf(const std::string& png, int x, int y) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ZuliHost::FrameCapture::ReadPng(png, rgba, w, h) || w != 480 || h != 272) return {-1, -1, -1};
  const size_t at = (static_cast<size_t>(y) * w + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

}  // namespace HostRun
