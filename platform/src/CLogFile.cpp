#include "CLogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"

CLogFile::CLogFile(const std::string& path) : mPath(path) {}

CLogFile* CLogFile::Instance() {
  static CLogFile file(ZuliHost::DeviceStorage::Get().Folder("Logs") + "usage.log");
  return &file;
}

int CLogFile::Append(CLogData& record) {
  // One write of a whole line to a file opened for appending: records never interleave.
  const std::string line =
      std::to_string(ZuliHost::DeviceClock::Get().NowUs() / 1000u) + "\t" + record.ToLine() + "\n";
  const int fd = open(mPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t put = write(fd, line.data() + done, line.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(put);
  }
  close(fd);
  return 0;
}
