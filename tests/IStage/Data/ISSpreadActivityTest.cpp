// The spread activities at run time: question sets and their per-player
// progress, the clock, the usage log's codes, the controls of a question,
// judging answers, the first-answer records and the answer achievements.
// Activities come from small spread descriptions loaded by the monitor; the
// engine's helper families are recorders in the activity's call table.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "../Core/EngineTestSupport.h"
#include "Base/Trace.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadActivityCallees.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"

namespace {

using namespace IStage;

// One control of a question; `pre` holds its pre-triggers as id, kind pairs.
std::string C(char const* tag, int kind, int id, int sub, int trig, std::vector<std::pair<int, int>> pre = {},
              char const* extra = "") {
  // The attributes are joined without escaping, so `extra` must already be well-formed attribute
  // text.
  std::string s = std::string("<") + tag + " Id=\"" + std::to_string(id) + "\" ControlType=\"" + std::to_string(kind) +
                  "\" Type=\"" + std::to_string(sub) + "\" TriggerType=\"" + std::to_string(trig) + "\" " + extra + ">";
  // A pair {11, 0} becomes a PreTrigger child with Id 11 and ControlType 0: the control waits for
  // animation 11.
  for (auto& p : pre)
    s += "<PreTrigger Id=\"" + std::to_string(p.first) + "\" ControlType=\"" + std::to_string(p.second) + "\"/>";
  return s + "</" + tag + ">";
}
std::string Anim(int id, int sub, int trig, std::vector<std::pair<int, int>> pre = {}, char const* extra = "") {
  return C("Animation", 0, id, sub, trig, pre, extra);
}
std::string Snd(int id, int sub, int trig, std::vector<std::pair<int, int>> pre = {}, char const* extra = "") {
  return C("Audio", 1, id, sub, trig, pre, extra);
}
std::string Txt(int id, int sub, int trig, std::vector<std::pair<int, int>> pre = {}) {
  return C("Text", 2, id, sub, trig, pre, "Content=\"w\"");
}
std::string Box(int id) { return C("Container", 6, id, 0, 0, {}, "PosResource=\"1\""); }

// The loader reads a question's controls from its positional children:
// animations, sounds, texts, three unused, containers.
std::string Ask(int id, int type, std::string anims, std::string sounds, std::string texts = "",
                std::string boxes = "") {
  // The empty D, E and F hold the places of the fourth to sixth child; without them the containers
  // in G would be read as another kind of control.
  return "<Question Id=\"" + std::to_string(id) + "\" Type=\"" + std::to_string(type) + "\"><A>" + anims + "</A><B>" +
         sounds + "</B><C>" + texts + "</C><D/><E/><F/><G>" + boxes + "</G></Question>";
}
// The level is fixed at 1, the one Start asks for. `groupAttrs` carries the activity's Id, or is
// empty for an activity without one.
std::string Page(int page, char const* groupAttrs, std::string questions) {
  return "<Page Id=\"" + std::to_string(page) + "\"><Group Level=\"1\" Type=\"eET_Activity\" " + groupAttrs + ">" +
         questions + "</Group></Page>";
}

// Type 0, pressed animations: a "Yes" (right) and "No" (wrong of the first
// kind) with a response each; the opening animation and sound.
std::string YesNoQuestion(int id) {
  // Sub-type 6 is right and 7 wrong. Animations 11 and 12 share sub-type 7, and the trigger type
  // tells the pressed answer (1) from its response (0).
  return Ask(id, 0,
             Anim(31, 0, 0) + Anim(10, 6, 1, {}, "SourceName=\"Yes\"") + Anim(11, 7, 1, {}, "SourceName=\"No\"") +
                 Anim(12, 7, 0, {{11, 0}}),
             Snd(30, 4, 0) + Snd(20, 6, 0, {{10, 0}}));
}
// Type 0, pressed texts, with a response to a press outside the answers.
std::string TextQuestion(int id) {
  // Text 41 has sub-type 8, which is judged as answer type 2, where sub-type 7 gives type 4. Sound
  // 52 has no pre-trigger: it answers a press passed as id -1.
  return Ask(id, 0, Anim(51, 8, 0, {{41, 2}}), Snd(50, 6, 0, {{40, 2}}) + Snd(52, 9, 0), Txt(40, 6, 1) + Txt(41, 8, 1));
}
// Type 1: three containers, the confirm button that waits for all three,
// its take-away, two hints, the question text, the right response (also the
// end sound) and its credit response, both wrong responses, and an
// animation of a sub-type the activity does not know.
std::string DropQuestion(int id) {
  // The pre-triggers link the controls: 70 waits for containers 0 to 2, hint 74 for sound 73, hint
  // 75 for animation 70, and 77 for sound 76. The delay of 74 lies below the shortest wait a hint
  // may have, that of 75 above it.
  return Ask(
      id, 1,
      Anim(70, 0, 0, {{0, 6}, {1, 6}, {2, 6}}) + Anim(71, 9, 0) + Anim(72, 3, 0) + Anim(78, 7, 0) + Anim(79, 8, 0),
      Snd(73, 4, 1) + Snd(74, 10, 0, {{73, 1}}, "DelayTime=\"3000\"") +
          Snd(75, 10, 0, {{70, 0}}, "DelayTime=\"20000\"") + Snd(76, 6, 0) + Snd(77, 0, 0, {{76, 1}}),
      Txt(80, 0, 0), Box(0) + Box(1) + Box(2));
}
// Neither answer has a response control, so a timed question has nothing to play after a press.
std::string TimedQuestion(int id) { return Ask(id, 2, "", "", Txt(60, 6, 1) + Txt(61, 7, 1)); }

std::string SpreadXml() {
  std::string s =
      "<Spread><XuiFile>S.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A/</AudioFolderPath>";
  // On pages 1 to 5 the Id equals the activity's position counted from 0. A progress key holds the
  // position in its low four bits and the Id above them, so page 2 has the key 1 | (1 << 4) = 17.
  s += Page(1, "Id=\"0\"", YesNoQuestion(1) + YesNoQuestion(2));
  s +=
      Page(2, "Id=\"1\"", TextQuestion(11) + TextQuestion(12) + TextQuestion(13) + TextQuestion(14) + TextQuestion(15));
  s += Page(3, "Id=\"2\"", TimedQuestion(21) + TimedQuestion(22) + TimedQuestion(23));
  s += Page(4, "Id=\"3\"", DropQuestion(31));
  s += Page(5, "Id=\"4\"", YesNoQuestion(45) + YesNoQuestion(145) + YesNoQuestion(170));
  s += Page(6, "", YesNoQuestion(3));                       // no "Id"
  s += Page(7, "Id=\"16\"", YesNoQuestion(4));              // an id past the key's four bits
  s += Page(8, "Id=\"7\"", "");                             // no question
  s += Page(9, "Id=\"8\"", Ask(9, 5, Anim(10, 6, 1), ""));  // a type without runs
  return s + "</Spread>";
}

// What the activity asked of the engine.
struct Calls {
  // Starts, exits and answers share one list so that tests can compare their order; the
  // achievement calls go to `counts`.
  std::vector<std::string> log;
  std::map<int, int> stored;  // progress by key
  std::vector<int> readKeys;
  std::vector<int> timerTexts, caTexts;
  std::string book = "Bk";
  int rightEffects = 0, wrongEffects = 0;
  std::vector<int> checked;
  std::vector<size_t> assessed;
  std::map<int, int> state;     // achievement states
  std::set<int> earnedByCount;  // achievements the next count earns
  std::vector<std::string> counts;
};
// The recorders are lambdas without captures and reach the running test's Calls through this
// pointer, so it must be set before the activity calls one of them.
Calls* g = nullptr;

// Raises the state while the count call is still running, so code that reads the state before and
// after that call sees the achievement being earned.
void Earn(int n) {
  if (g->earnedByCount.count(n)) g->state[n] = 1;
}

ISActivityCalls Recorders() {
  ISActivityCalls c;
  // push_back returns nothing, so the comma expression supplies the int result these entries need.
  c.SetTimerText = [](int ms) { return g->timerTexts.push_back(ms), 0; };
  c.SetCAText = [](int n) { return g->caTexts.push_back(n), 0; };
  // Notes each read, whether or not the key is stored, so a test can prove that none took place.
  // The count check keeps operator[] from inserting a zero, which would make `stored` look
  // written.
  c.GetQuestionID = [](int key) {
    g->readKeys.push_back(key);
    return g->stored.count(key) ? g->stored[key] : 0;
  };
  c.SetQuestionID = [](int key, int index) { g->stored[key] = index; };
  // The pointer leads into g->book, so it holds only until a test assigns another name.
  c.GetBookName = [] { return g->book.c_str(); };
  c.LogActivityStart = [](const char* code, const char* mode, const char* level) {
    g->log.push_back(std::string("start ") + code + "|" + mode + "|" + level);
  };
  c.LogActivityExit = [](int score, ActivityExitReason reason) {
    g->log.push_back("exit " + std::to_string(score) + " " + std::to_string(reason));
  };
  c.LogQuestion = [](AnswerType type, int question, const char*, const char*, int) {
    g->log.push_back("answer " + std::to_string(type) + " q" + std::to_string(question));
  };
  c.PlayRightEffect = [] { return ++g->rightEffects, 0; };
  c.PlayWrongEffect = [] { return ++g->wrongEffects, 0; };
  c.MarkActivityChecked = [](int id) { g->checked.push_back(id); };
  c.LevelingAssess = [](std::list<AnswerGroup> const& answers) { return g->assessed.push_back(answers.size()), 0; };
  c.CheckCounterAchievement = [](int n) {
    g->counts.push_back("counter " + std::to_string(n));
    Earn(n);
    return 0;
  };
  // Records the call without earning anything, unlike the counter and in-a-row recorders.
  c.CheckCountIdAchievement = [](int n, std::string id) {
    g->counts.push_back("id " + std::to_string(n) + " " + id);
    return 0;
  };
  // A call with `hit` 0 reports a broken run of right answers; it is recorded but cannot earn the
  // achievement.
  c.CheckCountInRowAchievement = [](int n, int hit) {
    g->counts.push_back("row " + std::to_string(n) + " " + std::to_string(hit));
    if (hit) Earn(n);
    return 0;
  };
  c.GetAchievementState = [](int n) { return g->state.count(n) ? g->state[n] : 0; };
  // Spread index 1 and page id 4 form the id "1_4" that the counts at the end of a run carry.
  c.GetSpreadIndex = [] { return 1; };
  c.GetPageId = [] { return 4; };
  return c;
}

// Follows each pointer, so the list must hold no null. The order is kept because the tests compare
// it.
std::vector<int> Ids(const std::vector<CommonControlInfo*>& controls) {
  std::vector<int> ids;
  for (const CommonControlInfo* c : controls) ids.push_back(c->m_nId);
  return ids;
}

// Turns each record into {result, question id, answer type}, with result 1 for right and 2 for
// wrong: {2, 11, 2} is question 11 answered wrong in the second kind.
std::vector<std::vector<int>> Records(const ISSpreadActivity& a) {
  std::vector<std::vector<int>> records;
  for (const AnswerGroup& r : a.m_nAnswerGroupList) records.push_back({r.m_nResult, r.m_nQuestionId, r.m_nAnswerType});
  return records;
}

// Gives each test its own recorders, title folder and monitor. SetUp swaps the global call table
// and silences the trace; TearDown puts both back before the members are destroyed, so the monitor
// goes away with the earlier table in place and not with recorders whose `g` is null.
class SpreadActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mSavedCalls = GActivityCalls;
    GActivityCalls = Recorders();
    g = &mCalls;
    setTraceLevel(0);
    mTitle.write("Data/Bk/BookConfig.xml",
                 "<Book><Spread Id=\"1\" FilePath=\"Spread01/\" Name=\"Spread01.xml\"/></Book>");
    // The path must match the FilePath and Name written to BookConfig.xml above, and "Bk" the book
    // that Start loads.
    mTitle.write("Data/Bk/Spread01/Spread01.xml", SpreadXml().c_str());
  }
  void TearDown() override {
    GActivityCalls = mSavedCalls;
    g = nullptr;
    setTraceLevel(mTraceLevel);
  }

  // Loads the spread and starts the page's activity, tracing to standard
  // output when asked.
  ISSpreadActivity& Start(int page, bool traced = false) {
    // Tracing covers both the load and the start, so captured output holds the messages of either
    // step.
    if (traced) setTraceLevel(kTraceLevelStdout);
    mMonitor.Load("Bk", 1, 1);
    mMonitor.m_pActivity->StartActivity(page, 1);
    if (traced) setTraceLevel(0);
    return *mMonitor.m_pActivity;
  }

  // The ids of the questions of the run, in asking order.
  static std::vector<int> RunOrder(ISSpreadActivity& a) {
    std::vector<int> ids;
    // Moves on one time fewer than the run has questions, which leaves the activity on the last
    // one; the caller relies on this when it checks IsLastQuestion. There must be a current
    // question.
    const size_t n = a.m_nActivityInfoList[static_cast<size_t>(a.m_nCurActivity)]->m_nQuestionSet.size();
    for (size_t i = 0; i < n; ++i) {
      ids.push_back(a.m_pCurQuestion->m_nId);
      if (i + 1 < n) a.GoNextQuestion();
    }
    return ids;
  }

  // Read while the fixture is constructed, before SetUp sets the level to 0, so TearDown can
  // restore the level found.
  unsigned const mTraceLevel = getTraceLevel();
  Calls mCalls;
  ISActivityCalls mSavedCalls;
  BareEngine mEngine{1, "Bk"};
  ScopedTempFolder mTitle{true};
  TitleConfig mConfig{{{"Root.StartBook", "string", "Bk"}}};
  ISSpreadMonitor mMonitor;
};

