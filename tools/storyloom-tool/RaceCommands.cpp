// "race info": a racing game's configuration node as its world, HUD, racers
// and pet read it, and its level's player and stars, with what would make
// the race odd or refuse it.
#include <cstdio>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "BaseFramework/GameAccelerometer.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XCamera.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/DerUvad/DerUvadDescription.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "ToolCommand.h"
#include "WorldGameKeys.h"
#include "TypeInfo/TypeInfoInit.h"
#include "TypeInfo/TypeInfoManager.h"

namespace {

// Prints the racing keys of one configuration node, then the player and stars of its level, and
// ends with warnings and refusals. runInfo reads the keys through small helpers that share one
// ConfigFile, whose current path must first be set to the node. Findings are gathered in lists on
// the way and printed after the values, and the exit status depends on the refusals alone. The
// refusals come from DerUvadDescription and the shared parameter check rather than from rules kept
// here.
const char kUsage[] =
    "CONFIG.xml NODE   the racing keys of NODE and the player and stars of its "
    "\"EntityFile\" (read from the title's "
    "folder); status 1 when the race would refuse to start";

const int kStarsForInvincibility = 6;

// The result of the lookup is dropped and the value starts at 0, so an absent key cannot be told
// from a stored 0. printFloat is the helper that shows the difference.
int readInt(const ConfigFile& file, const char* key) {
  int value = 0;
  file.getProperty_Int(key, value);
  return value;
}

float readFloat(const ConfigFile& file, const char* key) {
  float value = 0;
  file.getProperty_Real(key, value);
  return value;
}

// The fallback stands in only when the lookup itself fails; a text that is found but empty is
// returned empty.
std::string readText(const ConfigFile& file, const char* key, const char* fallback = "") {
  std::string value;
  return file.getProperty_String(key, value) ? value : std::string(fallback);
}

// A key as read, and "(missing)" when it is not there as that type.
void printFloat(const ConfigFile& file, const char* key) {
  float value = 0;
  const bool found = file.getProperty_Real(key, value);
  std::printf("%s %g%s\n", key, value, found ? "" : " (missing)");
}

// The camera's offset is a vector: a centred camera (CameraMode 1) reads
// its first value as the racer's distance from the view's centre, and no
// other mode reads it.
void printCameraOffset(const ConfigFile& file) {
  ConfigDefine::tVector<3> offset;
  if (!file.getProperty_Vec3("Camera_X_Offset", offset)) {
    std::printf("Camera_X_Offset (missing)\n");
    return;
  }
  // Without a CameraMode key the mode starts as 0.
  int mode = 0;
  file.getProperty_Int("CameraMode", mode);
  std::printf("Camera_X_Offset %g, %g, %g ", offset.v[0], offset.v[1], offset.v[2]);
  if (mode == XCamera::eCentred)
    std::printf("(the camera reads %g)\n", offset.v[0]);
  else
    std::printf("(read only by CameraMode 1)\n");
}

bool isStarClass(const char* name) {
  const TypeInfo* type = name2TypeInfo(name);
  const TypeInfo* star = name2TypeInfo("DerUvadStar");
  // isKindOf also accepts classes derived from the star. If either name is not registered, the
  // plain name comparison decides, and then derived classes are not recognised. The class tree
  // must be set up before the first call, which runInfo does.
  return type && star ? type->isKindOf(star) : std::string(name) == "DerUvadStar";
}

// Returns 2 for wrong usage and 1 for an unreadable file, an absent node or any refusal. Warnings
// alone leave it at 0.
int runInfo(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool race info %s\n", kUsage);
    return 2;
  }
  // The level, cues and pictures the game names are the title's.
  ToolCommand::EnterTitleOf(args[0]);
  // The kind tests need the class tree numbered.
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  ConfigFile file;
  // The same configuration goes into the local file and the global gConfigFile. Only the local one
  // is moved to NODE below.
  if (!file.load(args[0].c_str()) || !gConfigFile.load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: not a configuration file\n", args[0].c_str());
    return 1;
  }
  if (!WorldGameKeys::NodeExists(file, args[0], args[1])) return 1;
  // From here on the helpers can ask for bare key names, which are looked up in NODE.
  file.setCurrentPath(args[1].c_str());
  std::vector<std::string> refusals, warnings;

