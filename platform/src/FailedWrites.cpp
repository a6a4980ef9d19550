#include "ZuliHost/FailedWrites.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

namespace ZuliHost {

bool FailedWrites::Report(const std::string& path, int error) {
  static std::mutex lock;
  static std::set<std::pair<std::string, int>> told;
  std::lock_guard<std::mutex> guard(lock);
  if (!told.emplace(path, error).second) return false;
  std::fprintf(stderr, "device: cannot write %s: %s; the old file stays\n", path.c_str(), std::strerror(error));
  std::fflush(stderr);
  return true;
}

}  // namespace ZuliHost
