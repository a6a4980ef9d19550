#pragma once

// What the games' benchmark files keep for the whole run, released by main
// before the program ends.
void releaseCatchGames();
void releaseTrainGame();
