#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The games the build found, in the order it met them, and a null after the
// last: the build writes the table from each game family's storyloom_game()
// (MiniGames/Games.cmake), so no source lists the games.
typedef MiniGameDescription const& (*MiniGameTableEntry)();
extern MiniGameTableEntry const kMiniGameTable[];
