#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The racing game ("DerUvad").
MiniGameDescription const& DerUvadDescription();
