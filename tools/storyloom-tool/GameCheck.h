#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameSaveWords.h"

struct MiniGameDescription;
class TiXmlElement;
class TitleCheck;

// "game check": each mini-game entry of a title's book as its launch would
// meet it, with the files the title check reads (its configuration, scenes
// and sounds) and the game's own: its configuration files, level, map,
// sprites, cues and HUD.
class GameCheck {
 public:
  explicit GameCheck(TitleCheck& title);
  ~GameCheck();
  GameCheck(const GameCheck&) = delete;
  GameCheck& operator=(const GameCheck&) = delete;

  // One line per mini-game entry of the book with the save words its game
  // uses, "ok" or the first reason its launch would be refused (or that it
  // writes another entry's word), each followed by its warnings; 0 when
  // every entry is ok, 1 otherwise.
  int Run();

  // One mini-game entry of the book (its "Name" and "FilePath" at file:line)
  // as its launch would meet it: "" when nothing would refuse it, otherwise
  // the first reason. `about` gets what the entry is (type, factory name
  // and slot) as far as it was read.
  std::string Entry(const std::string& file, int line, const std::string& name, const std::string& path,
                    std::string* about = nullptr);

  // The mini-game entries of the book description `file`, for their save words.
  std::vector<GameSaveWords::Entry> BookGames(const std::string& file, const TiXmlElement* book) const;

 private:
  struct Launch;
  // The first error the checks added past `errors`, "" for none; it and
  // those after it are taken off the title's errors.
  std::string Reason(std::size_t errors);
  // What an entry of each type launches: a scene (XUI2), the game of a book
  // page (XUI), a world (GE2D); the reason it would be refused, or "".
  std::string CheckSceneGame(Launch& launch, std::size_t errors);
  std::string CheckPageGame(const Launch& launch, std::size_t errors);
  std::string CheckWorldGame(const Launch& launch, std::size_t errors);
  // A configuration file named by the entry's key, as the factory loads it.
  void CheckConfiguration(const Launch& launch, const char* key);
  // The entry's music and its HUD, with a countdown page where the game
  // counts down on it.
  std::string CheckMusic(const Launch& launch, std::size_t errors);
  std::string CheckHud(const Launch& launch, std::size_t errors);
  // A world game's folder key under its node, without a trailing slash;
  // `fallback` (the player's first folder) when the key is missing.
  std::string WorldFolder(const std::string& node, const char* key, const char* fallback) const;
  // A level's map with its texture list and textures, from the folder of
  // "MapPath".
  void CheckMap(const std::string& file, const std::string& textures, const std::string& config, int line);
  // The level's terrain, each entity's sprite (actions, atlases, pages) and
  // motion track, as the world loads them.
  void CheckLevelFiles(const std::string& node, const std::string& level);
  // "" when the sprite of that name in that folder loads whole (actions,
  // atlases, page textures), otherwise what does not.
  std::string SpriteFault(const std::string& folder, const std::string& sprite);
  // What a world game reads from its node before a run: whatever would
  // refuse the run, the sprites and pictures its settings name.
  void CheckWorldKeys(const MiniGameDescription& game, const std::string& node, const std::string& level);
  // A whack-a-mole file's command texts, prepared and run once as "zeb
  // check" runs them; whatever the player traces fails the game.
  void CheckMoleTexts(const std::string& path);
  // The values of its description in the file `named`, as the game reads them.
  void CheckFileValues(const MiniGameDescription& game, const std::string& named);
  // The keys of the file that the game's reading of it never asks for, and
  // those it asks for as another type than they are written: warnings.
  void CheckFileKeys(const MiniGameDescription& game, const std::string& named);
  // The mini-games' cue package (slot 2) as the sequencer loads it, and the
  // sound of every node.
  void CheckGameCues();
  // The cues the game's code plays, each looked up in the cue package of its
  // slot: "" when each is there, else the entry's line naming those missing.
  std::string CheckPlayedCues(const Launch& launch);
  // The cues the game's file names by the keys its description lists, each
  // looked up likewise: an error at the key's line for each one missing.
  void CheckFileCues(const MiniGameDescription& game, const std::string& named);
  // The cues of the package of that slot as the sequencer names them, and
  // its file; no file where the package does not load.
  struct PackageCues {
    std::string file;
    std::set<std::string> names;
  };
  const PackageCues& CuesOf(int package);
  // The names of the book's sound list ("SoundList"), which the sprites'
  // key sounds are found by, and its file; no file where it does not read.
  struct SoundList {
    std::string file;
    std::set<std::string> names;
  };
  const SoundList& BookSounds();
  // An XUI2 entry's scene file ("BathPath" and "XuiFile"), "" without one,
  // and the class of a scene file's root, "" when it does not read.
  std::string GameScene(const std::string& name) const;
  std::string SceneClass(const std::string& path) const;

  TitleCheck& mTitle;
  struct Render;
  std::unique_ptr<Render> mRender;  // made for the first world game
  std::map<int, PackageCues> mPackages;
  std::unique_ptr<SoundList> mSoundList;
  // The size in pixels of the map of the world game being checked, 0 x 0
  // while none has loaded.
  float mMapWidth = 0, mMapHeight = 0;
};
