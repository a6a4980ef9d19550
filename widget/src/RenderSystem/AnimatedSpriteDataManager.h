#pragma once
#include <map>
#include <string>

#include "Base/Singleton.h"
#include "RenderSystem/SimpleManager.h"

class AnimatedSpriteData;

// Shares one loaded sprite between every instance that uses its name, and
// maps the names of the sprite list file to list indices (unrelated to ids).
class AnimatedSpriteDataManager : public SimpleManager,
                                  public Singleton<AnimatedSpriteDataManager, Tag_Singleton_Manual> {
 public:
  // Reads the sprite list.
  AnimatedSpriteDataManager();
  ~AnimatedSpriteDataManager() override;

  unsigned int add(const std::string& name) override;
  AnimatedSpriteData* getSpriteData(unsigned int id) const;

  int getSpriteIDByName(const std::string& name) const;
  const char* getSpriteNameByID(int index) const;
  // 1, or 0 when the file does not open.
  int LoadSpriteName2ID(const char* path);

 private:
  std::map<int, std::string> mIndexToName;
  std::map<std::string, int> mNameToIndex;
};
