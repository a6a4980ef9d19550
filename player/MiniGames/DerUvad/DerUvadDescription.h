#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

#include <string>

// The racing game ("DerUvad").
MiniGameDescription const& DerUvadDescription();

// The race's refusal of a level without a racer as its player, in the one
// wording the game and its check use.
std::string DerUvadNoRacerRefusal(std::string const& level);
