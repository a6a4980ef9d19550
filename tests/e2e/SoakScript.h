#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A zuli-host event script of random play for a soak: taps, drags (swipes
// among them), held keys and runs of tilt samples, with idle frames between
// them. The same seed gives the same script. It holds no exit, suspend,
// power or state events, so a run lasts as long as its --frames.
//
// Given a title's games, the script goes through them in rounds: each game
// launched from the reader's menu, one after the other, then each from its
// page on the games spread, read on one's own, with random play inside
// every game and in the book before each run of them. A run with games
// ends on the book's first spread.
namespace SoakScript {

// A directed step: a tap at (x, y), or the key `mask` pressed when it is
// not 0; then `wait` frames before the next step.
struct Step {
  int x = 0, y = 0;
  unsigned mask = 0;
  long wait = 0;
};

// What a round needs to know of a title.
struct Title {
  // The number of mini-games, 0 to 3; 0 plays the book alone.
  int games = 0;
  // From a page of the book with nothing over it to the first game's page
  // on the games spread.
  std::vector<Step> toFirstGame;
  // Per game: the frames of a visit from its launch to the steps that leave
  // it, long enough for a game of its own to end with its time.
  std::vector<long> visitFrames;
  // For a title with a game that nothing leaves while it plays (a world
  // game's HUD has its exit on its result card alone): the frames from its
  // start button to its result card at the longest (its tutorial, countdown
  // and round, which ends by time). The steps that bring the book back
  // before a scripted launch or the reading tab wait that long between their
  // two passes. 0 when every game has a way out in every state.
  long waitOut = 0;
};

// A game's visit in the script: its launch at `from` (the first step of
// its road), the steps that leave it at `to`.
struct Visit {
  int game = 0;  // 1 to 3
  bool fromMenu = false;
  long from = 0, to = 0;
};

struct Script {
  std::string events;
  std::vector<Visit> visits;
};

// The script's events lie in frames 1 to `frames`; every touch is released
// and every key let go by the last frame.
Script Make(uint64_t seed, long frames, const Title& title = Title());

// The frames a round of `title` takes, with the steps that end a run.
long RoundFrames(const Title& title);

}  // namespace SoakScript
