#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The step-by-step game of a book page ("StepByStep"), and the cake game
// ("StepByStep2").
MiniGameDescription const& StepByStepDescription();
MiniGameDescription const& StepByStep2Description();
