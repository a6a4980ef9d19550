// "train info": the train game's "Book.Hobrin.Game7." keys as the game reads
// them, with what would leave a setting at 0 or a cue or smoke silent or
// unseen, and whether the game would refuse to start.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinTrainTripDescription.h"
#include "ToolCommand.h"
#include "WorldGameKeys.h"

namespace {

const char kUsage[] =
    "CONFIG.xml [NODE]   the train keys as the game reads them; with the game's NODE also its level's player "
    "(read from the title's folder)";
// The node type that runInfo accepts as a stored float; any other type earns a warning.
constexpr int kFloatType = 10;

typedef HobrinMiniGameConfig::Key Key;

// A text shorter than the prefix differs at its terminating zero, so it does not match.
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

int runInfo(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  // Main checks only the files it is given, so a missing CONFIG.xml is caught here, before args[0]
  // is used.
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: storyloom-tool train info %s\n", kUsage);
    return 2;
  }
  // The level, cues and pictures the game names are the title's.
  ToolCommand::EnterTitleOf(args[0]);
  ConfigFile file;
  // Loaded twice on purpose: the values printed come from the local file, while UnreadKeys starts
  // the game, which reads gConfigFile. From here on args[0] is the path from the title's folder.
  if (!file.load(args[0].c_str()) || !gConfigFile.load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: not a configuration file\n", args[0].c_str());
    return 1;
  }
  if (args.size() == 2 && !WorldGameKeys::NodeExists(file, args[0], args[1])) return 1;
  HobrinMiniGameConfig config;
  config.LoadConfigParam(file);
  std::vector<std::string> warnings, refusals;
  for (const Key& key : HobrinMiniGameConfig::Keys()) {
    const std::string name = key.name();
    std::printf("%s ", name.c_str());
    switch (key.kind) {
      case Key::eInt:
        std::printf("%d\n", config.*key.i);
        break;
      case Key::eFloat: {
        std::printf("%g\n", config.*key.f);
        // A printed 0 may be a real setting, so the node is looked up to tell a written zero from
        // a missing or mistyped key.
        const ConfigDefine::ConfigDataNode* node = file.findPropertyNodeFrom(name.c_str());
        if (!node)
          warnings.push_back(name + " is missing: it is 0");
        else if (node->type != kFloatType)
          warnings.push_back(name + " is not stored as a float: it is left 0");
        break;
      }
      case Key::eText: {
        const std::string& text = config.*key.s;
        std::printf("\"%s\"\n", text.c_str());
        // Only cues and smoke textures are warned of when empty; other empty texts are just
        // printed.
        const bool cue = startsWith(key.rest, "SequenceName."), texture = startsWith(key.rest, "SmokeParam.");
        if (text.empty() && (cue || texture))
          warnings.push_back(name + " is empty: " + (cue ? "that cue plays nothing" : "that smoke draws nothing"));
        break;
      }
      case Key::eVector2:
        std::printf("%g %g\n", (config.*key.v2)[0], (config.*key.v2)[1]);
        break;
      case Key::eVector3:
        std::printf("%g %g %g\n", (config.*key.v3)[0], (config.*key.v3)[1], (config.*key.v3)[2]);
        break;
    }
  }
  XEntityInitParams player;
  if (args.size() == 2) {
    // LevelFile looks up LevelPath and EntityFile from the current path, so the node must be set
    // first.
    file.setCurrentPath(args[1].c_str());
    const std::string level = WorldGameKeys::LevelFile(file);
    // A level without a player still loads; isPlayer then stays 0 and "none" is printed.
    if (!WorldGameKeys::ReadLevel(level, player)) {
      std::fprintf(stderr, "storyloom-tool: %s: the level does not load\n", level.c_str());
      return 1;
    }
    std::printf("level %s player %s\n", level.c_str(), player.isPlayer > 0 ? player.typeName : "none");
  }
  // Without a NODE no level was read, so a null player is passed rather than the blank record.
  refusals = TrainRefusals(config, args.size() == 2 ? &player : nullptr);
  // This makes, enters and leaves the game to learn which keys it reads. With no NODE the check of
  // the node's keys is skipped, but the train's own node is still covered.
  const std::vector<std::string> unread =
      WorldGameKeys::UnreadKeys(args[0], HobrinTrainTripDescription(), args.size() == 2 ? args[1] : std::string());
  for (const std::string& warning : warnings) std::printf("warning: %s\n", warning.c_str());
  // These lines already carry their file, line and "warning:", so no prefix is added.
  for (const std::string& warning : unread) std::printf("%s\n", warning.c_str());
  for (const std::string& refusal : refusals) std::printf("error: %s\n", refusal.c_str());
  const std::size_t count = warnings.size() + unread.size();
  std::printf("%zu warning%s\n", count, count == 1 ? "" : "s");
  // Warnings alone leave the status at 0; only a refusal makes it 1, and refusals are not in the
  // count above.
  return refusals.empty() ? 0 : 1;
}

// Constructing this object registers the command. The 1 makes Main check CONFIG.xml only; NODE is
// not a file and is checked by NodeExists.
const ToolCommand kInfo("train", "info", kUsage, runInfo, 1, ToolCommand::Input::Config);

}  // namespace
