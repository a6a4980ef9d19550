#pragma once
#include <functional>
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/ZebCommand.h"

class ConfigFile;

// The command texts of a whack-a-mole file, prepared as the game prepares
// them, each run once with a recording stand-in as the running game.
class ZebCheck {
 public:
  struct Text {
    std::string key;
    MoleCommand text;
    // Mole phase texts run for a mole; the hammer's and the timed ones not.
    bool withMole;
  };

  // The phase texts of every type under "MoleTypes" ("refer " and "import "
  // followed, comments dropped), the hammer's four texts (prepared, no
  // "refer "), and the texts of "HUD.TimeEvents" as they stand.
  static std::vector<Text> Collect(ConfigFile& file);
  // Runs the text: each command it ran with its parameters ("call: ..."),
  // and what it asked of the game ("game: ...").
  static std::vector<std::string> Run(Text const& text);

  // What the player traced while `run` ran, every trace let through.
  static std::string TracesOf(std::function<void()> const& run);
};
