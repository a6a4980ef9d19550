/*
 * Runs the scenes of a game state as a stack. PushScene puts a scene in a queue and PopScene just
 * marks one as leaving; Update does the real work in a fixed order: finish leaving scenes, apply
 * the queue, step the top scene, update the active ones. Each scene carries a phase, from new
 * through transition in and active to transition out, and an action that tells whether it runs and
 * shows while covered. Render draws from the same two values. Scenes pushed with deleteOnPop
 * belong to the state, and events go through one stack that all states share.
 */
#include "BaseFramework/IGameState.h"

#include <algorithm>

#include "Base/InputMessage.h"
#include "Base/StillScene.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "MessageService/RDataStreamShell.h"
#include "MessageService/WDataStreamShell.h"
#include "RenderSystem/RH.h"

namespace {

std::vector<IGameState::StateEvent>& EventStack() {
  // One stack for the whole process, made on first use. Creating, entering or destroying a state
  // therefore empties it for the others too.
  static std::vector<IGameState::StateEvent> events;
  return events;
}

// These faults of the caller are always reported, whatever the category.
#define STATE_TRACE(message)                                      \
  do {                                                            \
    TraceCategoryGuard guard(kTraceCategoryAll);                  \
    trace(__FILE__, __LINE__, false, false, true, "%s", message); \
  } while (0)

// Sets the flag for the lifetime of the guard.
class FlagGuard {
 public:
  explicit FlagGuard(int& flag) : mFlag(flag) { mFlag = 1; }
  // Goes back to 0 on every way out of the scope, whatever the flag held before, so two guards on
  // one flag must not be nested.
  ~FlagGuard() { mFlag = 0; }

 private:
  int& mFlag;
};

}  // namespace

IGameState::IGameState(unsigned id) : mId(id) { ClearEvent(); }

IGameState::~IGameState() { ClearEvent(); }

void IGameState::OnExitState() {
  std::vector<IScene*> owned;
  // The list is emptied before the deletes, so a scene whose destructor calls DeleteScene finds
  // nothing there to delete twice.
  owned.swap(mOwned);
  for (IScene* scene : owned) delete scene;
}

int IGameState::PushScene(int, ReservedAction, WDataStreamShell*, const StateEvent*) { return 0; }

void IGameState::DeleteScene(IScene* scene) {
  auto it = std::find(mOwned.begin(), mOwned.end(), scene);
  // A scene the state does not own is left alone.
  if (it == mOwned.end()) return;
  mOwned.erase(it);
  delete scene;
}

int IGameState::PushScene(IScene* scene, ReservedAction action, int deleteOnPop, WDataStreamShell* startData,
                          const StateEvent* event) {
  // Locked just while Update applies the queue, so a push made by a scene as it is suspended or
  // removed is refused.
  if (mQueueLocked) {
    STATE_TRACE("[IGameState] PushScene failed : new scene stack is locked!");
    return 0;
  }
  if (!scene) {
    STATE_TRACE("[IGameState] PushScene failed : new scene is NULL!");
    return 0;
  }
  SceneCue cue;
  cue.scene = scene;
  cue.action = action;
  cue.deleteOnPop = deleteOnPop;
  mQueue.push_back(cue);
  // The stream writes into the queued cue itself, so the caller must fill it before another push
  // or the next Update moves the cue.
  if (startData) *startData = WDataStreamShell(mQueue.back().startData, kStartDataSize);
  // Owned from the push on, so a scene that never reaches the stack is still deleted when the
  // state ends.
  if (deleteOnPop) mOwned.push_back(scene);
  if (event) PushEvent(*event);
  return 1;
}

int IGameState::PopScene(IScene* caller, const StateEvent* event) {
  if (mStack.empty()) {
    STATE_TRACE("[IGameState] PopScene failed : scene stack is empty!");
    return 0;
  }
  // A null caller skips this test; otherwise just the scene on top may ask.
  if (caller && caller != mStack.back().scene) {
    STATE_TRACE("[IGameState] PopScene failed : caller is not equal to the top stack scene!");
    return 0;
  }
  // Takes the topmost scene that has been entered and is not leaving yet. With A below B, both
  // active, two calls in one frame mark B and then A; Update does the removing.
  for (auto it = mStack.rbegin(); it != mStack.rend(); ++it) {
    if (it->phase != ePhaseNew && it->phase != ePhaseTransitionOut) {
      it->phase = ePhaseTransitionOut;
      if (event) PushEvent(*event);
      return 1;
    }
  }
  STATE_TRACE("[IGameState] PopScene failed : not found!");
  return 0;
}

