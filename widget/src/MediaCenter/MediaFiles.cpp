#include "MediaCenter/MediaFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "MediaCenter/MediaCenter.h"
#include "fopenAtomic.h"

namespace {
MediaCenter::DurableStepHook gStepHook = nullptr;
}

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
  bytes.clear();
  if (missing) *missing = false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (missing) *missing = errno == ENOENT;
    return false;
  }
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    bytes.append(chunk, got);
    if (got < sizeof chunk) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  return ok;
}

bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  if (ok) Step("folder fsync", folder);
  return ok;
}

bool Unlink(const std::string& path) {
  if (unlink(path.c_str()) != 0) return false;
  Step("unlink", path);
  return true;
}

bool Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  Step("rename", to);
  return true;
}

}  // namespace MediaFiles
