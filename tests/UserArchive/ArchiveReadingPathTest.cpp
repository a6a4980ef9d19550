// The reading path: the way along branches, visits, bounds and loading.
#include "UserArchive/ArchiveReadingPath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ArchiveTestSupport.h"
#include "Base/Trace.h"

namespace {

// Exercises the order in which spreads follow each other, the marks for read pages and spreads,
// and the limits of the tables behind them. SetUp records one branch on spread 2 with the choices
// 3 and 4, of which 4 is selected, and most expected numbers follow from that. Page marks complete
// a spread, a completed or on-path spread becomes a possible predecessor, and the recorded branch
// decides the successor. Later tests overfill the tables, load a file image with bad counts, and
// draw story clues from a path of their own.
class ArchiveReadingPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    // Has to be on before the push: without recording, pushBranchSelectionInfo stores nothing.
    mPath.mBranchRecording = true;
    const int choices[] = {3, 4};
    mPath.pushBranchSelectionInfo(2, 4, 2, choices);
  }
  void TearDown() override { setTraceLevel(mTraceLevel); }

  // Marks every page of a spread of `pages` pages.
  void readSpread(int spread, int pages) {
    // The page count comes first because a spread is judged complete against it while its pages
    // are marked.
    mPath.SetPageNumOnSpread(spread, pages);
    for (int p = 0; p < pages; ++p) mPath.setPageVisited(spread, p);
  }

  unsigned mTraceLevel = getTraceLevel();
  ArchiveReadingPath mPath;
};

TEST_F(ArchiveReadingPathTest, NeighboursFollowTheRecordedBranch) {
  EXPECT_EQ(4, mPath.getBranchSelectSpreadId(2));
  EXPECT_EQ(1, mPath.hasBranchPopupOnSpread(2));
  EXPECT_EQ(0, mPath.hasBranchPopupOnSpread(3));
  // The selected choice is followed, so 3 is skipped.
  EXPECT_EQ(4, mPath.getNextSpreadId(2));
  EXPECT_EQ(5, mPath.getNextSpreadId(4)) << "the spread after the last choice";
  // Spread 3 is a choice too, though not the selected one; both choices continue after the last of
  // them, at 4 + 1.
  EXPECT_EQ(5, mPath.getNextSpreadId(3));
  EXPECT_EQ(1, mPath.getNextSpreadId(0));
  EXPECT_EQ(-1, mPath.getPreviousSpreadId(4)) << "nothing visited yet";
  // Being on the path is enough to count as a predecessor; no page of spread 2 has been read.
  mPath.SetSpreadOnPath(2);
  EXPECT_EQ(2, mPath.getPreviousSpreadId(4));
  EXPECT_EQ(-1, mPath.getPreviousSpreadId(0));
  readSpread(1, 1);
  EXPECT_EQ(2, mPath.getPreviousSpreadId(5)) << "the nearest spread read or on the path";
}

TEST_F(ArchiveReadingPathTest, WithoutRecordingSpreadsFollowInOrder) {
  ArchiveReadingPath path;
  const int choices[] = {3, 4};
  path.pushBranchSelectionInfo(2, 4, 2, choices);
  EXPECT_EQ(0, path.mBranchCount);
  for (int s : {0, 2, 4, 9}) {
    EXPECT_EQ(s + 1, path.getNextSpreadId(s));
    EXPECT_EQ(s - 1, path.getPreviousSpreadId(s));
  }
  EXPECT_EQ(-1, path.getBranchSelectSpreadId(2));
  // There is no number after INT_MAX or before INT_MIN, so both stay where they are instead of
  // overflowing.
  EXPECT_EQ(INT_MAX, path.getNextSpreadId(INT_MAX));
  EXPECT_EQ(INT_MIN, path.getPreviousSpreadId(INT_MIN));
}

TEST_F(ArchiveReadingPathTest, CompletingOneChoiceForgetsTheOther) {
  readSpread(4, 1);
  mPath.SetSpreadOnPath(4);
  ASSERT_TRUE(mPath.IsSpreadVisited(4));
  mPath.SetPageNumOnSpread(3, 2);
  mPath.setPageVisited(3, 1);
  EXPECT_FALSE(mPath.IsSpreadVisited(3)) << "one page of two";
  // Completes spread 3. As 3 and 4 are choices of the same branch, this takes away the visited
  // mark, the path mark and the page marks of 4.
  mPath.setPageVisited(3, 0);
  EXPECT_TRUE(mPath.IsSpreadVisited(3));
  EXPECT_FALSE(mPath.IsSpreadVisited(4));
  EXPECT_FALSE(mPath.IsSpreadOnPath(4));
  EXPECT_FALSE(mPath.IsPageVisited(4, 0));
}

