// The Zeb commands over a stand-in game: score and time, the stored
// mini-game choice, delayed actions, mole types taken out of generation and
// put back, switches and conditions, what the commands change on a mole, and
// commands of a mole run in a text without one.
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/MoleCommandState.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleWhacker.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "MiniGames/WhackAMole/TimeEvents.h"
#include "MiniGames/WhackAMole/ZebCommandTable.h"
#include "MoleTestKit.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace {

class ZebCommandTableTest : public moletest::MoleSceneTest {
 protected:
  void SetUp() override {
    MoleSceneTest::SetUp();
    useEvalFuncTable({EVAL_FUNC_INFO, EVAL_FUNC_INFO_COUNT});
    mLogic.emitter = &mEmitter;
    mLogic.events = &mEvents;
    mLogic.whacker = &mWhacker;
    // The switches are static and shared by all tests, so they are cleared before and after each
    // one.
    MoleCommandState::clearSwitches();
  }
  void TearDown() override {
    MoleCommandState::clearSwitches();
    MoleSceneTest::TearDown();
  }
  // Runs the text as a phase text of mole (or without one); what it reported.
  std::string Run(std::string const& text, MoleInfo* mole = nullptr) {
    // No mole type is passed, and the mole is null unless a test gives one. Commands that need a
    // mole must cope with that.
    return Captured([&] { evalCommand(nullptr, mole, text, nullptr); });
  }
  static int Choice() {
    // Reads back from the archive the choice stored under type 5, the same one the threshold test
    // overwrites before each case.
    return GetTitleArchiver()->data_of<ArchiveReadingPath>()->getMinigameChoiceId(
        static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5));
  }
  void Types(std::vector<std::pair<int, int>> const& ranges) {
    mEmitter.moleTypes.clear();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      mEmitter.moleTypes.emplace_back();
      // Names the types A, B, C in the order of their ranges. Both ends of a range belong to it,
      // so 0 to 4 holds five numbers.
      mEmitter.moleTypes.back().name = std::string(1, static_cast<char>('A' + i));
      mEmitter.moleTypes.back().rangeMin = ranges[i].first;
      mEmitter.moleTypes.back().rangeMax = ranges[i].second;
    }
  }
  std::vector<std::pair<int, int>> Ranges() const {
    std::vector<std::pair<int, int>> r;
    for (MoleType const& t : mEmitter.moleTypes) r.push_back({t.rangeMin, t.rangeMax});
    return r;
  }

  MoleEmitter mEmitter;
  TimeEvents mEvents;
  MoleWhacker mWhacker;
};

TEST_F(ZebCommandTableTest, ScoreTimeAndFreezeReachTheGame) {
  Run("change_score 5 : change_score -2 : change_time 7 : freeze 1.5");
  EXPECT_EQ(3, mLogic.score);
  EXPECT_EQ(67, mLogic.time);
  EXPECT_FLOAT_EQ(1.5f, mLogic.frozen);
  MoleInfo::moleLogic = nullptr;
  Run("change_score 5 : freeze 2 : is_score_equals_to 0");  // no game: nothing happens
  EXPECT_EQ(3, mLogic.score);
}

TEST_F(ZebCommandTableTest, TheMiniGameChoiceFollowsTheScoreThresholds) {
  struct Case {
    char const* list;
    int score;
    int choice;
  };
  // A single number is the choice itself, whatever the score. With several, the choice counts the
  // thresholds reached, but reaching the last gives 0: for 10 20 30 a score of 15 gives 1, 25
  // gives 2 and 30 gives 0. A word that is no number reads as 0, so "x 20" at score 3 gives 1.
  Case const cases[] = {{"[ 7 ]", 0, 7},         {"[ 7 ]", 99, 7},
                        {"[ 10 20 30 ]", 5, 0},  {"[ 10 20 30 ]", 10, 1},
                        {"[ 10 20 30 ]", 15, 1}, {"[ 10 20 30 ]", 25, 2},
                        {"[ 10 20 30 ]", 30, 0}, {"[ 10 20 30 ]", 99, 0},
                        {"[ ]", 50, 0},          {"", 50, 0},
                        {"[ x 20 ]", 3, 1},      {"[ 12abc ]", 0, 12}};
  for (Case const& c : cases) {
    // -9 is no result of any case, so an empty list has to store its 0 and cannot pass on a
    // leftover value.
    GetTitleArchiver()->data_of<ArchiveReadingPath>()->setMinigameChoiceId(
        static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(5), -9);
    mLogic.score = c.score;
    Run(std::string("set_minigame_score ") + c.list);
    EXPECT_EQ(c.choice, Choice()) << c.list << " score " << c.score;
  }
}

