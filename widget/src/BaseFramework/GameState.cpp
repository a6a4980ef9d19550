/*
 * Runs a stack of scenes from a queue of requests. PushScene and PopScene only append records;
 * Update takes the whole queue, resolves it record by record and calls the scenes' enter, suspend,
 * resume and exit hooks. A frame without requests updates the stack instead, so a frame with
 * requests updates at most the scene left on top.
 */
#include "BaseFramework/GameState.h"

#include <cassert>

#include "BaseFramework/IScene.h"

void GameState::PushScene(IScene* scene, EReservedAction action) {
  OptSeqUnit unit;
  unit.mScene = scene;
  unit.mAction = action;
  unit.mOpt = eOptPush;
  mOptSequence.push_back(unit);
}

void GameState::PopScene() {
  OptSeqUnit unit;
  unit.mOpt = eOptPop;
  mOptSequence.push_back(unit);
}

int GameState::ResolveOpt(std::list<OptSeqUnit>& list) {
  if (list.empty()) return 0;
  mCurrentOpt = list.front();
  list.pop_front();
  // CarryOutPop reads the front without a check, so a pop of an empty stack has to stop here.
  if (mCurrentOpt.mOpt == eOptPop && mSceneStack.empty()) {
    mCurrentOpt = OptSeqUnit();
    return 0;
  }
  return 1;
}

void GameState::Update(float dt) {
  // Requests made while this batch runs wait for the next frame.
  std::list<OptSeqUnit> batch;
  batch.swap(mOptSequence);
  if (batch.empty()) {
    OptSeqUnit update;
    update.mOpt = eOptUpdate;
    batch.push_back(update);
  }
  while (ResolveOpt(batch)) {
    const bool last = batch.empty();
    switch (mCurrentOpt.mOpt) {
      case eOptPop:
        CarryOutPop(last, dt);
        break;
      case eOptUpdate:
        UpdateScenes(dt);
        break;
      case eOptPush:
        CarryOutPush(last, dt);
        break;
      default:
        break;
    }
    mCurrentOpt = OptSeqUnit();
  }
}

void GameState::CarryOutPop(bool last, float dt) {
  IScene* leaving = mSceneStack.front().mScene;
  if (leaving) leaving->ExitScene();
  mSceneStack.pop_front();
  if (mSceneStack.empty()) {
    mCurrentTickScene = nullptr;
    return;
  }
  SceneCue& top = mSceneStack.front();
  top.mMode = eReservedUpdateDraw;
  mCurrentTickScene = top.mScene;
  if (mCurrentTickScene) {
    mCurrentTickScene->ResumeScene();
    // Only the scene on which the batch ends gets this frame's dt; scenes uncovered on the way are
    // resumed but not updated.
    if (last) mCurrentTickScene->Update(dt);
  }
}

void GameState::CarryOutPush(bool last, float dt) {
  // With eReservedDraw (2) the covered scene is still rendered, but UpdateScenes skips it because
  // 2 & 1 is 0.
  if (!mSceneStack.empty()) mSceneStack.front().mMode = mCurrentOpt.mAction;
  mSceneStack.push_front(SceneCue{mCurrentOpt.mScene, eReservedUpdateDraw});
  if (mCurrentTickScene) mCurrentTickScene->SuspendScene();
  mCurrentTickScene = mCurrentOpt.mScene;
  if (mCurrentTickScene) {
    mCurrentTickScene->EnterScene();
    if (last) mCurrentTickScene->Update(dt);
  }
}

void GameState::UpdateScenes(float dt) {
  // The front is the top, so the reverse walk updates covered scenes before those above them.
  for (auto entry = mSceneStack.rbegin(); entry != mSceneStack.rend(); ++entry)
    if ((entry->mMode & eReservedUpdate) && entry->mScene) entry->mScene->Update(dt);
}

void GameState::Render() {
  for (auto entry = mSceneStack.rbegin(); entry != mSceneStack.rend(); ++entry)
    if ((entry->mMode & eReservedDraw) && entry->mScene) entry->mScene->Render();
}

void GameState::ExitState() {
  for (SceneCue& entry : mSceneStack) {
    assert(entry.mScene != nullptr);
    if (entry.mScene) entry.mScene->ExitScene();
  }
  mSceneStack.clear();
  mOptSequence.clear();
  mCurrentTickScene = nullptr;
}
