#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The catch games: the factory's stand-in ("CatchObject") and the four games,
// whose scenes are the games.
MiniGameDescription const& CatchObjectDescription();
MiniGameDescription const& BerryCatchDescription();
MiniGameDescription const& PenguinCatchDescription();
MiniGameDescription const& CrateloftDescription();
MiniGameDescription const& GantrixDescription();
// What every catch game's round needs from its parameters: its length and
// the score that wins it.
GameParameters::Values const& CatchValues();
