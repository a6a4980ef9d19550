/*
 * Runs a stack of scenes through pushes, pops, transitions, drawing and input, using scenes that
 * log their calls under a name. A push only queues a scene; the next Update applies the queue and
 * enters the top scene, and the one after it ends the transition in, which is why tests often run
 * two frames after a push. Frame clears the log first, so a comparison sees one update only.
 * Scenes made with new are pushed with 1 as the third argument and deleted by the state; local
 * ones are pushed with 0 and stay with the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/InputMessage.h"
#include "BaseFramework/IGameState.h"
#include "MessageService/RDataStreamShell.h"
#include "MessageService/WDataStreamShell.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

namespace {

// Writes what happens to it into a shared log: "name:Call".
class LogScene : public IScene {
 public:
  LogScene(std::string name, std::vector<std::string>& log, int* alive = nullptr)
      : mName(std::move(name)), mLog(log), mAlive(alive) {
    if (mAlive) ++*mAlive;
  }
  // Writes to the log as well, so tests can check that a scene is exited before it is deleted. The
  // log therefore has to outlive the scene.
  ~LogScene() override {
    mLog.push_back(mName + ":deleted");
    if (mAlive) --*mAlive;
  }
  void EnterScene(RDataStreamShell& start) override {
    // The word is read only from a stream with the size of a start data buffer; otherwise
    // startWord keeps its 0.
    if (start.getMaxBufferSize() == IGameState::kStartDataSize) start >> startWord;
    mLog.push_back(mName + ":Enter");
  }
  void SuspendScene() override { mLog.push_back(mName + ":Suspend"); }
  void ResumeScene() override { mLog.push_back(mName + ":Resume"); }
  void ExitScene() override { mLog.push_back(mName + ":Exit"); }
  int OnUpdate(float) override {
    mLog.push_back(mName + ":Update");
    // 0 asks the state to begin the scene's transition out, 1 keeps the scene running.
    return leave ? 0 : 1;
  }
  int OnRender() override {
    mLog.push_back(mName + ":Render");
    return renderResult;
  }
  // While this returns 0 the transition out does not end and the scene stays on the stack.
  int OnProcessTransitionOut(float) override { return outDone; }
  // 7 differs from the 1 that the state answers when it swallows input itself, so a test can tell
  // whether the scene was reached.
  int InputMsgHandler(const InputMessage&) override { return 7; }

  int startWord = 0;
  bool leave = false;
  int renderResult = 1;
  int outDone = 1;

 private:
  std::string mName;
  std::vector<std::string>& mLog;
  int* mAlive;
};

class GameStateTest : public ::testing::Test {
 protected:
  // One frame, with the log of that frame only.
  void Frame() {
    log.clear();
    state.Update(0.016f);
  }
  // Index 0 is the lowest scene. A wrong index throws through at() instead of reading past the
  // stack.
  int Phase(size_t index) const { return state.Stack().at(index).phase; }

  // Declared before the state and so destroyed after it, because a scene deleted together with the
  // state still writes here.
  std::vector<std::string> log;
  IGameState state{1};
};

TEST_F(GameStateTest, ScenesPushedInOneFrameEnterFirstPushedFirst) {
  int alive = 0;
  auto* logo1 = new LogScene("logo1", log, &alive);
  WDataStreamShell start(nullptr, 0);
  state.PushScene(logo1, IGameState::eSuspendHidden, 1, &start, nullptr);
  // The stream was created with no buffer, and the word is written only after the push. It must
  // still come before the next frame, in which EnterScene reads it.
  start << 42;
  state.PushScene(new LogScene("logo2", log, &alive), IGameState::eSuspendHidden, 1, nullptr, nullptr);
  state.PushScene(new LogScene("book", log, &alive), IGameState::eSuspendHidden, 1, nullptr, nullptr);
  // Applying the three pushes together leaves the first one on top, at index 2, with the book at
  // the bottom. Each pop then uncovers the scene that was pushed next.
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"logo1:Enter"}));
  EXPECT_EQ(logo1->startWord, 42) << "start data written at the push reaches EnterScene";
  Frame();  // transition in done, then updated
  EXPECT_EQ(Phase(2), IGameState::ePhaseActive);
  EXPECT_EQ(state.PopScene(nullptr, nullptr), 1);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"logo1:Exit", "logo1:deleted", "logo2:Enter"}));
  EXPECT_EQ(state.PopScene(nullptr, nullptr), 1) << "logo2 is in its transition in: still poppable";
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"logo2:Exit", "logo2:deleted", "book:Enter"}));
  // Both logos are deleted by now, so ending the state takes the count from 1 to 0 with the book.
  state.ExitState();
  EXPECT_EQ(alive, 0) << "owned scenes are deleted";
}

TEST_F(GameStateTest, AStateEndedBeforeItsFirstUpdateDeletesTheScenesItQueued) {
  int alive = 0;
  state.PushScene(new LogScene("book", log, &alive), IGameState::eSuspendHidden, 1, nullptr, nullptr);
  state.ExitState();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"book:deleted"})) << "never entered, so never exited";
}

TEST_F(GameStateTest, ReservedActionsDecideWhatRunsBelow) {
  // The four actions combine two choices for the scene below: whether it keeps running and whether
  // it is still drawn. A scene that is not updated is also in the suspended phase.
  struct Case {
    IGameState::ReservedAction action;
    bool lowerUpdated, lowerDrawn, lowerSuspended;
  } cases[] = {
      {IGameState::eSuspendHidden, false, false, true},
      {IGameState::eRunHidden, true, false, false},
      {IGameState::eSuspendVisible, false, true, true},
      {IGameState::eRunVisible, true, true, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> calls;
    IGameState s(2);
    LogScene lower("lower", calls), upper("upper", calls);
    s.PushScene(&lower, IGameState::eRunVisible, 0, nullptr, nullptr);
    s.Update(0.016f);
    s.Update(0.016f);
    s.PushScene(&upper, c.action, 0, nullptr, nullptr);
    s.Update(0.016f);  // applied; upper entered
    s.Update(0.016f);  // upper transition in done
    calls.clear();
    s.Update(0.016f);
    s.Render();
    auto has = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_EQ(has("lower:Update"), c.lowerUpdated) << c.action;
    EXPECT_EQ(has("lower:Render"), c.lowerDrawn) << c.action;
    EXPECT_EQ(s.Stack()[0].phase == IGameState::ePhaseSuspended, c.lowerSuspended) << c.action;
    EXPECT_TRUE(has("upper:Update"));
    EXPECT_TRUE(has("upper:Render"));
    // When the lower scene is updated and drawn, its update also has to come before that of the
    // scene above it.
    if (c.lowerUpdated && c.lowerDrawn) {
      EXPECT_LT(std::find(calls.begin(), calls.end(), "lower:Update"),
                std::find(calls.begin(), calls.end(), "upper:Update"));
    }
    // Both scenes are declared after s and destroyed before it, so the state must let go of them
    // while they still exist.
    s.ExitState();
  }
}

TEST_F(GameStateTest, TwoRemovingPushesLeaveOnlyTheFirstPushed) {
  LogScene active("active", log);
  state.PushScene(&active, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  Frame();
  int alive = 0;
  auto* first = new LogScene("first", log, &alive);
  // The later push is applied first: second removes active, which is exited, and is then itself
  // removed by first before it was ever entered.
  state.PushScene(first, IGameState::eRemove, 1, nullptr, nullptr);
  state.PushScene(new LogScene("second", log, &alive), IGameState::eRemove, 1, nullptr, nullptr);
  Frame();
  ASSERT_EQ(state.Stack().size(), 1u);
  EXPECT_EQ(state.Stack()[0].scene, first);
  EXPECT_EQ(log, (std::vector<std::string>{"active:Exit", "second:deleted", "first:Enter"}))
      << "the never-entered scene is removed without an Exit";
  // first counts down alive, a local of this test, so it must be deleted here and not later with
  // the fixture's state.
  state.ExitState();
}

TEST_F(GameStateTest, LeavingResumesTheSceneBelowAndStuckTransitionsFreeze) {
  LogScene lower("lower", log), upper("upper", log);
  state.PushScene(&lower, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  Frame();
  state.PushScene(&upper, IGameState::eSuspendHidden, 0, nullptr, nullptr);
  Frame();
  Frame();
  upper.leave = true;
  Frame();  // OnUpdate returned 0: transition out starts
  EXPECT_EQ(Phase(1), IGameState::ePhaseTransitionOut);
  // From here upper cannot finish leaving, so the next push stays in the queue and the frame logs
  // no call, not even an update of the lower scene.
  upper.outDone = 0;
  LogScene waiting("waiting", log);
  state.PushScene(&waiting, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  EXPECT_TRUE(log.empty()) << "nothing runs while the top cannot finish leaving";
  EXPECT_EQ(state.QueuedCount(), 1u);
  upper.outDone = 1;
  Frame();
  // Only the first call of the frame is compared; the order of those after the exit is left open.
  EXPECT_EQ(log.front(), "upper:Exit");
  state.ExitState();
}

TEST_F(GameStateTest, RefusedPopsPushesAndEventsAndSwallowedInput) {
  LogScene a("a", log), b("b", log);
  EXPECT_EQ(state.PopScene(nullptr, nullptr), 0) << "empty stack";
  EXPECT_EQ(state.PushScene(nullptr, IGameState::eRunVisible, 0, nullptr, nullptr), 0);
  state.PushScene(&a, IGameState::eRunVisible, 0, nullptr, nullptr);
  InputMessage key{InputMessage::eKeyDown, 1, 0};
  EXPECT_EQ(state.InputMsgHandler(key), 1) << "input waits for the queued scene";
  Frame();
  Frame();
  EXPECT_EQ(state.InputMsgHandler(key), 7);
  state.PushScene(&b, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  EXPECT_EQ(state.PopScene(&a, nullptr), 0) << "not the top scene";

  // The events are static and shared by all states, so leftovers would make the queue fill up too
  // early. After 20 accepted events the next is refused, and taking one out leaves 19.
  IGameState::ClearEvent();
  IGameState::StateEvent event{{1, 2, 3}};
  for (int i = 0; i < IGameState::kMaxStateEvents; ++i) EXPECT_EQ(IGameState::PushEvent(event), 1);
  EXPECT_EQ(IGameState::PushEvent(event), 0) << "the 21st event";
  IGameState::StateEvent out{};
  EXPECT_EQ(IGameState::PopEvent(out, true), 1);
  EXPECT_EQ(out.words[2], 3u);
  EXPECT_EQ(IGameState::EventCount(), 19u);
  state.ExitState();
}

TEST_F(GameStateTest, TopThatDrawsNothingLeavesAClearedFrame) {
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  // Ends the test before any drawing if the GL configuration could not be set up.
  ASSERT_TRUE(gl.IsValid());
  LogScene lower("lower", log), upper("upper", log);
  state.PushScene(&lower, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  Frame();
  state.PushScene(&upper, IGameState::eRunVisible, 0, nullptr, nullptr);
  Frame();
  Frame();
  // A result of 0 from the upper scene does not keep the lower one from being drawn: both are
  // still called, the lower one first.
  upper.renderResult = 0;
  log.clear();
  state.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"lower:Render", "upper:Render"}));
  state.ExitState();
}

}  // namespace
