#pragma once
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"

class ConfigFile;

// How the games read their configuration: one key by the rules of its type,
// and the values a round cannot do without, checked as the game reads them.
// A game's description lists those values, so that the player's game and the
// checks refuse the same file for the same reason.
class GameParameters {
 public:
  // 0, empty text or (0, 0, 0) for a missing key or one of another type.
  static int ReadInt(ConfigFile const& config, char const* key);
  // Only a float property is taken; anything else leaves value as it is.
  static void ReadFloat(ConfigFile const& config, char const* key, float& value);
  static std::string ReadText(ConfigFile const& config, char const* key);
  // x and y from a pair, z 0.
  static tMath::tVector<float, 3> ReadPair(ConfigFile const& config, char const* key);

  // A value the game needs above 0: a round's length, its goal, a run's
  // distance. `what` names it in the refusal.
  struct Value {
    enum Type { kInt, kFloat };
    char const* key;
    Type type;
    char const* what;
  };
  typedef std::vector<Value> Values;

  // Why `config` refuses the game: for the first value that is missing, of
  // another type than the game reads or not above 0, one line naming its
  // key, what it holds and what the game does with it; "" when every value
  // can be played. `key` gets the refused value's key.
  static std::string Refusal(ConfigFile const& config, Values const& values, std::string* key = nullptr);
};
