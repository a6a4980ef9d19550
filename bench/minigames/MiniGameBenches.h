#pragma once
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _XUIOBJ;

// The framework for the games that run on it, started once with the
// engine's class table, the bench quad class, its texture and a skin of
// bench visuals: "BenchRobot" (20 x 20), "BenchMole" (60 x 60, with the
// sample mole's named ranges), "BenchItem" (28 x 28), "BenchCatch" (24 x 24),
// "BenchCrate" (a 24 x 24 letter control in "BenchCatch"), the cake's tier, creams
// and decorations (with their show and hide ranges) and the slider a scene
// looks for.
// False when it cannot start.
bool startXui();
// An element of class `cls` with the id `id` and that size, a child of
// `parent` (none: of nothing); null when it cannot be made.
_XUIOBJ* makeElement(const char* cls, _XUIOBJ* parent, const char* id, float width, float height);
// The element and what it holds drawn through the framework.
void drawXuiElement(_XUIOBJ* element);
// The framework's part of the engine's frame for a game: its timers and
// timelines run for `ms`, then `drawn` drawn.
void runXuiFrame(int ms, _XUIOBJ* drawn);

// The title's file `from` written to `to` with the first occurrence of each
// edit's text replaced, in order; false, writing nothing, when one is not
// there.
bool writeEditedFile(const char* from, const char* to, const std::vector<std::pair<std::string, std::string>>& edits);

// What the games' benchmark files keep for the whole run, released by main
// before the framework stops.
void releaseCatchGames();
void releaseTrainGame();

// A game made afresh by `make` for one run of its benchmark, gone at its end
// so that no other game's frame runs its timers; null, the benchmark stopped
// with what `make` said, when it could not be made.
template <class Game>
std::unique_ptr<Game> madeOrStop(benchmark::State& state, Game* (*make)(std::string& error)) {
  std::string error;
  std::unique_ptr<Game> made(make(error));
  if (!made) state.SkipWithError(error.c_str());
  return made;
}
