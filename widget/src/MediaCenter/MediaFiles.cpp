#include "MediaCenter/MediaFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "MediaCenter/MediaCenter.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"
#include "fopenAtomic.h"

namespace {
MediaCenter::DurableStepHook gStepHook = nullptr;

// The recorder's lists and indexes are read again and again: one line each.
void TellUnreadable(const std::string& path, const std::string& why) {
  static std::mutex lock;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> guard(lock);
  if (!told.insert(path).second) return;
  std::fprintf(stderr, "[MediaCenter] %s: %s; kept as it is, and nothing replaces it this run\n", path.c_str(),
               why.c_str());
}
}  // namespace

void MediaCenter::SetDurableStepHook(DurableStepHook hook) { gStepHook = hook; }

namespace MediaFiles {

void Step(const char* step, const std::string& path) {
  if (gStepHook) gStepHook(step, path);
}

bool WriteAtomic(const std::string& path, const std::string& bytes) {
  FILE* file = fopenAtomic(path.c_str(), "wb");
  if (file == nullptr) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    fabortAtomic(file);
    return false;
  }
  // A cut here leaves the write's temporary beside the old file.
  Step("write", path);
  if (fcloseAtomic(file) != 0) return false;
  Step("close", path);
  return true;
}

bool ReadWhole(const std::string& path, std::string& bytes, bool* missing) {
  // Only "no such file" is missing: a list or index that is there and cannot
  // be read is not taken for none (and its writer then leaves it as it is).
  std::string why;
  const ZuliHost::DevicePath::eRead read = ZuliHost::DevicePath::ReadAll(path, bytes, why);
  if (missing) *missing = read == ZuliHost::DevicePath::eRead_Absent;
  if (read == ZuliHost::DevicePath::eRead_Refused) {
    ZuliHost::FailedWrites::Keep(path);
    TellUnreadable(path, why);
  }
  return read == ZuliHost::DevicePath::eRead_Done;
}

bool SyncFile(const std::string& path) {
  std::string why;
  const int fd = ZuliHost::DevicePath::Open(path, O_RDONLY, 0, why);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  if (ok) Step("fsync", path);
  return ok;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SyncFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  std::string why;
  const int fd = ZuliHost::DevicePath::OpenFolder(folder, false, why);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  if (ok) Step("folder fsync", folder);
  return ok;
}

bool Unlink(const std::string& path) {
  // A link in the recorder's folders goes (it is removed, never followed);
  // a folder or a device there is not the recorder's to remove.
  std::string why;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  if (!ZuliHost::DevicePath::Remove(path, why)) {
    if (errno == EACCES || errno == EINVAL) ZuliHost::FailedWrites::Refuse(path, why);
    return false;
  }
  Step("unlink", path);
  return true;
}

bool Rename(const std::string& from, const std::string& to) {
  std::string why;
  if (!ZuliHost::DevicePath::Rename(from, to, why)) return false;
  Step("rename", to);
  return true;
}

}  // namespace MediaFiles
