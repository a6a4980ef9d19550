// Reading levels at book start, "GlobalBook.dat" and automatic levelling.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "Base/Trace.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "QVR/CPlayerProfile.h"

namespace {

// Builds the 20-byte image of a global book file: four magic bytes, then up0, down0, up1 and down1
// as 32-bit values, low byte first. Record(3, -1, -1, -1) gives "BOOK", 03 00 00 00 and twelve FF
// bytes. The tables use -1 for a slot that holds no level.
std::vector<unsigned char> Record(std::int32_t up0, std::int32_t down0, std::int32_t up1, std::int32_t down1,
                                  char const* magic = "BOOK") {
  // Exactly four characters are copied, so a magic must be at least four long and its closing zero
  // never reaches the file.
  std::vector<unsigned char> bytes(magic, magic + 4);
  for (std::int32_t v : {up0, down0, up1, down1})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
  return bytes;
}

// Opening for output truncates, so an existing file is replaced as a whole. Binary mode keeps the
// bytes as given.
void WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector. The tests rely on this to show that no
// global book was written.
std::vector<unsigned char> ReadBytes(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves the grade through a profile of its own, so a later InitializeLevel finds it in storage. It
// needs a running engine for the player id. A failed ASSERT_TRUE leaves only this helper; the
// calling test goes on with its failure recorded.
void SetGrade(int grade) {
  QVR::CPlayerProfile profile(ISCore_GetPlayerId());
  profile.SetGrade(grade);
  ASSERT_TRUE(profile.Save());
}

// Rows for a start book "T" with the given levelType, which decides how the four values of the
// global book are read and written.
std::vector<TitleConfig::Row> BookOfType(char const* type) {
  return {{"Root.StartBook", "string", "T"}, {"Book.T.levelType", "string", type}};
}

// Silences the trace for each test. The old level is taken by the member initializer, which runs
// before SetUp, so TearDown restores the real value and not 0.
class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }
  unsigned mTraceLevel = getTraceLevel();
};

// Pins how the start level is found. In type 0 an up0 of 3 starts at 2, in type 1 at 3; an up1 of
// 2 starts at 1 in both. When the file is missing, short, foreign or gives no level, the grade
// decides: 255 gives 1, 0 gives 2 and 7 gives 3.
TEST_F(LevelsTest, StartLevelFromGlobalBookOrGrade) {
  std::vector<unsigned char> const none;
  struct Case {
    char const* name;
    char const* type;
    std::vector<unsigned char> file;
    int grade;
    int level;
  } const cases[] = {
      {"up0 3, type 0", "0", Record(3, -1, -1, -1), 0, 2},
      {"up0 3, type 1", "1", Record(3, -1, -1, -1), 0, 3},
      {"up1 2, type 0", "0", Record(-1, -1, 2, -1), 0, 1},
      {"up1 2, type 1", "1", Record(-1, -1, 2, -1), 0, 1},
      {"down1 1, type 0", "0", Record(-1, -1, -1, 1), 0, 1},
      {"down0 2, type 1", "1", Record(-1, 2, -1, -1), 0, 3},
      {"short, grade 0", "0", std::vector<unsigned char>(10, 'B'), 0, 2},
      {"missing, grade 255", "0", none, 255, 1},
      {"missing, grade 7", "0", none, 7, 3},
      {"up0 99 is foreign", "0", Record(99, -1, -1, -1), 0, 2},
      {"another magic", "0", Record(3, -1, -1, -1, "KOOB"), 255, 1},
      {"up1 1 in type 1 gives no level", "1", Record(-1, -1, 1, -1), 7, 3},
  };
  for (Case const& c : cases) {
    // Each case gets its own configuration and engine, so neither levels nor files carry over to
    // the next row.
    TitleConfig config(BookOfType(c.type));
    BareEngine engine;
    SetGrade(c.grade);
    // An empty vector stands for a missing file, so nothing is written and the grade must decide.
    if (!c.file.empty()) WriteBytes(ISCore_GetGlobalBookArchivePathWithName(), c.file);
    engine.context().InitializeLevel();
    EXPECT_EQ(c.level, ISCore_GetPlayerLevel()) << c.name;
    EXPECT_EQ(c.level, ISCore_GetPlayerOriginalLevel()) << c.name;
    EXPECT_EQ(c.level, ISCore_GetPlayerManualLevel()) << c.name;
    // The result must also reach the archive section, together with the grade it was reached
    // under; a later start compares that grade.
    ArchiveLevel const& section = *GetTitleArchiver()->data_of<ArchiveLevel>();
    EXPECT_EQ(c.level, section.mPlayerLevel) << c.name;
    EXPECT_EQ(c.grade, section.mUserGrade) << c.name;
  }
}

