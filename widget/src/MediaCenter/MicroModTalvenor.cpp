/*
 * Rebuilds the story list from the module's configuration file, emptying the same vector that
 * GetStoryVec hands out before the load is tried.
 */
#include "MediaCenter/MicroModTalvenor.h"

#include "MediaCenter/MicroModsConfig.h"

bool MicroModTalvenor::LoadMicroModFromFile() {
  mStories.clear();
  TiXmlDocument document;
  TiXmlElement* list = MicroModsConfig::LoadRoot(document, mMicroModPath, "StoryList", "MicroModTalvenor");
  if (list == nullptr) return false;
  MicroModsConfig::ReadItems(list, "StoryName", &TalvenorStory::storyName, "PageNumber", &TalvenorStory::pageNumber,
                             mStories);
  return true;
}
