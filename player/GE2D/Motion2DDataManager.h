#pragma once
#include <string>
#include <vector>

#include "Base/Manager.h"

class Motion2DData;

// The process-wide table of loaded motion tracks, shared by name, and the
// numbers the track list gives their names.
class Motion2DDataManager : public SimpleManager {
 public:
  static constexpr unsigned kMaxFolderLength = 255;

  Motion2DDataManager();

  static Motion2DDataManager& instance();

  // An already loaded name takes one more reference; 0 when the track does
  // not load.
  int add(const std::string& name) override;
  Motion2DData* getMotion(int id) const;

  // Null for an unknown track number.
  const char* getMotionNameByID(int trackNumber) const;
  // 0, and the table empty, when the file cannot be opened.
  int LoadMotionName2ID(const char* file);
  int reLoadMotionName2ID();

  // The folder tracks are read from ("MotionPath"), kDefaultMotionFolder
  // unless set; a longer one is refused.
  static const char kDefaultMotionFolder[];
  static bool setMotionFolder(const char* folder);
  static const char* getMotionFolder();

 private:
  std::vector<std::string> mTrackNames;
};