int IGameState::PopAll(const StateEvent* event) {
  if (mStack.empty()) return 0;
  // Scenes not yet entered keep their phase and remain on the stack.
  for (SceneCue& cue : mStack)
    if (cue.phase != ePhaseNew && cue.phase != ePhaseTransitionOut) cue.phase = ePhaseTransitionOut;
  if (event) PushEvent(*event);
  return 1;
}

IScene* IGameState::GetCurrentScene() const { return mStack.empty() ? nullptr : mStack.back().scene; }

int IGameState::InputMsgHandler(const InputMessage& msg) {
  if (!mQueue.empty()) return 1;  // the new scene is not there yet: swallow
  if (mStack.empty() || mStack.back().phase != ePhaseActive) return 0;
  FlagGuard busy(mBusy);
  return mStack.back().scene->InputMsgHandler(msg);
}

void IGameState::RemoveTop() {
  // Scene and flag are copied out first, because pop_back destroys the cue that holds them.
  IScene* scene = mStack.back().scene;
  const bool owned = mStack.back().deleteOnPop != 0;
  mStack.pop_back();
  if (owned) DeleteScene(scene);
}

void IGameState::Update(float dt) {
  FlagGuard busy(mBusy);
  // Scenes entered, left or in another phase draw another picture.
  struct Marks {
    const IGameState& state;
    const uint64_t before;
    // As a destructor it also runs on the early returns below, so those changes are noticed too.
    ~Marks() {
      if (state.StackSignature() != before) StillScene::Mark();
    }
  } marks{*this, StackSignature()};
  // 1. Finish the scenes that are leaving.
  while (!mStack.empty() && mStack.back().phase == ePhaseTransitionOut) {
    // An unfinished transition holds up everything else: queued pushes wait and no scene is
    // updated in this frame.
    if (!mStack.back().scene->OnProcessTransitionOut(dt)) return;
    mStack.back().scene->ExitScene();
    mStack.back().phase = ePhaseExited;
    RemoveTop();
  }
  // 2. Apply the pushes, last queued first: the first pushed ends on top.
  {
    FlagGuard locked(mQueueLocked);
    std::vector<SceneCue> queue;
    // Swapped out so that the queue is already empty while the scenes are being called.
    queue.swap(mQueue);
    // If A and then B were pushed, B goes on the stack first and A on top of it. B is still new
    // then, so it is neither suspended nor updated and is entered once A has gone.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
      if (!mStack.empty()) {
        SceneCue& top = mStack.back();
        if (it->action == eRemove) {
          // The new scene takes the place of the top one, which is told to exit just if it was
          // ever entered.
          if (top.phase != ePhaseNew) top.scene->ExitScene();
          RemoveTop();
        } else if (top.phase == ePhaseActive) {
          // The covered scene remembers how it was covered: the two run actions let it go on
          // updating, the two suspend actions stop it, and the visible ones keep it drawn.
          top.action = it->action;
          if (it->action == eSuspendHidden || it->action == eSuspendVisible) {
            top.phase = ePhaseSuspended;
            top.scene->SuspendScene();
          }
        }
      }
      SceneCue cue = *it;
      cue.spare = 0;
      mStack.push_back(cue);
    }
  }
  // 3. Step the top scene.
  if (mStack.empty()) return;
  SceneCue& top = mStack.back();
  // Whatever a scene was told when it was covered ends as soon as it is on top again.
  top.action = eRunVisible;
  switch (top.phase) {
    case ePhaseNew: {
      RDataStreamShell start(top.startData, kStartDataSize);
      top.scene->EnterScene(start);
      mStack.back().phase = ePhaseTransitionIn;
      return;  // no scene is updated in the frame a scene is entered
    }
    case ePhaseTransitionIn:
      // A scene that becomes active here gets its first OnUpdate in step 4 of the same frame.
      if (top.scene->OnProcessTransitionIn(dt)) top.phase = ePhaseActive;
      break;
    case ePhaseSuspended:
      // Reached when the scenes above have gone; the scene is active again and updated in this
      // frame.
      top.scene->ResumeScene();
      top.phase = ePhaseActive;
      break;
    case ePhaseTransitionOut:
      if (top.scene->OnProcessTransitionOut(dt)) {
        top.scene->ExitScene();
        top.phase = ePhaseExited;
        RemoveTop();
      }
      break;
    default:
      break;
  }
  // 4. Update the running scenes, bottom first. A scene may push or pop while
  // updated, so index the stack rather than hold references.
  for (size_t i = 0; i < mStack.size(); ++i) {
    SceneCue& cue = mStack[i];
    if ((cue.action == eRunHidden || cue.action == eRunVisible) && cue.phase == ePhaseActive) {
      // A result of 0 sends the scene on its way out. If it is covered, it stays in that phase
      // until the scenes above it are gone, as step 1 looks at the top alone.
      if (!cue.scene->OnUpdate(dt)) mStack[i].phase = ePhaseTransitionOut;
    }
  }
}

