#pragma once
#include "MiniGames/MiniGameDescription.h"

// The step-by-step game of a book page ("StepByStep"), and the cake game
// ("StepByStep2").
MiniGameDescription const& StepByStepDescription();
MiniGameDescription const& StepByStep2Description();
