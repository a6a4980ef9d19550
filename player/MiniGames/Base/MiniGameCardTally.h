#pragma once
#include <string>

// What a result card says of a round whose score mixes kinds, for every
// game: the things its words name, counted ("3 berries!"), and the bonuses
// and the things that cost a point named apart on a line of their own ("a
// star too!", "a worm got in"), never folded into the count; the bar keeps
// the score, which decides the round.
struct MiniGameCardTally {
  // How the card names a game's bonus and its cost, each in the singular
  // ("star", "rock"); costGone follows the cost ("got in"), costGoneShort
  // when a bonus comes before it ("in").
  struct Words {
    char const* bonus;
    char const* cost;
    char const* costGone = "got in";
    char const* costGoneShort = "in";
  };

  int things = 0;
  int bonuses = 0;
  int costs = 0;

  // A thing taken for that score: one point is a thing the card counts,
  // more is a bonus, none or less a cost.
  void Take(int score);
  void Clear() { things = bonuses = costs = 0; }
  // The words of the card's line beside the count, empty when the round
  // took only the things counted.
  std::string MoreWords(Words const& words) const;
  // The count into the HUD's label "CardCount" and the words into its
  // "CardMore", where the HUD has them.
  void Show(Words const& words) const;
};
