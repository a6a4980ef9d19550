#include "WorldGameKeys.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Base/Trace.h"
#include "ConfigKeys.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameDescription.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "XmlFile.h"

namespace {

std::string Text(const ConfigFile& file, const char* key, const char* fallback = "") {
  std::string value;
  return file.getProperty_String(key, value) ? value : std::string(fallback);
}

}  // namespace

bool WorldGameKeys::HasNode(const ConfigFile& file, const std::string& path) {
  std::stringstream parts(path);
  std::string part;
  const ConfigTreeNode* node = nullptr;
  for (bool first = true; std::getline(parts, part, '.'); first = false) {
    if (first) {
      for (node = file.getRoot(); node && node->name != part;) node = node->nextSibling;
    } else {
      node = node->findChild(part.c_str());
    }
    if (!node) return false;
  }
  return node != nullptr;
}

bool WorldGameKeys::NodeExists(const ConfigFile& file, const std::string& config, const std::string& path) {
  if (HasNode(file, path)) return true;
  std::fprintf(stderr, "storyloom-tool: %s has no node %s\n", config.c_str(), path.c_str());
  return false;
}

std::string WorldGameKeys::LevelFile(const ConfigFile& file) {
  return Text(file, "LevelPath", "Data/Levels") + "/" + Text(file, "EntityFile");
}

bool WorldGameKeys::ReadLevel(const std::string& level, XEntityInitParams& player,
                              std::vector<XEntityInitParams>* entities) {
  player = XEntityInitParams();
  // TinyXML reads a folder as a file of endless length.
  struct stat st;
  if (stat(level.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  TiXmlDocument document;
  if (!XmlFile::LoadOwnFile(document, level) || !document.RootElement()) return false;
  if (const TiXmlElement* list = document.RootElement()->FirstChildElement("Entities"))
    for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
      XEntityInitParams record;
      if (!record.read(*e)) continue;
      if (record.isPlayer > player.isPlayer) player = record;
      if (entities) entities->push_back(record);
    }
  return true;
}

const MiniGameDescription& WorldGameKeys::MadeAs(const MiniGameDescription& game, const XEntityInitParams& player) {
  const MiniGameDescription* made = game.world.madeAs ? MiniGameFactory::Describe(game.world.madeAs(player)) : nullptr;
  return made ? *made : game;
}

std::set<std::string> WorldGameKeys::KeysRead(const std::string& game, const std::string& node,
                                              std::map<std::string, int>* types) {
  std::set<std::string> read;
  const std::string previous = gConfigFile.getCurrentPath();
  gConfigFile.setCurrentPath(node.c_str());
  // The game's start traces what a run traces; the tool's output is its own.
  std::FILE* const traces = traceOutput();
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  if (nowhere) setTraceOutput(nowhere);
  // Its failures are the run's, not the command's: without a node the game
  // starts on nothing and misses its level (the commands check that level
  // themselves).
  const bool reports = failureReports();
  setFailureReports(false);
  ConfigFile::RecordKeys(&read);
  ConfigFile::RecordTypes(types);
  MiniGameParams params;
  params.node = node;
  if (IMiniGameBase* made = MiniGameFactory::getInstance().createMiniGame(game.c_str(), params, nullptr)) {
    made->enter();
    made->exit();
    delete made;
  }
  ConfigFile::RecordKeys(nullptr);
  ConfigFile::RecordTypes(nullptr);
  setFailureReports(reports);
  setTraceOutput(traces);
  if (nowhere) std::fclose(nowhere);
  gConfigFile.setCurrentPath(previous.c_str());
  return read;
}

std::vector<std::string> WorldGameKeys::UnreadKeys(const std::string& config, const MiniGameDescription& game,
                                                   const std::string& node) {
  std::map<std::string, int> types;
  std::set<std::string> read = KeysRead(game.name, node, &types);
  std::ifstream in(config, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, ConfigKeys::Setting> properties;
  ConfigKeys::Read(text.str(), &properties, nullptr);
  const std::string under = node + ".";
  // The keys the launch reads from a world game's entry.
  if (properties.count(under + "Type"))
    for (const char* key : {"Name", "Type", "Path", "HudPath", "Hud", "HudSkin", "HudSkin2", "SaveRecord"})
      read.insert(under + key);
  // What a run needs and no other warning names. A missing level, length
  // or clock is refused or warned of by the commands' own checks.
  std::vector<std::string> needed;
  for (const char* key : game.world.needed) needed.push_back(under + key);
  std::vector<std::string> warnings;
  if (!node.empty()) warnings = ConfigKeys::Unread(config, properties, under, read, needed);
  if (game.world.ownNode) {
    const std::vector<std::string> own = ConfigKeys::Unread(config, properties, game.world.ownNode, read, {});
    warnings.insert(warnings.end(), own.begin(), own.end());
  }
  // A key the game asks for as another type than it is written reads as
  // nothing; a value the description lists is refused by the game already.
  std::set<std::string> refused;
  for (const GameParameters::Value& v : game.values) refused.insert(under + v.key);
  const std::vector<std::string> mistyped = ConfigKeys::Mistyped(config, gConfigFile, properties, types, refused);
  warnings.insert(warnings.end(), mistyped.begin(), mistyped.end());
  return warnings;
}
