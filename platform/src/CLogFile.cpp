#include "CLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/FailedWrites.h"

CLogFile::CLogFile(const std::string& path) : mPath(path) {}

CLogFile* CLogFile::Instance() {
  static CLogFile file(ZuliHost::DeviceStorage::Get().Folder("Logs") + "usage.log");
  return &file;
}

int CLogFile::Append(CLogData& record) {
  std::string line = std::to_string(ZuliHost::DeviceClock::Get().NowUs() / 1000u) + "\t" + record.ToLine() + "\n";
  // Reached through the device folder's jail: a link, a folder or a device
  // standing for the log, or on the way to it, is refused with one line.
  std::string why;
  const int fd = ZuliHost::FailedWrites::Kept(mPath)
                     ? -1
                     : ZuliHost::DevicePath::Open(mPath, O_RDWR | O_APPEND | O_CREAT, 0644, why);
  if (fd < 0) {
    const int cause = errno;
    if (!why.empty() && (cause == ELOOP || cause == ENOTDIR || cause == EISDIR || cause == EINVAL || cause == EACCES))
      ZuliHost::FailedWrites::Refuse(mPath, why);
    else
      ZuliHost::FailedWrites::Report(mPath, cause);
    return -1;
  }
  // A file torn by a cut (or by an older writer) ends inside a record: the
  // next one starts on a line of its own.
  struct stat st;
  const off_t oldSize = fstat(fd, &st) == 0 ? st.st_size : 0;
  char last = '\n';
  if (oldSize > 0 && pread(fd, &last, 1, oldSize - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
  // One write of the whole line to a file opened for appending, so records
  // never interleave; a record that cannot be written whole is taken back.
  size_t done = 0;
  int cause = 0;
  while (done < line.size()) {
    const ssize_t put = write(fd, line.data() + done, line.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      cause = errno;
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (cause != 0 && done > 0) {
    const int undone = ftruncate(fd, oldSize);
    (void)undone;  // a part left behind still ends before the next record's line
  }
  close(fd);
  if (cause != 0) {
    ZuliHost::FailedWrites::Report(mPath, cause);
    return -1;
  }
  return 0;
}
