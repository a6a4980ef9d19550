#pragma once
#include "Base/Singleton.h"
#include "ConfigSystem/ConfigFile.h"

// The widget's configuration, "res/CamCfg.xml" under the title folder.
class CameraConfig : public ConfigFile, public Singleton<CameraConfig, Tag_Singleton_Manual> {
 public:
  static constexpr const char* kFileName = "res/CamCfg.xml";
  bool LoadConfig() { return load(kFileName); }
  void ReleaseConfig() { release(); }
};
