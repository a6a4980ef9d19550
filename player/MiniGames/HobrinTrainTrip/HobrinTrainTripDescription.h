#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

class HobrinMiniGameConfig;
struct XEntityInitParams;

// The train game ("HobrinTrainTrip").
MiniGameDescription const& HobrinTrainTripDescription();

// Why the train refuses its run: its distance and, with the level's player
// (null where no level was read), one that is no train.
std::vector<std::string> TrainRefusals(HobrinMiniGameConfig const& config, XEntityInitParams const* player);
