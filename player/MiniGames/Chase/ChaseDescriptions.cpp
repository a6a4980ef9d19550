#include "MiniGames/Chase/ChaseDescriptions.h"

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/MiniGameSkelvane.h"

namespace {

std::vector<std::string> Refusals(ConfigFile const&, std::string const& level, bool, XEntityInitParams const* player) {
  if (player && player->isPlayer > 0 && IsChaseRunner(player->typeName)) return {};
  return {"the level " + level + " has no runner as its player: nothing runs"};
}

// A run that at its run speed takes longer than its time is lost unless a
// speed-up makes up for it; a Skelvane run of fewer letters than its score
// asks is lost however it is played.
std::vector<std::string> WinWarnings(ConfigFile const& node, std::vector<XEntityInitParams> const& entities,
                                     XEntityInitParams const& player) {
  std::vector<std::string> why;
  int length = 0, required = 0;
  float total = 0, run = 0;
  node.getProperty_Int("GameLength", length);
  node.getProperty_Real("TotalTime", total);
  node.getProperty_Real("RunSpeed", run);
  if (!(run > 0) || static_cast<float>(length) / run > total)
    why.push_back("GameLength / RunSpeed is above TotalTime: at its run speed the runner cannot arrive in time");
  // Only the Skelvane world asks for a score.
  node.getProperty_Int("ScoreRequied", required);
  int letters = 0;
  for (XEntityInitParams const& e : entities) letters += std::string(e.typeName) == "PomberlyLetter";
  if (std::string(player.typeName) == "Skelvane" && letters < required)
    why.push_back("the level has " + std::to_string(letters) + " letter" + (letters == 1 ? "" : "s") +
                  " for ScoreRequied " + std::to_string(required) + ": the run cannot be won by letters");
  return why;
}

// Skelvane's level makes Skelvane's game, any other the tow truck's.
char const* MadeAs(XEntityInitParams const& player) {
  return player.isPlayer > 0 && std::string(player.typeName) == "Skelvane" ? SkelvaneDescription().name
                                                                           : VozozerAderiDescription().name;
}

MiniGameDescription Chase(char const* name, MiniGameDescription::Maker make) {
  MiniGameDescription d;
  d.name = name;
  d.make = make;
  d.type = "GE2D";
  // The HUD keeps the best time under the index the book entered the game by.
  d.words.family = "the chase";
  d.words.recordByPlace = true;
  d.world.refusals = &Refusals;
  d.world.winWarnings = &WinWarnings;
  d.world.models = &RunnerModels;
  // Without its map nothing is drawn under the level.
  d.world.needed = {"MapFile"};
  d.world.madeAs = &MadeAs;
  d.values = ChaseValues();
  return d;
}

}  // namespace

MiniGameDescription const& VozozerAderiDescription() {
  static MiniGameDescription const description =
      Chase("VozozerAderi",
            [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new MiniGameVozozerAderi(params); });
  return description;
}

MiniGameDescription const& SkelvaneDescription() {
  static MiniGameDescription const description =
      Chase("SkelvaneWorld",
            [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new MiniGameSkelvane(params); });
  return description;
}

GameParameters::Values const& ChaseValues() {
  // Without time the run is lost on its first frame, without length the
  // runner has arrived there.
  static GameParameters::Values const values = {
      {"TotalTime", GameParameters::Value::kFloat, "the run's time in seconds"},
      {"GameLength", GameParameters::Value::kInt, "the length of the run"}};
  return values;
}

bool IsChaseRunner(std::string const& type) { return type == "Ruxen" || type == "Skelvane" || type == "Dog"; }

MiniGameDescription::Settings RunnerModels(ConfigFile const& node) {
  return MiniGameDescription::SetSettings(node, {"SpeedUpModelName", "InvincibleModelName"});
}
