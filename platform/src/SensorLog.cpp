#include "ZuliHost/SensorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ZuliHost/DevicePath.h"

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
  // Written as it goes (read while the host runs), so not through the
  // atomic writer, but under its rule: nothing there, or a regular file it can read.
  if (!DevicePath::MayReplace(path, error)) return false;
  const int fd = DevicePath::Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644, error);
  mFile = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!mFile) {
    if (fd >= 0) close(fd);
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
