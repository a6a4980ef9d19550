#include "QVR/CMicroDownloads.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "ZuliHost/DeviceStorage.h"

namespace QVR {

std::vector<Glib::ustring> CMicroDownloads::get(tPlayerID player) const {
  std::vector<Glib::ustring> folders;
  // The shared media "player" and unset ids have no downloads.
  if (player < 0) return folders;
  const std::string root = ZuliHost::DeviceStorage::Get().Root() + "Players/" + std::to_string(player) + "/Downloads";
  DIR* dir = opendir(root.c_str());
  if (dir == nullptr) return folders;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (stat((root + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  // Directory order differs between file systems; the name order does not.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) folders.push_back(root + "/" + name);
  return folders;
}

}  // namespace QVR
