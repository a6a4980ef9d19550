#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameSaveWords.h"

class TiXmlElement;

// "title check": every file a title's configuration, book description,
// spreads, scenes and skins name, loaded by the reader the player loads it
// with, and the values the player reads checked against what they can mean.
// Each problem is one line "FILE:LINE: what is wrong" (line 0 where no line
// applies); warnings are kept apart and do not fail the check.
class TitleCheck {
 public:
  explicit TitleCheck(const std::string& titleFolder);
  ~TitleCheck();
  TitleCheck(const TitleCheck&) = delete;
  TitleCheck& operator=(const TitleCheck&) = delete;
  // Prints the errors, then the warnings, then a count; 0 when there is no
  // error, 1 otherwise.
  int Run();

  // "game check": one line per mini-game entry of the book with the save
  // words its game uses, "ok" or the first reason its launch would be refused
  // (or that it writes another entry's word), each followed by its warnings;
  // 0 when every entry is ok, 1 otherwise.
  int RunGames();

  // One mini-game entry of the book (its "Name" and "FilePath" at file:line)
  // as its launch would meet it: "" when nothing would refuse it, otherwise
  // the first reason. `about` gets what the entry is (type, factory name
  // and slot) as far as it was read.
  std::string GameCheck(const std::string& file, int line, const std::string& name, const std::string& path,
                        std::string* about = nullptr);

 private:
  struct Setting {
    std::string value;
    int line = 0;
  };

  void Error(const std::string& file, int line, const std::string& what);
  void Warning(const std::string& file, int line, const std::string& what);

  bool Open();
  bool CheckConfig();
  void CheckConfigFiles();
  void CheckBook();
  void CheckSpread(int id, const std::string& path, int line);
  void CheckControls(const std::string& file, const TiXmlElement* group, const std::set<std::string>& ids,
                     bool inQuestion, const std::string& audioFolder);
  void CheckPage(const std::string& file, int spread, const TiXmlElement* page);
  // What the book's pages, activities and games let the reader reach: the
  // badges' goals and the levelling settings.
  void CheckAchievements();
  void CheckLevelling();
  // A scene or skin file: read as the framework reads it, then its
  // pictures, fonts and key frames. The ids of its elements go to `ids`.
  bool CheckScene(const std::string& path, const std::string& from, int line, std::set<std::string>* ids);
  void CheckPicture(const std::string& path, const std::string& from, int line);
  void CheckSound(const std::string& path, const std::string& from, int line);
  // The mini-games' cue package (slot 2) as the sequencer loads it, and the
  // sound of every node.
  void CheckGameCues();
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
  // What the game's family reads from its node before a run: whatever
  // would refuse the run, the sprites and pictures its settings name.
  void CheckWorldKeys(const std::string& game, const std::string& node, const std::string& level);
  // A whack-a-mole file's command texts, prepared and run once as "zeb
  // check" runs them; whatever the player traces fails the game.
  void CheckMoleTexts(const std::string& path);
  // An XUI2 entry's scene file ("BathPath" and "XuiFile"), "" without one,
  // and the class of a scene file's root, "" when it does not read.
  std::string GameScene(const std::string& name) const;
  std::string SceneClass(const std::string& path) const;
  // The mini-game entries of the book description `file`, for their save words.
  std::vector<GameSaveWords::Entry> BookGames(const std::string& file, const TiXmlElement* book) const;
  struct Render;
  std::unique_ptr<Render> mRender;  // made for the first world game
  // The title-relative path of a path the title names, or "" (an error at
  // from:line) for one outside the folder.
  std::string Resolved(const std::string& path, const std::string& from, int line);
  bool Exists(const std::string& path) const;
  const Setting* Find(const std::string& key) const;

  std::string mTitle;
  std::string mBook;
  std::map<std::string, Setting> mConfig;  // "Root.StartBook" -> value and line
  std::map<std::string, int> mNodeLines;   // "Book.B.Achievements.1" -> line
  std::set<std::string> mChecked;          // files that loaded (a faulty one is reported wherever it is named)
  std::map<std::string, std::vector<std::string>> mSceneFaults;  // what the walk of a scene found
  std::set<std::string> mVisuals;          // every look of the title's skins
  struct VisualUse {
    std::string file;
    int line;
    std::string name;
  };
  std::vector<VisualUse> mVisualUses;  // each look a scene names, checked once every skin is read
  std::set<int> mSpreadIds;
  // What the spreads hold, for the badges and the levels.
  struct Activity {
    int level;
    int id;
    std::set<int> questions;
  };
  std::vector<Activity> mActivities;
  std::set<std::string> mPages;          // "spread_page" of every page
  std::set<std::string> mActivityPages;  // "spread_page" of every page with an activity
  int mGlossaryPages = 0;
  std::set<std::string> mMiniGames;     // the names of the book's games
  std::vector<std::string> mErrors;
  std::vector<std::string> mWarnings;
};
