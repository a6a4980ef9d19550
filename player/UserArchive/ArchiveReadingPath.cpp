/*
 * Remembers which pages and spreads were read, which way the reader went at each branch, the
 * mini-game choices and the story clue. Page visits add up until a spread counts as visited, and
 * finishing one alternative of a branch wipes the marks of its siblings. Forward and backward
 * navigation consult the branch records, whose order matters, and fall back to neighbouring
 * spreads. Recording must be on for branches to be stored or looked up; that switch is not saved.
 * The section is a fixed run of words whose layout is shared by serialize, deserialize and
 * FileWord.
 */
#include "UserArchive/ArchiveReadingPath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Base/Trace.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveTrace.h"

namespace {

// Word positions in file order. Words 3 to 34 are pairs of page count and visited pages, 16
// spreads in all; the later positions follow from the table sizes, so changing a size moves
// everything behind it.
const unsigned kFirstPageWord = 3;
const unsigned kClueWord = 35;
const unsigned kBranchCountWord = 36;
const unsigned kFirstBranchWord = 37;
const unsigned kBranchWords = 7;
const unsigned kFirstChoiceWord = kFirstBranchWord + ArchiveReadingPath::kBranches * kBranchWords;
const unsigned kUsedCluesWord = kFirstChoiceWord + ArchiveReadingPath::eMiniGameChoice_Count;

// Spread numbers come from the book data and the file: their neighbours
// saturate instead of overflowing.
int following(int spread) { return spread == INT_MAX ? INT_MAX : spread + 1; }
int preceding(int spread) { return spread == INT_MIN ? INT_MIN : spread - 1; }

bool isPagedSpread(int spread) { return spread >= 0 && spread < ArchiveReadingPath::kPagedSpreads; }

bool isChoiceType(int type) { return type >= 0 && type < ArchiveReadingPath::eMiniGameChoice_Count; }

int clampInt(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Looks only at the first choiceCount slots, since a record that was rewritten with fewer choices
// still has old numbers in the slots behind them.
bool hasChoice(const ArchiveReadingPath::BranchRecord& record, int spread) {
  for (int c = 0; c < record.choiceCount; ++c)
    if (record.choice[c] == spread) return true;
  return false;
}

}  // namespace

ArchiveReadingPath::ArchiveReadingPath()
    : mReserved(0), mClueIndex(0), mBranchRecording(false), mBranchCount(0), mMiniGameChoice() {
  // Draws a clue for a new save. Loading a section later overwrites both the clue and the used
  // set, so this draw does not count against a loaded save.
  decideCurStoryClueIndex();
}

void ArchiveReadingPath::pushBranchSelectionInfo(int branchSpread, int selectedSpread, int count, const int* choices) {
  if (!mBranchRecording) return;
  // A null list counts as no choices, and a count beyond the slots is cut to fit, so the copy at
  // the end stays inside both arrays when the caller's count is true.
  const int kept = choices ? clampInt(count, 0, kChoicesPerBranch) : 0;
  if (kept != count)
    ARCHIVE_TRACE("[ArchiveReadingPath] branch on spread %d keeps %d of %d choices", branchSpread, kept, count);
  // A branch answered again reuses its record and keeps its place in the order, which the next and
  // previous lookups depend on.
  BranchRecord* record = nullptr;
  for (int i = 0; i < recordedBranches() && !record; ++i)
    if (mBranch[i].branchSpread == branchSpread) record = &mBranch[i];
  if (!record) {
    if (recordedBranches() >= kBranches) {
      ARCHIVE_TRACE("[ArchiveReadingPath] branch on spread %d ignored: %d branches recorded", branchSpread,
                    mBranchCount);
      return;
    }
    // The slot is taken before the count rises, because recordedBranches reads that count.
    record = &mBranch[recordedBranches()];
    mBranchCount = recordedBranches() + 1;
    record->branchSpread = branchSpread;
  }
  record->selectedSpread = selectedSpread;
  record->choiceCount = kept;
  for (int c = 0; c < kept; ++c) record->choice[c] = choices[c];
}

int ArchiveReadingPath::getBranchSelectSpreadId(int spread) const {
  if (!mBranchRecording) return -1;
  for (int i = 0; i < recordedBranches(); ++i)
    if (mBranch[i].branchSpread == spread) return mBranch[i].selectedSpread;
  return -1;
}

int ArchiveReadingPath::hasBranchPopupOnSpread(int spread) const {
  if (!mBranchRecording) return 0;
  for (int i = 0; i < recordedBranches(); ++i)
    if (mBranch[i].branchSpread == spread) return 1;
  return 0;
}

// A spread that is itself a branch leads to its selected spread, even if it is also a choice of
// another branch. A spread that is a choice leads past all the alternatives. Other spreads lead to
// their neighbour. For a branch on 3 with choices 4, 5, 6 and 5 selected, 3 gives 5 and 4 gives 7.
int ArchiveReadingPath::getNextSpreadId(int spread) const {
  const int n = recordedBranches();
  if (!mBranchRecording || n < 1) return following(spread);
  if (mBranch[0].branchSpread == spread) return mBranch[0].selectedSpread;
  int lastWithChoice = -1;
  for (int i = 0; i < n; ++i) {
    if (hasChoice(mBranch[i], spread)) lastWithChoice = i;
    if (i + 1 < n && mBranch[i + 1].branchSpread == spread) return mBranch[i + 1].selectedSpread;
  }
  int next = following(spread);
  if (lastWithChoice >= 0) {
    // The spread after the last choice of that branch.
    const BranchRecord& record = mBranch[lastWithChoice];
    // The maximum does not rely on the choices being sorted: from 4 with choices 4, 5, 6, next
    // starts at 5 and ends at 7. An empty choice of -1 only offers 0.
    for (int c = 0; c < record.choiceCount; ++c) next = std::max(next, following(record.choice[c]));
  }
  return next;
}

int ArchiveReadingPath::getPreviousSpreadId(int spread) const {
  if (!mBranchRecording) return preceding(spread);
  // Looks for the branch that offers this spread, newest record first. The first pass takes a
  // branch spread that was visited, the second one that is only on the path, so an older visited
  // branch wins over a newer one on the path. With choices 4, 5, 6 on a visited spread 3, going
  // back from 6 gives 3, not 5.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = recordedBranches() - 1; i >= 0; --i) {
      const BranchRecord& record = mBranch[i];
      if (!hasChoice(record, spread)) continue;
      const int candidate = record.branchSpread;
      if (pass == 0 ? mVisitedSpreads.Test(candidate) : mPathSpreads.Test(candidate)) return candidate;
    }
  }
  // Spreads past the sets are never marked, so the walk starts at the last
  // one that can be.
  for (int p = std::min(preceding(spread), kSpreads - 1); p >= 0; --p)
    if (mVisitedSpreads.Test(p) || mPathSpreads.Test(p)) return p;
  return -1;
}