// Sets ------------------------------------------------------------------

TEST_F(SpreadActivityTest, ARunTakesItsQuestionsFromThePlayersSavedIndexWrapping) {
  // The saved index is the place in the loaded list where the run starts. With five questions and
  // index 4, a run of three takes places 4, 0 and 1: ids 15, 11 and 12. With two questions and
  // index 1 it takes places 1, 0 and 1, so question 2 is asked twice.
  struct Case {
    int page, key, saved;
    std::vector<int> order;
    int type;
  } const cases[] = {
      {1, 0 | (0 << 4), 1, {2, 1, 2}, 0},  // two questions make a run of three
      {2, 1 | (1 << 4), 4, {15, 11, 12}, 0},
      {3, 2 | (2 << 4), 0, {21, 22, 23}, 2},  // a timed set asks all
      {4, 3 | (3 << 4), 0, {31}, 1},
      {2, 1 | (1 << 4), 9, {11, 12, 13}, 0},  // a saved index past the list starts over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    mCalls.stored = {{c.key, c.saved}};
    mCalls.readKeys.clear();
    ISSpreadActivity& a = Start(c.page);
    // Loading and starting together make exactly one read, with this activity's key.
    EXPECT_EQ(std::vector<int>{c.key}, mCalls.readKeys);
    EXPECT_EQ(c.type, a.m_nQuestionType);
    EXPECT_EQ(c.order, RunOrder(a));
    EXPECT_TRUE(a.IsLastQuestion());
  }
}

