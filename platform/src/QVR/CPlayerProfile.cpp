#include "QVR/CPlayerProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "QVR/CJSonFile.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/FailedWrites.h"

namespace QVR {

namespace {

// A profile that stays torn or unreadable is read again by every later reader: told once.
bool ToldOnce(const std::string& path) {
  static std::mutex lock;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> guard(lock);
  return told.insert(path).second;
}

}  // namespace

std::string CPlayerProfile::ProfilePath(tPlayerID player) {
  return ZuliHost::DeviceStorage::Get().Folder("Players/" + std::to_string(player)) + "Profile.json";
}

CPlayerProfile::CPlayerProfile(tPlayerID player) : mPlayer(player) {
  if (player < 0) return;
  mValid = true;
  const std::string path = ProfilePath(player);
  std::string text, unreadable;
  switch (ZuliHost::DevicePath::ReadAll(path, text, unreadable)) {
    case ZuliHost::DevicePath::eRead_Absent:
      return;  // a new player starts empty
    case ZuliHost::DevicePath::eRead_Refused:
      // There and not readable: the player's badges may be in it, so nothing replaces it.
      ZuliHost::FailedWrites::Keep(path);
      if (ToldOnce(path))
        std::fprintf(stderr, "device: player profile %s: %s; kept as it is, and this run saves nothing over it\n",
                     path.c_str(), unreadable.c_str());
      return;
    case ZuliHost::DevicePath::eRead_Done:
      break;
  }
  CJSonFile file;
  if (file.Parse(text)) {
    Read(file.GetRoot());
    return;
  }
  const std::string why = file.GetError();
  if (file.ParseBeginning(text)) Read(file.GetRoot());
  KeepAside(path, why);
}

void CPlayerProfile::Read(const Value& root) {
  mGrade = root["grade"].asInt();
  mRewardPoints = root["points"].asUInt();
  const Value& badges = root["badges"];
  if (badges.type() != arrayValue) return;
  for (size_t i = 0; i < badges.size(); ++i) mBadges.insert(badges.at(i).asUInt());
}

// A torn profile (a write cut short on an older build, a copy gone wrong)
// goes aside before anything replaces it, and what could be read of it is
// written back at once: every later reader and the next badge start from it.
void CPlayerProfile::KeepAside(const std::string& path, const std::string& why) {
  const std::string aside = path + ".bad";
  std::string failed;
  if (!ZuliHost::DevicePath::Rename(path, aside, failed)) {
    ZuliHost::FailedWrites::Keep(path);
    if (ToldOnce(path))
      std::fprintf(stderr, "device: player profile %s: %s; could not keep it as %s (%s), so nothing replaces it\n",
                   path.c_str(), why.c_str(), aside.c_str(), failed.c_str());
    return;
  }
  if (Save()) {
    std::fprintf(stderr, "device: player profile %s: %s; set aside as %s, keeping %zu badges and %u points\n",
                 path.c_str(), why.c_str(), aside.c_str(), mBadges.size(), mRewardPoints);
    return;
  }
  // Without room for the readable part the torn file stays where it was.
  ZuliHost::DevicePath::Rename(aside, path, failed);
  if (ToldOnce(path))
    std::fprintf(stderr, "device: player profile %s: %s; kept as it is until what can be read of it is saved\n",
                 path.c_str(), why.c_str());
}

bool CPlayerProfile::AddBadge(unsigned badge) { return mValid && mBadges.insert(badge).second; }

bool CPlayerProfile::Save() const {
  if (!mValid) return false;
  CJSonFile file;
  Value& root = file.GetRoot();
  root["grade"] = Value(mGrade);
  root["points"] = Value(mRewardPoints);
  Value& badges = root["badges"];
  badges = Value(arrayValue);
  for (unsigned badge : mBadges) badges.append(Value(badge));
  const std::string path = ProfilePath(mPlayer);
  if (file.Save(path)) return true;
  ZuliHost::FailedWrites::Report(path, errno);
  return false;
}

}  // namespace QVR
