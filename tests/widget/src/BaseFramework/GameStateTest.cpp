/*
 * Drives a scene stack with scenes that write each call into one shared log, so a test can compare
 * the exact order of calls with a single string. Push and pop only queue requests; the next Update
 * carries them out in order and then updates scenes, and Render draws according to the reserved
 * modes. The front of the stack is the top scene.
 */
#include "BaseFramework/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseFramework/IScene.h"

namespace {

// Every call of every scene, in order, as "name:call".
struct CallLog {
  std::vector<std::string> calls;
  // Empties the log as it reads it, so each check sees just the calls made since the previous
  // Take.
  std::string Take() {
    std::string all;
    for (const std::string& c : calls) all += (all.empty() ? "" : " ") + c;
    calls.clear();
    return all;
  }
};

class LoggingScene : public IScene {
 public:
  LoggingScene(const char* name, CallLog& log) : mName(name), mLog(log) {}
  void EnterScene() override { Log("enter"); }
  void SuspendScene() override { Log("suspend"); }
  void ResumeScene() override { Log("resume"); }
  void ExitScene() override { Log("exit"); }
  void Update(float) override { Log("update"); }
  void Render() override { Log("render"); }

 private:
  void Log(const char* call) { mLog.calls.push_back(mName + ":" + call); }
  std::string mName;
  CallLog& mLog;
};

class WidgetGameState : public ::testing::Test {
 protected:
  // Declared before the scenes, which keep a reference to it, so it is built first and destroyed
  // last.
  CallLog log;
  GameState state;
  LoggingScene a{"a", log}, b{"b", log}, c{"c", log};
};

TEST_F(WidgetGameState, RequestsWaitForTheNextUpdate) {
  state.PushScene(&a, eReservedNone);
  EXPECT_EQ(state.needRender(), 0);
  EXPECT_EQ(log.Take(), "");
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "a:enter a:update");
  EXPECT_EQ(state.GetCurrentTickScene(), &a);
  EXPECT_EQ(state.needRender(), 1);
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "a:update");
}

TEST_F(WidgetGameState, TwoPushesInOneFrameUpdateOnlyTheSecond) {
  state.PushScene(&a, eReservedNone);
  state.PushScene(&b, eReservedUpdate);
  state.Update(0.1f);
  // Although b reserves updates for the scene below, a gets none in this frame: when requests were
  // carried out, only the scene of the last one is updated.
  EXPECT_EQ(log.Take(), "a:enter a:suspend b:enter b:update");
  ASSERT_EQ(state.GetSceneStack().size(), 2u);
  EXPECT_EQ(state.GetSceneStack().front().mScene, &b);
  // The mode passed when b was pushed is kept in the record of the covered scene a, at the back,
  // not in b's own.
  EXPECT_EQ(state.GetSceneStack().back().mMode, eReservedUpdate);
  // A frame without requests updates the covered scene too, bottom first.
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "a:update b:update");
  state.Render();
  EXPECT_EQ(log.Take(), "b:render");
}

TEST_F(WidgetGameState, ReservedDrawKeepsTheLowerSceneDrawnButNotUpdated) {
  state.PushScene(&a, eReservedNone);
  state.Update(0.1f);
  state.PushScene(&b, eReservedDraw);
  state.Update(0.1f);
  log.Take();
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "b:update");
  state.Render();
  EXPECT_EQ(log.Take(), "a:render b:render");
}

TEST_F(WidgetGameState, PopResumesAndUpdatesTheUncoveredSceneThatFrame) {
  state.PushScene(&a, eReservedNone);
  state.PushScene(&b, eReservedNone);
  state.Update(0.1f);
  log.Take();
  state.PopScene();
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "b:exit a:resume a:update");
  EXPECT_EQ(state.GetCurrentTickScene(), &a);
  // Uncovering a scene puts its mode back to update and draw, whatever the scene above had
  // reserved.
  EXPECT_EQ(state.GetSceneStack().front().mMode, eReservedUpdateDraw);
  state.Render();
  EXPECT_EQ(log.Take(), "a:render");
}

TEST_F(WidgetGameState, PopThenPushUpdatesOnlyTheLastRecordsScene) {
  state.PushScene(&a, eReservedNone);
  state.PushScene(&b, eReservedNone);
  state.Update(0.1f);
  log.Take();
  state.PopScene();
  state.PushScene(&c, eReservedDraw);
  state.Update(0.1f);
  // Requests are not merged: a is resumed by the pop and suspended again by the push. It gets no
  // update in between, because the last request belongs to c.
  EXPECT_EQ(log.Take(), "b:exit a:resume a:suspend c:enter c:update");
}

TEST_F(WidgetGameState, PopOnAnEmptyStackDropsTheRestOfTheBatch) {
  state.PopScene();
  state.PushScene(&a, eReservedNone);
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "");
  EXPECT_EQ(state.needRender(), 0);
  EXPECT_EQ(state.GetCurrentTickScene(), nullptr);
  // The dropped push is gone for good.
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "");
}

TEST_F(WidgetGameState, PoppingTheLastSceneLeavesNoCurrentScene) {
  state.PushScene(&a, eReservedNone);
  state.Update(0.1f);
  state.PopScene();
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "a:enter a:update a:exit");
  EXPECT_EQ(state.GetCurrentTickScene(), nullptr);
}

TEST_F(WidgetGameState, ExitStateExitsTopFirstAndDropsPendingRequests) {
  state.PushScene(&a, eReservedNone);
  state.PushScene(&b, eReservedNone);
  state.Update(0.1f);
  log.Take();
  state.PushScene(&c, eReservedNone);
  state.ExitState();
  // c was still queued, so it never entered and gets no exit call.
  EXPECT_EQ(log.Take(), "b:exit a:exit");
  EXPECT_EQ(state.needRender(), 0);
  state.Update(0.1f);
  EXPECT_EQ(log.Take(), "");
}

TEST(WidgetGameStateResolveOpt, EmptyListAndPopOnEmptyStackGiveZero) {
  GameState state;
  std::list<GameState::OptSeqUnit> list;
  EXPECT_EQ(state.ResolveOpt(list), 0);
  GameState::OptSeqUnit pop;
  pop.mOpt = GameState::eOptPop;
  list.push_back(pop);
  list.push_back(pop);
  EXPECT_EQ(state.ResolveOpt(list), 0);
  // The failing pop is itself taken off the list before ResolveOpt gives up, so one of the two
  // remains. Discarding that remainder is left to the caller.
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