TEST_F(SpreadActivityTest, StopAfterAnAnswerSavesTheNextIndexAndWithoutOneTheSameIndex) {
  // Question 15 is at place 4 of five, so after one answer the next index, 5, wraps to 0. A wrong
  // answer moves the index too.
  const int key = 1 | (1 << 4);
  mCalls.stored[key] = 4;
  ISSpreadActivity& a = Start(2);
  a.Stop();
  EXPECT_EQ(4, mCalls.stored[key]) << "nothing answered: the run starts there again";

  a.StartActivity(2, 1);
  a.GetAnswerResponseControls(41, eControlType_Text);
  a.Stop();
  EXPECT_EQ(0, mCalls.stored[key]) << "the index after the last question wraps to the first";
  // Stop ends the logged run, so the second StartActivity writes a start line of its own. The
  // score stays 0 because the single answer, text 41, was wrong.
  EXPECT_EQ((std::vector<std::string>{"start 1||" + std::string(StrLevelToString[1]), "exit 0 1",
                                      "start 1||" + std::string(StrLevelToString[1]), "answer 2 q15", "exit 0 1"}),
            mCalls.log);

  a.StartActivity(2, 1);
  EXPECT_EQ(11, a.m_pCurQuestion->m_nId);
}

TEST_F(SpreadActivityTest, RestartAfterAnAnswerMovesOnAndSavesWithoutOneBreaksTheRun) {
  ISSpreadActivity& a = Start(2);
  // With no answer given, question 11 is asked again and index 0 stays saved. After the answer
  // below, the restart goes on to question 12 and saves index 1 under key 17.
  a.RestartFromBeginning(0);
  EXPECT_EQ(11, a.m_pCurQuestion->m_nId);
  EXPECT_EQ(0, mCalls.stored[17]);
  EXPECT_EQ("row 11 0", mCalls.counts.back());

  a.GetAnswerResponseControls(40, eControlType_Text);
  mCalls.log.clear();
  a.RestartFromBeginning(1);
  EXPECT_EQ(12, a.m_pCurQuestion->m_nId);
  EXPECT_EQ(1, mCalls.stored[17]);
  EXPECT_TRUE(mCalls.log.empty()) << "a kept run logs no exit";
  // The answer count and the records belong to one run, so the answer to question 11 must not
  // carry over into the new one.
  EXPECT_EQ(0, a.m_nAnswerCount);
  EXPECT_TRUE(a.m_nAnswerGroupList.empty());
}

