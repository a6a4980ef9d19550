/*
 * Checks a machine whose condition is a state number with a parameter, and which can move on by
 * itself after a time. A change is first put to the rules object, which may refuse it, and is then
 * reported to the same object as an exit and an enter. The arguments of a set call are the state,
 * its parameter, its time, and then the same three values for the follow-up. updateMachine counts
 * the time down, makes the follow-up change when it is due and clears the changed flag.
 */
#include "BaseFramework/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// Allows every change but to the refused state; logs the notices.
class Rules : public ITransationInfo {
 public:
  // Gets only the state numbers, not the parameters, so a change from (3, 1) to (3, 2) is judged
  // by its target 3 alone. The result is 1 for allowed and 0 for refused.
  int getStateTransitionInfo(unsigned int from, unsigned int to) override {
    log.push_back("ask " + std::to_string(from) + ">" + std::to_string(to));
    return to != refused;
  }
  void onStateExit(unsigned int state, unsigned int param) override {
    log.push_back("exit " + std::to_string(state) + "," + std::to_string(param));
  }
  void onStateEnter(unsigned int state, unsigned int param) override {
    log.push_back("enter " + std::to_string(state) + "," + std::to_string(param));
  }
  // Lies outside the states that most tests use, so nothing is refused there unless a test sets
  // another number.
  unsigned refused = 1000;
  Log log;
};

class StateMachineTest : public ::testing::Test {
 protected:
  // Declared before the machine, which keeps a pointer to it.
  Rules rules;
  StateMachine machine{&rules};
};

TEST_F(StateMachineTest, TimedFollowUp) {
  EXPECT_EQ(machine.setState(5, 0, 2.0f, 6, 1, 0.0f), 1);
  EXPECT_TRUE(machine.isTimed());
  EXPECT_TRUE(machine.isChanged());
  EXPECT_EQ(rules.log, Log({"ask 0>5", "exit 0,0", "enter 5,0"}));
  rules.log.clear();

  // Uses up half of the 2.0, so nothing happens yet; the second 1.0 makes the follow-up due. That
  // change logs an exit and an enter but no question to the rules.
  EXPECT_EQ(machine.updateMachine(1.0f), 0);
  EXPECT_FALSE(machine.isChanged());
  EXPECT_TRUE(rules.log.empty());
  EXPECT_EQ(machine.updateMachine(1.0f), 1);
  EXPECT_EQ(rules.log, Log({"exit 5,0", "enter 6,1"}));
  EXPECT_EQ(machine.getCurrentState(), 6u);
  EXPECT_EQ(machine.getCurrentParam(), 1u);
  EXPECT_EQ(machine.getPreviousState(), 5u);
  EXPECT_FALSE(machine.isTimed());
  // A change made by the update itself does not leave the flag set, unlike one made by setState.
  EXPECT_FALSE(machine.isChanged());
  EXPECT_EQ(machine.updateMachine(1.0f), 0);
}

TEST_F(StateMachineTest, ChainedFollowUpEndsInStateZero) {
  // The last 2.0 is the time of the follow-up state 6. The first update enters 6 and starts that
  // time, then 1.5 and 0.5 use it up. With no further follow-up given, the machine ends in (0, 0)
  // without a timer.
  machine.setState(5, 0, 1.0f, 6, 1, 2.0f);
  EXPECT_EQ(machine.updateMachine(1.0f), 1);
  EXPECT_TRUE(machine.isTimed());
  EXPECT_EQ(machine.updateMachine(1.5f), 0);
  EXPECT_EQ(machine.updateMachine(0.5f), 1);
  EXPECT_EQ(machine.getCurrentState(), 0u);
  EXPECT_EQ(machine.getCurrentParam(), 0u);
  EXPECT_FALSE(machine.isTimed());
}

