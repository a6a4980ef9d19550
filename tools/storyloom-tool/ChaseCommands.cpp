// "chase info": a chase game's configuration node as its world, HUD and
// runner read it, and its level's player, obstacles, items and letters, with
// what would make a run odd.
#include <cstdio>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseDescriptions.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/Dog.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/Skelvane.h"
#include "RenderSystem/AnimationSet.h"
#include "MiniGames/Chase/VozOzerAderiWorld.h"
#include "ToolCommand.h"
#include "WorldGameKeys.h"

namespace {

// Prints what one configuration node sets for a chase run, then the level it names, gathering
// warnings along the way. runInfo drives it: it loads the file, prints the node's values through
// the read helpers, reads the level, and takes each listed object through knockDown and hitAction
// to see whether the runner's sprite has the action the hit asks for. The object check needs the
// player and its sprite first, and the warnings are held back until the dump is out.
const char kUsage[] =
    "CONFIG.xml NODE   the chase keys of NODE and the player, obstacles, items and letters of its \"EntityFile\" (read "
    "from the title's folder)";

// A key the getter does not deliver reads as the fallback, so a missing key and a written 0 look
// the same to callers that pass none.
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

// Decides only what the object list shows. Entities of other classes stay in the full list, which
// winWarnings still gets.
bool isListed(const std::string& type) {
  static const char* const kClasses[] = {"BreakAbleObject",     "CrossObject", "CrouchObject", "BlockObject",
                                         "AllLayerBlockObject", "Invincible",  "SpeedUp",      "PomberlyLetter"};
  for (const char* name : kClasses)
    if (type == name) return true;
  return false;
}

// The parameter of the knock-down that an object of that class gives the
// runner, false when it gives none: crossing obstacles knock every runner
// down by their own parameter, the ground probe bumps the tow truck and
// Skelvane at breakable ones as (11, 6), and the dog at any blocking
// obstacle by its block parameter (0 for the breakable and crouch ones,
// which do not read it).
bool knockDown(const std::string& runner, const XEntityInitParams& object, unsigned& param) {
  // Copied into a string so that == compares the text. param is left untouched when no case fits.
  // A BreakAbleObject gives 0 for the Dog and 6 for other runners; a BlockObject gives its param1
  // for the Dog and false for the others.
  const std::string type = object.typeName;
  if (type == "CrossObject")
    param = static_cast<unsigned>(object.param1);
  else if (runner == "Dog" && (type == "BlockObject" || type == "AllLayerBlockObject"))
    param = static_cast<unsigned>(object.param1);
  else if (runner == "Dog" && (type == "BreakAbleObject" || type == "CrouchObject"))
    param = 0;
  else if (runner != "Dog" && type == "BreakAbleObject")
    param = 6;
  else
    return false;
  return true;
}

// Any name other than the two tested falls to Ruxen's table, so a new runner with its own actions
// needs a line here.
int hitAction(const std::string& runner, unsigned param) {
  if (runner == "Dog") return Dog::hitAction(param);
  if (runner == "Skelvane") return Skelvane::hitAction(param);
  return Ruxen::hitAction(param);
}

int runInfo(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool chase info %s\n", kUsage);
    return 2;
  }
  // The level, cues and pictures the game names are the title's.
  ToolCommand::EnterTitleOf(args[0]);
  ConfigFile file;
  if (!file.load(args[0].c_str()) || !gConfigFile.load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: not a configuration file\n", args[0].c_str());
    return 1;
  }
  // Checked before the node becomes the current path: the read helpers turn missing keys into
  // fallbacks, so a mistyped node would otherwise print as zeros and empty texts.
  if (!WorldGameKeys::NodeExists(file, args[0], args[1])) return 1;
  file.setCurrentPath(args[1].c_str());
  std::vector<std::string> warnings;

  const int length = readInt(file, "GameLength");
  const int asked = readInt(file, "CutScenePageTotalNum");
  // Held between 0 and kMaxCutScenes, which bounds the loop below. A written -2 becomes 0 and
  // prints as 0 (written -2).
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
    // A missing position reads as 0, so with CutScenePos0 at 500 and no CutScenePos1 the second is
    // warned about as lying before the first. Equal neighbours pass, as does a position exactly at
    // GameLength.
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

  const std::string level = WorldGameKeys::LevelFile(file);
  std::printf("level %s\n", level.c_str());
  XEntityInitParams player;
  std::vector<XEntityInitParams> entities, listed;
  if (!WorldGameKeys::ReadLevel(level, player, &entities)) {
    std::fprintf(stderr, "storyloom-tool: %s: the level does not load\n", level.c_str());
    return 1;
  }
  for (const XEntityInitParams& record : entities)
    if (isListed(record.typeName)) listed.push_back(record);
  const int best = player.isPlayer;
  if (best > 0)
    std::printf("player entity %d %s at %g, %g, %g\n", player.entityId, player.typeName, player.x, player.y, player.z);
  else
    std::printf("player none\n");
  const bool runs = best > 0 && IsChaseRunner(player.typeName);
  if (!runs) warnings.push_back("the level's player is no runner: nothing runs");

  // The obstacles, items and letters in level order, with the runner's
  // knock-downs checked against its sprite's actions.
  anim2d::AnimationSet sprite;
  // A sprite named S gives Data/AnimatedSprites/S/S.anim when AnimatedPath is missing. The path is
  // built even without a runner but loaded only with one.
  const std::string spritePath = readText(file, "AnimatedPath", "Data/AnimatedSprites") + "/" + player.spriteName +
                                 "/" + player.spriteName + ".anim";
  const bool spriteRead = runs && sprite.Load(spritePath.c_str());
  if (runs && !spriteRead) warnings.push_back("the runner's sprite " + spritePath + " does not load");
  std::printf("objects %zu\n", listed.size());
  for (const XEntityInitParams& object : listed) {
    std::printf("  %s lane %g x %g\n", object.typeName, object.z, object.x);
    unsigned param = 0;
    // The object is already printed, so the list is complete even when the sprite did not load.
    // Without a sprite there is no action count to compare with.
    if (!spriteRead || !knockDown(player.typeName, object, param)) continue;
    const int action = hitAction(player.typeName, param);
    // Valid actions run from 0 to mActionCount - 1: with 12 actions, 11 passes and 12 is warned
    // about, as is a negative one.
    if (action < 0 || static_cast<uint32_t>(action) >= sprite.mActionCount) {
      char text[200];
      std::snprintf(text, sizeof text, "%s at x %g: its hit (parameter %u) names no action of \"%s\": it is skipped",
                    object.typeName, object.x, param, player.spriteName);
      warnings.push_back(text);
    }
  }
  const MiniGameDescription& game = WorldGameKeys::MadeAs(VozozerAderiDescription(), player);
  const std::vector<std::string> lost = game.world.winWarnings(file, entities, player);
  warnings.insert(warnings.end(), lost.begin(), lost.end());
  // Kept apart from warnings because these lines are printed as they come, without the prefix the
  // others get; the total counts both.
  const std::vector<std::string> unread = WorldGameKeys::UnreadKeys(args[0], game, args[1]);
  for (const std::string& warning : warnings) std::printf("warning: %s\n", warning.c_str());
  for (const std::string& warning : unread) std::printf("%s\n", warning.c_str());
  const std::size_t told = warnings.size() + unread.size();
  std::printf("%zu warning%s\n", told, told == 1 ? "" : "s");
  // Warnings do not change the exit code: a dump that got this far ends with 0, however many there
  // are.
  return 0;
}

const ToolCommand kInfo("chase", "info", kUsage, runInfo, 1, ToolCommand::Input::Config);

}  // namespace