TEST_F(SpreadActivityTest, TheClockOfATimedSetRunsDownToTimeUp) {
  ISSpreadActivity& a = Start(3);
  EXPECT_EQ(51000, a.m_nTimeLeft);
  a.UpdateTimer(1000);
  EXPECT_EQ(50000, a.m_nTimeLeft);
  EXPECT_FALSE(a.IsTimeUp());
  // Starting again refills the clock: 51000 - 60000 gives the -9000 passed to SetTimerText, where
  // the 50000 left before would have given -10000. The time left itself stops at 0.
  a.StartActivity(3, 1);
  a.UpdateTimer(60000);
  EXPECT_EQ((std::vector<int>{50000, -9000}), mCalls.timerTexts) << "below 1 shows an empty time";
  EXPECT_EQ((std::vector<int>{0, 0}), mCalls.caTexts);
  EXPECT_EQ(0, a.m_nTimeLeft);
  EXPECT_TRUE(a.IsTimeUp());

  a.StartActivity(1, 1);
  a.UpdateTimer(60000);
  EXPECT_EQ(2u, mCalls.timerTexts.size()) << "only a timed set has a clock";
  EXPECT_FALSE(a.IsTimeUp());
}

TEST_F(SpreadActivityTest, TheStartIsLoggedOnceWithTheBooksCode) {
  // The saved index selects the first question. For the book "Pirrows" that question's id decides
  // the code; another book logs the activity's id, 4. Question 170 has no code, so it falls back
  // to the activity's id and leaves a message in the trace.
  struct Case {
    const char* book;
    int saved;
    const char* code;
    bool invalid;
  } const cases[] = {
      {"Pirrows", 0, "SOA1", false},  // first question 45
      {"Pirrows", 1, "RCA4", false},  // 145
      {"Pirrows", 2, "4", true},      // 170: the activity's id, traced
      {"Other", 0, "4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    mCalls.book = c.book;
    mCalls.stored = {{4 | (4 << 4), c.saved}};
    ISSpreadActivity& a = Start(5);
    mCalls.log.clear();
    testing::internal::CaptureStdout();
    setTraceLevel(kTraceLevelStdout);
    // Start has already logged a start and set this flag. Clearing it lets the next StartActivity
    // log once more with tracing on; the one after the capture finds the flag set and must add no
    // line.
    a.m_nStartLogged = 0;
    a.StartActivity(5, 1);
    setTraceLevel(0);
    const std::string out = testing::internal::GetCapturedStdout();
    a.StartActivity(5, 1);
    ASSERT_EQ(1u, mCalls.log.size()) << "a run already logged logs no new start";
    EXPECT_EQ(std::string("start ") + c.code + "||" + StrLevelToString[1], mCalls.log[0]);
    EXPECT_EQ(c.invalid, out.find("Invalide Question ID!") != std::string::npos);
    a.Stop();
  }
}

TEST_F(SpreadActivityTest, ProgressKeysOutsideTheTableAreNeitherReadNorWritten) {
  // Page 7 is at position 6 with Id 16, which would give 6 | (16 << 4) = 262, past 255, the
  // highest key two four-bit parts can form. The run itself still works: a question is asked and
  // can be answered, but its progress is not kept.
  for (int page : {6, 7}) {  // no "Id", id 16
    SCOPED_TRACE(page);
    mCalls.readKeys.clear();
    mCalls.stored.clear();
    testing::internal::CaptureStdout();
    ISSpreadActivity& a = Start(page, true);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, a.m_pCurQuestion);
    EXPECT_NE(std::string::npos, out.find("has no progress key"));
    a.GetAnswerResponseControls(10, eControlType_Animation);
    a.Stop();
    EXPECT_TRUE(mCalls.readKeys.empty());
    EXPECT_TRUE(mCalls.stored.empty());
  }

  // A seventeenth activity would share the key of another one's id.
  ISSpreadActivity a;
  TiXmlDocument doc;
  doc.Parse("<Group Id=\"0\" Level=\"1\"/><Question Id=\"1\" Type=\"1\"/>");
  // All seventeen activities have Id 0, so the position alone makes the key: position 15 has key
  // 15. Position 16 would give 16, the key of position 0 with Id 1, so it must go without one.
  for (int i = 0; i < 17; ++i) {
    a.LoadActivity(doc.FirstChildElement("Group"), i);
    a.LoadQuestion(doc.FirstChildElement("Question"));
  }
  mCalls.readKeys.clear();
  a.StartActivity(15, 1);
  a.Stop();
  EXPECT_EQ(std::vector<int>{15}, mCalls.readKeys);
  EXPECT_EQ(1u, mCalls.stored.count(15));
  mCalls.readKeys.clear();
  mCalls.stored.clear();
  a.StartActivity(16, 1);
  a.Stop();
  EXPECT_TRUE(mCalls.readKeys.empty());
  EXPECT_TRUE(mCalls.stored.empty());
}

