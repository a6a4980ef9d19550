#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/ManagedItem.h"

class AnimationSet;
class GLTexture;
class SpriteInfo;

enum eImageLayerDefine { eImageLayerCount = 10 };

// One loaded sprite, shared through the sprite-data manager: its animation
// set and, on layer 0, the atlas images and page textures.
class AnimatedSpriteData : public ManagedItem {
 public:
  static const uint32_t kAtlasMagic = 0x5354414C;  // "LATS"
  static const unsigned kPathSize = 256;

  struct AtlasHeader {
    uint32_t magic = 0;
    uint32_t imageCount = 0;
    uint32_t format = 0;
    uint32_t reserved = 0;
  };

  explicit AnimatedSpriteData(const std::string& name);
  ~AnimatedSpriteData() override;

  // 1 loaded (with or without atlas images); 0 when the animation set does
  // not load.
  int Load(const std::string& name);
  uint32_t loadAnimationSet(const std::string& name);
  // Reads an atlas into layer 0: false, with no images, when it is not an
  // atlas or does not hold what its counts say. `pageCount` receives the
  // number of pages the cells use.
  bool LoadAtlasFromMemory(const unsigned char* data, size_t size, unsigned* pageCount);

  GLTexture* GetLayerTexture(unsigned layer, unsigned index) const;
  SpriteInfo* GetSpriteInfo(unsigned layer, unsigned index) const;
  AnimationSet* GetAnimationSet() const { return mAnimationSet; }
  const AtlasHeader& GetAtlasHeader() const { return mAtlasHeader; }
  size_t GetPageCount(unsigned layer) const { return layer < eImageLayerCount ? mPages[layer].size() : 0; }
  size_t GetImageCount(unsigned layer) const { return layer < eImageLayerCount ? mImages[layer].size() : 0; }

  static const char* GetAnimatedResDir();
  static const char* GetAnimatedListFile();

 private:
  void clearImages();

  AtlasHeader mAtlasHeader;
  std::vector<GLTexture*> mPages[eImageLayerCount];
  std::vector<SpriteInfo*> mImages[eImageLayerCount];
  AnimationSet* mAnimationSet = nullptr;
};
