#pragma once
#include <string>
#include <vector>

struct MiniGameDescription;

// The words of the title save file's miscellaneous section that a book's
// mini-game entry reads and writes, as its game really does: most games keep
// their tutorial word by the entry's slot (the digit its id ends in), but the
// bongo car and the train always use slot 3's, the berry game always keeps
// its best score in slot 3's record word, the train its best time in a word
// of its own, and the chase games' and the race's best time follow the
// entry's place in the book's list, as the games' descriptions tell.
// "game check" and "title check" print and judge them from here.
class GameSaveWords {
 public:
  struct Entry {
    std::string name;        // the id, "MiniGame2"
    int place = 0;           // from 0, in the book description's list
    std::string type;        // "XUI", "XUI2", "GE2D"
    std::string game;        // the factory name
    std::string sceneClass;  // an XUI2 scene's root class
    std::string file;        // the book description and the entry's line there
    int line = 0;
  };

  struct Words {
    int tutorial = -1;  // -1: none
    int record = -1;
    std::string family;          // "the berry game", for the messages; "" for a game that keeps the slot's words
    bool fixedTutorial = false;  // the same word whatever the slot
    bool fixedRecord = false;
    bool recordByPlace = false;
  };

  // The built-in game an entry launches: an XUI2 entry's scene of a game's
  // own class, else its factory name, of the type it is launched by; null
  // for none.
  static MiniGameDescription const* GameOf(const Entry& entry);
  static Words Of(const Entry& entry);
  // "save words 10 tutorial, 17 record", "" when it has none.
  static std::string Text(const Words& words);

  // Per entry, in the entries' order: the warnings where its slot and its
  // words disagree ("FILE:LINE: warning: ..."), and why it fails when it
  // writes a word another entry of the book writes too ("" when none).
  struct Verdict {
    std::vector<std::string> warnings;
    std::string clobbers;
  };
  static std::vector<Verdict> Judge(const std::vector<Entry>& entries);
};
