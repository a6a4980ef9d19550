/*
 * Rebuilds the mission list from the module's configuration file, clearing it first so that a
 * failed load leaves no old missions.
 */
#include "MediaCenter/MicroModLumbrisk.h"

#include "MediaCenter/MicroModsConfig.h"

bool MicroModLumbrisk::LoadMicroModFromFile() {
  mMissions.clear();
  TiXmlDocument document;
  TiXmlElement* list = MicroModsConfig::LoadRoot(document, mMicroModPath, "MissionList", "MicroModLumbrisk");
  if (list == nullptr) return false;
  // The member pointers tell ReadItems which fields to fill.
  MicroModsConfig::ReadItems(list, "MissionName", &LumbriskMission::missionName, "ElementNumber",
                             &LumbriskMission::elementNumber, mMissions);
  return true;
}