// A saved level is kept while the saved grade equals the profile's. A different grade drops the
// saved levels and the answer window, and the level is worked out afresh.
TEST_F(LevelsTest, SavedLevelWinsUntilTheGradeChangesWithoutLevelling) {
  TitleConfig config(BookOfType("0"));
  BareEngine engine;
  SetGrade(0);
  ArchiveLevel& section = *GetTitleArchiver()->data_of<ArchiveLevel>();
  // The three levels differ on purpose, so each expectation shows which saved field it came from.
  section.mPlayerLevel = 3;
  section.mOriginalLevel = 2;
  section.mManualLevel = 1;
  section.mUserGrade = 0;
  section.mAnswerCount = 2;
  engine.context().InitializeLevel();
  EXPECT_EQ(1, ISCore_GetPlayerLevel());  // the manual level becomes the current one
  EXPECT_EQ(2, ISCore_GetPlayerOriginalLevel());
  EXPECT_EQ(2, engine.context().m_LevelingInfo.nAnswerCount);

  // Grade 255 differs from the saved 0, so the start level is found again: 1 for current and
  // original, with the answer count back at 0.
  SetGrade(255);
  engine.context().InitializeLevel();
  EXPECT_EQ(1, ISCore_GetPlayerLevel());
  EXPECT_EQ(1, ISCore_GetPlayerOriginalLevel());
  EXPECT_EQ(0, engine.context().m_LevelingInfo.nAnswerCount);
  EXPECT_EQ(255, section.mUserGrade);
}

// Grade 7 would start at level 3 for the default player, so the 1 here comes from the player
// number alone. The level update must leave no file either.
TEST_F(LevelsTest, PlayerThreeReadsAtLevelOneAndWritesNothing) {
  TitleConfig config(BookOfType("0"));
  BareEngine engine(3);
  SetGrade(7);
  engine.context().InitializeLevel();
  EXPECT_EQ(1, ISCore_GetPlayerLevel());
  EXPECT_EQ(1, ISCore_GetPlayerOriginalLevel());
  EXPECT_EQ(1, ISCore_GetPlayerManualLevel());
  ISCore_UpdateGlobalLevelToArchive(3, IStage::eLevelStep_Up);
  EXPECT_TRUE(ReadBytes(ISCore_GetGlobalBookArchivePathWithName()).empty());
}

// Pins the bytes written after a level step. Type 0 stores the new level in slot 0 and resets the
// rest to -1. Type 1 stores a pair: the level less one, but at least 1, in slot 0 and the level
// itself in slot 1, so up to 3 gives 2 and 3. Type 1 leaves a valid record alone unless the step
// goes beyond it.
TEST_F(LevelsTest, GlobalBookWriteTable) {
  struct Case {
    char const* name;
    char const* type;
    std::vector<unsigned char> before;
    int level;
    IStage::LevelStep direction;
    std::vector<unsigned char> after;
  } const cases[] = {
      {"down, type 0", "0", {}, 2, IStage::eLevelStep_Down, Record(-1, 2, -1, -1)},
      {"down to 2, type 1", "1", {}, 2, IStage::eLevelStep_Down, Record(-1, 1, -1, 2)},
      {"down to 1, type 1", "1", {}, 1, IStage::eLevelStep_Down, Record(-1, 1, -1, 1)},
      {"up, type 0", "0", {}, 3, IStage::eLevelStep_Up, Record(3, -1, -1, -1)},
      {"up to 3, type 1", "1", {}, 3, IStage::eLevelStep_Up, Record(2, -1, 3, -1)},
      {"up to 1, type 1", "1", {}, 1, IStage::eLevelStep_Up, Record(1, -1, 1, -1)},
      {"type 0 always writes", "0", Record(3, -1, 3, -1), 2, IStage::eLevelStep_Up, Record(2, -1, -1, -1)},
      {"type 1 up not above the record", "1", Record(2, -1, 3, -1), 3, IStage::eLevelStep_Up, Record(2, -1, 3, -1)},
      {"type 1 up above the record", "1", Record(2, -1, 2, -1), 3, IStage::eLevelStep_Up, Record(2, -1, 3, -1)},
      {"type 1 down not below the record", "1", Record(-1, 1, -1, 1), 2, IStage::eLevelStep_Down, Record(-1, 1, -1, 1)},
      {"type 1 over a foreign file", "1", Record(2, -1, 3, -1, "XXXX"), 2, IStage::eLevelStep_Up, Record(2, -1, 2, -1)},
  };
  for (Case const& c : cases) {
    TitleConfig config(BookOfType(c.type));
    BareEngine engine;
    engine.context().InitializeLevel();
    std::string const path = ISCore_GetGlobalBookArchivePathWithName();
    // Written after InitializeLevel, so the earlier bytes affect only the update and not the start
    // level.
    if (!c.before.empty()) WriteBytes(path, c.before);
    ISCore_UpdateGlobalLevelToArchive(c.level, c.direction);
    EXPECT_EQ(c.after, ReadBytes(path)) << c.name;
  }
}