  const int length = readInt(file, "GameLength");
  const float total = readFloat(file, "TotalTime");
  const int rate = readInt(file, "AcceleroMeterRate");
  const int range = readInt(file, "AcceleroMeterSensorRange");
  std::printf("GameLength %d\nTotalTime %g\nDefaultRecordTime %d\n", length, total, readInt(file, "DefaultRecordTime"));
  if (rate > 0)
    std::printf("AcceleroMeterRate %d\n", rate);
  else
    std::printf("AcceleroMeterRate %d (the rate stays %d)\n", rate, DerUvadWorld::kSteeringRate);
  // Integer division gives the threshold, so a range below one step would come out as 0. Such a
  // range is shown as leaving the default in place.
  if (range >= DerUvadWorld::kSensorRangePerStep)
    std::printf("AcceleroMeterSensorRange %d (threshold %d)\n", range, range / DerUvadWorld::kSensorRangePerStep);
  else
    std::printf("AcceleroMeterSensorRange %d (the threshold stays %d)\n", range,
                GameAccelerometer::kDefaultSensorRange);
  printFloat(file, "AccelerometerSleepTime");

  for (const char* key : {"RunSpeed", "FastSpeed", "SlowSpeed", "InvincibleSpeed", "Gravity", "ColliedSpeedReduce",
                          "SpeedUpTime", "InvincibleTime"})
    printFloat(file, key);
  printCameraOffset(file);
  std::printf("AccelerometerX %d\nAccelerometerY %d\n", readInt(file, "AccelerometerX"),
              readInt(file, "AccelerometerY"));
  std::printf("SpeedUpModelName \"%s\"\nInvincibleModelName \"%s\"\n", readText(file, "SpeedUpModelName").c_str(),
              readText(file, "InvincibleModelName").c_str());
  for (const char* key : {"Pet_NormalSpeed", "Pet_FastSpeed", "Pet_SlowSpeed", "Pet_Gravity", "Pet_ShortDistance",
                          "Pet_YYDistance", "Pet_LongDistance", "Pet_JumpSpeedY", "Pet_JumpDectectDistance"})
    printFloat(file, key);
  // Both reads give 0 for an absent key, so a positive short distance with no long distance beside
  // it also raises this warning.
  if (readFloat(file, "Pet_ShortDistance") > readFloat(file, "Pet_LongDistance"))
    warnings.push_back(
        "Pet_ShortDistance is above Pet_LongDistance: the pet "
        "is held at the short distance");

  const std::string level = WorldGameKeys::LevelFile(file);
  std::printf("level %s\n", level.c_str());
  int stars = 0;
  XEntityInitParams player;
  std::vector<XEntityInitParams> entities;
  // The result is kept instead of ending the command, because refusals() takes it as an argument
  // and the node's keys deserve their report even when the level cannot be read.
  const bool levelRead = WorldGameKeys::ReadLevel(level, player, &entities);
  for (const XEntityInitParams& record : entities)
    if (isStarClass(record.typeName)) ++stars;
  // A value above 0 means the level has a player; otherwise the other fields of the record are not
  // printed.
  const int best = player.isPlayer;
  if (best > 0)
    std::printf("player entity %d %s at %g, %g, %g\n", player.entityId, player.typeName, player.x, player.y, player.z);
  else
    std::printf("player none\n");
  std::printf("stars %d\n", stars);
  // The test for a player comes first, so the type name is looked at only when there is one. No
  // player and a player of the wrong class give the same warning.
  if (best <= 0 || !DerUvadWorld::isRacerClass(player.typeName)) warnings.push_back("the level's player is no racer");
  refusals = DerUvadDescription().world.refusals(file, level, levelRead, &player);
  const std::string values = GameParameters::Refusal(file, DerUvadDescription().values);
  // Put at the front, so that a refused value is printed before the world's own refusals.
  if (!values.empty()) refusals.insert(refusals.begin(), values);
  // A race without stars is one without the star power (The Race Day's dog
  // race); some stars but fewer than six are a power the racer never reaches.
  if (stars > 0 && stars < kStarsForInvincibility)
    warnings.push_back("fewer than six stars: the racer cannot turn invincible by stars");
  // Skipped for an unread level, whose entity list would say nothing about whether the race can be
  // won.
  if (levelRead) {
    const std::vector<std::string> lost = DerUvadDescription().world.winWarnings(file, entities, player);
    warnings.insert(warnings.end(), lost.begin(), lost.end());
  }
  const std::vector<std::string> unread = WorldGameKeys::UnreadKeys(args[0], DerUvadDescription(), args[1]);
  for (const std::string& warning : warnings) std::printf("warning: %s\n", warning.c_str());
  // These lines are printed as they come, without the "warning: " prefix, but the total below
  // counts them.
  for (const std::string& warning : unread) std::printf("%s\n", warning.c_str());
  for (const std::string& refusal : refusals) std::printf("refused: %s\n", refusal.c_str());
  const std::size_t count = warnings.size() + unread.size();
  std::printf("%zu warning%s\n", count, count == 1 ? "" : "s");
  return refusals.empty() ? 0 : 1;
}

// Nothing else in the code calls runInfo; this object hands it to ToolCommand under "race info".
const ToolCommand kInfo("race", "info", kUsage, runInfo, 1, ToolCommand::Input::Config);

}  // namespace
