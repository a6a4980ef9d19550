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
#include <random>
#include <string>

#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"

namespace {

struct PendingFile {
  std::string target;     // as the caller named it
  int folder = -1;        // the folder it lies in, reached through the jail
  std::string leaf;       // its name there
  std::string temporary;  // the temporary's name there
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

bool CopyInto(int folder, const std::string& leaf, int to) {
  const int in = openat(folder, leaf.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
const size_t kRandomLength = 6;  // six letters or digits

// "<name>.XXXXXX.tmp" with six letters or digits.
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
void RemoveStaleTemporaries(int folder) {
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = fdopendir(listed);
  if (!dir) {
    close(listed);
    return;
  }
  while (dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = openat(folder, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(folder, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

std::string RandomLetters() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 generator(std::random_device{}() ^ static_cast<uint64_t>(getpid()) << 32);
  std::string letters(kRandomLength, 'X');
  for (char& c : letters) c = kLetters[generator() % (sizeof kLetters - 1)];
  return letters;
}

// Creates and locks "<target>.XXXXXX.tmp". The lock, held until the stream
// closes (or the process ends), marks the temporary live. Another process's
// sweep may lock and unlink a new temporary before its writer locks it: a
// temporary whose lock is taken, or whose name no longer leads to it, is left
// to that sweep and a fresh one made.
int CreateLockedTemporary(int folder, const std::string& leaf, std::string& temporary) {
  const int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = leaf + "." + RandomLetters() + kTemporarySuffix;
    const int fd = openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // A file system without locks leaves the name check alone to guard it.
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat mine, named;
    if (!taken && fstat(fd, &mine) == 0 && fstatat(folder, temporary.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
      return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The errno a refusal leaves for callers that tell their own line.
int RefusalError(const std::string& why) {
  if (why.find("is a link") != std::string::npos) return ELOOP;
  if (why.find("is a folder") != std::string::npos) return EISDIR;
  if (why.find("cannot be read") != std::string::npos) return EACCES;
  return EINVAL;
}

// Says why a write is refused: a device file's refusal is told here (once),
// anything else is left to its caller's line.
FILE* Refused(const char* path, const std::string& why) {
  const int error = RefusalError(why);
  if (ZuliHost::DevicePath::InDeviceFolder(path)) ZuliHost::FailedWrites::Refuse(path, why);
  errno = error;
  return nullptr;
}

}  // namespace

FILE* fopenAtomic(const char* path, const char* mode) {
  if (!path || !mode || !*path) {
    errno = EINVAL;
    return nullptr;
  }
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (!writes) return std::fopen(path, mode);
  // A file its reader could not read, or that a write was refused, stays as it is.
  if (ZuliHost::FailedWrites::Kept(path)) {
    errno = EPERM;
    return nullptr;
  }

  const bool keepsOld = std::strchr(mode, 'a') != nullptr || (mode[0] == 'r' && std::strchr(mode, '+'));
  std::string leaf, why;
  const int folder = ZuliHost::DevicePath::OpenParent(path, false, leaf, why);
  if (folder < 0) return errno == ENOENT ? nullptr : Refused(path, why);
  auto fail = [folder]() {
    const int cause = errno;
    close(folder);
    errno = cause;
    return static_cast<FILE*>(nullptr);
  };
  if (!ZuliHost::DevicePath::MayReplace(folder, leaf, why)) {
    close(folder);
    return Refused(path, why);
  }
  struct stat old;
  const bool exists = fstatat(folder, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (mode[0] == 'r' && !exists) {  // "r+" needs the file
    errno = ENOENT;
    return fail();
  }

  std::lock_guard<std::mutex> lock(PendingLock());
  RemoveStaleTemporaries(folder);
  std::string temporary;
  const int fd = CreateLockedTemporary(folder, leaf, temporary);
  if (fd < 0) return fail();
  fchmod(fd, exists ? old.st_mode & 07777 : 0644);
  if (keepsOld && !CopyInto(folder, leaf, fd)) {
    close(fd);
    unlinkat(folder, temporary.c_str(), 0);
    return fail();
  }
  FILE* stream = fdopen(fd, mode[0] == 'r' ? "r+" : (std::strchr(mode, '+') ? "w+" : "w"));
  if (!stream) {
    close(fd);
    unlinkat(folder, temporary.c_str(), 0);
    return fail();
  }
  if (std::strchr(mode, 'a'))
    std::fseek(stream, 0, SEEK_END);
  else
    std::fseek(stream, 0, SEEK_SET);
  Pending()[stream] = PendingFile{path, folder, leaf, temporary};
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
  // What stands at the target is looked at again: it may have changed since the open.
  std::string why;
  if (ok && !ZuliHost::DevicePath::MayReplace(file.folder, file.leaf, why)) {
    Refused(file.target.c_str(), why);
    step(false);
    ok = false;
  }
  ok = ok && step(renameat(file.folder, file.temporary.c_str(), file.folder, file.leaf.c_str()) == 0);
  if (!ok) unlinkat(file.folder, file.temporary.c_str(), 0);
  // Everything reached the disk before the rename; closing cannot undo it.
  std::fclose(stream);
  if (ok) fsync(file.folder);
  close(file.folder);
  if (!ok) {
    errno = cause;
    return EOF;
  }
  return 0;
}

void removeStaleAtomicTemporaries(const char* folder) {
  if (!folder || !*folder) return;
  std::string why;
  const int fd = ZuliHost::DevicePath::OpenFolder(folder, false, why);
  if (fd < 0) return;
  std::lock_guard<std::mutex> lock(PendingLock());
  RemoveStaleTemporaries(fd);
  close(fd);
}

void fabortAtomic(FILE* stream) {
  if (!stream) return;
  PendingFile file;
  bool pending = false;
  {
    std::lock_guard<std::mutex> lock(PendingLock());
    auto it = Pending().find(stream);
    if (it != Pending().end()) {
      file = it->second;
      pending = true;
      Pending().erase(it);
    }
  }
  if (pending) {
    unlinkat(file.folder, file.temporary.c_str(), 0);
    close(file.folder);
  }
  std::fclose(stream);
}
