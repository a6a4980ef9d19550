#include "MiniGames/HobrinTrainTrip/HobrinTrainTripDescription.h"

#include <cstring>

#include "GE2D/XEntityInitParams.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "UserArchive/ArchiveMess.h"

namespace {

// The train reads its settings from a node of its own, whatever its entry.
HobrinMiniGameConfig Loaded(ConfigFile const& file) {
  HobrinMiniGameConfig config;
  config.LoadConfigParam(file);
  return config;
}

std::vector<std::string> Refusals(ConfigFile const& node, std::string const&, bool, XEntityInitParams const* player) {
  return TrainRefusals(Loaded(node), player);
}

// The settings among `loaded` that are set, under the key family `family`.
MiniGameDescription::Settings Named(char const* family,
                                    std::vector<std::pair<char const*, std::string const*>> const& loaded) {
  MiniGameDescription::Settings settings;
  for (auto const& setting : loaded)
    if (!setting.second->empty())
      settings.emplace_back(std::string(HobrinMiniGameConfig::kKeyPrefix) + family + setting.first, *setting.second);
  return settings;
}

// The train's body, face and effect, the penguins and the stars.
MiniGameDescription::Settings Models(ConfigFile const& node) {
  HobrinMiniGameConfig const config = Loaded(node);
  return Named("AnimationModelName.", {{"TrainModelName", &config.TrainModelName},
                                       {"HobrinFaceModelName", &config.HobrinFaceModelName},
                                       {"SFXModelName", &config.SFXModelName},
                                       {"Penguin01ModelName", &config.Penguin01ModelName},
                                       {"StarModelName", &config.StarModelName}});
}

// The pictures of its smoke.
MiniGameDescription::Settings Textures(ConfigFile const& node) {
  HobrinMiniGameConfig const config = Loaded(node);
  return Named("SmokeParam.", {{"NormalSmokeTex", &config.NormalSmokeTex},
                               {"HeartSmokeTex", &config.HeartSmokeTex},
                               {"StarSmokeTex", &config.StarSmokeTex}});
}

}  // namespace

MiniGameDescription const& HobrinTrainTripDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "HobrinTrainTrip";
    d.make = [](MiniGameParams const& params, void* host) -> IMiniGameBase* {
      return new HobrinMiniGame(params, host);
    };
    d.type = "GE2D";
    d.countdownHud = true;
    // Slot 3's tutorial word whatever its slot, and a best-time word of its own.
    d.words.family = "the train";
    d.words.tutorial = ArchiveMess::eWord_MiniGameTutorial3;
    d.words.record = ArchiveMess::eWord_TrainBestTime;
    d.world.refusals = &Refusals;
    d.world.models = &Models;
    d.world.textures = &Textures;
    d.world.ownNode = HobrinMiniGameConfig::kKeyPrefix;
    // Its node names its cues, which it plays from the mini-games' package.
    for (HobrinMiniGameConfig::Key const& key : HobrinMiniGameConfig::Keys())
      if (std::strncmp(key.rest, "SequenceName.", 13) == 0)
        d.fileCues.push_back({key.rest, HobrinMiniGameSequencer::kPackage});
    return d;
  }();
  return description;
}

std::vector<std::string> TrainRefusals(HobrinMiniGameConfig const& config, XEntityInitParams const* player) {
  std::vector<std::string> refusals;
  if (config.TotalDistance <= 0)
    refusals.push_back(std::string("\"") + HobrinMiniGameConfig::kKeyPrefix +
                       "OtherConfig.TotalDistance\" is not above 0: the game refuses to start");
  if (player && std::string(player->isPlayer > 0 ? player->typeName : "") != "HobrinMiniGameTrain")
    refusals.push_back("the level's player is no HobrinMiniGameTrain: the game refuses to start");
  return refusals;
}
