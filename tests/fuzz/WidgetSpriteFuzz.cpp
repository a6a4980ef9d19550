// The widget's sprite readers: ".anim" animation sets, ".tal" atlases and the
// sprite list, one target each (WIDGET_SPRITE_FUZZ_KIND).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"

#define WIDGET_SPRITE_ANIM 1
#define WIDGET_SPRITE_ATLAS 2
#define WIDGET_SPRITE_LIST 3

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if WIDGET_SPRITE_FUZZ_KIND == WIDGET_SPRITE_ANIM
  AnimationSet set;
  if (set.Import0FromMemory(data, size)) {
    for (uint32_t a = 0; a < set.mActionCount; ++a) {
      set.GetKeyframe(static_cast<int>(a), 0.5f);
      set.GetAnimIndexByName(set.mActions[a].GetName());
    }
    set.GetLayerName(0);
  }
#elif WIDGET_SPRITE_FUZZ_KIND == WIDGET_SPRITE_ATLAS
  AnimatedSpriteData sprite("fuzz");
  unsigned pages = 0;
  sprite.LoadAtlasFromMemory(data, size, &pages);
#else
  // The list is read from a file, as the manager does.
  static const std::string path = "/tmp/fuzz-widget-sprite-list-" + std::to_string(getpid()) + ".txt";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  AnimatedSpriteDataManager manager;
  manager.LoadSpriteName2ID(path.c_str());
  manager.getSpriteIDByName("a");
  manager.getSpriteNameByID(0);
#endif
  return 0;
}
