#pragma once
#include <set>
#include <string>

#include "CSystemData.h"
#include "QVR/Value.h"

namespace QVR {

// A player's profile, kept under the player's folder of the device root.
class CPlayerProfile {
 public:
  // A profile that does not parse is set aside as "Profile.json.bad", with a
  // line on standard error, and what could be read of it is kept.
  explicit CPlayerProfile(tPlayerID player);

  bool IsValid() const { return mValid; }
  tPlayerID GetPlayerID() const { return mPlayer; }
  int GetGrade() const { return mGrade; }
  void SetGrade(int grade) { mGrade = grade; }
  // False when the badge was already there.
  bool AddBadge(unsigned badge);
  bool HasBadge(unsigned badge) const { return mBadges.count(badge) != 0; }
  const std::set<unsigned>& GetBadges() const { return mBadges; }
  unsigned GetRewardPoints() const { return mRewardPoints; }
  void AddRewardPoints(unsigned points) { mRewardPoints += points; }
  bool Save() const;
  static std::string ProfilePath(tPlayerID player);

 private:
  void Read(const Value& root);
  void KeepAside(const std::string& path, const std::string& why);

  tPlayerID mPlayer;
  bool mValid = false;
  int mGrade = 0;
  unsigned mRewardPoints = 0;
  std::set<unsigned> mBadges;
};

}  // namespace QVR
