#include "QVR/CPlayerProfile.h"

#include <cerrno>

#include "QVR/CJSonFile.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/FailedWrites.h"

namespace QVR {

std::string CPlayerProfile::ProfilePath(tPlayerID player) {
  return ZuliHost::DeviceStorage::Get().Folder("Players/" + std::to_string(player)) + "Profile.json";
}

CPlayerProfile::CPlayerProfile(tPlayerID player) : mPlayer(player) {
  if (player < 0) return;
  mValid = true;
  CJSonFile file;
  if (!file.Load(ProfilePath(player))) return;  // a new player starts empty
  const Value& root = file.GetRoot();
  mGrade = root["grade"].asInt();
  mRewardPoints = root["points"].asUInt();
  const Value& badges = root["badges"];
  for (size_t i = 0; i < badges.size(); ++i) mBadges.insert(badges.at(i).asUInt());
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
