#pragma once
#include "MiniGames/MiniGameDescription.h"

// The whack-a-mole game ("WhackAMole").
MiniGameDescription const& WhackAMoleDescription();
