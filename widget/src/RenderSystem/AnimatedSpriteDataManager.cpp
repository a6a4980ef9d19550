/*
 * Hands out ids for loaded sprites, so that a name already loaded gains a reference instead of a
 * second load. Separately, it numbers the names of the sprite list from 0 in file order, which the
 * constructor reads. Those list indices serve the two name lookups and do not fit getSpriteData,
 * which takes the ids from add.
 */
#include "RenderSystem/AnimatedSpriteDataManager.h"

#include <cstring>

#include "Base/File.h"
#include "RenderSystem/AnimatedSpriteData.h"

namespace {

const int kLineBufferSize = 1024;

bool IsLineEndOrTab(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

AnimatedSpriteDataManager::AnimatedSpriteDataManager() { LoadSpriteName2ID(AnimatedSpriteData::GetAnimatedListFile()); }

AnimatedSpriteDataManager::~AnimatedSpriteDataManager() {
  mIndexToName.clear();
  mNameToIndex.clear();
}

unsigned int AnimatedSpriteDataManager::add(const std::string& name) {
  auto known = mNameToID.find(name);
  if (known != mNameToID.end()) {
    ManagedItem* item = getItem(known->second);
    if (item != nullptr) ++item->mRefCount;
    return known->second;
  }
  AnimatedSpriteData* data = new AnimatedSpriteData(name);
  // Load comes before insert, so a sprite that fails to load is deleted here without being
  // registered, and the caller gets 0.
  if (!data->Load(name)) {
    delete data;
    return 0;
  }
  return insert(name, data);
}

AnimatedSpriteData* AnimatedSpriteDataManager::getSpriteData(unsigned int id) const {
  return static_cast<AnimatedSpriteData*>(getItem(id));
}

int AnimatedSpriteDataManager::getSpriteIDByName(const std::string& name) const {
  auto found = mNameToIndex.find(name);
  return found != mNameToIndex.end() ? found->second : -1;
}

const char* AnimatedSpriteDataManager::getSpriteNameByID(int index) const {
  auto found = mIndexToName.find(index);
  return found != mIndexToName.end() ? found->second.c_str() : nullptr;
}

int AnimatedSpriteDataManager::LoadSpriteName2ID(const char* path) {
  mIndexToName.clear();
  File file;
  if (path == nullptr || !file.open(path, "r")) return 0;
  char line[kLineBufferSize];
  int accepted = 0;
  while (file.gets(line, sizeof line) != nullptr) {
    size_t length = std::strlen(line);
    // A name needs more than two characters with its line end.
    if (length <= 2) continue;
    // Strips at most two trailing characters, enough for a carriage return and line feed: "cat"
    // with both goes from length 5 to 3.
    for (int i = 0; i < 2 && length > 0 && IsLineEndOrTab(line[length - 1]); ++i) line[--length] = '\0';
    const std::string name(line, length);
    mIndexToName[accepted] = name;
    // insert keeps the first index of a name repeated in the list, while mIndexToName holds both
    // positions.
    mNameToIndex.insert({name, accepted});
    ++accepted;
  }
  return 1;
}
