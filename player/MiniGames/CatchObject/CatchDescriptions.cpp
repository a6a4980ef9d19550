#include "MiniGames/CatchObject/CatchDescriptions.h"

#include "MiniGames/CatchObject/MGCatchObject.h"
#include "UserArchive/ArchiveMess.h"

namespace {

// A catch game's scene reads its parameters at its start.
MiniGameDescription CatchScene(char const* sceneClass) {
  MiniGameDescription d;
  d.sceneClass = sceneClass;
  d.files = {"ConfigFilePath"};
  d.catchParameters = "ConfigFilePath";
  d.values = CatchValues();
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

MiniGameDescription const& CatchObjectDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "CatchObject";
    d.make = [](NameValuePairList const& params, void*) -> IMiniGameBase* { return new MGCatchObject(params); };
    return d;
  }();
  return description;
}

MiniGameDescription const& BerryCatchDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d = CatchScene("ISBerryCatchScene");
    // Its scene keeps its best in slot 3's record word whichever slot it has.
    d.words.family = "the berry game";
    d.words.record = ArchiveMess::eWord_MiniGameRecord2;
    return d;
  }();
  return description;
}

MiniGameDescription const& PenguinCatchDescription() {
  static MiniGameDescription const description = CatchScene("ISPenguinCatchScene");
  return description;
}

MiniGameDescription const& CrateloftDescription() {
  static MiniGameDescription const description = CatchScene("ISCrateloftScene");
  return description;
}

MiniGameDescription const& GantrixDescription() {
  static MiniGameDescription const description = CatchScene("ISGantrixScene");
  return description;
}
