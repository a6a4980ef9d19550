// The sprite readers from memory: ".anim" action files (with every key looked
// up afterwards), ".tal" sprite atlases and the sprite list.
#include <cstddef>
#include <cstdint>

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteAtlas.h"

// Each build holds one reader: SPRITE_FUZZ_KIND picks the action set or the atlas, and a value
// equal to neither builds the sprite list branch. The first two parse the input into a local
// object, walk what was accepted and add up what they read; a refused input ends the run at once.
#define SPRITE_FUZZ_ANIM 1
#define SPRITE_FUZZ_ATLAS 2
#define SPRITE_FUZZ_LIST 3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if SPRITE_FUZZ_KIND == SPRITE_FUZZ_ANIM
  anim2d::AnimationSet set;
  if (set.LoadFromMemory(data, size, "fuzz.anim")) {
    unsigned sum = 0;
    // Each key's own time is looked up again in the same action, so the search meets exact key
    // times, the first and last included.
    for (unsigned a = 0; a < set.mActionCount; ++a) {
      const anim2d::AnimationData& action = *set.GetAction(a);
      for (const anim2d::KeyFrame& key : action.mKeys) {
        sum += set.GetBoxData(static_cast<unsigned>(key.mBoxes[0]))->mMaxX;
        if (const anim2d::KeyFrame* found = set.GetKeyframe(a, key.mTime)) sum += found->mImage;
      }
    }
    // The volatile store keeps the compiler from dropping the sum and the reads behind it.
    volatile unsigned sink = sum;
    (void)sink;
  }
#elif SPRITE_FUZZ_KIND == SPRITE_FUZZ_ATLAS
  anim2d::SpriteAtlas atlas;
  if (atlas.Parse(data, size, "fuzz.tal")) {
    unsigned sum = 0;
    for (const auto& image : atlas.mImages)
      for (uint32_t cell : image->mCells) sum += anim2d::SpriteCell::page(cell) < atlas.mPageCount ? 1 : 1000;
    volatile unsigned sink = sum;
    (void)sink;
  }
#else
  static anim2d::AnimatedSpriteDataManager& manager = anim2d::AnimatedSpriteDataManager::instance();
  manager.LoadSpriteName2IDFromMemory(data, size);
  // Ids are tried from 0 upward until one has no name, and each name found is looked up in turn.
  for (int id = 0; manager.getSpriteNameByID(id); ++id) manager.getSpriteIDByName(manager.getSpriteNameByID(id));
#endif
  return 0;
}
