#pragma once
#include "UserArchive/ArchiveFileWord.h"
#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// Section 2 of the title save file: a record of words that many parts of the
// player use to remember small facts between runs. The words are numbered 2
// to 23, as their users refer to them; mWord[n] is word n.
class ArchiveMess : public ISerializable, public ProfileData<2> {
 public:
  enum eWord {
    eWord_ReadMode = 2,
    eWord_UserRecord = 3,
    eWord_ActivityInstructionHeard = 4,
    eWord_RestartInstructionHeard = 5,
    eWord_TrainBestTime = 6,
    eWord_MiniGameIndex = 7,
    eWord_MiniGameReturnSpread = 8,
    eWord_MiniGameReturnPage = 9,
    eWord_MiniGameTutorial1 = 10,
    eWord_MiniGameTutorial2 = 11,
    eWord_MiniGameTutorial3 = 12,
    eWord_NextArrowHintDone = 13,
    eWord_MenuArrowHintDone = 14,
    eWord_MiniGameRecord0 = 15,
    eWord_MiniGameRecord1 = 16,
    eWord_MiniGameRecord2 = 17,
    eWord_MiniGameEntrySpread = 18,
    eWord_MiniGameEntryPage = 19,
    eWord_Valid = 20,
    eWord_SavedInMiniGame = 21,
    eWord_LatestPage = 22,
    eWord_LatestSpread = 23,
    eWord_End = 24,
  };
  static constexpr unsigned kFileWords = 20;
  static constexpr int kMiniGameRecords = 3;
  // Spreads a place may name (a book has at most 500 pages) and pages of a spread.
  static constexpr int kSpreadIds = 500;
  static constexpr int kPageIds = 32;
  // Games a book may list, for the mini-game index.
  static constexpr int kMiniGames = 256;

  ArchiveMess();

  int GetLatestSpreadId() const { return mWord[eWord_LatestSpread]; }
  int GetLatestPageId() const { return mWord[eWord_LatestPage]; }
  void SetLatestSpreadId(int spread) { mWord[eWord_LatestSpread] = spread; }
  void SetLatestPageId(int page) { mWord[eWord_LatestPage] = page; }
  void ReserveSpreadAndPageInfo(int spread, int page);
  int GetArchiveValid() const { return mWord[eWord_Valid]; }
  // From the load until the title page asks whether to resume (or the book
  // moves on without asking) and while it asks, the saved place (mode,
  // spread, page and the mini-game it was saved in) is the reader's answer
  // still to come: a save made before the answer writes it as it was read.
  void HoldSavedPlace(bool hold) { mSavedPlaceHeld = hold; }
  bool IsSavedPlaceHeld() const { return mSavedPlaceHeld; }
  // Words 18 and 19 from the engine's current spread and page.
  void SaveCurrentSpreadAndPageForMiniGame();

  // The saved reading mode as its readers take it: above 2 (as unsigned,
  // so also -1) it is mode 1.
  int GetSavedReadMode() const;
  // The record of the current mini-game (word 15 + word 7). Only indexes 0
  // to 2 have one: for any other the getter gives false and the setter
  // stores nothing, both with a trace.
  bool GetMiniGameRecord(int& record) const;
  bool SetMiniGameRecord(int record);
  // The word of the current mini-game's record, or -1 (traced) when its
  // index has none.
  int MiniGameRecordWord() const;
  // The tutorial-seen word of a mini-game, chosen by the last character of
  // its id ('1' word 10, '2' word 11, '3' word 12); null for other ids.
  int* MiniGameTutorialWord(const char* miniGameId);

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override;
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override;

  static ArchiveFileWord FileWord(unsigned index);

  // Words 0 and 1 stand for the record's two bases and hold nothing.
  int mWord[eWord_End];

 private:
  bool mSavedPlaceHeld = false;
};