TEST_F(SpreadActivityTest, AnActivityWithoutAQuestionToAskDoesNotStart) {
  // The start leaves the current question null and logs nothing. The queries below must then
  // return null or an empty list, and the calls that move the run must leave the question null.
  for (int page : {8, 9}) {  // no question; a question type without runs
    SCOPED_TRACE(page);
    mCalls.log.clear();
    ISSpreadActivity& a = Start(page);
    EXPECT_EQ(nullptr, a.m_pCurQuestion);
    EXPECT_TRUE(mCalls.log.empty());
    EXPECT_TRUE(a.GetAnswerResponseControls(10, eControlType_Animation).empty());
    EXPECT_EQ(nullptr, a.GetAnswerTriggerControl(eAnswerType_Right));
    a.GoNextQuestion();
    a.RestartFromBeginning(1);
    EXPECT_EQ(nullptr, a.m_pCurQuestion);
    EXPECT_TRUE(a.GetQuestionIntroControl().empty());
    EXPECT_TRUE(a.GetAllActivatingControls().empty());
  }
  ISSpreadActivity& a = Start(1);
  a.StartActivity(1, 2);  // no activity of that level: the run goes on
  EXPECT_EQ(1, a.m_pCurQuestion->m_nId);
}

TEST_F(SpreadActivityTest, ATwinsOwnQuestionCopiesGoWhenTheSetIsRebuilt) {
  ISSpreadActivity& a = Start(1);
  ActivityInfo* activity = a.m_nActivityInfoList[0];
  // A question set holds pointers into the loaded list and may also hold copies of its own. A
  // rebuild frees what is not in the loaded list, and a copy listed at two places must be freed a
  // single time.
  Question* copy = new Question;
  // With a control of its own, the copy would still leak if just the question were deleted.
  copy->m_nQuestionControls.push_back(new CommonControlInfo);
  activity->m_nQuestionSet = {copy, activity->m_nQuestionList[0], copy};
  a.reArrangeQuestionSet(0);  // the copy is freed once (the sanitizer sees a leak or a second free)
  EXPECT_EQ(3u, activity->m_nQuestionSet.size());
  const std::vector<Question*>& loaded = activity->m_nQuestionList;
  // Compares addresses without following them, so a freed copy left in the set fails the test
  // instead of being read.
  for (Question* q : activity->m_nQuestionSet) {
    EXPECT_NE(loaded.end(), std::find(loaded.begin(), loaded.end(), q));
  }
}

TEST_F(SpreadActivityTest, AControlOfAnUnknownSubTypeIsTracedAndNotFiled) {
  testing::internal::CaptureStdout();
  ISSpreadActivity& a = Start(4, true);
  const std::string out = testing::internal::GetCapturedStdout();
  // Animation 72 is dropped alone; its neighbour 71 from the same list is still found.
  EXPECT_NE(std::string::npos, out.find("unknown animation type = 3"));
  EXPECT_EQ(nullptr, a.findControl(72, eControlType_Animation));
  EXPECT_NE(nullptr, a.findControl(71, eControlType_Animation));
}

