// "chase info": a chase game's configuration node as its world, HUD and
// runner read it, and its level's player, with what would make a run odd.
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/VozOzerAderiWorld.h"
#include "ToolCommand.h"

namespace {

const char kUsage[] =
    "CONFIG.xml NODE   the chase keys of NODE and the player of its \"EntityFile\" (run from the title's folder)";

int readInt(const ConfigFile& file, const char* key, int fallback = 0) {
  int value = 0;
  return file.getProperty_Int(key, value) ? value : fallback;
}

float readFloat(const ConfigFile& file, const char* key) {
  float value = 0;
  return file.getProperty_Real(key, value) ? value : 0.0f;
}

std::string readText(const ConfigFile& file, const char* key, const char* fallback = "") {
  std::string value;
  return file.getProperty_String(key, value) ? value : std::string(fallback);
}

bool isRunner(const std::string& type) { return type == "Ruxen" || type == "Skelvane" || type == "Dog"; }

int runInfo(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool chase info %s\n", kUsage);
    return 2;
  }
  ConfigFile file;
  if (!file.load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: not a configuration file\n", args[0].c_str());
    return 1;
  }
  file.setCurrentPath(args[1].c_str());
  std::vector<std::string> warnings;

  const int length = readInt(file, "GameLength");
  const int asked = readInt(file, "CutScenePageTotalNum");
  const int count = asked > VozOzerAderiWorld::kMaxCutScenes ? VozOzerAderiWorld::kMaxCutScenes : asked < 1 ? 0 : asked;
  const float total = readFloat(file, "TotalTime");
  const float run = readFloat(file, "RunSpeed");
  std::printf("GameLength %d\nTotalTime %g\nDefaultRecordTime %d\nScoreRequied %d\n", length, total,
              readInt(file, "DefaultRecordTime", ChaseHud::kDefaultRecordTime), readInt(file, "ScoreRequied"));
  std::printf("CutScenePageTotalNum %d", count);
  if (count != asked) std::printf(" (written %d)", asked);
  std::printf("\n");
  int previous = 0;
  for (int i = 0; i < count; ++i) {
    const std::string key = "CutScenePos" + std::to_string(i);
    const int at = readInt(file, key.c_str());
    std::printf("  %s %d\n", key.c_str(), at);
    if (at > length) warnings.push_back(key + " lies beyond GameLength: the run ends before it plays");
    if (i > 0 && at < previous) warnings.push_back(key + " lies before the one ahead of it: it plays right after it");
    previous = at;
  }
  std::printf("RunSpeed %g\nGravity %g\nColliedSpeedReduce %g\nSpeedUpTime %g\nInvincibleTime %g\n", run,
              readFloat(file, "Gravity"), readFloat(file, "ColliedSpeedReduce"), readFloat(file, "SpeedUpTime"),
              readFloat(file, "InvincibleTime"));
  std::printf("SpeedUpModelName \"%s\"\nInvincibleModelName \"%s\"\n", readText(file, "SpeedUpModelName").c_str(),
              readText(file, "InvincibleModelName").c_str());
  if (!(run > 0) || static_cast<float>(length) / run > total)
    warnings.push_back("GameLength / RunSpeed is above TotalTime: at its run speed the runner cannot arrive in time");

  const std::string level = readText(file, "LevelPath", "Data/Levels") + "/" + readText(file, "EntityFile");
  std::printf("level %s\n", level.c_str());
  TiXmlDocument document;
  if (!document.LoadFile(level.c_str()) || !document.RootElement()) {
    std::fprintf(stderr, "storyloom-tool: %s: the level does not load\n", level.c_str());
    return 1;
  }
  int best = 0;
  XEntityInitParams player;
  if (const TiXmlElement* entities = document.RootElement()->FirstChildElement("Entities"))
    for (const TiXmlElement* e = entities->FirstChildElement(); e; e = e->NextSiblingElement()) {
      XEntityInitParams record;
      if (record.read(*e) && record.isPlayer > best) {
        best = record.isPlayer;
        player = record;
      }
    }
  if (best > 0)
    std::printf("player entity %d %s at %g, %g, %g\n", player.entityId, player.typeName, player.x, player.y, player.z);
  else
    std::printf("player none\n");
  if (best <= 0 || !isRunner(player.typeName)) warnings.push_back("the level's player is no runner: nothing runs");
  for (const std::string& warning : warnings) std::printf("warning: %s\n", warning.c_str());
  std::printf("%zu warning%s\n", warnings.size(), warnings.size() == 1 ? "" : "s");
  return 0;
}

const ToolCommand kInfo("chase", "info", kUsage, runInfo, 1);

}  // namespace
