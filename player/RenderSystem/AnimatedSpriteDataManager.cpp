/*
 * Shares loaded sprites by name and numbers the names of the sprite list. add reuses an item
 * already held or loads and inserts a new one, while the list lookups work on two maps filled from
 * the text file. The constructor reads the list from the folder set at that moment, so setPath
 * belongs before it or has to be followed by reLoadSpriteName2ID.
 */
#include "RenderSystem/AnimatedSpriteDataManager.h"

#include <algorithm>
#include <cstring>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/SpriteTrace.h"

namespace anim2d {

const char AnimatedSpriteDataManager::kDefaultPath[] = "Data/AnimatedSprites";
const char AnimatedSpriteDataManager::kSpriteListName[] = "AnimatedSpritesList.txt";
char AnimatedSpriteDataManager::sPath[kPathSize] = "Data/AnimatedSprites";

namespace {
// A list line counts when its length, line end included, is above this.
const std::size_t kMinListLine = 2;

bool isLineEnd(char c) { return c == '\t' || c == '\n' || c == '\r'; }

std::string spriteListPath() {
  return std::string(AnimatedSpriteDataManager::sPath) + "/" + AnimatedSpriteDataManager::kSpriteListName;
}

// Compares whole path parts: "a/../b" has the part ".." and steps out, while "a..b/c" does not.
bool stepsOut(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    // For the last part find gives npos, which min turns into the path's length; start then moves
    // past the end and the loop stops.
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

bool AnimatedSpriteDataManager::setPath(char const* path) {
  if (!path) return false;
  std::string checked(path);
  tTransPath(checked);
  // The tests run on the path as tTransPath left it. The longest that fits is 255 characters,
  // which leaves one byte for the terminator.
  if (checked.size() >= kPathSize || checked.empty() || checked[0] == '/' || stepsOut(checked)) {
    traceSpriteError(__LINE__, "AnimatedSpriteDataManager: refused sprite folder \"%s\"\n", path);
    return false;
  }
  std::memcpy(sPath, checked.c_str(), checked.size() + 1);
  return true;
}

AnimatedSpriteDataManager::AnimatedSpriteDataManager() { LoadSpriteName2ID(spriteListPath().c_str()); }

AnimatedSpriteDataManager::~AnimatedSpriteDataManager() {
  mListIDToName.clear();
  mListNameToID.clear();
}

int AnimatedSpriteDataManager::add(std::string const& name) {
  // An id of 0 means the name is not held yet, so a real id must not be 0.
  if (const int id = addReference(name)) return id;
  AnimatedSpriteData* data = new AnimatedSpriteData(name.c_str());
  if (!data->Load(name.c_str())) {
    // A sprite that fails to load is not inserted, so the next add of that name tries the files
    // again.
    delete data;
    return 0;
  }
  return insert(data);
}

AnimatedSpriteData* AnimatedSpriteDataManager::findSprite(int id) const {
  // The cast is right as long as each inserted item is an AnimatedSpriteData, as those from add
  // are.
  return static_cast<AnimatedSpriteData*>(findItem(id));
}

int AnimatedSpriteDataManager::LoadSpriteName2ID(char const* file) {
  // Both maps are emptied before the file is opened, so a missing list leaves no names and returns
  // 0. Once the file opens the result is 1, even if reading it fails.
  mListIDToName.clear();
  mListNameToID.clear();
  File list;
  if (!file || !list.open(file, "r")) return 0;
  File::FBuffer buffer;
  if (list.readFile2Buf(&buffer)) LoadSpriteName2IDFromMemory(buffer.data, buffer.size);
  File::releaseFileBuf(&buffer);
  list.close();
  return 1;
}

int AnimatedSpriteDataManager::LoadSpriteName2IDFromMemory(const unsigned char* data, std::size_t size) {
  mListIDToName.clear();
  mListNameToID.clear();
  const char* text = reinterpret_cast<const char*>(data);
  std::size_t pos = 0;
  int next = 0;
  while (data && pos < size) {
    // One read of the line buffer: up to its size less the terminator, or
    // through a line feed; a zero byte ends the text the line holds.
    const std::size_t limit = std::min<std::size_t>(size - pos, kListLineSize - 1);
    // With a limit of 259 bytes, a line of 300 characters is taken as two pieces, and each gets a
    // number of its own.
    const char* newline = static_cast<const char*>(std::memchr(text + pos, '\n', limit));
    const std::size_t chunk = newline ? newline - (text + pos) + 1 : limit;
    std::string line(text + pos, chunk);
    pos += chunk;
    line.resize(std::strlen(line.c_str()));
    // The length still includes the line end: "ab" with a line feed counts 3 and is kept, but "ab"
    // at the end of the text counts 2 and is skipped. Skipped lines use up no number.
    if (line.empty() || line.size() <= kMinListLine) continue;
    if (isLineEnd(line.back())) {
      // Strips up to two characters, enough for a carriage return and line feed pair.
      line.pop_back();
      if (!line.empty() && isLineEnd(line.back())) line.pop_back();
    }
    mListIDToName[next] = line;
    // emplace keeps the first number of a repeated name. A name on entries 0 and 4 is found as 0,
    // while both numbers lead back to it.
    mListNameToID.emplace(line, next);
    ++next;
  }
  return 1;
}

int AnimatedSpriteDataManager::reLoadSpriteName2ID() { return LoadSpriteName2ID(spriteListPath().c_str()); }

char const* AnimatedSpriteDataManager::getSpriteNameByID(int id) const {
  const auto found = mListIDToName.find(id);
  // The pointer goes into the map's string and is dead once the list is loaded again.
  return found == mListIDToName.end() ? nullptr : found->second.c_str();
}

int AnimatedSpriteDataManager::getSpriteIDByName(std::string const& name) const {
  const auto found = mListNameToID.find(name);
  // Returns -1 for an unknown name because 0 is the number of the first entry.
  return found == mListNameToID.end() ? -1 : found->second;
}

}  // namespace anim2d