void ArchiveReadingPath::setPageVisited(int spread, int page) {
  // Negative numbers are dropped without a trace; numbers too large are traced below.
  if (spread < 0 || page < 0) return;
  if (!isPagedSpread(spread) || page >= kPagesPerSpread) {
    ARCHIVE_TRACE("[ArchiveReadingPath] page bit %d of spread %d ignored", page, spread);
    return;
  }
  mPageState[spread].visited.Set(page);
  checkIfSpreadVisited(spread);
}

void ArchiveReadingPath::checkIfSpreadVisited(int spread) {
  if (!isPagedSpread(spread)) return;
  const PageState& state = mPageState[spread];
  // A negative count completes the spread at the first check, a count of 0 does not complete it,
  // and a positive one needs its pages from 0 up: with 3 pages and only 0 and 2 visited, page 1
  // holds it back.
  const int n = std::min(state.pageCount, kPagesPerSpread);
  bool complete = n < 0;
  if (n > 0) {
    complete = true;
    for (int p = 0; p < n && complete; ++p) complete = state.visited.Test(p);
  }
  // A spread already marked stops here, so the siblings are wiped only at the moment of completion
  // and not at each later page visit.
  if (!complete || mVisitedSpreads.Test(spread)) return;
  mVisitedSpreads.Set(spread);
  // Completing one alternative of a branch discards the progress in the others.
  for (int i = 0; i < recordedBranches(); ++i) {
    const BranchRecord& record = mBranch[i];
    if (!hasChoice(record, spread)) continue;
    for (int c = 0; c < record.choiceCount; ++c)
      if (record.choice[c] != -1 && record.choice[c] != spread) forgetSpread(record.choice[c]);
  }
}

// The bounded count keeps the loops over mBranch inside the table whatever mBranchCount holds.
int ArchiveReadingPath::recordedBranches() const { return clampInt(mBranchCount, 0, kBranches); }

