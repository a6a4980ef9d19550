#include "fopenAtomic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct PendingFile {
  std::string target;
  std::string temporary;
};

// Streams opened for atomic replacement, by stream.
std::map<FILE*, PendingFile>& Pending() {
  static std::map<FILE*, PendingFile> pending;
  return pending;
}
std::mutex& PendingLock() {
  static std::mutex lock;
  return lock;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool CopyInto(const char* from, int to) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno == ENOENT;  // nothing to keep
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  close(in);
  return ok;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

FILE* fopenAtomic(const char* path, const char* mode) {
  if (!path || !mode || !*path) {
    errno = EINVAL;
    return nullptr;
  }
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (!writes) return std::fopen(path, mode);

  const bool keepsOld = std::strchr(mode, 'a') != nullptr || (mode[0] == 'r' && std::strchr(mode, '+'));
  if (mode[0] == 'r' && access(path, F_OK) != 0) return nullptr;  // "r+" needs the file

  std::string temporary = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) return nullptr;
  struct stat old;
  if (stat(path, &old) == 0) fchmod(fd, old.st_mode & 07777);
  else fchmod(fd, 0644);
  if (keepsOld && !CopyInto(path, fd)) {
    close(fd);
    unlink(temporary.c_str());
    return nullptr;
  }
  FILE* stream = fdopen(fd, mode[0] == 'r' ? "r+" : (std::strchr(mode, '+') ? "w+" : "w"));
  if (!stream) {
    close(fd);
    unlink(temporary.c_str());
    return nullptr;
  }
  if (std::strchr(mode, 'a')) std::fseek(stream, 0, SEEK_END);
  else std::fseek(stream, 0, SEEK_SET);
  std::lock_guard<std::mutex> lock(PendingLock());
  Pending()[stream] = PendingFile{path, temporary};
  return stream;
}

int fcloseAtomic(FILE* stream) {
  if (!stream) return EOF;
  PendingFile file;
  {
    std::lock_guard<std::mutex> lock(PendingLock());
    auto it = Pending().find(stream);
    if (it == Pending().end()) return std::fclose(stream);
    file = it->second;
    Pending().erase(it);
  }
  bool ok = std::fflush(stream) == 0;
  ok = fsync(fileno(stream)) == 0 && ok;
  ok = std::fclose(stream) == 0 && ok;
  if (ok && std::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
    SyncFolder(FolderOf(file.target));
    return 0;
  }
  unlink(file.temporary.c_str());
  return EOF;
}

void fabortAtomic(FILE* stream) {
  if (!stream) return;
  std::string temporary;
  {
    std::lock_guard<std::mutex> lock(PendingLock());
    auto it = Pending().find(stream);
    if (it != Pending().end()) {
      temporary = it->second.temporary;
      Pending().erase(it);
    }
  }
  std::fclose(stream);
  if (!temporary.empty()) unlink(temporary.c_str());
}
