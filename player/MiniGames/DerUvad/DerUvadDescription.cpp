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
  if (!levelRead) refusals.push_back("the level \"" + level + "\" does not load");
  if (!player || player->isPlayer <= 0 || !DerUvadWorld::isRacerClass(player->typeName))
    refusals.push_back(DerUvadNoRacerRefusal(level));
  return refusals;
}

// The racer runs no faster than its run, fast and sped-up speeds: a race
// longer than its time at the fastest of them is lost however it is ridden.
std::vector<std::string> WinWarnings(ConfigFile const& node, std::vector<XEntityInitParams> const&,
                                     XEntityInitParams const&) {
  int length = 0;
  float total = 0, fastest = 0;
  node.getProperty_Int("GameLength", length);
  node.getProperty_Real("TotalTime", total);
  for (char const* key : {"RunSpeed", "FastSpeed", "InvincibleSpeed"}) {
    float speed = 0;
    if (node.getProperty_Real(key, speed) && speed > fastest) fastest = speed;
  }
  if (fastest > 0 && !(static_cast<float>(length) / fastest > total)) return {};
  return {
      "GameLength at the fastest of RunSpeed, FastSpeed and InvincibleSpeed takes longer than TotalTime: the "
      "racer cannot arrive in time"};
}

}  // namespace

std::string DerUvadNoRacerRefusal(std::string const& level) {
  return "the level \"" + level + "\" has no racer as its player";
}

MiniGameDescription const& DerUvadDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "DerUvad";
    d.make = [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new DerUvad(params); };
    d.type = "GE2D";
    // The HUD keeps the best time under the index the book entered the game by.
    d.words.family = "the race";
    d.words.recordByPlace = true;
    d.world.refusals = &Refusals;
    d.world.winWarnings = &WinWarnings;
    d.world.mapRefusals = &MiniGameDescription::RunFitsMap;
    d.world.models = &RunnerModels;
    d.values = ChaseValues();
    // Without its map nothing is drawn under the level; without its speed
    // the racer stands.
    d.world.needed = {"MapFile", "RunSpeed"};
    return d;
  }();
  return description;
}