uint64_t IGameState::StackSignature() const {
  uint64_t hash = mQueue.size();
  for (const SceneCue& cue : mStack) {
    const uint64_t words[] = {reinterpret_cast<uintptr_t>(cue.scene), static_cast<uint64_t>(cue.action),
                              static_cast<uint64_t>(cue.phase)};
    // Multiplying after each word makes the order count, so the same scenes stacked differently
    // give another value.
    for (uint64_t word : words) hash = (hash ^ word) * 0x100000001B3ull;
  }
  return hash;
}

void IGameState::Render() {
  FlagGuard busy(mBusy);
  OnBeginRender();
  bool needsClear = true;
  for (size_t i = 0; i < mStack.size(); ++i) {
    const SceneCue& cue = mStack[i];
    if (cue.action != eSuspendVisible && cue.action != eRunVisible) continue;
    switch (cue.phase) {
      case ePhaseTransitionIn:
        // A transition draws what its own clock says.
        StillScene::Untracked();
        // A transition can call off the clearing but not ask for it.
        if (cue.scene->OnRenderTransitionIn()) needsClear = false;
        break;
      case ePhaseActive:
      case ePhaseSuspended:
        // Overwrites what the scenes below answered, so among active and suspended scenes the
        // topmost one drawn decides.
        needsClear = cue.scene->OnRender() == 0;
        break;
      case ePhaseTransitionOut:
        StillScene::Untracked();
        if (cue.scene->OnRenderTransitionOut()) needsClear = false;
        break;
      default:
        break;
    }
  }
  if (mStack.empty() || needsClear) RH_ClearScreen();
  OnEndRender();
}

void IGameState::EnterState() {
  mExiting = 0;
  // Before the hook, so that events pushed by OnEnterState are kept.
  ClearEvent();
  OnEnterState();
}

void IGameState::ExitState() {
  mExiting = 1;
  // A scene pushed on entry is still queued when the state ends before its first update.
  if (mStack.empty() && mQueue.empty() && mOwned.empty()) return;
  if (mBusy || mQueueLocked) STATE_TRACE("[IGameState] ExitState failed : stack is locked!");
  for (SceneCue& cue : mStack) {
    // CleanScene is called for every scene, ExitScene just for those that were entered.
    if (cue.phase != ePhaseNew) cue.scene->ExitScene();
    cue.scene->CleanScene();
    if (cue.deleteOnPop) DeleteScene(cue.scene);
  }
  // An exiting scene may still queue a push: walk by index.
  for (size_t i = 0; i < mQueue.size(); ++i) {
    // A copy, because a push made during these calls can move the queue's storage.
    const SceneCue cue = mQueue[i];
    if (cue.phase != ePhaseNew) cue.scene->ExitScene();
    cue.scene->CleanScene();
    if (cue.deleteOnPop) DeleteScene(cue.scene);
  }
  mStack.clear();
  mQueue.clear();
  // By default this deletes the owned scenes still left, so the cues that point at them are
  // cleared first.
  OnExitState();
  ClearEvent();
}

int IGameState::PushEvent(const StateEvent& event) {
  // A full stack drops the new event. PushScene and PopScene do not look at this result and still
  // return 1.
  if (EventStack().size() >= static_cast<size_t>(kMaxStateEvents)) return 0;
  EventStack().push_back(event);
  return 1;
}

int IGameState::PopEvent(StateEvent& out, bool remove) {
  if (EventStack().empty()) return 0;
  // The latest event comes out first; with remove false it can be looked at and stays.
  out = EventStack().back();
  if (remove) EventStack().pop_back();
  return 1;
}

int IGameState::PopEvent(StateEvent* out) {
  if (EventStack().empty()) return 0;
  // A null out discards the latest event unread.
  if (out) *out = EventStack().back();
  EventStack().pop_back();
  return 1;
}

void IGameState::ClearEvent() { EventStack().clear(); }

size_t IGameState::EventCount() { return EventStack().size(); }