TEST_F(SpreadActivityTest, OnlyActivityIdsOfTheLevelTableAreMarkedChecked) {
  // The test calls ISActivity_MarkChecked directly, because the MarkActivityChecked recorder in
  // the call table does not touch the archive.
  ArchiveLevel& level = *GetTitleArchiver()->data_of<ArchiveLevel>();
  testing::internal::CaptureStdout();
  setTraceLevel(kTraceLevelStdout);
  for (int id : {-1, 256, 3}) ISActivity_MarkChecked(id);
  setTraceLevel(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("activity -1 outside 0..255"));
  EXPECT_NE(std::string::npos, out.find("activity 256 outside 0..255"));
  // Checks all 256 marks, so an id wrapped into the table, such as 256 to 0 or -1 to 255, would
  // show.
  for (int n = 0; n < 256; ++n) EXPECT_EQ(n == 3, level.mVisitedActivities.Test(n)) << n;
}

// Controls of a question ----------------------------------------------------

TEST_F(SpreadActivityTest, TheOpeningOfAPressedQuestionChainsItsAnimationToItsSound) {
  ISSpreadActivity& a = Start(1);
  // This query also changes state: it adds sound 30 to the pre-triggers of animation 31, which is
  // how the next call finds 31. A repeated query must not add it again, hence the list size of 1
  // below.
  EXPECT_EQ(std::vector<int>{30}, Ids(a.GetQuestionIntroControl()));
  EXPECT_EQ(std::vector<int>{31}, Ids(a.GetNextQuestionControls(30, eControlType_Audio)))
      << "the animation starts when the sound ends";
  EXPECT_EQ(std::vector<int>{30}, Ids(a.GetQuestionIntroControl())) << "chained once";
  EXPECT_EQ(1u, a.findControl(31, eControlType_Animation)->m_nPreTriggerList.size());

  // A wrong answer re-arms the question and lets the animation go free.
  a.GetAnswerResponseControls(11, eControlType_Animation);
  EXPECT_TRUE(a.findControl(31, eControlType_Animation)->m_nPreTriggerList.empty());
  EXPECT_EQ(std::vector<int>{30}, Ids(a.GetQuestionIntroControl()));

  EXPECT_EQ((std::vector<int>{10, 11}), Ids(a.GetYesNoAnswerId())) << "pressed answers, not responses";
  // GetAllActivatingControls picks the controls in state 2. The states are set by hand on a
  // response (20) and an opening control (31), in that order of groups.
  a.findControl(20, eControlType_Audio)->m_nState = 2;
  a.findControl(31, eControlType_Animation)->m_nState = 2;
  EXPECT_EQ((std::vector<int>{20, 31}), Ids(a.GetAllActivatingControls())) << "answers first, then questions";
}

TEST_F(SpreadActivityTest, ADropQuestionOffersItsConfirmButtonTextsAndHints) {
  ISSpreadActivity& a = Start(4);
  // Animation 70 has the sub-type of an opening animation but waits for the containers, so it
  // comes back as the confirm button and not in the intro.
  EXPECT_EQ(std::vector<int>{73}, Ids(a.GetQuestionIntroControl()));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids(a.GetContainerTank()));
  EXPECT_EQ(1, a.GetContainer(1)->m_nId);
  EXPECT_EQ(70, a.GetConfirmButton()->m_nId);
  EXPECT_EQ(71, a.GetOutConfirmButton()->m_nId);
  EXPECT_EQ(std::vector<int>{80}, Ids(a.GetQuestionoTextTank()));
  EXPECT_EQ(76, a.GetActivityEndAudio()->m_nId);
  a.findControl(76, eControlType_Audio)->m_nState = 3;
  EXPECT_EQ(nullptr, a.GetActivityEndAudio()) << "the end sound plays once";

  // The stage is an index into the two hints, so -1 and 2 give null. Hint 74 asks for 3000 and is
  // raised to 15000; hint 75 keeps its 20000.
  struct Case {
    int stage, id, delay;
  } const hints[] = {{-1, -1, 0}, {0, 74, 15000}, {1, 75, 20000}, {2, -1, 0}};
  for (const Case& c : hints) {
    a.m_nHintStage = c.stage;
    CommonControlInfo* hint = a.GetCurAudioHint();
    EXPECT_EQ(c.id, hint ? hint->m_nId : -1) << c.stage;
    if (hint) {
      EXPECT_EQ(c.delay, hint->m_nDelayTime) << "a hint waits at least 15 s";
    }
  }
  // A hint becomes ready when the control it waits for ends: 73 readies hint 74, then 70 readies
  // hint 75 and takes the mark from 74.
  a.GetNextQuestionControls(73, eControlType_Audio);
  EXPECT_EQ(1, a.findControl(74, eControlType_Audio)->m_nTriggerReady);
  a.GetNextQuestionControls(70, eControlType_Animation);
  EXPECT_EQ(0, a.findControl(74, eControlType_Audio)->m_nTriggerReady) << "only the newest hint stays ready";
  EXPECT_EQ(1, a.findControl(75, eControlType_Audio)->m_nTriggerReady);
}

// Answers -----------------------------------------------------------------

