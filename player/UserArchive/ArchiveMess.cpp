#include "UserArchive/ArchiveMess.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "UserArchive/ArchiveEngineState.h"
#include "UserArchive/ArchiveTrace.h"

namespace {

const int kReadToMe = 0;
const int kReadOnMyOwn = 2;
const int kModeForUnknown = 1;

// The word each file word holds, in file order. File words 1 to 3 (mode and
// position) are taken from the engine when written.
const ArchiveMess::eWord kFileOrder[ArchiveMess::kFileWords] = {
    ArchiveMess::eWord_Valid,
    ArchiveMess::eWord_ReadMode,
    ArchiveMess::eWord_LatestPage,
    ArchiveMess::eWord_LatestSpread,
    ArchiveMess::eWord_UserRecord,
    ArchiveMess::eWord_ActivityInstructionHeard,
    ArchiveMess::eWord_RestartInstructionHeard,
    ArchiveMess::eWord_TrainBestTime,
    ArchiveMess::eWord_SavedInMiniGame,
    ArchiveMess::eWord_MiniGameIndex,
    ArchiveMess::eWord_MiniGameReturnSpread,
    ArchiveMess::eWord_MiniGameReturnPage,
    ArchiveMess::eWord_MiniGameTutorial1,
    ArchiveMess::eWord_MiniGameTutorial2,
    ArchiveMess::eWord_MiniGameTutorial3,
    ArchiveMess::eWord_NextArrowHintDone,
    ArchiveMess::eWord_MenuArrowHintDone,
    ArchiveMess::eWord_MiniGameRecord0,
    ArchiveMess::eWord_MiniGameRecord1,
    ArchiveMess::eWord_MiniGameRecord2,
};
const unsigned kModeFileWord = 1;
const unsigned kPageFileWord = 2;
const unsigned kSpreadFileWord = 3;

const char* wordName(int word) {
  switch (word) {
    case ArchiveMess::eWord_ReadMode:
      return "read mode";
    case ArchiveMess::eWord_UserRecord:
      return "user record";
    case ArchiveMess::eWord_ActivityInstructionHeard:
      return "activity instruction heard";
    case ArchiveMess::eWord_RestartInstructionHeard:
      return "restart instruction heard";
    case ArchiveMess::eWord_TrainBestTime:
      return "train game best time";
    case ArchiveMess::eWord_MiniGameIndex:
      return "mini-game index";
    case ArchiveMess::eWord_MiniGameReturnSpread:
      return "mini-game return spread";
    case ArchiveMess::eWord_MiniGameReturnPage:
      return "mini-game return page";
    case ArchiveMess::eWord_MiniGameTutorial1:
      return "mini-game 1 tutorial seen";
    case ArchiveMess::eWord_MiniGameTutorial2:
      return "mini-game 2 tutorial seen";
    case ArchiveMess::eWord_MiniGameTutorial3:
      return "mini-game 3 tutorial seen";
    case ArchiveMess::eWord_NextArrowHintDone:
      return "next arrow hint done";
    case ArchiveMess::eWord_MenuArrowHintDone:
      return "menu arrow hint done";
    case ArchiveMess::eWord_MiniGameRecord0:
      return "mini-game 0 record";
    case ArchiveMess::eWord_MiniGameRecord1:
      return "mini-game 1 record";
    case ArchiveMess::eWord_MiniGameRecord2:
      return "mini-game 2 record";
    case ArchiveMess::eWord_Valid:
      return "valid";
    case ArchiveMess::eWord_SavedInMiniGame:
      return "saved in mini-game";
    case ArchiveMess::eWord_LatestPage:
      return "latest page";
    case ArchiveMess::eWord_LatestSpread:
      return "latest spread";
    default:
      return "";
  }
}

}  // namespace

ArchiveMess::ArchiveMess() : mWord() {
  mWord[eWord_ReadMode] = -1;
  mWord[eWord_UserRecord] = -1;
  mWord[eWord_MiniGameReturnSpread] = -1;
  mWord[eWord_MiniGameReturnPage] = -1;
  mWord[eWord_MiniGameEntrySpread] = -1;
  mWord[eWord_MiniGameEntryPage] = -1;
  mWord[eWord_LatestPage] = -1;
  mWord[eWord_LatestSpread] = -1;
}

void ArchiveMess::ReserveSpreadAndPageInfo(int spread, int page) {
  SetLatestSpreadId(spread);
  SetLatestPageId(page);
}

void ArchiveMess::SaveCurrentSpreadAndPageForMiniGame() {
  const ArchiveEngineState& engine = ArchiveEngineState::Current();
  mWord[eWord_MiniGameEntryPage] = engine.GetPageId();
  mWord[eWord_MiniGameEntrySpread] = engine.GetSpreadIndex();
}

int ArchiveMess::GetSavedReadMode() const {
  const unsigned mode = static_cast<unsigned>(mWord[eWord_ReadMode]);
  return mode > static_cast<unsigned>(kReadOnMyOwn) ? kModeForUnknown : static_cast<int>(mode);
}

int ArchiveMess::MiniGameRecordWord() const {
  const int index = mWord[eWord_MiniGameIndex];
  if (index < 0 || index >= kMiniGameRecords) {
    ARCHIVE_TRACE("[ArchiveMess] mini-game %d has no record", index);
    return -1;
  }
  return eWord_MiniGameRecord0 + index;
}