TEST_F(ArchiveReadingPathTest, ASpreadIsVisitedOnceAllItsPagesAre) {
  mPath.SetPageNumOnSpread(6, 3);
  mPath.setPageVisited(6, 2);
  EXPECT_FALSE(mPath.IsSpreadVisited(6));
  mPath.setPageVisited(6, 0);
  mPath.setPageVisited(6, 1);
  EXPECT_TRUE(mPath.IsSpreadVisited(6));
  mPath.SetPageNumOnSpread(7, 0);
  mPath.setPageVisited(7, 0);
  EXPECT_FALSE(mPath.IsSpreadVisited(7)) << "no page count: never complete";
  mPath.SetPageNumOnSpread(8, -1);
  mPath.setPageVisited(8, 5);
  EXPECT_TRUE(mPath.IsSpreadVisited(8)) << "a negative count is complete at once";
  mPath.ClearSpreadVisitData(8);
  EXPECT_FALSE(mPath.IsSpreadVisited(8));
  EXPECT_FALSE(mPath.IsPageVisited(8, 5));
}

TEST_F(ArchiveReadingPathTest, NumbersOutsideTheCapacitiesChangeNothing) {
  // A full copy from after SetUp, against which the tables are compared once the ignored calls are
  // done.
  const ArchiveReadingPath before = mPath;
  // Page data exists for spreads 0 to 15 with pages 0 to 31, while the path marks reach up to
  // spread 31; so 16 is too large here and 32 is the first too large for SetSpreadOnPath.
  mPath.setPageVisited(16, 0);
  mPath.setPageVisited(0, 32);
  mPath.setPageVisited(-1, 0);
  mPath.SetPageNumOnSpread(16, 2);
  mPath.SetSpreadOnPath(32);
  mPath.SetSpreadOnPath(-3);
  mPath.ClearSpreadVisitData(99);
  mPath.checkIfSpreadVisited(40);
  mPath.setMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(8), 5);
  mPath.setMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(-1), 5);
  mPath.setMinigameChoiceIdForce(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(8), 5);
  EXPECT_EQ(0, std::memcmp(&before.mVisitedSpreads, &mPath.mVisitedSpreads, sizeof before.mVisitedSpreads));
  EXPECT_EQ(0, std::memcmp(&before.mPathSpreads, &mPath.mPathSpreads, sizeof before.mPathSpreads));
  for (int s = 0; s < ArchiveReadingPath::kPagedSpreads; ++s) {
    EXPECT_EQ(before.mPageState[s].pageCount, mPath.mPageState[s].pageCount);
    EXPECT_EQ(before.mPageState[s].visited.mWord[0], mPath.mPageState[s].visited.mWord[0]);
  }
  for (int choice : mPath.mMiniGameChoice) EXPECT_EQ(0, choice);
  // Comes after the loop that expects zeros, and shows that a type inside the table does get
  // stored.
  mPath.setMinigameChoiceIdForce(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5), 9);
  EXPECT_EQ(9, mPath.getMinigameChoiceId(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5)));
  mPath.SetPageNumOnSpread(0, 100);
  // A count of 100 is cut to 32, the number of pages that can be marked on a spread.
  EXPECT_EQ(32, mPath.mPageState[0].pageCount);
  EXPECT_EQ(-1, mPath.getPreviousSpreadId(INT_MAX)) << "found without walking two billion spreads";
}

