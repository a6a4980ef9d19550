/*
 * Answers questions about files and folders, lists a folder, creates and removes entries, and
 * reports the free storage. Questions go straight to stat and opendir, which follow links, while
 * creation and removal go through ZuliHost::DevicePath. Failures come back as false, or as 0 bytes
 * free.
 */
#include "BaseUtils.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "ZuliHost/DevicePath.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/FailedWrites.h"

namespace {

// Through the device folder's jail: a link on the way is never followed.
bool RemoveEntry(const std::string& path) {
  std::string why;
  if (ZuliHost::DevicePath::Remove(path, why)) return true;
  // errno must be read before any other call can change it. Only these two causes are passed on
  // with their reason; any other failure just returns false.
  if (errno == EACCES || errno == EINVAL) ZuliHost::FailedWrites::Refuse(path, why);
  return false;
}

}  // namespace

BaseUtils* BaseUtils::Instance() {
  static BaseUtils utils;
  return &utils;
}

bool BaseUtils::DirectoryExists(const Glib::ustring& path) const { return FileIsDir(path); }

bool BaseUtils::CreateDirectory(const Glib::ustring& path) const {
  std::string why;
  return ZuliHost::DevicePath::MakeFolders(path.raw(), why) && FileIsDir(path);
}

bool BaseUtils::FileExists(const Glib::ustring& path) const {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool BaseUtils::FileIsDir(const Glib::ustring& path) const {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names are collected, the folder closed and the list sorted before the first callback, so a
// callback may change the folder without disturbing the walk. A callback that stops early still
// gives true.
bool BaseUtils::EnumFolder(const Glib::ustring& folder, int select, tEnumCallback callback, void* context) const {
  if (!callback) return false;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> entries;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end());
  std::string base = folder.raw();
  if (!base.empty() && base.back() != '/') base += '/';
  for (const std::string& name : entries) {
    const std::string full = base + name;
    const bool isDir = FileIsDir(full);
    if ((select == kEnumFiles && isDir) || (select == kEnumFolders && !isDir)) continue;
    if (!callback(full, context)) break;
  }
  return true;
}

uint64_t BaseUtils::GetBulkFreeBytes() const {
  const int64_t forced = ZuliHost::DeviceStorage::Get().FreeBytesOverride();
  // A negative override means none is set, so 0 can stand for a full device.
  if (forced >= 0) return static_cast<uint64_t>(forced);
  struct statvfs vfs;
  if (statvfs(ZuliHost::DeviceStorage::Get().Root().c_str(), &vfs) != 0) return 0;
  // Widened before the multiplication: 2,000,000 blocks of 4096 bytes are 8,192,000,000, too many
  // for 32 bits.
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

bool BaseUtils::RM(const Glib::ustring& path) const { return !path.empty() && RemoveEntry(path.raw()); }
