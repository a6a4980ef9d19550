#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "MediaCenter/MicroMod.h"

struct LumbriskMission {
  int32_t elementNumber = 0;
  std::string missionName;
};

// Missions of the photo app, listed by the module's "MicroModsConfig.xml"
// under "MissionList".
class MicroModLumbrisk : public MicroMod {
 public:
  MicroModLumbrisk() : MicroMod(eMMT_Lumbrisk) {}

  std::vector<LumbriskMission>* GetMissionVec() { return &mMissions; }
  int GetMissionNum() const { return static_cast<int>(mMissions.size()); }
  std::string GetMicroModPath() const { return mMicroModPath; }
  // The content folder with a trailing "/".
  void SetMicroModPath(const std::string& path) { mMicroModPath = path; }
  // Reads the missions afresh; false, with none, when the file is missing,
  // malformed or has no "MissionList".
  bool LoadMicroModFromFile();

  std::vector<LumbriskMission> mMissions;
  std::string mMicroModPath;
};
