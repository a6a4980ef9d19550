#include "ZuliHost/SensorLog.h"

#include <cerrno>
#include <cstring>

namespace ZuliHost {

SensorLog& SensorLog::Get() {
  static SensorLog log;
  return log;
}

SensorLog::~SensorLog() {
  if (mFile) std::fclose(mFile);
}

bool SensorLog::Open(const std::string& path, std::string& error) {
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
  if (path.empty()) return true;
  mFile = std::fopen(path.c_str(), "w");
  if (!mFile) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void SensorLog::Record(int mode, int rate) {
  if (!mFile) return;
  std::fprintf(mFile, "%ld mode %d rate %d\n", mFrame, mode, rate);
  // Read while the host runs and after a crash alike.
  std::fflush(mFile);
}

}  // namespace ZuliHost
