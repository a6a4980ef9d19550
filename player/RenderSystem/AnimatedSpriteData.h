#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/TManagedItem.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteAtlas.h"

class GLTexture;

namespace anim2d {

// Image layer slots of a sprite; the getters reach slots 0 to 8.
enum eImageLayerDefine { eImageLayer0 = 0, eImageLayerLastReachable = 8, eImageLayerSlotCount = 10 };

// Everything loaded for one sprite, shared by every instance showing it:
// its actions and up to ten image layers on atlas page textures.
class AnimatedSpriteData : public TManagedItem<std::string> {
 public:
  explicit AnimatedSpriteData(char const* name);
  ~AnimatedSpriteData() override;

  // 1 when the sprite's actions loaded (layers that fail stay empty); 0 for
  // a name that is not a plain file name or actions that do not load.
  int Load(char const* name);
  int loadAnimationSet(char const* name);

  GLTexture* GetLayerTexture(eImageLayerDefine layer, int page) const;
  const SpriteInfo* GetSpriteInfo(eImageLayerDefine layer, int image) const;
  AnimationSet* GetAnimationSet() const { return mAnimationSet.get(); }
  // The atlas header word (magic, image count, version, cell size) of a slot.
  uint32_t GetAtlasHeader(unsigned layer, unsigned word) const;
  unsigned GetPageCount(unsigned layer) const;

  // Sprite and layer names become file names under the sprite folder: a
  // name with a path separator or naming a folder link could leave it.
  static bool isPlainName(char const* name);

 private:
  void loadLayer(char const* name, unsigned layer);

  SpriteAtlas mAtlases[eImageLayerSlotCount];
  std::vector<GLTexture*> mPages[eImageLayerSlotCount];
  std::unique_ptr<AnimationSet> mAnimationSet;
};

}  // namespace anim2d
