#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConfigKeys.h"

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

 private:
  friend class GameCheck;  // reads the configuration and files as the title check reads them
  using Setting = ConfigKeys::Setting;

  void Error(const std::string& file, int line, const std::string& what);
  void Warning(const std::string& file, int line, const std::string& what);

  bool Open();
  // Opens the title with the scene framework and the sound system, reads the
  // configuration (its errors printed, 1, when it does not read) and runs
  // `body` on it, whose status it returns.
  int WithConfig(const std::function<int()>& body);
  bool CheckConfig();
  void CheckConfigFiles();
  void CheckBook();
  void CheckSpread(int id, const std::string& path, int line);
  // A game entry's intro and outro spread: its scene and skin with their pictures.
  void CheckGameSpread(const std::string& book, const TiXmlElement* entry);
  // The menu's contents pictures, one a page, and its game buttons' pictures,
  // one a game entry, as "Root.HUDPreview" and "Root.HUDMiniGamePreview" name them.
  void CheckMenuPictures();
  // The menu's buttons: one contents button ("PreviewButtonN") a page and
  // one game button ("MiniGameButtonN") a game entry.
  void CheckMenuButtons(const std::string& ui, int pages);
  // The scene the overlay's menu arrow opens, or "".
  std::string MenuScene(const std::string& ui) const;
  // What a child can press: every button of the overlay and the menu inside
  // the screen, the contents' page buttons in the room the player's grid
  // gives them and each opening a spread the book lists, and no page button
  // for a page the book lacks.
  void CheckMenuScreen(const std::string& ui, int pages);
  // A text a child reads, measured once every file is read against the box
  // that shows it: `element` of the skin's look `visual`, in its font, as
  // the player lays it out. A text cut is a warning at file:line.
  void MeasureLater(const std::string& file, int line, const std::string& what, const std::string& visual,
                    const std::string& element, const std::string& text);
  void MeasureTexts();
  void CheckControls(const std::string& file, const TiXmlElement* group, const std::set<std::string>& ids,
                     bool inQuestion, const std::string& audioFolder);
  void CheckPage(const std::string& file, int spread, const TiXmlElement* page);
  // Each glossary word of a page against the word its "SubId" numbers in the
  // story text it names, at the same level.
  void CheckGlossaryWords(const std::string& file, const TiXmlElement* page);
  // Every story text of a page is said and lit: it carries word times, and
  // a sound says it (a narration on its page at its level, the question's
  // own sound for a question's words), as the player lights the words it
  // plays.
  void CheckPageSpeaks(const std::string& file, const TiXmlElement* page);
  // The pages of a spread: each id once, from 1 without gaps.
  void CheckPageIds(const std::string& file, const TiXmlElement* spread);
  // A question of answer buttons (type 0): one of them must be the right
  // answer, or it is asked for ever and its level and badges never come.
  void CheckQuestion(const std::string& file, const TiXmlElement* question);
  // A story text's narration times, each the time its word is reached.
  void CheckWordTimes(const std::string& file, int line, const char* times);
  // The same times against the length of the narration they light the words of.
  void CheckTimesWithin(const std::string& file, int line, const char* times, const std::string& narration);
  // "1, 2", the pages read of a spread, or "none".
  std::string PagesOf(int spread) const;
  // A text the reader sees, for characters the fonts hold no glyph for.
  void CheckDrawable(const std::string& file, int line, const char* what, const char* text);
  // What the book's pages, activities and games let the reader reach: the
  // badges' goals and the levelling settings.
  void CheckAchievements();
  // The reward spread's badge board: each badge it shows ("F_Badges_N")
  // defined in the configuration.
  void CheckBadgeBoard(const std::string& scene);
  void CheckLevelling();
  // MetaInfo.json: a title other than the starter with the starter's ids
  // would be told from it by nothing in a parent's report.
  void CheckIds();
  // A scene or skin file: read as the framework reads it, then its
  // pictures, fonts and key frames. The ids of its elements go to `ids`.
  bool CheckScene(const std::string& path, const std::string& from, int line, std::set<std::string>* ids);
  void CheckPicture(const std::string& path, const std::string& from, int line);
  void CheckSound(const std::string& path, const std::string& from, int line);
  // A font a scene names by its name in Data/Fonts, loaded as the player loads it.
  void CheckFont(const std::string& name, const std::string& from, int line);
  static std::string Quoted(const std::string& path);
  // "the sound P is missing"; `of` follows the path (" of \"K\""). A path
  // with a name that has a space at its start or end, which an author does
  // not see, is quoted and the name told.
  static std::string Missing(const std::string& what, const std::string& path, const std::string& of = "");
  // The title-relative path of a path the title names, or "" (an error at
  // from:line) for one outside the folder.
  std::string Resolved(const std::string& path, const std::string& from, int line);
  bool Exists(const std::string& path) const;
  const Setting* Find(const std::string& key) const;

  std::string mTitle;
  std::string mBook;
  std::map<std::string, Setting> mConfig;                    // "Root.StartBook" -> value and line
  std::map<std::string, int> mNodeLines;                     // "Book.B.Achievements.1" -> line
  std::map<std::string, std::pair<int, int>> mPictureSizes;  // width and height of every picture that decoded
  std::set<std::string> mFonts;                              // fonts loaded, or told once
  std::set<std::string> mChecked;  // files that loaded (a faulty one is reported wherever it is named)
  std::map<std::string, std::vector<std::string>> mSceneFaults;  // what the walk of a scene found
  std::set<std::string> mVisuals;                                // every look of the title's skins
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
  std::set<std::string> mPages;  // "spread_page" of every page
  struct Choice {
    std::string file;
    int line;
    int spread, page;
  };
  std::vector<Choice> mChoices;          // every branch choice, checked once every spread is read
  std::set<std::string> mActivityPages;  // "spread_page" of every page with an activity
  int mGlossaryPages = 0;
  std::set<std::string> mMiniGames;  // the names of the book's games
  struct Measured {
    std::string file;
    int line;
    std::string what, visual, element, text;
    // A story text's scene and skin: the box is the scene's element, laid
    // out as the player lays out its story texts.
    std::string scene, skin;
  };
  std::string mPageScene, mPageSkin;  // of the spread being read
  std::vector<Measured> mMeasured;
  std::vector<std::string> mErrors;
  std::vector<std::string> mWarnings;
};
