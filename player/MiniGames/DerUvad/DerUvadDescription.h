#pragma once
#include "MiniGames/MiniGameDescription.h"

// The racing game ("DerUvad").
MiniGameDescription const& DerUvadDescription();
