#include "QVR/CPlayerProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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
  const std::string path = ProfilePath(player);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // a new player starts empty
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  CJSonFile file;
  if (file.Parse(text.str())) {
    Read(file.GetRoot());
    return;
  }
  const std::string why = file.GetError();
  if (file.ParseBeginning(text.str())) Read(file.GetRoot());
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
  // A file that stays torn is read again by every later reader: told once.
  static std::set<std::string> toldTorn;
  const std::string aside = path + ".bad";
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    if (toldTorn.insert(path).second)
      std::fprintf(stderr, "device: player profile %s: %s; could not keep it as %s (%s)\n", path.c_str(), why.c_str(),
                   aside.c_str(), std::strerror(errno));
    return;
  }
  if (Save()) {
    std::fprintf(stderr, "device: player profile %s: %s; set aside as %s, keeping %zu badges and %u points\n",
                 path.c_str(), why.c_str(), aside.c_str(), mBadges.size(), mRewardPoints);
    return;
  }
  // Without room for the readable part the torn file stays where it was.
  std::rename(aside.c_str(), path.c_str());
  if (toldTorn.insert(path).second)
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