TEST_F(SpreadActivityTest, OnlyAFirstTryRightAnswerIsCreditedAndRecorded) {
  ISSpreadActivity& a = Start(1);
  EXPECT_EQ(std::vector<int>{20}, Ids(a.GetAnswerResponseControls(10, eControlType_Animation)));
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 1, 0}}), Records(a));
  EXPECT_EQ(1, a.m_nCorrectCount);
  EXPECT_EQ(1, a.m_nBadgeCheckPending);
  // A right answer lifts the count straight to 3, the count that three wrong answers reach, so a
  // question is over at the same number either way.
  EXPECT_EQ(3, a.m_nAnswerCount);
  EXPECT_FALSE(a.ShouldGoNextQuestion()) << "the right answer's responses come first";
  EXPECT_EQ(1, mCalls.rightEffects);

  a.GoNextQuestion();
  // The first answer to a question makes its record. Pressing 11 first gives {2, 2, 4}; the right
  // answer after it is logged and gets its response, but it neither replaces the record nor raises
  // m_nCorrectCount.
  EXPECT_EQ(std::vector<int>{12}, Ids(a.GetAnswerResponseControls(11, eControlType_Animation)));
  EXPECT_EQ(std::vector<int>{20}, Ids(a.GetAnswerResponseControls(10, eControlType_Animation)));
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 1, 0}, {2, 2, 4}}), Records(a)) << "the wrong answer stays the record";
  EXPECT_EQ(1, a.m_nCorrectCount);
  // begin() + 1 skips the start line.
  EXPECT_EQ((std::vector<std::string>{"answer 0 q1", "answer 4 q2", "answer 0 q2"}),
            std::vector<std::string>(mCalls.log.begin() + 1, mCalls.log.end()));
  // The responses have ended: none follow, and the question is done.
  EXPECT_TRUE(a.GetAnswerResponseControls(20, eControlType_Audio).empty());
  EXPECT_EQ(0, a.m_nAnsweredRight);
  EXPECT_TRUE(a.ShouldGoNextQuestion());
}

TEST_F(SpreadActivityTest, ThreeWrongAnswersMoveOnAndAFourthCountsWithoutResponses) {
  ISSpreadActivity& a = Start(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::vector<int>{51}, Ids(a.GetAnswerResponseControls(41, eControlType_Text))) << i;
    EXPECT_EQ(i == 2, a.ShouldGoNextQuestion());
  }
  // The fourth wrong press still raises the count, plays the wrong effect and reports a broken
  // run, but returns no response. The record stays that of the first press.
  EXPECT_TRUE(a.GetAnswerResponseControls(41, eControlType_Text).empty());
  EXPECT_EQ(4, a.m_nAnswerCount);
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 11, 2}}), Records(a));
  EXPECT_EQ(4, mCalls.wrongEffects);
  EXPECT_EQ(4, std::count(mCalls.counts.begin(), mCalls.counts.end(), "row 11 0"));
}

TEST_F(SpreadActivityTest, APressOutsideTheAnswersCountsAndOnlyItsResponseBreaksTheRun) {
  // Id -1 is a press outside the answers, judged as wrong of the second kind (type 2). Page 1 has
  // no sound of sub-type 9 to respond with, so the run of right answers is not broken; page 2
  // responds with sound 52.
  struct Case {
    int page, question;
    std::vector<int> response;
    bool breaksRun;
  } const cases[] = {{1, 1, {}, false}, {2, 11, {52}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    mCalls.counts.clear();
    ISSpreadActivity& a = Start(c.page);
    EXPECT_EQ(c.response, Ids(a.GetAnswerResponseControls(-1, eControlType_Animation)));
    EXPECT_EQ(1, a.m_nAnswerCount);
    EXPECT_EQ((std::vector<std::vector<int>>{{2, c.question, 2}}), Records(a));
    EXPECT_EQ("answer 2 q" + std::to_string(c.question), mCalls.log.back());
    EXPECT_EQ(c.breaksRun, !mCalls.counts.empty());
    a.Stop();
  }
}

TEST_F(SpreadActivityTest, AnAnswerTheQuestionDoesNotHaveIsIgnored) {
  ISSpreadActivity& a = Start(1);
  mCalls.log.clear();
  // An unknown id is not treated like -1: it leaves the count, the log and the effects as they
  // were.
  EXPECT_TRUE(a.GetAnswerResponseControls(99, eControlType_Animation).empty());
  EXPECT_EQ(0, a.m_nAnswerCount);
  EXPECT_TRUE(mCalls.log.empty());
  EXPECT_EQ(0, mCalls.wrongEffects + mCalls.rightEffects);
}

TEST_F(SpreadActivityTest, AJudgedDropAnswerIsRecordedOnceAndTakesItsResponse) {
  ISSpreadActivity& a = Start(4);
  mCalls.log.clear();
  // GetAnswerTriggerControl both finds the response and records the answer. Asking again for the
  // same judgement must not log or record it twice, though the broken run is reported at each
  // call.
  EXPECT_EQ(78, a.GetAnswerTriggerControl(eAnswerType_WrongFirstKind)->m_nId);
  EXPECT_EQ(78, a.GetAnswerTriggerControl(eAnswerType_WrongFirstKind)->m_nId);
  EXPECT_EQ(std::vector<std::string>{"answer 4 q31"}, mCalls.log);
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 31, 4}}), Records(a));
  EXPECT_EQ(2, std::count(mCalls.counts.begin(), mCalls.counts.end(), "row 11 0"));

  // A confirm after the containers changed is a new answer.
  a.AddAnswerCount(1);
  EXPECT_EQ(79, a.GetAnswerTriggerControl(eAnswerType_WrongSecondKind)->m_nId);
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 31, 4}, {2, 31, 2}}), Records(a));

  // All right: the right response, whose credit response gives the credit of
  // a first try (the confirm press counted once).
  a.Reset();
  a.AddAnswerCount(1);
  mCalls.log.clear();
  // Judging the answer right returns sound 76 but gives no credit yet. The credit comes when 76
  // ends and its response 77 is fetched, and that call also lifts the count from 1 to 3.
  EXPECT_EQ(76, a.GetAnswerTriggerControl(eAnswerType_Right)->m_nId);
  EXPECT_EQ(0, a.m_nCorrectCount);
  EXPECT_EQ(std::vector<int>{77}, Ids(a.GetAnswerResponseControls(76, eControlType_Audio)));
  EXPECT_EQ(1, a.m_nCorrectCount);
  EXPECT_EQ(3, a.m_nAnswerCount);
  EXPECT_TRUE(a.ShouldGoNextQuestion());
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 31, 0}}), Records(a));
  EXPECT_EQ(std::vector<std::string>{"answer 0 q31"}, mCalls.log) << "one right answer, one log line";
  // A credit response that follows no judging logs the answer itself.
  a.GetAnswerResponseControls(76, eControlType_Audio);
  EXPECT_EQ((std::vector<std::string>{"answer 0 q31", "answer 0 q31"}), mCalls.log);
}

