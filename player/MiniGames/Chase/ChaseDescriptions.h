#pragma once
#include <string>

#include "MiniGames/Base/MiniGameDescription.h"

// The chase games: the tow truck's and the dog's ("VozozerAderi") and
// Skelvane's ("SkelvaneWorld"), which share their nodes' keys.
MiniGameDescription const& VozozerAderiDescription();
MiniGameDescription const& SkelvaneDescription();

// A chase level's player runs: the tow truck, Skelvane or the dog.
bool IsChaseRunner(std::string const& type);
// What a chase's run needs from its node: its time and its length.
GameParameters::Values const& ChaseValues();
// The sprites a runner loads by name from its node besides its level's.
MiniGameDescription::Settings RunnerModels(ConfigFile const& node);
