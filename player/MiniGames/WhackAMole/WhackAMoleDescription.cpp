#include "MiniGames/WhackAMole/WhackAMoleDescription.h"

#include "MiniGames/WhackAMole/WhackAMole.h"

MiniGameDescription const& WhackAMoleDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "WhackAMole";
    d.make = [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new WhackAMole(params); };
    d.required = {"ConfigPathPrefix"};
    // Its moles, HUD and command texts are in the file of "Path".
    d.files = {"Path"};
    d.commandTexts = "Path";
    // Without time the round is over at once, without a goal won at once,
    // and without moles a second none comes up.
    d.values = {{"HUD.TotalTime", GameParameters::Value::kFloat, "the round's length in seconds"},
                {"HUD.GoalScore", GameParameters::Value::kInt, "the score that wins the round"},
                {"MoleTypes.MPS", GameParameters::Value::kFloat, "the moles a second"}};
    d.valuesFile = "Path";
    return d;
  }();
  return description;
}
