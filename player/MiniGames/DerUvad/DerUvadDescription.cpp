#include "MiniGames/DerUvad/DerUvadDescription.h"

#include "Base/Singleton.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseDescriptions.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "TypeInfo/TypeInfoInit.h"

namespace {

// A level that reads and a racer for its player; its length and time are
// its values, the chase's.
std::vector<std::string> Refusals(ConfigFile const&, std::string const& level, bool levelRead,
                                  XEntityInitParams const* player) {
  // Whether the player is a racer is asked of the numbered class tree.
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  std::vector<std::string> refusals;
  if (!levelRead) refusals.push_back("the level " + level + " does not load");
  if (!player || player->isPlayer <= 0 || !DerUvadWorld::isRacerClass(player->typeName))
    refusals.push_back("the level has no racer as its player");
  return refusals;
}

}  // namespace

MiniGameDescription const& DerUvadDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "DerUvad";
    d.make = [](NameValuePairList const& params, void*) -> IMiniGameBase* { return new DerUvad(params); };
    d.type = "GE2D";
    // The HUD keeps the best time under the index the book entered the game by.
    d.words.family = "the race";
    d.words.recordByPlace = true;
    d.world.refusals = &Refusals;
    d.world.models = &RunnerModels;
    d.values = ChaseValues();
    // Without its map nothing is drawn under the level; without its speed
    // the racer stands.
    d.world.needed = {"MapFile", "RunSpeed"};
    return d;
  }();
  return description;
}
