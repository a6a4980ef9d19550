// The train world: its best time, the finish line, a new record and its
// save word, the goal slider's range; and the sound-loop element's answers
// to stopped cues.
#include <gtest/gtest.h>

#include "../Base/ChildInput.h"
#include "IStage/ISSequencerMessages.h"
#include "HobrinTrainFixture.h"

namespace {

typedef HobrinMiniGameSequencer S;

class HobrinWorldTest : public HobrinTrainFixture {};

TEST_F(HobrinWorldTest, TheBestTimeIsTheSavedOneWithinFirstTimeRecord) {
  struct Case {
    int saved;
    int best;
  };
  for (const Case& c : {Case{0, 60}, Case{-5, 60}, Case{30, 30}, Case{60, 60}, Case{61, 60}}) {
    mess().mWord[ArchiveMess::eWord_TrainBestTime] = c.saved;
    configure({});
    EXPECT_EQ(world().getBestTime(), c.best) << c.saved;
  }
}

TEST_F(HobrinWorldTest, ArrivalIsStrictlyBeyondTheLineByTheBoxCentre) {
  configure({{"OtherConfig.TotalDistance", "int", "500"}});
  HobrinMiniGameTrain* t = train(500);
  const anim2d::AnimBox box = t->getAABB();
  t->moveBox(500 - (box.mMinX + box.mMaxX) * 0.5f, 0);
  EXPECT_FALSE(world().isPlayerArrive());
  t->moveBox(1, 0);
  EXPECT_TRUE(world().isPlayerArrive());
  EXPECT_LT(world().goalPercent(), 100) << "the slider follows the box's left edge";
  t->moveBox(1000, 0);
  EXPECT_EQ(world().goalPercent(), 100) << "held to 100 past the line";
  t->moveBox(-5000, 0);
  EXPECT_EQ(world().goalPercent(), 0);
}

TEST_F(HobrinWorldTest, OnlyAFasterTruncatedTimeIsARecordAndAPressClearsTheFlag) {
  struct Case {
    const char* first;
    int saved;
    bool record;
    int word;
    bool hasBest;  // what the bar shows as the best: a time, or a dash
    int best;
  };
  // One second on the clock in two half-second frames. "FirstTimeRecord"
  // with nothing saved is the time to beat, never a best.
  for (const Case& c :
       {Case{"1", 0, false, 0, false, 1}, Case{"2", 0, true, 1, true, 1}, Case{"5", 1, false, 1, true, 1}}) {
    mess() = ArchiveMess();
    mess().mWord[ArchiveMess::eWord_TrainBestTime] = c.saved;
    configure({{"OtherConfig.FirstTimeRecord", "int", c.first}, {"OtherConfig.TotalDistance", "int", "50"}});
    HobrinMiniGameTrain* t = train(40);
    ChildPressesAButton();  // the child plays the round
    frames(2, 0.5f);
    t->moveBox(100, 0);
    ASSERT_TRUE(world().isPlayerArrive());
    // The update of the frame that crosses the line decides, so that the
    // bar it fills shows the new best.
    world().update(0);
    EXPECT_EQ(world().isNewRecord() != 0, c.record) << c.first;
    EXPECT_EQ(mess().mWord[ArchiveMess::eWord_TrainBestTime], c.word) << c.first;
    EXPECT_EQ(world().hasBestTime(), c.hasBest) << c.first;
    EXPECT_EQ(world().getBestTime(), c.best) << c.first;
    world().render();
    EXPECT_EQ(world().isNewRecord() != 0, c.record) << c.first;
    EXPECT_FALSE(t->getSmoke().mShown) << "no smoke drawn after arrival";
    frames(3);
    EXPECT_EQ(mess().mWord[ArchiveMess::eWord_TrainBestTime], c.word) << "later frames change nothing";
    world().playerSpeedUp();
    EXPECT_FALSE(world().isNewRecord());
  }
}

TEST_F(HobrinWorldTest, TheElementAnswersEachStoppedCaller) {
  HobrinMiniGameSequencer& element = mElement;
  struct Row {
    unsigned long caller;
    const char* cue;  // what starts again, "" for nothing
    unsigned long playedOn;
    bool owned;
  };
  const Row rows[] = {
      {1, "BackgroundMusic", 1, true},
      {3, "HobrinSlowly", 3, true},
      {4, "HobrinNormal", 4, true},
      {5, "HobrinQuickly", 5, true},
      {6, "HobrinGetStar", 6, true},
      {7, "", 0, false},
      {8, "", 0, false},
      {9, "PlayAgain", 0, false},
      {10, "PlayAgain", 0, false},
  };
  for (const Row& row : rows) {
    sHeard.clear();
    IStage::ISSequencerStateChanged stopped{row.caller, 1, 0, 0};
    std::int32_t handled = 0;
    element.OnSequencerStateChanged(&stopped, handled);
    EXPECT_EQ(handled, 0);
    if (!*row.cue) {
      EXPECT_TRUE(sHeard.empty()) << row.caller;
      continue;
    }
    ASSERT_EQ(sHeard.size(), 1u) << row.caller;
    EXPECT_EQ(sHeard[0].name, row.cue);
    EXPECT_EQ(sHeard[0].caller, row.playedOn);
    EXPECT_EQ(sHeard[0].owned, row.owned);
  }
  // Caller 2: the countdown and the tutorial flag of slot 3.
  sHeard.clear();
  IStage::ISSequencerStateChanged tutorial{2, 1, 0, 0};
  std::int32_t handled = 0;
  element.OnSequencerStateChanged(&tutorial, handled);
  EXPECT_TRUE(sHeard.empty());
  EXPECT_EQ(mess().mWord[ArchiveMess::eWord_MiniGameTutorial3], 1);
  EXPECT_TRUE(world().isCountdownStarted());

  // A playing state, a loop that failed to start, one that ends in the frame
  // it started, and an element whose world has gone restart nothing.
  sHeard.clear();
  IStage::ISSequencerStateChanged playing{3, 0, 1, 0};
  element.OnSequencerStateChanged(&playing, handled);
  sPlayResult = -1;
  EXPECT_FALSE(S::Play("HobrinNormal", 4, true));
  sPlayResult = 0;
  IStage::ISSequencerStateChanged normal{4, 1, 0, 0};
  element.OnSequencerStateChanged(&normal, handled);
  EXPECT_TRUE(S::Play("HobrinQuickly", 5, true));
  IStage::ISSequencerStateChanged quickly{5, 1, 0, 0};
  element.OnSequencerStateChanged(&quickly, handled);
  element.mpWorld = nullptr;
  IStage::ISSequencerStateChanged music{1, 1, 0, 0};
  element.OnSequencerStateChanged(&music, handled);
  EXPECT_EQ(sHeard.size(), 2u) << "only the two starts";
}

}  // namespace
