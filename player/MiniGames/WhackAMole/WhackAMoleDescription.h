#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The whack-a-mole game ("WhackAMole").
MiniGameDescription const& WhackAMoleDescription();
