// The mini-game base: the machine it forwards state switches to, the touch
// that skips a tutorial already seen, and the parameter lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "MiniGames/Base/MiniGameCardTally.h"
#include "MiniGames/Base/MiniGameKeptInput.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// Returns its own id as the next state, so updates leave the machine where it is and only a switch
// from outside moves it. The counter tells a real entry from a mere change of the current id.
struct CountingState : FSMState {
  explicit CountingState(int id) : FSMState(id) {}
  void enter() override { ++mEntered; }
  int checkTransitions(float) override { return getStateID(); }
  int mEntered = 0;
};

class MachineGame : public IMiniGameBase {
 public:
  explicit MachineGame(MiniGameParams const& params, bool withMachine = true) : IMiniGameBase(params) {
    if (!withMachine) return;
    m_pStateMachine = new FSMMachine;
    // The states have ids 2, 3 and 4 and lie at index id - 2, so mStates[1] is the countdown.
    // State 2, the tutorial, is the default.
    for (int id : {2, 3, 4}) m_pStateMachine->addState(mStates[id - 2] = new CountingState(id));
    m_pStateMachine->setDefaultState(mStates[0]);
  }
  ~MachineGame() override { delete m_pStateMachine; }
  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }

  // Gives -1 while the machine has no current state. It must not be called on a game built without
  // a machine.
  int Current() const {
    FSMState const* s = m_pStateMachine->getCurrentState();
    return s ? s->getStateID() : -1;
  }
  int Touch() {
    MouseEventArgs args{nullptr, 10, 10};
    return mouseDown(args);
  }
  CountingState* mStates[3] = {};
};

class MiniGameBaseTest : public ::testing::Test {
 protected:
  // The context pointer and the archive are global to the process. The test gets a context of its
  // own and an empty archive, and the old pointer is kept for TearDown.
  void SetUp() override {
    mPrevious = IStage::g_pIStageContext;
    IStage::g_pIStageContext = mContext = new IStage::IStageContext;
    Mess() = ArchiveMess();
  }
  void TearDown() override {
    Mess() = ArchiveMess();
    // The old context goes back before the test's own is deleted, so the global pointer does not
    // refer to a deleted object in between.
    IStage::g_pIStageContext = mPrevious;
    delete mContext;
  }
  // Returns the live archive data by reference, so assigning to it resets the flags that the game
  // itself reads.
  static ArchiveMess& Mess() { return *GetTitleArchiver()->data_of<ArchiveMess>(); }
  void Running(char const* id) { mContext->m_sMiniGameName = id; }

  IStage::IStageContext* mContext = nullptr;
  IStage::IStageContext* mPrevious = nullptr;
};

TEST_F(MiniGameBaseTest, ATouchInTheTutorialSkipsToTheCountdownOnlyWhenTheSlotsTutorialWasSeen) {
  struct Case {
    char const* id;
    int seenWord;  // the word set to 1, 0 for none
    int state;     // the state the machine is in at the touch
    int after;
  } const cases[] = {
      {"MiniGame1", ArchiveMess::eWord_MiniGameTutorial1, 2, 3},
      {"MiniGame3", ArchiveMess::eWord_MiniGameTutorial3, 2, 3},
      {"MiniGame2", ArchiveMess::eWord_MiniGameTutorial1, 2, 2},  // another slot's flag
      {"MiniGame2", ArchiveMess::eWord_MiniGameTutorial2, 4, 4},  // not in the tutorial
      {"MiniGame2", ArchiveMess::eWord_MiniGameTutorial2, 3, 3},
      {"MiniGame4", ArchiveMess::eWord_MiniGameTutorial1, 2, 2},  // no slot digit
      {"", ArchiveMess::eWord_MiniGameTutorial1, 2, 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " in state " + std::to_string(c.state));
    Mess() = ArchiveMess();
    // A seen flag may hold any non-zero value.
    Mess().mWord[c.seenWord] = 7;
    Running(c.id);
    MachineGame game({});
    // The first update puts the machine into its default state. The switch that follows then
    // starts from a current state.
    game.getStateMachine()->update(0.1f);
    // Reports success also for state 2, which is already the current one.
    ASSERT_EQ(1, game.swichState(c.state));
    // The touch returns 0 whether or not it skipped anything, so only the state afterwards tells
    // the two apart.
    EXPECT_EQ(0, game.Touch());
    EXPECT_EQ(c.after, game.Current());
    // The count is meaningful only where the touch caused the entry. In the case that starts in
    // state 3 the test's own switch has already entered it.
    if (c.after == 3 && c.state == 2) {
      EXPECT_EQ(1, game.mStates[1]->mEntered) << "the countdown is entered";
    }
  }
}

