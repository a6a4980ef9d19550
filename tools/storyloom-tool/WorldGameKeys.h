#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GE2D/XEntityInitParams.h"

class ConfigFile;
struct MiniGameDescription;

// What the world games (the chase games, the racing game and the train)
// read from their configuration node and level before a run, as their
// descriptions tell, and which of its keys they never read. "chase info",
// "race info", "train info" and "game check" all read it from here.
class WorldGameKeys {
 public:
  // Whether the configuration has the node at the dotted path ("Book.Chase.TowRun").
  static bool HasNode(const ConfigFile& file, const std::string& path);
  // The node's "no node" line on standard error, when it is missing; false then.
  static bool NodeExists(const ConfigFile& file, const std::string& config, const std::string& path);
  // The node's level file: "LevelPath" (Data/Levels when missing), "/",
  // "EntityFile". The node is the current path of `file`.
  static std::string LevelFile(const ConfigFile& file);
  // The level's entities as the world reads them (into `entities` when
  // given) and its player, the entity of the highest "isPlayer" above 0
  // (`player.isPlayer` 0 when there is none). False when the level does not
  // read.
  static bool ReadLevel(const std::string& level, XEntityInitParams& player,
                        std::vector<XEntityInitParams>* entities = nullptr);

  // Every key of the configuration in gConfigFile that the game of the
  // factory name `game` reads as it starts with its node `node` current: the
  // game is made as a launch makes it, entered and left again. `types`, when
  // given, gets the type each typed lookup asks for.
  static std::set<std::string> KeysRead(const std::string& game, const std::string& node,
                                        std::map<std::string, int>* types = nullptr);
  // The game a level's player makes of a world game: the chase games share
  // their nodes and levels.
  static const MiniGameDescription& MadeAs(const MiniGameDescription& game, const XEntityInitParams& player);
  // The warnings ("FILE:LINE: warning: ...") for the keys of the
  // configuration file `config` (loaded in gConfigFile) under the game's
  // node, and under the train's own node for the train, that the game never
  // reads, each with the nearest key it does read, and for the keys it needs
  // that the node lacks, and for the keys it reads as another type than
  // they are written (they read as 0) besides the values its description
  // refuses. An entry's own keys, read by the launch, count as read where
  // the node is the entry too.
  static std::vector<std::string> UnreadKeys(const std::string& config, const MiniGameDescription& game,
                                             const std::string& node);
};
