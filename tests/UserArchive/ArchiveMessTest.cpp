// The state record: what a save takes from the engine and how words read back.
#include "UserArchive/ArchiveMess.h"

#include <gtest/gtest.h>

#include <vector>

#include "ArchiveTestSupport.h"
#include "Base/Trace.h"

namespace {

// The section written once, as file words.
std::vector<std::int32_t> fileWordsOf(ArchiveMess& mess) {
  BinaryAccess::SaveWriter writer;
  mess.serialize(writer);
  std::vector<std::int32_t> words;
  BinaryAccess::LoadReader reader(
      std::vector<unsigned char>(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition()));
  // Read returns false once the data is used up, so the number of words comes from the file image
  // itself and can be compared with kFileWords.
  std::int32_t word;
  while (reader.Read(word)) words.push_back(word);
  return words;
}

// Goes through the saved bytes instead of copying the object, so mess receives what a save puts in
// the file, including values the save takes from the engine in place of the words held by from.
void load(ArchiveMess& mess, ArchiveMess& from) {
  BinaryAccess::SaveWriter writer;
  from.serialize(writer);
  BinaryAccess::LoadReader reader(
      std::vector<unsigned char>(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition()));
  EXPECT_TRUE(mess.deserialize(reader));
}

class ArchiveMessTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }
  unsigned mTraceLevel = getTraceLevel();
  // Installs itself as the engine state for the life of the fixture, so it must outlast the saves
  // in a test body. Each test starts with its defaults: mode 1, no mini-game running, spread and
  // page -1.
  FakeEngineState mEngine;
};

TEST_F(ArchiveMessTest, TheSavedModeKeepsTheReadToMeWish) {
  const struct {
    int mode;
    bool readToMe;
    int saved;
  } cases[] = {{2, true, 0}, {2, false, 2}, {1, true, 1}, {0, false, 0}, {-1, false, -1}};
  for (const auto& c : cases) {
    ArchiveMess mess;
    // A value that none of the rows saves, so a save that wrote its result back into the record
    // would be noticed.
    mess.mWord[ArchiveMess::eWord_ReadMode] = 7;
    mEngine.readMode = c.mode;
    mEngine.readToMe = c.readToMe;
    const std::vector<std::int32_t> words = fileWordsOf(mess);
    ASSERT_EQ(ArchiveMess::kFileWords, words.size());
    // File order is not word order: word 2 stands at position 1. Mode 2 with the read-to-me wish
    // is saved as 0; the other rows are saved unchanged, even -1.
    EXPECT_EQ(c.saved, words[1]) << c.mode << " " << c.readToMe;
    EXPECT_EQ(7, mess.mWord[ArchiveMess::eWord_ReadMode]) << "word 2 itself is not changed";
  }
}

TEST_F(ArchiveMessTest, AStoredModeAboveTwoReadsAsModeOne) {
  const struct {
    int stored;
    int read;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {7, 1}, {-1, 1}};
  // The limit works on both sides: 3 and 7 read as 1, and so does -1, which a save can write as it
  // stands.
  for (const auto& c : cases) {
    ArchiveMess mess;
    mess.mWord[ArchiveMess::eWord_ReadMode] = c.stored;
    EXPECT_EQ(c.read, mess.GetSavedReadMode()) << c.stored;
  }
}

TEST_F(ArchiveMessTest, ASaveOutsideAMiniGameWritesTheLatestPosition) {
  ArchiveMess mess;
  EXPECT_EQ(0, mess.GetArchiveValid());
  // The spread comes first here, but the file has the page at position 2 and the spread at
  // position 3, so 6 and 2 appear there as 2 and 6.
  mess.ReserveSpreadAndPageInfo(6, 2);
  // Left over from an earlier mini-game; as none is running now, the save must write 0 at position
  // 8.
  mess.mWord[ArchiveMess::eWord_SavedInMiniGame] = 1;
  mEngine.userRecord = true;
  const std::vector<std::int32_t> words = fileWordsOf(mess);
  EXPECT_EQ(1, words[0]);
  EXPECT_EQ(2, words[2]);
  EXPECT_EQ(6, words[3]);
  EXPECT_EQ(1, words[4]) << "the user-record flag from the engine";
  EXPECT_EQ(0, words[8]);
  EXPECT_EQ(1, words[15]) << "arrow hints done at every save";
  EXPECT_EQ(1, words[16]);
  // The running book saves every frame: what it read stays its own (a new
  // save's title page still blinks its arrows).
  EXPECT_EQ(0, mess.GetArchiveValid());
  EXPECT_EQ(0, mess.mWord[ArchiveMess::eWord_NextArrowHintDone]);
  EXPECT_EQ(0, mess.mWord[ArchiveMess::eWord_MenuArrowHintDone]);
}