TEST_F(ZebCommandTableTest, ADelayedActionIsItsWordsJoinedAndRunsLaterWithoutAMole) {
  Run("add_delay_action 1.5 [ change_score 4 : pass ] : change_score 1");
  ASSERT_EQ(1u, mEvents.delayActions.size());
  // The colon inside the brackets belongs to the delayed text and does not end the command. The
  // words are joined with a space after each, hence the one at the end.
  EXPECT_EQ("change_score 4 : pass ", mEvents.delayActions[0].command);
  EXPECT_FLOAT_EQ(1.5f, mEvents.delayActions[0].time);
  EXPECT_EQ(1, mLogic.score);
  ConfigFile none;
  Captured([&] {
    mEvents.config(none);  // sets the evaluator
    // 1.0 of the 1.5 s pass and nothing runs. The next 0.5 bring the rest to exactly 0, which
    // counts as due, and the 4 is added to the 1 scored at once.
    mEvents.update(1.0f);
  });
  EXPECT_EQ(1, mLogic.score);
  Captured([&] { mEvents.update(0.5f); });
  EXPECT_EQ(5, mLogic.score);
}

TEST_F(ZebCommandTableTest, AnActionScheduledByADelayedActionRunsInTheSameWalkWhenDue) {
  ConfigFile none;
  Captured([&] { mEvents.config(none); });
  // The outer action is due at once and adds two more to the list while it is being walked. The
  // same walk reaches them and takes the whole 0.1 s off each: 0.05 s is due and scores, 0.5 s has
  // 0.4 left.
  mEvents.addDelayAction(0, "add_delay_action 0.05 [ change_score 1 ] : add_delay_action 0.5 [ change_score 10 ]");
  mEvents.update(0.1f);
  EXPECT_EQ(1, mLogic.score);
  ASSERT_EQ(1u, mEvents.delayActions.size());
  EXPECT_NEAR(0.4f, mEvents.delayActions[0].time, 1e-5);
}

TEST_F(ZebCommandTableTest, RemovedTypesLeaveGenerationAndComeBackInPlace) {
  Types({{0, 4}, {5, 9}, {10, 14}});
  mEmitter.maxProbability = 15;
  Run("remove_mole_type A");
  // A's range becomes 0 to -4, which no draw can hit but which still tells its old size. The
  // ranges behind it move down by five to close the gap.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, -4}, {0, 4}, {5, 9}}), Ranges());
  // The total of 15 no longer fits the shortened ranges, so it is not kept.
  EXPECT_EQ(-1, mEmitter.maxProbability);
  Run("remove_mole_type A");  // removed already
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, -4}, {0, 4}, {5, 9}}), Ranges());
  // B was never removed, so restoring it changes nothing. A gets 0 to 4 back and the others move
  // up by five again.
  Run("restore_mole_type A : restore_mole_type B");
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 4}, {5, 9}, {10, 14}}), Ranges());
  Types({{0, 0}, {1, 3}});
  Run("remove_mole_type A");
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 3}}), Ranges());
  std::string const out = Run("remove_mole_type Z : restore_mole_type Z");
  EXPECT_TRUE(Has(out, "No mole type named Z"));
}

TEST_F(ZebCommandTableTest, SwitchesAndConditionsSteerTheIfStatement) {
  struct Case {
    char const* text;
    int score;
  };
  mLogic.score = 10;
  // The cases share the switches and build on each other: the third finds switch 3 off because the
  // second turned it off. The comparison is strict, as a score of 10 is greater than 9 but not
  // greater than 10.
  Case const cases[] = {
      {"set_switch 3 2 : if get_switch 3 then change_score 1 endif", 11},
      {"set_switch 3 0 : if get_switch 3 then change_score 1 endif", 10},
      {"if get_switch_false 3 then change_score 2 endif", 12},
      {"if is_score_greater_than 9 and is_score_equals_to 10 then change_score 1 endif", 11},
      {"if is_score_greater_than 10 or is_score_equals_to 9 then change_score 1 else change_score -1 endif", 9},
      {"if is_whacker_miss or is_whacker_freeze then change_score 5 endif", 10},
      // A switch outside 0 to 15 is reported and reads false.
      {"set_switch 16 1 : if get_switch 16 or get_switch_false -1 then change_score 1 endif", 10},
  };
  for (Case const& c : cases) {
    mLogic.score = 10;
    Run(c.text);
    EXPECT_EQ(c.score, mLogic.score) << c.text;
  }
  // The same text as in the last case, run once more to look at the report.
  EXPECT_TRUE(Has(Run("set_switch 16 1"), "Switch 16 is not one of 0 to 15"));
  mWhacker.missed = true;
  Run("if is_whacker_miss then change_score 1 endif");
  EXPECT_EQ(11, mLogic.score);
  // Set only so that the whacker's reset has something to clear; if switch 5 survived it, the
  // score would jump by 100.
  Run("set_switch 5 1");
  mWhacker.reset();
  Run("if get_switch 5 then change_score 100 endif");
  EXPECT_EQ(11, mLogic.score);
}

