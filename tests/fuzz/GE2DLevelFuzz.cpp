// A level file of the game world: loaded into a world over the test title's
// sprites, tracks and terrain (tests/GE2D/World), indexed, then ten frames
// updated and drawn into a pbuffer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/DynamicTerrain.h"
#include "GE2D/GameObjects/PickAbleItem.h"
#include "GE2D/GameObjects/XBindEventTrigger.h"
#include "GE2D/GameObjects/XBindTrigger.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"

namespace {

// Every class a level can name is linked in, as the player links them all.
const TypeInfo* const kLevelClasses[] = {
    &XEntity::mTypeInfo,    &DynamicTerrain::mTypeInfo, &PickAbleItem::mTypeInfo,
    &XTrigger::mTypeInfo,   &XBindTrigger::mTypeInfo,   &XBindEventTrigger::mTypeInfo,
    &XCharacter::mTypeInfo, &BlockObject::mTypeInfo,    &AllLayerBlockObject::mTypeInfo};
const TypeInfo* volatile gLinked;

// The title copied once into a folder of its own, which becomes the working
// folder: the level under test is written there for each input.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::current_path(copyFuzzTitle(GE2D_WORLD_FIXTURE, "ge2d-level-fuzz"));
  startFuzzWorld();
  SCDataManager::instance().reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  gLinked = kLevelClasses[size % (sizeof kLevelClasses / sizeof *kLevelClasses)];
  std::ofstream("Data/Levels/fuzz.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  XBaseGameWorld world;
  world.loadTerrainFromXML("Level1.xml");
  world.loadEntityFromXML("fuzz.xml");
  world.buildLevel();
  for (int frame = 0; frame < 10; ++frame) {
    world.update(1.0f / 60);
    world.render();
  }
  world.releaseLevel();
  return 0;
}
