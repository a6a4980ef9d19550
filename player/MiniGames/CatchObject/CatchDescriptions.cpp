#include "MiniGames/CatchObject/CatchDescriptions.h"

#include "MiniGames/CatchObject/MGCatchObject.h"
#include "UserArchive/ArchiveMess.h"

namespace {

// A catch game's scene reads its parameters at its start; its own cues come
// after its result card's.
MiniGameDescription CatchScene(char const* sceneClass, std::vector<char const*> const& cues,
                               GameParameters::Values const& values) {
  MiniGameDescription d;
  d.sceneClass = sceneClass;
  d.cues = {{CatchCues::kLeave, 0}, {CatchCues::kRetry, 0}};
  for (char const* cue : cues) d.cues.push_back({cue, 2});
  d.files = {"ConfigFilePath"};
  d.catchParameters = "ConfigFilePath";
  d.values = values;
  d.valuesFile = "ConfigFilePath";
  return d;
}

}  // namespace

GameParameters::Values const& CatchValues() {
  // A round of no time never ends; a goal of none is won by doing nothing.
  static GameParameters::Values const values = {
      {"CatchObject.Game.TotalTime", GameParameters::Value::kFloat, "the round's length in seconds"},
      {"CatchObject.Game.Goal", GameParameters::Value::kInt, "the score that wins the round"}};
  return values;
}

GameParameters::Values const& SteeredCatchValues() {
  // A catcher of no speed never moves: nothing falls into it.
  static GameParameters::Values const values = [] {
    GameParameters::Values v = CatchValues();
    v.push_back({"CatchObject.Vehicle.Speed", GameParameters::Value::kFloat, "the catcher's speed"});
    return v;
  }();
  return values;
}

MiniGameDescription const& CatchObjectDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "CatchObject";
    d.make = [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new MGCatchObject(params); };
    return d;
  }();
  return description;
}

MiniGameDescription const& BerryCatchDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d =
        CatchScene("ISBerryCatchScene",
                   {BerryCues::kTutorial, BerryCues::kPlayAgain, BerryCues::kCatch, BerryCues::kWorm,
                    BerryCues::kMissedBerry, BerryCues::kPraise5, BerryCues::kPraise10, BerryCues::kPraise15},
                   SteeredCatchValues());
    // Its file names its sounds' cues, and its countdown's from the book's
    // package.
    d.fileCues = {{"CatchObject.Sound.Sound1", 2}, {"CatchObject.Sound.Sound2", 2}, {"CatchObject.Sound.Sound3", 2},
                  {"CatchObject.Sound.Sound4", 2}, {"CatchObject.Sound.Sound5", 2}, {"CatchObject.Sound.Sound6", 2},
                  {"CatchObject.Sound.Sound7", 2}, {"CatchObject.Sound.321Go", 0}};
    // Its scene keeps its best in slot 3's record word whichever slot it has.
    d.words.family = "the berry game";
    d.words.record = ArchiveMess::eWord_MiniGameRecord2;
    return d;
  }();
  return description;
}

MiniGameDescription const& PenguinCatchDescription() {
  static MiniGameDescription const description = CatchScene(
      "ISPenguinCatchScene", {PenguinCues::kCatch, PenguinCues::kBonusCatch, PenguinCues::kPenalty, PenguinCues::kMiss},
      SteeredCatchValues());
  return description;
}

MiniGameDescription const& CrateloftDescription() {
  static MiniGameDescription const description = CatchScene(
      "ISCrateloftScene",
      {CrateloftCues::kWin, CrateloftCues::kLose, CrateloftCues::kBonus, CrateloftCues::kRight, CrateloftCues::kWrong},
      SteeredCatchValues());
  return description;
}

MiniGameDescription const& GantrixDescription() {
  static MiniGameDescription const description = CatchScene(
      "ISGantrixScene", {GantrixCues::kCatch, GantrixCues::kPenalty, GantrixCues::kBonus, GantrixCues::kTurnstile},
      CatchValues());
  return description;
}
