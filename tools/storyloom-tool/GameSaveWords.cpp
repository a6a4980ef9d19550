/*
 * Works out which save words a book's mini-game entries use and where these clash. Of starts from
 * the slot in the entry's name and lets the description found by GameOf override it; Text puts the
 * result into words. Judge runs Of over all entries first, then warns where a game's words are not
 * those of its slot, and last compares the entries with each other. A negative word stands for
 * none throughout, and slot 0 for a name without a slot.
 */
#include "GameSaveWords.h"

#include "MiniGames/Factory/MiniGameFactory.h"
#include "UserArchive/ArchiveMess.h"

namespace {

// The last two digits decide first, so 12 and 112 get "th" although they end in 2, while 22 gets
// "nd".
std::string Ordinal(int n) {
  const int tens = n % 100, ones = n % 10;
  const char* suffix = tens >= 11 && tens <= 13 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// The slot of an id as the save file reads it (1-3), 0 for none.
int SlotOf(const std::string& id) {
  ArchiveMess mess;
  const int* word = mess.MiniGameTutorialWord(id.c_str());
  // The archive returns a pointer into its word array, so subtracting the array's start gives the
  // word's index. The first tutorial word becomes slot 1, the one after it slot 2; null becomes 0.
  return word ? static_cast<int>(word - mess.mWord) - ArchiveMess::eWord_MiniGameTutorial1 + 1 : 0;
}

int SlotTutorial(int slot) { return ArchiveMess::eWord_MiniGameTutorial1 + slot - 1; }
// Slots count from 1, so slot 1 has the word eWord_MiniGameRecord0 and slot 3 the one two further
// on. SlotOfRecord undoes this.
int SlotRecord(int slot) { return ArchiveMess::eWord_MiniGameRecord0 + slot - 1; }
int SlotOfTutorial(int word) { return word - ArchiveMess::eWord_MiniGameTutorial1 + 1; }
int SlotOfRecord(int word) { return word - ArchiveMess::eWord_MiniGameRecord0 + 1; }

std::string Place(const GameSaveWords::Entry& e) { return e.file + ":" + std::to_string(e.line) + ": "; }
std::string At(const GameSaveWords::Entry& e) { return Place(e) + "warning: "; }

}  // namespace

MiniGameDescription const* GameSaveWords::GameOf(const Entry& entry) {
  // The scene of an XUI2 entry is the game when its class is one of its own.
  MiniGameDescription const* game = entry.type == "XUI2" ? MiniGameFactory::DescribeScene(entry.sceneClass) : nullptr;
  // A scene class that is no game's own falls back to the entry's factory name, as do the other
  // entry types. The type must then match the description's, or the entry counts as no known game.
  if (!game) game = MiniGameFactory::Describe(entry.game);
  return game && entry.type == game->type ? game : nullptr;
}

GameSaveWords::Words GameSaveWords::Of(const Entry& entry) {
  Words words;
  const int slot = SlotOf(entry.name);
  // Set before the game is looked up, so an entry whose game is unknown still has the tutorial
  // word of its slot.
  if (slot) words.tutorial = SlotTutorial(slot);
  MiniGameDescription const* game = GameOf(entry);
  // A game's own scene keeps its words; another scene of its name does not.
  if (!game || !game->words.family || (game->sceneClass && entry.sceneClass != game->sceneClass)) return words;
  const MiniGameDescription::SaveWords& own = game->words;
  words.family = own.family;
  // A word fixed by the game replaces the slot's; the flag lets Judge tell it from one that came
  // from the slot.
  if (own.tutorial >= 0) {
    words.tutorial = own.tutorial;
    words.fixedTutorial = true;
  }
  if (own.record >= 0) {
    words.record = own.record;
    words.fixedRecord = true;
  }
  if (own.recordByPlace) {
    words.recordByPlace = true;
    // Places count from 0: the second entry has place 1 and gets eWord_MiniGameRecord0 + 1, the
    // word of slot 2. A place outside the range leaves `record` unchanged.
    if (entry.place >= 0 && entry.place < ArchiveMess::kMiniGameRecords)
      words.record = ArchiveMess::eWord_MiniGameRecord0 + entry.place;
  }
  return words;
}

std::string GameSaveWords::Text(const Words& words) {
  std::string text;
  if (words.tutorial >= 0) text = std::to_string(words.tutorial) + " tutorial";
  // With both words the text reads like "save words 4 tutorial, 9 record"; with neither it stays
  // empty, without the leading words.
  if (words.record >= 0) text += (text.empty() ? "" : ", ") + std::to_string(words.record) + " record";
  return text.empty() ? text : "save words " + text;
}

std::vector<GameSaveWords::Verdict> GameSaveWords::Judge(const std::vector<Entry>& entries) {
  std::vector<Words> words;
  for (const Entry& e : entries) words.push_back(Of(e));
  // Verdicts and words share the index of their entry, so verdict i belongs to entries[i].
  std::vector<Verdict> verdicts(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Words& w = words[i];
    Verdict& v = verdicts[i];
    const int slot = SlotOf(e.name);
    if (slot && w.fixedTutorial && w.tutorial != SlotTutorial(slot))
      v.warnings.push_back(At(e) + e.name + ": " + w.family + " always keeps its tutorial in word " +
                           std::to_string(w.tutorial) + " (slot " + std::to_string(SlotOfTutorial(w.tutorial)) +
                           "'s), not in word " + std::to_string(SlotTutorial(slot)) + " of its slot " +
                           std::to_string(slot) + ": give it slot " + std::to_string(SlotOfTutorial(w.tutorial)));
    // A fixed word below the first record word belongs to no slot, so there is no slot to
    // recommend and no warning.
    if (slot && w.fixedRecord && w.record >= ArchiveMess::eWord_MiniGameRecord0 && w.record != SlotRecord(slot))
      v.warnings.push_back(At(e) + e.name + ": " + w.family + " always keeps its best score in word " +
                           std::to_string(w.record) + " (slot " + std::to_string(SlotOfRecord(w.record)) +
                           "'s), not in word " + std::to_string(SlotRecord(slot)) + " of its slot " +
                           std::to_string(slot) + ": give it slot " + std::to_string(SlotOfRecord(w.record)));
    // The place counts from 0 and the slot from 1. An entry second in the list with slot 3 has
    // place 1, and 2 != 3 brings the warning.
    if (slot && w.recordByPlace && e.place + 1 != slot) {
      const std::string by = At(e) + e.name + ": " + w.family +
                             " keeps its best time by its place in the book's list, " + Ordinal(e.place + 1) +
                             ", not by its slot " + std::to_string(slot) + ": ";
      v.warnings.push_back(by +
                           (w.record >= 0 ? "in word " + std::to_string(w.record) + " (slot " +
                                                std::to_string(SlotOfRecord(w.record)) + "'s), not in word " +
                                                std::to_string(SlotRecord(slot))
                                          : std::string("a place past the third has no record word, so it "
                                                        "keeps no best and every run is against the default")) +
                           "; list the entries in the order of their digits");
    }
  }
  // A word two games write: each game's value is the other's.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = 0; j < entries.size(); ++j) {
      // Pairs are visited both ways round, so both entries of a clash get a message. Each keeps
      // the first one found, in list order, and for one partner the tutorial word is compared
      // before the record word.
      if (i == j || !verdicts[i].clobbers.empty()) continue;
      const std::string other = entries[j].name + " (" + entries[j].game + ")";
      if (words[i].tutorial >= 0 && words[i].tutorial == words[j].tutorial)
        verdicts[i].clobbers = Place(entries[i]) + "save word " + std::to_string(words[i].tutorial) +
                               ", its tutorial word, is also " + other +
                               "'s: a tutorial seen in one game is skipped unheard in the other";
      else if (words[i].record >= 0 && words[i].record == words[j].record)
        verdicts[i].clobbers = Place(entries[i]) + "save word " + std::to_string(words[i].record) +
                               ", its record word, is also " + other + "'s: each game overwrites the other's best";
    }
  return verdicts;
}