TEST_F(StateMachineTest, TimedStateRefusesPlainRequests) {
  machine.setState(5, 0, 2.0f, 6, 1, 0.0f);
  rules.log.clear();
  // A running time blocks the plain requests before the rules are asked, which is why the log
  // stays empty.
  EXPECT_FALSE(machine.canBeSet(7, 0));
  EXPECT_EQ(machine.setState(7, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(machine.setState2(7, 0, 0, 0, 0, 0), 0);
  EXPECT_TRUE(rules.log.empty());
  EXPECT_EQ(machine.getCurrentState(), 5u);

  // The prompt form changes and cancels the follow-up.
  EXPECT_EQ(machine.setStatePromptly(7, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(rules.log, Log({"ask 5>7", "exit 5,0", "enter 7,0"}));
  EXPECT_FALSE(machine.isTimed());
  EXPECT_EQ(machine.updateMachine(5.0f), 0);
  EXPECT_EQ(machine.getCurrentState(), 7u);
}

TEST_F(StateMachineTest, SetOperationsTable) {
  // The set operations share one signature, so a member pointer lets the table run them through
  // the same checks.
  typedef int (StateMachine::*Set)(unsigned, unsigned, float, unsigned, unsigned, float);
  // The rows show how the forms ending in 2 differ: for the same state with another parameter they
  // return 0 and keep the old parameter, yet set the changed flag. Only the force forms get into
  // the refused state 1000.
  struct Case {
    const char* name;
    Set set;
    unsigned state;
    unsigned param;
    int result;
    unsigned endState;
    unsigned endParam;
    bool changed;
  };
  // The machine stands in (3, 1) before each case; state 1000 is refused by the rules.
  const Case cases[] = {
      {"setState same pair", &StateMachine::setState, 3, 1, 0, 3, 1, false},
      {"setState other param", &StateMachine::setState, 3, 2, 1, 3, 2, true},
      {"setState refused state", &StateMachine::setState, 1000, 0, 0, 3, 1, false},
      {"setState other state", &StateMachine::setState, 4, 0, 1, 4, 0, true},
      {"setStatePromptly other param", &StateMachine::setStatePromptly, 3, 2, 1, 3, 2, true},
      {"setStateForce refused state", &StateMachine::setStateForce, 1000, 0, 1, 1000, 0, true},
      {"setStateForce same pair", &StateMachine::setStateForce, 3, 1, 0, 3, 1, false},
      {"setState2 same pair", &StateMachine::setState2, 3, 1, 0, 3, 1, false},
      {"setState2 other param", &StateMachine::setState2, 3, 2, 0, 3, 1, true},
      {"setState2 other state", &StateMachine::setState2, 4, 0, 1, 4, 0, true},
      {"setStatePromptly2 other param", &StateMachine::setStatePromptly2, 3, 2, 0, 3, 1, true},
      {"setStatePromptly2 refused", &StateMachine::setStatePromptly2, 1000, 2, 0, 3, 1, false},
      {"setStateForce2 other param", &StateMachine::setStateForce2, 3, 2, 0, 3, 1, true},
      {"setStateForce2 refused state", &StateMachine::setStateForce2, 1000, 0, 1, 1000, 0, true},
  };
  for (const Case& c : cases) {
    machine.resetMachine();
    machine.setStateForce(3, 1, 0, 0, 0, 0);
    // Clears the flag that reaching (3, 1) has set; without this each case would start as changed.
    machine.updateMachine(0.0f);
    EXPECT_EQ((machine.*c.set)(c.state, c.param, 0, 0, 0, 0), c.result) << c.name;
    EXPECT_EQ(machine.getCurrentState(), c.endState) << c.name;
    EXPECT_EQ(machine.getCurrentParam(), c.endParam) << c.name;
    EXPECT_EQ(machine.isChanged(), c.changed) << c.name;
  }
  // Refused with another parameter: the flag lasts until the next update.
  machine.updateMachine(0.0f);
  EXPECT_FALSE(machine.isChanged());
}

TEST_F(StateMachineTest, RefusedParameterChangeStillSetsTheFlag) {
  // The refused state is now the one the machine stands in, so even a new parameter for it is
  // turned down. The forced call still gets in, because it does not depend on the answer.
  rules.refused = 3;
  machine.setStateForce(3, 1, 0, 0, 0, 0);
  machine.updateMachine(0.0f);
  EXPECT_EQ(machine.setState(3, 2, 0, 0, 0, 0), 0);
  EXPECT_TRUE(machine.isChanged());
  EXPECT_EQ(machine.getCurrentParam(), 1u);
}

TEST_F(StateMachineTest, ForcedChangesStillNotify) {
  rules.refused = 9;
  EXPECT_EQ(machine.setStateForce(9, 4, 0, 0, 0, 0), 1);
  // There is no "ask" entry: a forced change skips the question but still reports the exit and the
  // enter.
  EXPECT_EQ(rules.log, Log({"exit 0,0", "enter 9,4"}));
}

TEST_F(StateMachineTest, ResetAndClearLastState) {
  machine.setState(5, 2, 3.0f, 6, 1, 1.0f);
  // Clearing does not set the previous pair to zero but makes it equal to the current one, (5, 2).
  machine.clearLastState();
  EXPECT_EQ(machine.getPreviousState(), 5u);
  EXPECT_EQ(machine.getPreviousParam(), 2u);
  rules.log.clear();
  machine.resetMachine();
  // The reset drops the state and the running time without an exit notice, and keeps the rules
  // object.
  EXPECT_TRUE(rules.log.empty());
  EXPECT_EQ(machine.getCurrentState(), 0u);
  EXPECT_EQ(machine.getPreviousParam(), 0u);
  EXPECT_FALSE(machine.isTimed());
  EXPECT_EQ(machine.getTransitionInfo(), &rules);
}

TEST(StateMachineWithoutRules, AllowsAndNotifiesNobody) {
  StateMachine machine;
  EXPECT_EQ(machine.setState(2, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(machine.getCurrentState(), 2u);
}

}  // namespace
