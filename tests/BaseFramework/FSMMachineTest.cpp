/*
 * Drives a state machine with states that write their calls into one shared log, so a test can
 * compare the exact order of enter, exit, check and update. States are registered with addState,
 * one becomes the default, and each update then appends the calls of one frame. Between updates a
 * test changes the id a state asks for, which is what causes a transition, and clears the log to
 * see a single frame. States made with new are handed over to the machine.
 */
#include "BaseFramework/FSMMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its calls as "id:call" and asks for `mWanted` (its own id by default).
class LoggedState : public FSMState {
 public:
  LoggedState(int id, std::vector<std::string>& log, int* deleted = nullptr)
      : FSMState(id), mLog(log), mWanted(id), mDeleted(deleted) {}
  ~LoggedState() override {
    // The ownership test reads this counter to learn how often the machine deleted a state.
    if (mDeleted) ++*mDeleted;
  }
  void enter() override { note("enter"); }
  void exit() override { note("exit"); }
  void update(float) override { note("update"); }
  int checkTransitions(float) override {
    note("check");
    return mWanted;
  }

  std::vector<std::string>& mLog;
  // Returned by each check until a test changes it; the state's own id means staying.
  int mWanted;
  int* mDeleted;

 private:
  void note(const char* call) { mLog.push_back(std::to_string(getStateID()) + ":" + call); }
};

typedef std::vector<std::string> Log;

TEST(FSMMachine, FirstUpdateEntersTheDefaultAndIgnoresItsWish) {
  Log log;
  FSMMachine machine;
  auto* a = new LoggedState(2, log);
  auto* b = new LoggedState(3, log);
  machine.addState(a);
  machine.addState(b);
  machine.setDefaultState(a);
  // Set before the first update, yet that frame still stays in state 2. The second update acts on
  // it: check and exit run on 2, then enter and update on 3, which is not asked for its own wish
  // in that frame.
  a->mWanted = 3;

  machine.update(0.1f);
  EXPECT_EQ(log, Log({"2:enter", "2:check", "2:update"}));
  log.clear();
  machine.update(0.1f);
  EXPECT_EQ(log, Log({"2:check", "2:exit", "3:enter", "3:update"}));
  EXPECT_EQ(machine.getCurrentState(), b);
  EXPECT_EQ(machine.getPreviousState(), a);
  // The finished transition does not clear the next state, which still names b.
  EXPECT_EQ(machine.getNextState(), b);
}

TEST(FSMMachine, OwnOrUnknownIdsKeepTheState) {
  Log log;
  FSMMachine machine;
  auto* a = new LoggedState(2, log);
  machine.addState(a);
  machine.addState(new LoggedState(3, log));
  machine.setDefaultState(a);
  machine.update(0.1f);
  // 2 is the state's own id, while -1 and 99 belong to no added state; each of them gives a plain
  // frame without exit or enter.
  for (int wanted : {2, -1, 99}) {
    a->mWanted = wanted;
    log.clear();
    machine.update(0.1f);
    EXPECT_EQ(log, Log({"2:check", "2:update"})) << wanted;
  }
  EXPECT_EQ(machine.transitionState(-1), 0);
  EXPECT_EQ(machine.switchState(-1), 0);
  EXPECT_EQ(machine.getCurrentState(), a);
}

TEST(FSMMachine, SwitchState) {
  Log log;
  FSMMachine machine;
  auto* a = new LoggedState(2, log);
  auto* b = new LoggedState(3, log);
  machine.addState(a);
  machine.addState(b);
  machine.setDefaultState(a);

  // Before the first update a switch only makes the state current, and that
  // update then does not enter the default.
  EXPECT_EQ(machine.switchState(3), 1);
  EXPECT_TRUE(log.empty());
  machine.update(0.1f);
  EXPECT_EQ(log, Log({"3:check", "3:update"}));

  log.clear();
  // Switching to the state that is already current still returns 1, but calls neither exit nor
  // enter.
  EXPECT_EQ(machine.switchState(3), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(machine.switchState(2), 1);
  EXPECT_EQ(log, Log({"3:exit", "2:enter"}));
  EXPECT_EQ(machine.getPreviousState(), b);
}

TEST(FSMMachine, ResetAndMachinesWithoutDefault) {
  Log log;
  FSMMachine machine;
  machine.update(0.1f);  // no states: nothing
  auto* a = new LoggedState(2, log);
  machine.addState(a);
  machine.update(0.1f);  // no default: nothing
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(machine.getCurrentState(), nullptr);

  machine.setDefaultState(a);
  machine.update(0.1f);
  machine.reset();
  // Cleared after the reset, so the comparison covers only the update, in which the default is
  // entered a second time.
  log.clear();
  machine.update(0.1f);
  EXPECT_EQ(log, Log({"2:enter", "2:check", "2:update"}));
}

TEST(FSMMachine, OwnsTheFirstStateOfEachId) {
  Log log;
  int deleted = 0;
  // Lives on the stack, so the machine must never delete it. It is declared outside the block to
  // survive the machine, and its own destructor runs only after the count is checked, so the 1
  // comes from the first state alone.
  LoggedState duplicate(2, log, &deleted);
  {
    FSMMachine machine;
    auto* first = new LoggedState(2, log, &deleted);
    machine.addState(first);
    machine.addState(&duplicate);
    machine.addState(nullptr);
    machine.setDefaultState(first);
    machine.update(0.1f);
    EXPECT_EQ(machine.getCurrentState(), first);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(FSMMachine, NestedMachineNeverAsksToLeave) {
  Log log;
  FSMMachine outer;
  // A machine is itself a state, here with id 0, so the outer one updates it like any other. Only
  // the leaf writes to the log: state 1 is never entered, and the inner machine stays current
  // through both updates.
  auto* inner = new FSMMachine(0);
  auto* leaf = new LoggedState(5, log);
  inner->addState(leaf);
  inner->setDefaultState(leaf);
  outer.addState(inner);
  outer.addState(new LoggedState(1, log));
  outer.setDefaultState(inner);
  outer.update(0.1f);
  outer.update(0.1f);
  EXPECT_EQ(outer.getCurrentState(), inner);
  EXPECT_EQ(log, Log({"5:enter", "5:check", "5:update", "5:check", "5:update"}));
}

}  // namespace
