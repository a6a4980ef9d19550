// A level file of the game world: loaded into a world over the test title's
// sprites, tracks and terrain (tests/GE2D/World), indexed, then ten frames
// updated and drawn into a pbuffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/DynamicTerrain.h"
#include "GE2D/GameObjects/PickAbleItem.h"
#include "GE2D/GameObjects/XBindEventTrigger.h"
#include "GE2D/GameObjects/XBindTrigger.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "Base/Singleton.h"
#include "TypeInfo/TypeInfoInit.h"

namespace {

// Every class a level can name is linked in, as the player links them all.
const TypeInfo* const kLevelClasses[] = {&XEntity::mTypeInfo, &DynamicTerrain::mTypeInfo, &PickAbleItem::mTypeInfo,
                                         &XTrigger::mTypeInfo, &XBindTrigger::mTypeInfo,
                                         &XBindEventTrigger::mTypeInfo, &XCharacter::mTypeInfo,
                                         &BlockObject::mTypeInfo, &AllLayerBlockObject::mTypeInfo};
const TypeInfo* volatile gLinked;

// Lives to the end of the process: the platform's own statics go first.
Morvanta::Zuli::ZuliOpenGLConfig* gGL = nullptr;

// The title copied once into a folder of its own, which becomes the working
// folder: the level under test is written there for each input.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string folder = (std::filesystem::temp_directory_path() / "ge2d-level-fuzz-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::filesystem::copy(GE2D_WORLD_FIXTURE, folder, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(folder);
  gGL = new Morvanta::Zuli::ZuliOpenGLConfig(4, 12);
  RH_InitRenderSystem();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  SCDataManager::instance().reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  gLinked = kLevelClasses[size % (sizeof kLevelClasses / sizeof *kLevelClasses)];
  std::ofstream("Data/Levels/fuzz.xml", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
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
