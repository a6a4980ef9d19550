/*
 * Tells applications where their title, saved data, uploads and shared resources are, and who the
 * current player is. The title comes from CAppManager, and nearly everything else from
 * DeviceStorage. Names given by callers are either confined with Contained or must be a single
 * plain name, so that a lookup stays in its folder.
 */
#include "CSystemData.h"

#include <sys/stat.h>
#include <dirent.h>

#include <string>

#include "CAppManager.h"
#include "QVR/CMetaInfo.h"
#include "ZuliHost/DeviceStorage.h"

using ZuliHost::DeviceStorage;

namespace {

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name that may only be one file or folder name.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

CSystemData* CSystemData::Instance() {
  static CSystemData data;
  return &data;
}

Glib::ustring CSystemData::GetCurrentTitlePath() const {
  std::string path = CAppManager::Instance()->CurrentTitlePath();
  // With no application running, the default title stands in; the result is empty only if that is
  // empty too.
  if (path.empty()) path = DeviceStorage::Get().DefaultTitlePath();
  // GetCurrentGamePackageID relies on this slash when it drops the last character.
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

Glib::ustring CSystemData::GetLocalDataPath(tPlayerID player, const Glib::ustring& name) const {
  // The name is confined to the player's folder before it is joined.
  const std::string inside = DeviceStorage::Contained(name.raw());
  // With "save" as the confined name, the shared player gets "Shared/save" and player 2 gets
  // "Players/2/LocalData/save".
  if (player == kSharedPlayerID) return DeviceStorage::Get().Folder("Shared/" + inside);
  return DeviceStorage::Get().Folder("Players/" + std::to_string(player) + "/LocalData/" + inside);
}

tPlayerID CSystemData::GetCurrentPlayerID() const { return DeviceStorage::Get().Player(); }

Glib::ustring CSystemData::GetCurrentGamePackageID() const {
  std::string title = GetCurrentTitlePath();
  if (title.empty()) return "";
  title.pop_back();
  const size_t slash = title.rfind('/');
  // The last part of the title path is the ID: "/titles/Demo/" gives "Demo".
  return slash == std::string::npos ? title : title.substr(slash + 1);
}

Glib::ustring CSystemData::FindWidget(const Glib::ustring& name) const {
  if (!IsPlainName(name.raw())) return "";
  // Root is joined without a separator, so it has to end in a slash.
  const std::string folder = DeviceStorage::Get().Root() + "Widgets/" + name.raw();
  if (!IsFolder(folder)) return "";
  return folder + "/";
}

Glib::ustring CSystemData::FindBookAudio(const Glib::ustring& name) const {
  if (!IsPlainName(name.raw())) return "";
  const std::string path = DeviceStorage::Get().Root() + "BookAudio/" + name.raw();
  // An empty result means not found; a folder of that name does not count.
  return IsFile(path) ? path : "";
}

Glib::ustring CSystemData::FindFont(const Glib::ustring& name) const {
  if (!IsPlainName(name.raw())) return "";
  const std::string path = DeviceStorage::Get().Root() + "Fonts/" + name.raw();
  return IsFile(path) ? path : "";
}

Glib::ustring CSystemData::GetLocaleCode() const { return DeviceStorage::Get().Locale(); }

Glib::ustring CSystemData::GetUploadDataPath(const Glib::ustring& name) const {
  return DeviceStorage::Get().Folder("Upload/" + DeviceStorage::Contained(name.raw()));
}
