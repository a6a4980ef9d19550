#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The bongo driving game ("Thrumbo").
MiniGameDescription const& ThrumboDescription();
