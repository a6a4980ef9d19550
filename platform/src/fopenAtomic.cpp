#include "fopenAtomic.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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

// Temporaries are "<target>.XXXXXX.tmp", locked by their writer while open.
const char kTemporarySuffix[] = ".tmp";
const int kTemporarySuffixLength = 4;
const size_t kRandomLength = 6;  // the X's that mkstemps fills

// "<name>.XXXXXX.tmp" with six letters or digits, as mkstemps makes them.
bool IsTemporaryName(const std::string& name) {
  const size_t tail = 1 + kRandomLength + kTemporarySuffixLength;
  if (name.size() <= tail) return false;
  const size_t dot = name.size() - tail;
  if (name[dot] != '.') return false;
  if (name.compare(name.size() - kTemporarySuffixLength, kTemporarySuffixLength, kTemporarySuffix) != 0) return false;
  for (size_t i = dot + 1; i < dot + 1 + kRandomLength; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A writer that died before closing (a crash, a power cut) leaves its
// temporary behind, and the device's storage is small. A temporary whose
// lock is held belongs to a live writer and stays; so does every other name.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

// Creates and locks "<target>.XXXXXX.tmp". The lock, held until the stream
// closes (or the process ends), marks the temporary live. Another process's
// sweep may lock and unlink a new temporary before its writer locks it: a
// temporary whose lock is taken, or whose name no longer leads to it, is left
// to that sweep and a fresh one made.
int CreateLockedTemporary(const char* path, std::string& temporary) {
  const int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = std::string(path) + "." + std::string(kRandomLength, 'X') + kTemporarySuffix;
    const int fd = mkstemps(&temporary[0], kTemporarySuffixLength);
    if (fd < 0) return -1;
    // A file system without locks leaves the name check alone to guard it.
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat mine, named;
    if (!taken && fstat(fd, &mine) == 0 && stat(temporary.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
        mine.st_ino == named.st_ino)
      return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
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

  std::lock_guard<std::mutex> lock(PendingLock());
  RemoveStaleTemporaries(FolderOf(path));
  std::string temporary;
  const int fd = CreateLockedTemporary(path, temporary);
  if (fd < 0) return nullptr;
  struct stat old;
  if (stat(path, &old) == 0)
    fchmod(fd, old.st_mode & 07777);
  else
    fchmod(fd, 0644);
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
  if (std::strchr(mode, 'a'))
    std::fseek(stream, 0, SEEK_END);
  else
    std::fseek(stream, 0, SEEK_SET);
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
  // The first failure's errno is the one the caller reports ("No space left
  // on device" from the flush, not what the clean-up met).
  int cause = 0;
  auto step = [&cause](bool done) {
    if (!done && cause == 0) cause = errno != 0 ? errno : EIO;
    return done;
  };
  bool ok = step(std::fflush(stream) == 0) && step(!std::ferror(stream));
  ok = step(fsync(fileno(stream)) == 0) && ok;
  // Renamed while still open, so its lock guards it until it is the target.
  ok = ok && step(std::rename(file.temporary.c_str(), file.target.c_str()) == 0);
  if (!ok) unlink(file.temporary.c_str());
  // Everything reached the disk before the rename; closing cannot undo it.
  std::fclose(stream);
  if (!ok) {
    errno = cause;
    return EOF;
  }
  SyncFolder(FolderOf(file.target));
  return 0;
}

void removeStaleAtomicTemporaries(const char* folder) {
  if (!folder || !*folder) return;
  std::lock_guard<std::mutex> lock(PendingLock());
  RemoveStaleTemporaries(folder);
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
  if (!temporary.empty()) unlink(temporary.c_str());
  std::fclose(stream);
}