// Turns pairs of result code and question id into answer groups. The third field is 0 for result 1
// and 2 for other results.
std::list<IStage::AnswerGroup> Answers(std::initializer_list<std::pair<int, int>> results) {
  std::list<IStage::AnswerGroup> answers;
  for (auto const& r : results) answers.push_back({r.first, r.second, r.first == 1 ? 0 : 2});
  return answers;
}

// The members depend on their order: the rows build the configuration, which must be in place
// before the engine is constructed.
class LevellingTest : public LevelsTest {
 protected:
  // LvAssessment 5, up at 0.8, down at 0.5; one activity that must be checked.
  std::vector<TitleConfig::Row> const mRows = {{"Root.StartBook", "string", "T"},
                                               {"Book.T.LvAssessment", "int", "5"},
                                               {"Book.T.LvUpThreshold", "float", "0.8"},
                                               {"Book.T.LvDownThreshold", "float", "0.5"},
                                               {"AutoLeveling.NumActivity", "unsigned int", "1"},
                                               {"AutoLeveling.bAccessEachActivity", "bool", "true"}};
  TitleConfig mConfig{mRows};
  BareEngine mEngine;

  // Stores the grade first, because InitializeLevel derives the start level from it.
  void StartAt(int grade) {
    SetGrade(grade);
    mEngine.context().InitializeLevel();
  }
  ArchiveLevel& Section() { return *GetTitleArchiver()->data_of<ArchiveLevel>(); }
};

TEST_F(LevellingTest, FiveRightAnswersRaiseTheLevelOnceActivitiesAreChecked) {
  StartAt(255);
  ASSERT_EQ(1, ISCore_GetPlayerLevel());
  // Four answers do not fill the window of five, so nothing is decided yet although all are right.
  EXPECT_EQ(0, ISCore_LevelingAssess(Answers({{1, 0}, {1, 1}, {1, 2}, {1, 3}})));
  EXPECT_EQ(1, ISCore_GetPlayerLevel());
  EXPECT_EQ(4, mEngine.context().m_LevelingInfo.nRightCount);
  // A repeat of question 0 is not counted.
  EXPECT_EQ(0, ISCore_LevelingAssess(Answers({{1, 0}})));
  EXPECT_EQ(4, mEngine.context().m_LevelingInfo.nAnswerCount);
  // The fifth right answer with an activity unchecked decides nothing.
  EXPECT_EQ(0, ISCore_LevelingAssess(Answers({{1, 4}})));
  EXPECT_EQ(1, ISCore_GetPlayerLevel());

  // Puts the window back to four right answers and forgets the counted questions, so the next
  // answer is the fifth again, this time with activity 1 checked.
  mEngine.context().m_LevelingInfo = {4, 4, 0};
  Section().ClearCountedQuestions();
  Section().SetActivityChecked(1);
  // Five of five is 1.0, above the 0.8 threshold, so the level rises from 1 to 2.
  ISCore_LevelingAssess(Answers({{1, 5}}));
  EXPECT_EQ(2, ISCore_GetPlayerLevel());
  EXPECT_EQ(1, ISCore_GetPlayerOriginalLevel());
  EXPECT_EQ(0, mEngine.context().m_LevelingInfo.nAnswerCount);
  EXPECT_EQ(1, Section().IsLevelingOccured());
  EXPECT_EQ(0, Section().IsAllActivityChecked());
  // The rise also empties the counted questions, so even the deciding question 5 can count again
  // in the next window.
  EXPECT_FALSE(Section().IsQuestionCounted(5));
  EXPECT_EQ(Record(2, -1, -1, -1), ReadBytes(ISCore_GetGlobalBookArchivePathWithName()));
}