TEST_F(MiniGameBaseTest, WithoutAMachineATouchFailsAndASwitchDoesNothing) {
  // The tutorial counts as seen, so the missing machine is the only reason left for the touch to
  // fail.
  Mess().mWord[ArchiveMess::eWord_MiniGameTutorial1] = 1;
  Running("MiniGame1");
  MachineGame game({}, false);
  EXPECT_EQ(XUI_E_FAIL, game.Touch());
  EXPECT_EQ(0, game.swichState(3));
  EXPECT_EQ(nullptr, game.getStateMachine());
}

TEST_F(MiniGameBaseTest, ASwitchGoesToTheMachineAndAnUnknownStateChangesNothing) {
  MachineGame game({});
  game.getStateMachine()->update(0.1f);
  // No state has id 9. The switch reports 0 and leaves no trace, so state 2 is still the previous
  // state after the later move to 4.
  EXPECT_EQ(0, game.swichState(9));
  EXPECT_EQ(2, game.Current());
  EXPECT_EQ(1, game.swichState(4));
  EXPECT_EQ(4, game.Current());
  EXPECT_EQ(2, game.getStateMachine()->getPreviousState()->getStateID());
}

TEST_F(MiniGameBaseTest, TheGameKeepsItsOwnCopyOfTheParameters) {
  MiniGameParams params;
  params.hud.path = "Data/Hud/";
  params.saveRecord = true;
  MachineGame game(params);
  // Changed after the game was built: a game that kept a reference would now show the new path.
  params.hud.path = "elsewhere";
  EXPECT_EQ("Data/Hud/", game.Params().hud.path);
  EXPECT_TRUE(game.Params().saveRecord);
}

}  // namespace