TEST_F(SpreadActivityTest, AConfirmWithoutItsResponseControlIsStillRecorded) {
  ISSpreadActivity& a = Start(1);  // no response of the second kind
  // Page 1's questions have no control of sub-type 8. The null says that there is no response to
  // play, not that nothing was judged.
  EXPECT_EQ(nullptr, a.GetAnswerTriggerControl(eAnswerType_WrongSecondKind));
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 1, 2}}), Records(a));
  EXPECT_EQ("answer 2 q1", mCalls.log.back());
}

TEST_F(SpreadActivityTest, TheEndOfARunCountsActivitiesFinishedOnlyWhenEveryQuestionWasRightFirst) {
  // One wrong first answer is enough to keep the activity from counting as finished. The timed
  // case finishes with two of its three questions answered, as the one not reached does not count
  // against it, but a timed run without answers does not finish.
  struct Case {
    int page;
    std::vector<std::pair<int, int>> answers;  // per question: wrong first?, right id
    bool finished;
  } const cases[] = {
      {1, {{0, 10}, {0, 10}, {0, 10}}, true},
      {1, {{0, 10}, {1, 10}, {0, 10}}, false},
      {3, {{0, 60}, {0, 60}}, true},  // a timed set: every question asked was right
      {3, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.size());
    mCalls.counts.clear();
    mCalls.checked.clear();
    mCalls.assessed.clear();
    ISSpreadActivity& a = Start(c.page);
    const int wrongId = c.page == 1 ? 11 : 61;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      if (c.answers[i].first) a.GetAnswerResponseControls(wrongId, eControlType_Animation);
      a.GetAnswerResponseControls(c.answers[i].second, c.page == 1 ? eControlType_Animation : eControlType_Text);
      a.GoNextQuestion();
    }
    // Drops the in-a-row calls that the answers made, so the comparison below sees those of
    // CheckCANumRecord alone.
    mCalls.counts.clear();
    a.CheckCANumRecord();
    // Page 1 holds activity id 0 and page 3 id 2. Marking, assessing and the five id counts happen
    // whether or not the activity finished; a question answered wrong and then right still gives
    // one record.
    EXPECT_EQ(std::vector<int>{c.page == 1 ? 0 : 2}, mCalls.checked);
    EXPECT_EQ(std::vector<size_t>{c.answers.size()}, mCalls.assessed);
    std::vector<std::string> expected;
    if (c.finished) expected.push_back("counter 12");
    for (int n = 4; n <= 8; ++n) expected.push_back("id " + std::to_string(n) + " 1_4");
    EXPECT_EQ(expected, mCalls.counts);
    a.Stop();
  }
}

TEST_F(SpreadActivityTest, TheBadgeFlagRisesOnlyForAnAchievementEarnedByTheCount) {
  // The same three counts are made in each case. The flag rises when achievement 11, 10 or 13 goes
  // from not earned to earned during its count; those earned before leave it at 0, which the state
  // after the count could not tell apart.
  struct Case {
    std::set<int> earnedBefore, earnedByCount;
    int popup;
  } const cases[] = {
      {{}, {11}, 1}, {{}, {10}, 1}, {{}, {13}, 1}, {{11, 10, 13}, {11, 10, 13}, 0}, {{}, {}, 0},
  };
  ISSpreadActivity& a = Start(1);
  for (const Case& c : cases) {
    mCalls.state.clear();
    for (int n : c.earnedBefore) mCalls.state[n] = 1;
    mCalls.earnedByCount = c.earnedByCount;
    mCalls.counts.clear();
    // One activity serves all the cases, so a flag raised by an earlier one has to be cleared or
    // it would hide a miss.
    a.m_nBadgePopup = 0;
    a.AddCAInARowRecordCount();
    EXPECT_EQ(c.popup, a.m_nBadgePopup);
    EXPECT_EQ((std::vector<std::string>{"row 11 1", "counter 10", "counter 13"}), mCalls.counts);
  }
}

}  // namespace