// Drops the path mark too, which ClearSpreadVisitData keeps. The page count stays, so the spread
// can be completed again.
void ArchiveReadingPath::forgetSpread(int spread) {
  mVisitedSpreads.Clear(spread);
  mPathSpreads.Clear(spread);
  if (isPagedSpread(spread)) mPageState[spread].visited.ClearAll();
}

// Stores exactly as setMinigameChoiceIdForce does, but drops an unknown type without a trace.
void ArchiveReadingPath::setMinigameChoiceId(MINIGAME_CHOICE_TYPE type, int id) {
  if (isChoiceType(type)) mMiniGameChoice[type] = id;
}

void ArchiveReadingPath::setMinigameChoiceIdForce(MINIGAME_CHOICE_TYPE type, int id) {
  if (!isChoiceType(type)) {
    ARCHIVE_TRACE("[ArchiveReadingPath] mini-game choice type %d outside 0..7 ignored", static_cast<int>(type));
    return;
  }
  mMiniGameChoice[type] = id;
}

int ArchiveReadingPath::getMinigameChoiceId(MINIGAME_CHOICE_TYPE type) const {
  return isChoiceType(type) ? mMiniGameChoice[type] : 0;
}

int ArchiveReadingPath::decideCurStoryClueIndex() {
  int candidates[kClues];
  int n = 0;
  for (int clue = 0; clue < kClues; ++clue)
    if (!mUsedClues.Test(clue)) candidates[n++] = clue;
  // The factor is one less than the number of candidates, as the books were
  // made with: the last candidate is drawn only when it is the only one.
  const double unit = 1.0 / 2147483648.0;
  // The unit is 2 to the power -31. With candidates 2, 5, 7 the factor is 2, so a rand() of 2^30
  // gives 0.5 * 2 = 1 and picks clue 5.
  if (n > 0) {
    mClueIndex = candidates[static_cast<int>(std::rand() * unit * (n - 1))];
  } else {
    // Once all clues are used a new round starts. The set is emptied before the draw is marked, so
    // the new clue is the only one in it.
    mUsedClues.ClearAll();
    mClueIndex = static_cast<int>(std::rand() * unit * (kClues - 1));
  }
  mUsedClues.Set(mClueIndex);
  ARCHIVE_TRACE("[ArchiveReadingPath] Clue Index: %i", mClueIndex);
  return mClueIndex;
}

void ArchiveReadingPath::SetSpreadOnPath(int spread) {
  if (!mPathSpreads.Set(spread)) ARCHIVE_TRACE("[ArchiveReadingPath] spread %d outside 0..31 ignored", spread);
}

void ArchiveReadingPath::ClearSpreadVisitData(int spread) {
  mVisitedSpreads.Clear(spread);
  if (isPagedSpread(spread)) mPageState[spread].visited.ClearAll();
}

void ArchiveReadingPath::SetPageNumOnSpread(int spread, int count) {
  if (!isPagedSpread(spread)) {
    ARCHIVE_TRACE("[ArchiveReadingPath] page count of spread %d ignored", spread);
    return;
  }
  // Only the upper end is limited, so a negative count stays negative. Completion is not looked at
  // here but at the next checkIfSpreadVisited.
  mPageState[spread].pageCount = std::min(count, kPagesPerSpread);
}

bool ArchiveReadingPath::IsPageVisited(int spread, int page) const {
  return isPagedSpread(spread) && mPageState[spread].visited.Test(page);
}

void ArchiveReadingPath::serialize(BinaryAccess::SaveWriter& writer) {
  writer.Write(mReserved);
  writer.Write(mVisitedSpreads.mWord[0]);
  writer.Write(mPathSpreads.mWord[0]);
  for (const PageState& state : mPageState) {
    writer.Write(state.pageCount);
    writer.Write(state.visited.mWord[0]);
  }
  writer.Write(mClueIndex);
  writer.Write(mBranchCount);
  // The whole table is written, unused records included, so the words behind it keep their
  // positions.
  for (const BranchRecord& record : mBranch) {
    writer.Write(record.branchSpread);
    writer.Write(record.selectedSpread);
    writer.Write(record.choiceCount);
    for (int choice : record.choice) writer.Write(choice);
  }
  for (int choice : mMiniGameChoice) writer.Write(choice);
  writer.Write(mUsedClues.mWord[0]);
}

