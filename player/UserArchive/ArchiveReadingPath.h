#pragma once
#include <cstdint>

#include "UserArchive/ArchiveBitSet.h"
#include "UserArchive/ArchiveFileWord.h"
#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// Section 4 of the title save file: the reader's way through a branching
// book. Spreads count from 0 and pages from 1 (page p is bit p - 1). Every
// number from a caller or the file is kept inside the capacities: spreads
// 0..31 in the spread sets, 0..15 with page state, 32 pages a spread, 32
// branch records of 4 choices, 8 mini-game choices, clues 0..7.
class ArchiveReadingPath : public ISerializable, public ProfileData<4> {
 public:
  enum MINIGAME_CHOICE_TYPE : int { eMiniGameChoice_Count = 8 };

  static constexpr unsigned kFileWords = 270;
  static constexpr int kSpreads = 32;
  static constexpr int kPagedSpreads = 16;
  static constexpr int kPagesPerSpread = 32;
  static constexpr int kBranches = 32;
  static constexpr int kChoicesPerBranch = 4;
  static constexpr int kClues = 8;

  struct PageState {
    int pageCount = 0;
    ArchiveBitSet<1> visited;
  };
  struct BranchRecord {
    int branchSpread = 0;
    int selectedSpread = 0;
    int choice[kChoicesPerBranch] = {-1, -1, -1, -1};
    int choiceCount = 0;
  };

  ArchiveReadingPath();

  void pushBranchSelectionInfo(int branchSpread, int selectedSpread, int count, const int* choices);
  int getBranchSelectSpreadId(int spread) const;
  int hasBranchPopupOnSpread(int spread) const;
  int getNextSpreadId(int spread) const;
  int getPreviousSpreadId(int spread) const;
  // `page` is the page number minus 1.
  void setPageVisited(int spread, int page);
  void checkIfSpreadVisited(int spread);
  void setMinigameChoiceId(MINIGAME_CHOICE_TYPE type, int id);
  // For callers that know their type is 0..7; another type is still refused,
  // with a trace.
  void setMinigameChoiceIdForce(MINIGAME_CHOICE_TYPE type, int id);
  int getMinigameChoiceId(MINIGAME_CHOICE_TYPE type) const;
  int decideCurStoryClueIndex();

  // The spread and page accessors of the engine's facade.
  bool IsSpreadVisited(int spread) const { return mVisitedSpreads.Test(spread); }
  bool IsSpreadOnPath(int spread) const { return mPathSpreads.Test(spread); }
  void SetSpreadOnPath(int spread);
  void ClearSpreadVisitData(int spread);
  // Counts above 32 count as 32; a negative count marks a spread that is
  // complete at once.
  void SetPageNumOnSpread(int spread, int count);
  bool IsPageVisited(int spread, int page) const;

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override;
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override;

  static ArchiveFileWord FileWord(unsigned index);

  int mReserved;
  ArchiveBitSet<1> mVisitedSpreads;
  ArchiveBitSet<1> mPathSpreads;
  PageState mPageState[kPagedSpreads];
  int mClueIndex;
  bool mBranchRecording;   // not stored; set by the engine at every start
  int mCulpritIndex = -1;  // not stored; set by the engine at every start
  int mBranchCount;
  BranchRecord mBranch[kBranches];
  int mMiniGameChoice[eMiniGameChoice_Count];
  ArchiveBitSet<1> mUsedClues;

 private:
  // The branch count as an index bound, whatever was stored in it.
  int recordedBranches() const;
  void forgetSpread(int spread);
};
