/*
 * Loads the files of one sprite and answers lookups into them. The action file comes first because
 * it holds the layer names, and each layer then brings an atlas file and one texture per atlas
 * page. A layer that fails leaves its slot without pages and does not fail the sprite. The getters
 * check slot and index and return null or 0 when out of range, and the destructor gives the page
 * textures back.
 */
#include "RenderSystem/AnimatedSpriteData.h"

#include <cstring>

#include "Base/File.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/SpriteTrace.h"

namespace anim2d {

namespace {
std::string spriteFolder(char const* name) {
  // With the default folder, "hero" gives "Data/AnimatedSprites/hero/hero", to which callers add
  // suffixes such as ".anim".
  return std::string(AnimatedSpriteDataManager::sPath) + "/" + name + "/" + name;
}

// Slot 9 can be loaded but is not reachable here, so the texture and image getters return null for
// it.
bool layerReachable(eImageLayerDefine layer) { return layer >= 0 && layer <= eImageLayerLastReachable; }
}  // namespace

AnimatedSpriteData::AnimatedSpriteData(char const* name) : TManagedItem<std::string>(name ? name : "") {}

AnimatedSpriteData::~AnimatedSpriteData() {
  // The texture manager goes after the sprite data at shut-down; without it
  // the page textures are gone already.
  if (!GLTextureManager::instance_) return;
  for (auto& pages : mPages)
    for (GLTexture* page : pages)
      if (page) GLTextureManager::instance_->ReleaseTexture(page);
}

bool AnimatedSpriteData::isPlainName(char const* name) {
  if (!name || !*name) return false;
  // Only the exact names "." and ".." are refused here; "a..b" passes, as it names a plain file.
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

int AnimatedSpriteData::loadAnimationSet(char const* name) {
  // Replaces the former set before reading, so pointers got from GetAnimationSet earlier are dead
  // even when this load fails.
  mAnimationSet.reset(new AnimationSet);
  return mAnimationSet->Load((spriteFolder(name) + ".anim").c_str());
}

int AnimatedSpriteData::Load(char const* name) {
  if (!isPlainName(name)) {
    traceSpriteError(__LINE__, "AnimatedSpriteData::Load: refused sprite name \"%s\"\n", name ? name : "(null)");
    return 0;
  }
  if (!loadAnimationSet(name)) return 0;
  for (unsigned layer = 0; layer < eImageLayerSlotCount; ++layer) {
    // Slot 0 is loaded even without a name; for "hero" its atlas is then "hero_.tal".
    if (layer != 0 && mAnimationSet->mLayerNames[layer][0] == 0) continue;
    loadLayer(name, layer);
  }
  return 1;
}

void AnimatedSpriteData::loadLayer(char const* name, unsigned layer) {
  const char* layerName = mAnimationSet->mLayerNames[layer];
  // Layer names come out of the action file and become part of a path, so they pass the same check
  // as the sprite name.
  if (!isPlainName(layerName) && !(layer == 0 && layerName[0] == 0)) {
    traceSpriteError(__LINE__, "AnimatedSpriteData: %s: refused layer name \"%s\"\n", name, layerName);
    return;
  }
  const std::string base = spriteFolder(name) + "_" + layerName;
  File file;
  if (!file.open((base + ".tal").c_str(), "rb")) return;
  File::FBuffer buffer;
  const bool read = file.readFile2Buf(&buffer);
  file.close();
  const bool parsed = read && mAtlases[layer].Parse(buffer.data, buffer.size, (base + ".tal").c_str());
  // Runs before the result is tested, so the buffer is freed after a failed read or parse as well.
  File::releaseFileBuf(&buffer);
  if (!parsed) return;

  // All entries exist before the first texture loads, so index p stays the page number even if a
  // page yields null.
  mPages[layer].assign(mAtlases[layer].mPageCount, nullptr);
  GLTextureManager& textures = gxGetTextureManager();
  for (unsigned p = 0; p < mAtlases[layer].mPageCount; ++p) {
    const std::string page = base + "_page" + std::to_string(p);
    mPages[layer][p] = textures.LoadTextureNoExpand(page.c_str(), nullptr, nullptr, false);
  }
}

GLTexture* AnimatedSpriteData::GetLayerTexture(eImageLayerDefine layer, int page) const {
  // A negative page is ruled out before the cast to unsigned, which would turn -1 into a huge
  // index.
  if (!layerReachable(layer) || page < 0 || static_cast<unsigned>(page) >= mPages[layer].size()) return nullptr;
  return mPages[layer][page];
}

const SpriteInfo* AnimatedSpriteData::GetSpriteInfo(eImageLayerDefine layer, int image) const {
  if (!layerReachable(layer) || image < 0 || static_cast<unsigned>(image) >= mAtlases[layer].mImages.size())
    return nullptr;
  return mAtlases[layer].mImages[image].get();
}

uint32_t AnimatedSpriteData::GetAtlasHeader(unsigned layer, unsigned word) const {
  // Covers all ten slots, unlike the two getters above. A result of 0 can mean out of range.
  return layer < eImageLayerSlotCount && word < kSpriteAtlasHeaderWords ? mAtlases[layer].mHeader[word] : 0;
}

unsigned AnimatedSpriteData::GetPageCount(unsigned layer) const {
  return layer < eImageLayerSlotCount ? static_cast<unsigned>(mPages[layer].size()) : 0;
}

}  // namespace anim2d