TEST_F(ArchiveMessTest, ASaveInsideAMiniGameWritesTheEntryPosition) {
  ArchiveMess mess;
  mess.ReserveSpreadAndPageInfo(6, 1);
  mess.mWord[ArchiveMess::eWord_MiniGameIndex] = 2;
  mEngine.spread = 4;
  mEngine.page = 3;
  // Takes spread 4 and page 3 from the engine, which therefore must be set before the call. The
  // reserved 6 and 1 are the position that must not reach the file.
  mess.SaveCurrentSpreadAndPageForMiniGame();
  mEngine.miniGameRunning = true;
  mEngine.returnSpread = 5;
  mEngine.returnPage = 2;
  const std::vector<std::int32_t> words = fileWordsOf(mess);
  EXPECT_EQ(3, words[2]);
  EXPECT_EQ(4, words[3]);
  EXPECT_EQ(1, words[8]) << "word 21";
  EXPECT_EQ(2, words[9]) << "word 7";
  EXPECT_EQ(5, words[10]) << "word 8";
  EXPECT_EQ(2, words[11]) << "word 9";

  ArchiveMess loaded;
  // Saves mess a second time with the mini-game still running, so the entry position is written
  // again and comes back as both the latest and the entry position.
  load(loaded, mess);
  EXPECT_EQ(4, loaded.GetLatestSpreadId());
  EXPECT_EQ(3, loaded.GetLatestPageId());
  EXPECT_EQ(4, loaded.mWord[ArchiveMess::eWord_MiniGameEntrySpread]);
  EXPECT_EQ(3, loaded.mWord[ArchiveMess::eWord_MiniGameEntryPage]);
  EXPECT_EQ(1, loaded.mWord[ArchiveMess::eWord_SavedInMiniGame]);
  EXPECT_EQ(5, loaded.mWord[ArchiveMess::eWord_MiniGameReturnSpread]);
}

TEST_F(ArchiveMessTest, OnlyMiniGamesZeroToTwoHaveARecord) {
  ArchiveMess mess;
  int record = -5;
  mess.mWord[ArchiveMess::eWord_MiniGameIndex] = 1;
  EXPECT_TRUE(mess.SetMiniGameRecord(42));
  EXPECT_EQ(42, mess.mWord[ArchiveMess::eWord_MiniGameRecord1]);
  EXPECT_TRUE(mess.GetMiniGameRecord(record));
  EXPECT_EQ(42, record);
  // 3 is the first index past the records, and 0x7FFFFFFF would overflow if a word position were
  // computed before the range check.
  for (int index : {3, -1, 0x7FFFFFFF}) {
    mess.mWord[ArchiveMess::eWord_MiniGameIndex] = index;
    EXPECT_FALSE(mess.SetMiniGameRecord(9)) << index;
    EXPECT_FALSE(mess.GetMiniGameRecord(record)) << index;
  }
  // The failed reads left the caller's variable as the last good read had set it.
  EXPECT_EQ(42, record);
  EXPECT_EQ(0, mess.mWord[ArchiveMess::eWord_MiniGameRecord2]);
  EXPECT_EQ(0, mess.mWord[ArchiveMess::eWord_Valid]) << "nothing written beside the records";
}

TEST_F(ArchiveMessTest, TheTutorialWordFollowsTheLastCharacterOfTheGameId) {
  ArchiveMess mess;
  // The digits 1 to 3 lead to words 10 to 12, which is 9 plus the digit; the text before it does
  // not matter. The result points into mess and is valid only as long as mess is.
  EXPECT_EQ(&mess.mWord[10], mess.MiniGameTutorialWord("BerryCatch1"));
  EXPECT_EQ(&mess.mWord[11], mess.MiniGameTutorialWord("Race2"));
  EXPECT_EQ(&mess.mWord[12], mess.MiniGameTutorialWord("3"));
  EXPECT_EQ(nullptr, mess.MiniGameTutorialWord("Train4"));
  EXPECT_EQ(nullptr, mess.MiniGameTutorialWord(""));
  EXPECT_EQ(nullptr, mess.MiniGameTutorialWord(nullptr));
}

}  // namespace
