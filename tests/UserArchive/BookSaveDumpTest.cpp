// "storyloom-tool save dump" on title save files the test writes.
#include <gtest/gtest.h>

#include <string>

#include "../Base/ScopedTempFolder.h"
#include "../Base/ToolRun.h"
#include "ArchiveTestSupport.h"
#include "Base/Trace.h"
#include "TitleConfig.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveTutorial.h"

namespace {

// Runs the dump command on a title save file and compares the printed lines with known offsets and
// values. SetUp fills a profile through its sections, saves it and keeps the bytes as mImage. Each
// test hands that image, or a cut, changed or lengthened copy, to dump, which writes it to a
// second file and runs the tool on it. The configuration and the fake engine are members, so both
// are in place before SetUp builds and saves the profile.
class BookSaveDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Book.dat");
    profile->data_of<ArchiveMess>()->SetLatestSpreadId(3);
    profile->data_of<ArchiveMess>()->SetLatestPageId(2);
    // Appears in the dump as 0x20 in the word of tutorials heard.
    profile->data_of<ArchiveTutorial>()->SetTutorialChecked(eTutorial_StoryMap);
    ArchiveAchievement& achievements = *profile->data_of<ArchiveAchievement>();
    achievements.checkCountIdType(1, "3_1");
    // The capital and the quote are there for the dump: the id is stored in lower case, and the
    // quote is printed as \x22, which gives page\x227.
    achievements.checkCountIdType(1, "Page\"7");
    achievements.checkCountInRowType(11, 1);
    // A fatal check, because without the saved file there is no image to test.
    ASSERT_TRUE(profile->save());
    mImage = ScopedTempFolder::read(mFolder / "Book.dat");
  }
  void TearDown() override { setTraceLevel(mTraceLevel); }

  ToolRun dump(const std::string& bytes) { return runTool("save dump " + mFolder.write("Dump.dat", bytes)); }

  unsigned mTraceLevel = getTraceLevel();
  // Achievement 1 has type 2 and is dumped as a collection with goal 4; achievement 11 has type 3
  // and is dumped as a run with goal 3.
  TitleConfig mConfig{{{"Root.StartBook", "string", "Fox"},
                       {"Book.Fox.Achievements.1.type", "int", "2"},
                       {"Book.Fox.Achievements.1.goal", "int", "4"},
                       {"Book.Fox.Achievements.11.type", "int", "3"},
                       {"Book.Fox.Achievements.11.goal", "int", "3"}}};
  ScopedTempFolder mFolder;
  FakeEngineState mEngine;
  std::string mImage;
};

// The added line feed makes the end of the line count, so a search for "read mode 1" does not
// match "read mode 12".
bool has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

TEST_F(BookSaveDumpTest, EveryWordWithOffsetSectionAndName) {
  const ToolRun run = dump(mImage);
  EXPECT_EQ(0, run.status);
  // Section 1: C at 0x04C8, 4 counters, D, one collection of two ids
  // (4 + 4 and 4 + 8 bytes), R and one run: 12 + 64 + 36 + 16 = 128 bytes.
  for (const char* line : {
           "magic: 0x4B4F4F42 \"BOOK\"",
           "schema: 0x18290018",
           "0x0008 ArchiveLevel w0 player level -1",
           "0x0020 ArchiveLevel w6 user grade 255",
           "0x0024 ArchiveLevel w7 counted questions 0 0x0",
           "0x04C4 ArchiveLevel w303 levelling occurred 0",
           "0x04C8 ArchiveAchievement counters 4",
           "0x04CC ArchiveAchievement counter 17 complete 0 count 0 goal 1",
           "0x050C ArchiveAchievement collections 1",
           "0x0510 ArchiveAchievement collection 1 complete 0 goal 4 items 2",
           "0x0520 ArchiveAchievement   item \"3_1\"",
           "0x0528 ArchiveAchievement   item \"page\\x227\"",
           "0x0534 ArchiveAchievement runs 1",
           "0x0538 ArchiveAchievement run 11 complete 0 run 1 goal 3",
           "0x0548 ArchiveMess w20 valid 1",
           "0x054C ArchiveMess w2 read mode 1",
           "0x0550 ArchiveMess w22 latest page 2",
           "0x0554 ArchiveMess w23 latest spread 3",
           "0x0594 ArchiveMess w17 mini-game 2 record 0",
           "0x0598 ArchiveTutorial w0 tutorials heard 0x20",
           "0x059C ArchiveReadingPath w0 reserved 0",
           "0x062C ArchiveReadingPath w36 branch count 0",
           "0x0630 ArchiveReadingPath w37 branch 0 spread 0",
           "0x0640 ArchiveReadingPath w41 branch 0 choice 2 -1",
           "0x09D0 ArchiveReadingPath w269 used clues",
       })
    EXPECT_NE(std::string::npos, run.out.find(line)) << line;
  EXPECT_EQ(std::string::npos, run.out.find("bytes after the last section"));
  // The reading path starts at 0x059C and has 270 words, w0 to w269: 0x059C + 1080 bytes is
  // 0x09D4.
  EXPECT_EQ(static_cast<std::size_t>(0x09D4), mImage.size());
}

