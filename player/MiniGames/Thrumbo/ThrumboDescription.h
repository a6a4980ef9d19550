#pragma once
#include "MiniGames/MiniGameDescription.h"

// The bongo driving game ("Thrumbo").
MiniGameDescription const& ThrumboDescription();
