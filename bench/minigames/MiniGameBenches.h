#pragma once

struct _XUIDC;

// The framework for the games that run on it, started once with the
// engine's class table, the bench quad class, its texture and a skin of
// bench visuals: "BenchRobot" (20 x 20), "BenchMole" (60 x 60, with the
// sample mole's named ranges), "BenchItem" (28 x 28), "BenchCatch" (24 x 24),
// "BenchCrate" (a 24 x 24 letter control in "BenchCatch"), the cake's tier, creams
// and decorations (with their show and hide ranges) and the slider a scene
// looks for.
// False when it cannot start.
bool startXui();
_XUIDC* xuiBenchDC();

// What the games' benchmark files keep for the whole run, released by main
// before the framework stops.
void releaseCatchGames();
void releaseTrainGame();