TEST_F(ArchiveReadingPathTest, BranchRecordsStayWithinTheirTables) {
  const int many[] = {10, 11, 12, 13, 14, 15};
  mPath.pushBranchSelectionInfo(9, 10, 6, many);
  // Index 1, because SetUp already filled branch 0. Of the six choices the first four are kept, 10
  // to 13.
  EXPECT_EQ(4, mPath.mBranch[1].choiceCount);
  EXPECT_EQ(13, mPath.mBranch[1].choice[3]);
  mPath.pushBranchSelectionInfo(2, 3, 2, many);
  EXPECT_EQ(2, mPath.mBranchCount) << "an existing branch is updated";
  EXPECT_EQ(3, mPath.getBranchSelectSpreadId(2));
  // Two branches exist already, so b from 2 to 31 fills the table up to 32 with spreads 102 to
  // 131; spread 132 is the first without a place.
  for (int b = 2; b < 40; ++b) mPath.pushBranchSelectionInfo(100 + b, 0, 1, many);
  EXPECT_EQ(ArchiveReadingPath::kBranches, mPath.mBranchCount) << "the 33rd branch is ignored";
  EXPECT_EQ(-1, mPath.getBranchSelectSpreadId(100 + 32));
  mPath.pushBranchSelectionInfo(7, 1, 3, nullptr);
  EXPECT_EQ(ArchiveReadingPath::kBranches, mPath.mBranchCount);
}

TEST_F(ArchiveReadingPathTest, LoadingBringsCountsInsideTheTables) {
  BinaryAccess::SaveWriter writer;
  mPath.serialize(writer);
  ASSERT_EQ(ArchiveReadingPath::kFileWords * 4, writer.GetPosition());
  std::string bytes(reinterpret_cast<const char*>(writer.GetBuffer().data()), writer.GetPosition());
  // Byte offsets in the section: the page data starts at 12 and takes 16 * 8 bytes, which puts the
  // clue index at 140, the branch count at 144 and branch 0 at 148. A branch is 7 words, 28 bytes,
  // with its number of choices in the third word.
  setWordAt(bytes, 12, 100);           // spread 0 page count
  setWordAt(bytes, 140, 9);            // clue index
  setWordAt(bytes, 144, 40);           // branch count
  setWordAt(bytes, 148 + 8, 9);        // branch 0 choices
  setWordAt(bytes, 148 + 28 + 8, -3);  // branch 1 choices
  ArchiveReadingPath loaded;
  // Needed for the last expectation: without recording, spread 2 would be followed by 3 and not by
  // the selected 4.
  loaded.mBranchRecording = true;
  BinaryAccess::LoadReader reader(std::vector<unsigned char>(bytes.begin(), bytes.end()));
  // Counts out of range are corrected and do not make the load fail.
  EXPECT_TRUE(loaded.deserialize(reader));
  EXPECT_EQ(32, loaded.mPageState[0].pageCount);
  // Only the range is fixed for a clue index of 9, not the value it is replaced by.
  EXPECT_GE(loaded.mClueIndex, 0);
  EXPECT_LT(loaded.mClueIndex, 8);
  EXPECT_EQ(32, loaded.mBranchCount);
  EXPECT_EQ(4, loaded.mBranch[0].choiceCount);
  EXPECT_EQ(0, loaded.mBranch[1].choiceCount);
  EXPECT_EQ(-1, loaded.getPreviousSpreadId(3));
  EXPECT_EQ(4, loaded.getNextSpreadId(2));
}

TEST(ArchiveReadingPathClues, ADrawTakesAnUnusedClueAndStartsOverWhenAllAreUsed) {
  std::srand(7);
  ArchiveReadingPath path;
  for (int draw = 0; draw < 7; ++draw) {
    // Copied before the draw, since the draw marks its clue as used.
    const unsigned used = path.mUsedClues.mWord[0];
    const int clue = path.decideCurStoryClueIndex();
    EXPECT_FALSE(used >> clue & 1u) << "clue " << clue << " was used";
  }
  // Seven different clues account for seven bits, yet all eight are set, so no eighth draw is
  // needed to use them up.
  EXPECT_EQ(0xFFu, path.mUsedClues.mWord[0]);
  for (int draw = 0; draw < 50; ++draw) {
    // Set to full again in each round to force a new start; afterwards only the drawn clue is
    // marked, for example 0x08 for clue 3.
    path.mUsedClues.mWord[0] = 0xFF;
    const int clue = path.decideCurStoryClueIndex();
    EXPECT_GE(clue, 0);
    EXPECT_LE(clue, 6);
    EXPECT_EQ(1u << clue, path.mUsedClues.mWord[0]);
  }
}

}  // namespace