bool ArchiveReadingPath::deserialize(BinaryAccess::LoadReader& reader) {
  ArchiveFileWord::Check(reader, kFileWords, FileWord);
  reader.Read(mReserved);
  reader.Read(mVisitedSpreads.mWord[0]);
  reader.Read(mPathSpreads.mWord[0]);
  for (PageState& state : mPageState) {
    // One entry is two words of 4 bytes; stopping below 8 avoids reading half of one.
    if (reader.Remaining() < 8) break;
    reader.Read(state.pageCount);
    reader.Read(state.visited.mWord[0]);
  }
  reader.Read(mClueIndex);
  reader.Read(mBranchCount);
  for (BranchRecord& record : mBranch) {
    reader.Read(record.branchSpread);
    reader.Read(record.selectedSpread);
    reader.Read(record.choiceCount);
    for (int& choice : record.choice) reader.Read(choice);
  }
  for (int& choice : mMiniGameChoice) reader.Read(choice);
  reader.Read(mUsedClues.mWord[0]);

  // Each word was checked against its range (FileWord) before it was read.
  if (!reader.CheckRange(mClueIndex, 0, kClues - 1, "clue index")) {
    ARCHIVE_TRACE("[ArchiveReadingPath] stored clue %d outside 0..7 drawn again", mClueIndex);
    // This waits until the used clues are read, because the draw chooses among the unused ones and
    // marks its result there.
    decideCurStoryClueIndex();
  }
  return true;
}

// Spreads are the book's (-1: none), counts index the tables (a negative page
// count is a spread read whole), the clue one of eight and the used clues
// their bits; the mini-game choices are the games' own.
ArchiveFileWord ArchiveReadingPath::FileWord(unsigned index) {
  static const char* const kBranchField[kBranchWords] = {"spread",   "selected", "choices", "choice 1",
                                                         "choice 2", "choice 3", "choice 4"};
  const int lastSpread = ArchiveMess::kSpreadIds - 1;
  char name[64];
  if (index == 0) {
    std::snprintf(name, sizeof name, "w0 reserved");
    return ArchiveFileWord::Number(name, 0, 0, 0);
  }
  if (index < kFirstPageWord) {
    std::snprintf(name, sizeof name, "w%u %s spreads", index, index == 1 ? "visited" : "path");
    return ArchiveFileWord::Bits(name);
  }
  if (index < kClueWord) {
    // Word 10 gives (10 - 3) / 2 = 3 with remainder 1: the visited pages of spread 3.
    const unsigned spread = (index - kFirstPageWord) / 2;
    const bool bits = (index - kFirstPageWord) % 2 == 1;
    std::snprintf(name, sizeof name, "w%u spread %u %s", index, spread, bits ? "visited pages" : "page count");
    return bits ? ArchiveFileWord::Bits(name)
                : ArchiveFileWord::Number(name, INT32_MIN, kPagesPerSpread, kPagesPerSpread);
  }
  if (index == kClueWord) {
    std::snprintf(name, sizeof name, "w%u clue index", index);
    // Outside, the clue is drawn again (deserialize).
    return ArchiveFileWord::Number(name, 0, kClues - 1, -1);
  }
  if (index == kBranchCountWord) {
    std::snprintf(name, sizeof name, "w%u branch count", index);
    return ArchiveFileWord::Clamped(name, 0, kBranches);
  }
  if (index < kFirstChoiceWord) {
    // Word 46 gives 46 - 37 = 9, so branch 1, field 2: its choice count.
    const unsigned branch = (index - kFirstBranchWord) / kBranchWords;
    const unsigned field = (index - kFirstBranchWord) % kBranchWords;
    std::snprintf(name, sizeof name, "w%u branch %u %s", index, branch, kBranchField[field]);
    // A count too high takes the nearer end instead of 0, so the choices that fit are kept.
    if (field == 2) return ArchiveFileWord::Clamped(name, 0, kChoicesPerBranch);
    // A bad branch or selected spread becomes 0; a bad choice becomes -1, which
    // checkIfSpreadVisited skips.
    return ArchiveFileWord::Number(name, -1, lastSpread, field < 2 ? 0 : -1);
  }
  if (index < kUsedCluesWord) {
    std::snprintf(name, sizeof name, "w%u mini-game choice %u", index, index - kFirstChoiceWord);
    ArchiveFileWord word;
    word.name = name;
    return word;
  }
  if (index == kUsedCluesWord) {
    std::snprintf(name, sizeof name, "w%u used clues", index);
    // With eight clues the mask is 0xFF, so a stored 0x1FF is cut to 0xFF.
    return ArchiveFileWord::Bits(name, (1u << kClues) - 1);
  }
  return ArchiveFileWord();
}