TEST_F(ZebCommandTableTest, MoleCommandsChangeTheMoleWhoseTextRuns) {
  MoleInfo mole;
  mole.status = eMolePhase_Living;
  mole.phaseTime = 1.5f;
  mole.slot = "P2";
  // The direction is brought to length 1: 0, 3, 4 has length 5 and becomes 0, 0.6, 0.8. skip_hit
  // stores the phase the mole is in, here Living, and not a plain yes.
  Run("set_motion_direction 0 3 4 : set_motion_length 25 : skip_hit : interrupt_hit", &mole);
  EXPECT_FLOAT_EQ(0.6f, mole.motionDirection.y);
  EXPECT_FLOAT_EQ(0.8f, mole.motionDirection.z);
  EXPECT_FLOAT_EQ(25, mole.motionLength);
  EXPECT_TRUE(mole.motionOverride);
  EXPECT_EQ(eMolePhase_Living, mole.skipHit);
  EXPECT_TRUE(mole.interruptHit);
  Run("if is_phase_time_greater_than 1 and is_phase_time_less_than 2 and is_in_slot P2 then change_score 1 endif",
      &mole);
  // The mole is in P2, so these 10 points must not be added to the single one from before.
  Run("if is_in_slot P1 then change_score 10 endif", &mole);
  EXPECT_EQ(1, mLogic.score);
  // A direction of length 0 cannot be brought to length 1. It is reported, and the mole keeps the
  // one it had.
  EXPECT_TRUE(Has(Run("set_motion_direction 0 0 0", &mole), "set_motion_direction needs a direction"));
  EXPECT_FLOAT_EQ(0.6f, mole.motionDirection.y);
}

TEST_F(ZebCommandTableTest, ChangeVisualPutsTheNewPictureWhereTheOldOneWas) {
  Child(mTypes, "Plain");
  Child(mTypes, "Angry", "LoopPic");
  MoleInfo mole;
  mole.xuiObj = Picture(Child(mTypes, "Body"));
  // The fixture's list must not keep a picture that the command destroys; the new picture is put
  // in its place below.
  mVisuals.pop_back();  // the command destroys it
  Place(mole.xuiObj, 12, 34);
  Run("change_visual Angry", &mole);
  ASSERT_NE(nullptr, mole.xuiObj);
  mVisuals.push_back(mole.xuiObj);
  EXPECT_FLOAT_EQ(12, At(mole.xuiObj).x);
  EXPECT_FLOAT_EQ(34, At(mole.xuiObj).y);
  // EndLoop is a frame of LoopPic, so finding it shows that the picture really changed and was not
  // just moved.
  EXPECT_NE(-1, MoleXui::namedFrame(MoleXui::timelineOf(mole.xuiObj), "EndLoop"));
  _XUIOBJ* const kept = mole.xuiObj;
  EXPECT_TRUE(Has(Run("change_visual Nothing", &mole), "No visual named Nothing"));
  // An unknown name is found out before the old picture is given up, so the mole is never left
  // without one.
  EXPECT_EQ(kept, mole.xuiObj);
}

TEST_F(ZebCommandTableTest, AMoleCommandWithoutAMoleIsReportedAndDoesNothing) {
  for (char const* text : {"skip_hit", "interrupt_hit", "add_effect Spark In EndIn", "change_visual Plain",
                           "set_motion_length 3", "set_motion_direction 1 0 0", "play_animation this In EndIn"}) {
    // The message is needed as proof, since a command that does nothing would otherwise look the
    // same as one that worked.
    EXPECT_TRUE(Has(Run(text), "needs a mole")) << text;
  }
  // Without a mole both conditions read false, even "less than 9", which a phase time of 0 would
  // meet.
  Run("if is_in_slot x or is_phase_time_less_than 9 then change_score 1 endif");
  EXPECT_EQ(0, mLogic.score);
}

TEST_F(ZebCommandTableTest, RandomCuesAlternateBetweenTwo) {
  int last = -2;
  for (int i = 0; i < 6; ++i) {
    Run("play_sequence_randomized_in [ cueA cueB ] 2");
    // The first pick has nothing from this test to differ from, so the comparison starts with the
    // second.
    if (i > 0) {
      EXPECT_NE(last, lastSequencePick);
    }
    last = lastSequencePick;
  }
  // With a single cue there is nothing to alternate with, so the same pick, 0, is allowed twice in
  // a row.
  Run("play_sequence_randomized_in [ only ] 2 : play_sequence_randomized_in [ only ] 2");
  EXPECT_EQ(0, lastSequencePick);
  EXPECT_TRUE(Has(Run("play_sequence_randomized_in [ ] 2"), "needs a cue"));
}

TEST_F(ZebCommandTableTest, MusicThatCannotStartIsKeptAsMinusOneAndStopsCleanly) {
  // The second play_music starts while the id is already -1, so it also shows that a failed start
  // does not get in the way of the next one.
  Run("play_music none.wav : play_music other.wav");
  EXPECT_EQ(-1, MoleCommandState::musicId);
  Run("stop_music");
  EXPECT_EQ(0, MoleCommandState::musicId);
}

}  // namespace
