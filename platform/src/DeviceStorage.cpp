/*
 * Settles where the device folder lies, creates its standard folders and reads the optional
 * settings in System/device.json. Configure must make the folder before AsFolder can resolve it;
 * the resulting mRoot is the absolute prefix that DevicePath compares paths against. Root()
 * configures a default when nothing has been set up, and Folder builds on Root().
 */
#include "ZuliHost/DeviceStorage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "JsonText.h"
#include "ZuliHost/DevicePath.h"

namespace ZuliHost {

namespace {

// Inside the device folder no link is followed on the way (DevicePath); a
// folder that cannot be made is told by the write that needs it.
bool MakeFolders(const std::string& path) {
  std::string why;
  return DevicePath::MakeFolders(path, why);
}

const char* const kLayout[] = {"Players", "Shared", "Upload", "Widgets", "Fonts", "BookAudio", "Logs", "System"};

}  // namespace

DeviceStorage& DeviceStorage::Get() {
  static DeviceStorage storage;
  return storage;
}

// realpath fails on a path that does not exist, and then the unresolved absolute form is kept. The
// closing '/' lets callers append names directly and keeps prefix comparisons on whole names.
std::string DeviceStorage::AsFolder(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + path;
  }
  char resolved[PATH_MAX];
  if (realpath(absolute.c_str(), resolved)) absolute = resolved;
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  return absolute;
}

// Resolves \"..\" in the text without rising above the start: \"a/../../b/./c\" becomes \"b/c\",
// as the second \"..\" finds nothing left to remove.
std::string DeviceStorage::Contained(const std::string& relative) {
  std::vector<std::string> kept;
  std::stringstream parts(relative);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out;
  for (const std::string& p : kept) out += (out.empty() ? "" : "/") + p;
  return out;
}

bool DeviceStorage::Configure(const std::string& root, tPlayerID player) {
  if (!MakeFolders(root)) {
    std::fprintf(stderr, "device: cannot create the device folder %s\n", root.c_str());
    return false;
  }
  mRoot = AsFolder(root);
  mPlayer = player;
  // Results are ignored here; a folder that is missing shows up when something is written to it.
  for (const char* folder : kLayout) MakeFolders(mRoot + folder);
  MakeFolders(mRoot + "Players/" + std::to_string(player) + "/LocalData");

  // Optional device settings; a broken file keeps the defaults.
  mFreeBytesOverride = -1;
  mSoundFontPath = kPackagedSoundFont;
  std::ifstream settings(mRoot + "System/device.json", std::ios::binary);
  if (settings) {
    std::stringstream text;
    text << settings.rdbuf();
    Json::Value json;
    std::string why;
    // The object test comes before the lookups, since jsoncpp does not allow looking up a name in
    // an array or number. Each setting is then taken only if it has the expected type, so one bad
    // value does not spoil the others.
    if (ParseJsonText(text.str(), json, why) && json.isObject()) {
      if (json["accelerometer"].isBool()) mAccelerometerPresent = json["accelerometer"].asBool();
      if (json["microphone"].isBool()) mMicrophonePresent = json["microphone"].asBool();
      if (json["locale"].isString()) mLocale = json["locale"].asString();
      if (json["soundfont"].isString()) mSoundFontPath = json["soundfont"].asString();
      // A negative number is no UInt64, so it leaves the -1 that stands for no override.
      if (json["freeBytes"].isUInt64()) mFreeBytesOverride = static_cast<int64_t>(json["freeBytes"].asUInt64());
    } else {
      if (why.empty()) why = "not an object";
      std::fprintf(stderr, "device: %sSystem/device.json is %s, using defaults\n", mRoot.c_str(), why.c_str());
    }
  }
  return true;
}

// First use without Configure settles on \"device\" below the working directory; the cast lets
// this const getter store it.
const std::string& DeviceStorage::Root() const {
  if (mRoot.empty()) const_cast<DeviceStorage*>(this)->Configure("device", mPlayer);
  return mRoot;
}

// The result ends with '/', and an empty name gives the root itself. The folder is made on the
// way, so asking for it has an effect on disk.
std::string DeviceStorage::Folder(const std::string& relative) const {
  const std::string inside = Contained(relative);
  std::string folder = Root() + inside;
  if (!inside.empty()) folder += "/";
  MakeFolders(folder);
  return folder;
}

}  // namespace ZuliHost