// A rise empties the checked activities, and each level's activity checks its
// own number: with NumActivity 1 a book whose level-2 activity is numbered 2
// never rises from level 2 until activity 1 is checked again.
TEST_F(LevellingTest, AfterARiseTheNextOneWaitsForEveryActivityNumberAgain) {
  StartAt(255);
  Section().SetActivityChecked(1);
  ISCore_LevelingAssess(Answers({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
  ASSERT_EQ(2, ISCore_GetPlayerLevel());
  Section().SetActivityChecked(2);
  // Five of five right again, but only activity 2 is checked and NumActivity 1 asks for number 1,
  // so the level stays.
  EXPECT_EQ(0, ISCore_LevelingAssess(Answers({{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}})));
  EXPECT_EQ(2, ISCore_GetPlayerLevel());
  EXPECT_EQ(5, mEngine.context().m_LevelingInfo.nRightCount) << "the counts keep growing";
  Section().SetActivityChecked(1);
  // With activity 1 checked, the sixth right answer is enough: six of six still passes 0.8.
  ISCore_LevelingAssess(Answers({{1, 10}}));
  EXPECT_EQ(3, ISCore_GetPlayerLevel());
}

// Two right of five is 0.4, below the 0.5 threshold, so level 2 falls to 1. No activity is checked
// here, so a fall does not wait for them.
TEST_F(LevellingTest, ThreeWrongOfFiveLowerTheLevel) {
  StartAt(0);
  ASSERT_EQ(2, ISCore_GetPlayerLevel());
  // The deciding answer clears the window, so the closing assessment has
  // nothing to decide.
  EXPECT_EQ(0, ISCore_LevelingAssess(Answers({{1, 10}, {2, 11}, {1, 12}, {2, 13}, {2, 14}})));
  EXPECT_EQ(1, ISCore_GetPlayerLevel());
  EXPECT_EQ(2, ISCore_GetPlayerOriginalLevel());
  EXPECT_EQ(Record(-1, 1, -1, -1), ReadBytes(ISCore_GetGlobalBookArchivePathWithName()));
}

TEST_F(LevellingTest, AtTheTopAWindowOfRightAnswersOnlyClears) {
  StartAt(7);
  Section().SetActivityChecked(1);
  ASSERT_EQ(3, ISCore_GetPlayerLevel());
  // Fills the window by hand so the assessment can be called directly, without passing answers in.
  mEngine.context().m_LevelingInfo = {5, 5, 0};
  // The result is 1 although the level cannot pass 3: the window was decided and cleared, but no
  // record is written.
  EXPECT_EQ(1, ISCore_LevelingAssessResult());
  EXPECT_EQ(3, ISCore_GetPlayerLevel());
  EXPECT_EQ(0, mEngine.context().m_LevelingInfo.nAnswerCount);
  EXPECT_TRUE(ReadBytes(ISCore_GetGlobalBookArchivePathWithName()).empty());
}

// Ids from 0 to 1023 are accepted; -1, -7 and 1024 are dropped before any count. Only question
// 1023 adds an answer, since result 3 marks question 7 without counting it.
TEST_F(LevellingTest, QuestionIdsOutsideTheSetAreSkipped) {
  StartAt(255);
  ISCore_LevelingAssess(Answers({{1, -1}, {1, 1024}, {2, -7}, {1, 1023}, {3, 7}}));
  EXPECT_EQ(1, mEngine.context().m_LevelingInfo.nAnswerCount);
  EXPECT_TRUE(Section().IsQuestionCounted(1023));
  EXPECT_TRUE(Section().IsQuestionCounted(7));  // counted as asked, but no result
}

}  // namespace
