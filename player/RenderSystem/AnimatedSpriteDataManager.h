#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "Base/Manager.h"
#include "Base/Singleton.h"

namespace anim2d {

class AnimatedSpriteData;

// Shares sprite data by name with reference counts, and numbers the sprite
// names of the sprite list "AnimatedSpritesList.txt".
class AnimatedSpriteDataManager : public SimpleManager,
                                  public Singleton<AnimatedSpriteDataManager, Tag_Singleton_Manual> {
 public:
  static constexpr unsigned kPathSize = 256;
  // Lines of the sprite list are read into a buffer of this size.
  static constexpr unsigned kListLineSize = 260;
  static const char kDefaultPath[];
  static const char kSpriteListName[];

  // The sprite folder. Written only through setPath.
  static char sPath[kPathSize];
  // False, leaving the folder as it was, for a path that does not fit, is
  // absolute, or steps out through "..".
  static bool setPath(char const* path);

  AnimatedSpriteDataManager();
  ~AnimatedSpriteDataManager() override;

  // The item id, or 0 when the sprite cannot be loaded.
  int add(std::string const& name) override;
  AnimatedSpriteData* findSprite(int id) const;

  int LoadSpriteName2ID(char const* file);
  // The sprite list from bytes in memory; always 1.
  int LoadSpriteName2IDFromMemory(const unsigned char* data, std::size_t size);
  int reLoadSpriteName2ID();
  char const* getSpriteNameByID(int id) const;
  int getSpriteIDByName(std::string const& name) const;

 private:
  std::map<int, std::string> mListIDToName;
  std::map<std::string, int> mListNameToID;
};

}  // namespace anim2d
