/*
 * Reports write failures on stderr without repeating them, and remembers files that must stay as
 * they are. One mutex guards both records, and paths are matched exactly as spelled.
 */
#include "ZuliHost/FailedWrites.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

namespace ZuliHost {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::set<std::string>& KeptFiles() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

// Tells each pair of path and error once; a new error on the same path is told again. Kept files
// stay quiet.
bool FailedWrites::Report(const std::string& path, int error) {
  static std::set<std::pair<std::string, int>> told;
  std::lock_guard<std::mutex> guard(Lock());
  if (KeptFiles().count(path)) return false;
  if (!told.emplace(path, error).second) return false;
  std::fprintf(stderr, "device: cannot write %s: %s; the old file stays\n", path.c_str(), std::strerror(error));
  std::fflush(stderr);
  return true;
}

// Marks the file as kept and gives the reason the first time. Keep does the same silently.
bool FailedWrites::Refuse(const std::string& path, const std::string& why) {
  std::lock_guard<std::mutex> guard(Lock());
  if (!KeptFiles().insert(path).second) return false;
  std::fprintf(stderr, "device: not writing %s: %s\n", path.c_str(), why.c_str());
  std::fflush(stderr);
  return true;
}

void FailedWrites::Keep(const std::string& path) {
  std::lock_guard<std::mutex> guard(Lock());
  KeptFiles().insert(path);
}

bool FailedWrites::Kept(const std::string& path) {
  std::lock_guard<std::mutex> guard(Lock());
  return KeptFiles().count(path) != 0;
}

}  // namespace ZuliHost
