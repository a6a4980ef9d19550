/*
 * Describes the two step-by-step games to whatever creates them. Each description is a local
 * static filled on the first call, so later calls return the same object, and its make function
 * returns a newly allocated game.
 */
#include "MiniGames/StepByStep/StepByStepDescriptions.h"

#include "MiniGames/StepByStep/MGStepByStep.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"

MiniGameDescription const& StepByStepDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "StepByStep";
    d.make = [](MiniGameParams const& params, void*) -> IMiniGameBase* { return new MGStepByStep(params); };
    // The entry names the page the game is on; the host builds its spread
    // monitor, whose cues are the page's own.
    d.type = "XUI";
    d.gameCues = false;
    return d;
  }();
  return description;
}

MiniGameDescription const& StepByStep2Description() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "StepByStep2";
    // Unlike the first game, this one needs the outer pointer, so it is passed on.
    d.make = [](MiniGameParams const& params, void* outer) -> IMiniGameBase* {
      return new MGStepByStep2(params, outer);
    };
    d.required = {"ConfigPathPrefix"};
    // Each cue is paired with its package: 2 for the mini-games', 0 for the book's.
    d.cues = {
        {CakeCues::kRule, 2},     {CakeCues::kIdle, 2},   {CakeCues::kButton, 2},    {CakeCues::kItem, 2},
        {CakeCues::kTouched, 2},  {CakeCues::kTopper, 2}, {CakeCues::kPlacement, 2}, {CakeCues::kPlacementLayer2, 2},
        {CakeCues::kFrosting, 2}, {CakeCues::kQuit, 0}};
    return d;
  }();
  return description;
}