namespace {

// The one rule of the child's input that every game keeps (the world games
// through toPlay, the moles and the bongos through the rule itself): what
// acts at once, what waits for the start of play, what is dropped.
TEST(MiniGameKeptInputTest, InputActsInPlayIsKeptWhileWaitingAndAHeldFingerCountsAtTheStart) {
  using P = MiniGameKeptInput;
  InputMessage const hit = InputMessage::Touch(InputMessage::eTouchHit, 0, InputMessage::Point{30, 40});
  InputMessage const key{InputMessage::eKeyDown, 7, 0};
  InputMessage const drag = InputMessage::Touch(InputMessage::eTouchDragged, 0, InputMessage::Point{50, 60});
  InputMessage const up = InputMessage::Touch(InputMessage::eTouchReleased, 0, InputMessage::Point{50, 60});
  struct Case {
    char const* what;
    P::Phase phase;
    InputMessage message;
    bool now, kept;
  } const cases[] = {
      {"a touch in play", P::ePlaying, hit, true, false},
      {"a drag in play", P::ePlaying, drag, true, false},
      {"a touch while waiting", P::eWaiting, hit, false, true},
      {"a key while waiting", P::eWaiting, key, false, true},
      {"a drag while waiting", P::eWaiting, drag, false, false},
      {"a release while waiting", P::eWaiting, up, false, false},
      {"a touch on a card", P::eNotPlaying, hit, false, false},
      {"a key on a card", P::eNotPlaying, key, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    P rule;
    // Take answers whether the input acts at once, and AtPlayStart hands out what was kept. A
    // release or drag while waiting gives false for both, as does input on a card: it is dropped.
    EXPECT_EQ(c.now, rule.Take(c.message, c.phase));
    InputMessage out{};
    ASSERT_EQ(c.kept, rule.AtPlayStart(out)) << "as play starts";
    if (c.kept) {
      EXPECT_EQ(c.message.type, out.type);
      EXPECT_EQ(c.message.a, out.a);
      EXPECT_EQ(c.message.b, out.b);
    }
    EXPECT_FALSE(rule.AtPlayStart(out)) << "used once";
  }

  P rule;
  rule.Take(InputMessage::Touch(InputMessage::eTouchHit, 0, InputMessage::Point{1, 2}), P::eWaiting);
  // Replaces the touch at 1, 2 that was kept just before. Only one input is held, so the start of
  // play yields x 30.
  rule.Take(hit, P::eWaiting);
  InputMessage out{};
  ASSERT_TRUE(rule.AtPlayStart(out));
  EXPECT_EQ(30, out.TouchPoint().x) << "the last one kept";
  rule.Take(hit, P::eWaiting);
  rule.Forget();
  EXPECT_FALSE(rule.AtPlayStart(out)) << "a tap that skipped the tutorial";

  InputManager& input = InputManager::instance();
  // The rule has just been emptied, so the touch found below can only come from the screen. It is
  // reported as a new hit at the finger's present position, 200, 60. The update is needed for the
  // input manager to take in the new data.
  input.getTouchScreen().setTpData(TPData{200, 60, true});
  input.update();
  ASSERT_TRUE(rule.AtPlayStart(out)) << "a finger still held";
  EXPECT_EQ(static_cast<std::uint32_t>(InputMessage::eTouchHit), out.type);
  EXPECT_EQ(200, out.TouchPoint().x);
  EXPECT_EQ(60, out.TouchPoint().y);
  // Lifts the finger again, since the input manager is shared and later tests would otherwise
  // start with it held.
  input.getTouchScreen().setTpData(TPData{200, 60, false});
  input.update();
}

// A result card of a score that mixes kinds counts the things its words
// name and names the bonuses and the costs apart, in every game.
TEST(MiniGameCardTallyTest, TheCardCountsTheThingsNamedAndNamesBonusesAndCostsApart) {
  struct Case {
    std::vector<int> scores;
    int things;
    char const* gate;
    char const* moles;
  } const cases[] = {
      {{}, 0, "", ""},
      {{1, 1, 1}, 3, "", ""},
      {{1, 2}, 1, "a star too!", "a bonus point too!"},
      {{2, 3}, 0, "2 stars too!", "2 bonus points too!"},
      {{1, -1}, 1, "a rock got in", "a point lost"},
      {{0, -2, -1, 1}, 1, "3 rocks got in", "3 points lost"},
      {{2, -1, -1}, 0, "a star, 2 rocks in", "a bonus point, 2 points lost"},
  };
  // A score of exactly 1 is a thing, and a higher one counts as a single bonus whatever its size:
  // 2 and 3 give two stars. Costs add up by amount, so -2 and -1 make three rocks. A score of 0
  // adds nothing.
  for (Case const& c : cases) {
    MiniGameCardTally tally;
    for (int s : c.scores) tally.Take(s);
    EXPECT_EQ(c.things, tally.things) << c.gate;
    EXPECT_EQ(c.gate, tally.MoreWords({"star", "rock"}));
    // The last two words are the endings for costs, one for costs alone and one for costs named
    // after a bonus. The gate leaves them out and gets "got in" and "in". The "too!" appears only
    // when there are no costs.
    EXPECT_EQ(c.moles, tally.MoreWords({"bonus point", "point", "lost", "lost"}));
    tally.Clear();
    EXPECT_EQ("", tally.MoreWords({"star", "rock"}));
  }
}

}  // namespace
