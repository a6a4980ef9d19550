#include "MiniGames/DerUvad/DerUvadDescription.h"

#include "Base/Singleton.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseDescriptions.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "TypeInfo/TypeInfoInit.h"

namespace {

// Its length and time, a level that reads and a racer for its player.
std::vector<std::string> Refusals(ConfigFile const& node, std::string const& level, bool levelRead,
                                  XEntityInitParams const* player) {
  // Whether the player is a racer is asked of the numbered class tree.
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  std::vector<std::string> refusals;
  int length = 0;
  float total = 0;
  node.getProperty_Int("GameLength", length);
  node.getProperty_Real("TotalTime", total);
  if (length <= 0) refusals.push_back("GameLength is missing or not above 0");
  if (!(total > 0)) refusals.push_back("TotalTime is missing or not above 0");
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
    // Without its map nothing is drawn under the level; without its speed
    // the racer stands.
    d.world.needed = {"MapFile", "RunSpeed"};
    return d;
  }();
  return description;
}