bool ArchiveMess::GetMiniGameRecord(int& record) const {
  const int word = MiniGameRecordWord();
  if (word < 0) return false;
  record = mWord[word];
  return true;
}

bool ArchiveMess::SetMiniGameRecord(int record) {
  const int word = MiniGameRecordWord();
  if (word < 0) return false;
  mWord[word] = record;
  return true;
}

int* ArchiveMess::MiniGameTutorialWord(const char* miniGameId) {
  const std::size_t length = miniGameId ? std::strlen(miniGameId) : 0;
  if (length == 0) return nullptr;
  const char last = miniGameId[length - 1];
  if (last < '1' || last > '3') return nullptr;
  return &mWord[eWord_MiniGameTutorial1 + (last - '1')];
}

void ArchiveMess::serialize(BinaryAccess::SaveWriter& writer) {
  const ArchiveEngineState& engine = ArchiveEngineState::Current();
  // The wish for narration is kept: a reader who chose read to me and is on
  // a page without it comes back to read to me.
  int mode = engine.GetReadMode();
  if (engine.IsReadToMeEnable() && mode == kReadOnMyOwn) mode = kReadToMe;
  int page = mWord[eWord_LatestPage];
  int spread = mWord[eWord_LatestSpread];
  // The way back from a game the file is saved in is for a later start,
  // which resumes in that game: the file holds it, the running book does
  // not, or the next game entered from a page would take this one's way
  // back. So are the file's validity and the arrow hints heard: the book
  // saves every frame, and the running book keeps what it read (the title
  // page of a new save still blinks its arrows).
  int words[eWord_End];
  std::memcpy(words, mWord, sizeof words);
  words[eWord_Valid] = 1;
  words[eWord_NextArrowHintDone] = 1;
  words[eWord_MenuArrowHintDone] = 1;
  words[eWord_UserRecord] = engine.IsUserRecordEnable() ? 1 : 0;
  if (mSavedPlaceHeld) {
    mode = mWord[eWord_ReadMode];
  } else if (engine.IsMiniGameRunning()) {
    // The position is where the mini-game was entered from.
    page = mWord[eWord_MiniGameEntryPage];
    spread = mWord[eWord_MiniGameEntrySpread];
    words[eWord_SavedInMiniGame] = 1;
    words[eWord_MiniGameReturnSpread] = engine.GetSpreadIdForMiniGameReturn();
    words[eWord_MiniGameReturnPage] = engine.GetSpreadPageIdForMiniGameReturn();
  } else {
    mWord[eWord_SavedInMiniGame] = words[eWord_SavedInMiniGame] = 0;
  }

  for (unsigned i = 0; i < kFileWords; ++i) {
    if (i == kModeFileWord)
      writer.Write(mode);
    else if (i == kPageFileWord)
      writer.Write(page);
    else if (i == kSpreadFileWord)
      writer.Write(spread);
    else
      writer.Write(words[kFileOrder[i]]);
  }
}

bool ArchiveMess::deserialize(BinaryAccess::LoadReader& reader) {
  ArchiveFileWord::Check(reader, kFileWords, FileWord);
  for (eWord word : kFileOrder) reader.Read(mWord[word]);
  mWord[eWord_MiniGameEntrySpread] = mWord[eWord_LatestSpread];
  mWord[eWord_MiniGameEntryPage] = mWord[eWord_LatestPage];
  // A place the title page may ask about is the reader's until the book
  // asks or moves on: a save before then writes it as it was read.
  mSavedPlaceHeld = GetArchiveValid() && GetLatestSpreadId() != 0;
  return true;
}

// Flags are 0 or 1, places a spread and page (or -1, none), the mini-game
// index one of a book's games and the bests the games' own, never negative;
// the read mode reads any value (an unknown one as mode 1), and one held for
// the reader's answer is written back as it was read.
ArchiveFileWord ArchiveMess::FileWord(unsigned index) {
  if (index >= kFileWords) return ArchiveFileWord();
  const eWord word = kFileOrder[index];
  char name[64];
  std::snprintf(name, sizeof name, "w%d %s", static_cast<int>(word), wordName(word));
  switch (word) {
    case eWord_LatestPage:
    case eWord_MiniGameReturnPage:
      return ArchiveFileWord::Number(name, -1, kPageIds, -1);
    case eWord_LatestSpread:
    case eWord_MiniGameReturnSpread:
      return ArchiveFileWord::Number(name, -1, kSpreadIds - 1, -1);
    case eWord_ReadMode: {
      ArchiveFileWord any;
      any.name = name;
      return any;
    }
    case eWord_UserRecord:
      return ArchiveFileWord::Number(name, -1, 1, -1);
    case eWord_MiniGameIndex:
      return ArchiveFileWord::Number(name, 0, kMiniGames - 1, 0);
    case eWord_TrainBestTime:
    case eWord_MiniGameRecord0:
    case eWord_MiniGameRecord1:
    case eWord_MiniGameRecord2:
      return ArchiveFileWord::Number(name, 0, INT32_MAX, 0);
    default:
      return ArchiveFileWord::Number(name, 0, 1, 0);
  }
}