// The dump marks a word outside its range by the player's own rule.
TEST_F(BookSaveDumpTest, AWordOutsideItsRangeIsMarked) {
  std::string bytes = mImage;
  setWordAt(bytes, 0x0008, 7);
  // Bit 0x20 is the tutorial from SetUp and lies inside 0xFFF; the upper 20 bits do not, and they
  // get the word marked.
  setWordAt(bytes, 0x0598, 0xFFFFF020);
  const ToolRun run = dump(bytes);
  // A marked word is no error for the tool: the status stays 0 and the sections after it are still
  // printed.
  EXPECT_EQ(0, run.status);
  for (const char* line : {"0x0008 ArchiveLevel w0 player level 7 outside -1 or 1 to 3\n",
                           "0x0598 ArchiveTutorial w0 tutorials heard 0xFFFFF020 outside the bits 0xFFF\n",
                           "0x0550 ArchiveMess w22 latest page 2\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

TEST_F(BookSaveDumpTest, ShortAndRefusedFilesSayWhereTheyEnd) {
  // Ends two bytes into the word at 0x0550. The section starts at 0x0548, so this is its word 2,
  // counted from 0 in file order, although its name is w22.
  ToolRun run = dump(mImage.substr(0, 0x0550 + 2));
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(has(run.out, "0x054C ArchiveMess w2 read mode 1")) << run.out;
  EXPECT_TRUE(has(run.out, "0x0550 end of file inside ArchiveMess, before w22 latest page (word 2 of 20)"));
  EXPECT_EQ(std::string::npos, run.out.find("ArchiveTutorial"));

  // Cuts exactly between two words: 0x04C8 plus 4 bytes for the count and 4 * 16 for the counters
  // is 0x050C, where the number of collections would stand.
  run = dump(mImage.substr(0, 0x050C));
  EXPECT_TRUE(has(run.out, "0x050C end of file inside ArchiveAchievement, before the collections count"));

  std::string bytes = mImage;
  // Overwrites the length in front of the first item id of collection 1, so the id claims far more
  // bytes than the file has.
  setWordAt(bytes, 0x0520, 0x7FFFFFFF);
  run = dump(bytes);
  EXPECT_NE(std::string::npos,
            run.out.find("0x0520 ArchiveAchievement refused: collection 1: item id 0 is longer than the data; "
                         "the player keeps sections 2 to 4 at their defaults"))
      << run.out;
  // Where the next section begins depends on the length of this one, so nothing after the refusal
  // is printed.
  EXPECT_EQ(std::string::npos, run.out.find("ArchiveMess"));

  run = dump(mImage + std::string(6, '\x01'));
  EXPECT_TRUE(has(run.out, "0x09D4 6 bytes after the last section"));
}

}  // namespace
