#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "MediaCenter/MicroMod.h"

struct TalvenorStory {
  int32_t pageNumber = 0;
  std::string storyName;
};

// Stories of the story app, listed by the module's "MicroModsConfig.xml"
// under "StoryList".
class MicroModTalvenor : public MicroMod {
 public:
  MicroModTalvenor() : MicroMod(eMMT_Talvenor) {}

  std::vector<TalvenorStory>* GetStoryVec() { return &mStories; }
  int GetStoryNum() const { return static_cast<int>(mStories.size()); }
  std::string GetMicroModPath() const { return mMicroModPath; }
  // The content folder with a trailing "/".
  void SetMicroModPath(const std::string& path) { mMicroModPath = path; }
  // Reads the stories afresh; false, with none, when the file is missing,
  // malformed or has no "StoryList".
  bool LoadMicroModFromFile();

  std::vector<TalvenorStory> mStories;
  std::string mMicroModPath;
};
