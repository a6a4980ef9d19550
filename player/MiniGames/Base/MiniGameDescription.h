#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "MiniGames/Base/GameParameters.h"
#include "MiniGames/Base/IMiniGameBase.h"

class ConfigFile;
struct XEntityInitParams;

// What one built-in mini-game is to a book, told once: the name the factory
// makes it by, what its launch must give it, the save words it keeps and,
// for a world game, what it reads from its node and level before a run. The
// factory makes the games from these and "game check" and the tool's key
// tables read them, so a new game is its folder and its description.
struct MiniGameDescription {
  typedef IMiniGameBase* (*Maker)(MiniGameParams const& params, void* owner);
  // The settings naming a file to load: key and value.
  typedef std::vector<std::pair<std::string, std::string>> Settings;

  // The name a book's entry gives the factory; null for a game whose scene
  // is of its own class, which the factory does not make.
  char const* name = nullptr;
  Maker make = nullptr;
  // The root class of the game's scene where the scene is the game.
  char const* sceneClass = nullptr;
  // The entry type that launches it: "XUI2", "GE2D" or "XUI".
  char const* type = "XUI2";
  // An "XUI" game runs on the step-by-step monitor of the page its entry
  // names: the host builds the monitor and the scene is the page's.
  bool runsOnPage() const { return std::strcmp(type, "XUI") == 0; }
  // The parameters it does not start without (present and not empty), and
  // those naming a configuration file it loads at its start.
  std::vector<char const*> required;
  std::vector<char const*> files;
  // The parameter whose file holds its command texts, or its catch
  // parameters; null for none.
  char const* commandTexts = nullptr;
  char const* catchParameters = nullptr;
  // The values a round cannot do without, checked as the game reads them,
  // in the file its parameter `valuesFile` names or, where that is null, in
  // its node: the game refuses to start on the first one out of range, and
  // "game check" with it.
  GameParameters::Values values;
  char const* valuesFile = nullptr;
  // Reads the file of `valuesFile` as the game reads it at its start, for
  // "game check" to learn the keys it asks for and their types; null where
  // the game reads its file otherwise.
  void (*readsFile)(char const* path) = nullptr;
  // It plays its cues from the mini-games' cue package (slot 2).
  bool gameCues = true;
  // A cue its code plays by name, from the package of that slot: 2 the
  // mini-games', 0 the book's. The games play them by these names, and the
  // checks look each one up in the title's cue files.
  struct Cue {
    char const* name;
    int package;
  };
  std::vector<Cue> cues;
  // The keys whose text names a cue it plays, with the package of that
  // slot: of the file of `valuesFile`, or for a world game of its own node
  // (world.ownNode) or else its entry's.
  std::vector<Cue> fileCues;
  // It refuses a HUD without the countdown page "321GO" .. "End321GO".
  bool countdownHud = false;

  // Its words of the save file's miscellaneous section where they are not
  // those of its entry's slot.
  struct SaveWords {
    char const* family = nullptr;  // "the berry game", for the messages
    int tutorial = -1;             // one tutorial word whatever the slot
    int record = -1;               // one record word whatever the slot
    bool recordByPlace = false;    // its best time by its place in the book's list
  } words;

  // What a world game reads before a run, its node current in the file.
  struct World {
    // Why it refuses the run, empty when it runs; the player is null where
    // no level was read.
    std::vector<std::string> (*refusals)(ConfigFile const& node, std::string const& level, bool levelRead,
                                         XEntityInitParams const* player) = nullptr;
    // Why a run that starts may not be won as its settings stand (a warning
    // each: a speed-up may still make up for a slow run), empty when
    // nothing stands in its way; its node current in `node`, the level's
    // entities and player read.
    std::vector<std::string> (*winWarnings)(ConfigFile const& node, std::vector<XEntityInitParams> const& entities,
                                            XEntityInitParams const& player) = nullptr;
    // Why its level does not fit its map (`width` x `height` pixels): the
    // player's start outside it, the finish past its end; the game refuses
    // such a run. Empty when it fits.
    std::vector<std::string> (*mapRefusals)(ConfigFile const& node, float width, float height, float startX,
                                            float startY) = nullptr;
    // The sprites and pictures it loads by the names its settings give.
    Settings (*models)(ConfigFile const& node) = nullptr;
    Settings (*textures)(ConfigFile const& node) = nullptr;
    // Keys of its node that a run needs and no refusal names.
    std::vector<char const*> needed;
    // A node it reads besides its entry's ("Book.Hobrin.Game7."), or null.
    char const* ownNode = nullptr;
    // The factory name of the game a level's player makes it: the chase
    // games share their nodes and levels. Null: its own.
    char const* (*madeAs)(XEntityInitParams const& player) = nullptr;
  } world;

  bool isWorld() const { return world.refusals != nullptr; }

  // The map rule of the games that run to "GameLength" along their map.
  static std::vector<std::string> RunFitsMap(ConfigFile const& node, float width, float height, float startX,
                                             float startY);
  // The settings of those keys that are set, in that order.
  static Settings SetSettings(ConfigFile const& node, std::vector<char const*> const& keys);
};
