#pragma once

// What a round earns: a badge or a best only for a round the child played.
// A round left alone can come to its end by itself (a runner driving on to
// the finish, a train rolling into the station) and earns nothing then; a
// round played, however badly, earns what its game gives. Every game counts
// its badge and keeps its best through here.
class MiniGameRound {
 public:
  // A round starts (its countdown, or the game being made): what the child
  // did before is not the round's.
  static void Begin();
  // Whether the child touched, dragged, held a button or tilted the
  // handheld since the round began.
  static bool Played();
  // The running game's badge, for a played round.
  static void CountBadge();
  // A best kept in the title save file's word, for a played round.
  static void KeepBest(int word, int value);
};
