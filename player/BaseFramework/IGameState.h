#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BaseFramework/IScene.h"

class WDataStreamShell;
struct InputMessage;

// One mode of the application: a stack of scenes, each in its own phase,
// stepped once per frame. Pushes are queued and applied at the next update.
class IGameState {
 public:
  // What happens to the active top scene when a new scene is pushed over it.
  enum ReservedAction {
    eSuspendHidden = 0,   // suspended, not drawn
    eRunHidden = 1,       // updated, not drawn
    eSuspendVisible = 2,  // suspended, still drawn
    eRunVisible = 3,      // updated and drawn
    eRemove = 4,          // exited and taken off the stack
  };
  enum ScenePhase {
    ePhaseNew = 0,
    ePhaseTransitionIn = 1,
    ePhaseActive = 2,
    ePhaseSuspended = 3,
    ePhaseTransitionOut = 4,
    ePhaseExited = 5,
  };
  static const int kStartDataSize = 24;
  static const int kMaxStateEvents = 20;

  struct StateEvent {
    uint32_t words[3];
  };

  struct SceneCue {
    IScene* scene = nullptr;
    ReservedAction action = eRunVisible;
    int phase = ePhaseNew;
    int deleteOnPop = 0;
    unsigned char startData[kStartDataSize] = {};
    uint32_t spare = 0;
  };

  explicit IGameState(unsigned id);
  virtual ~IGameState();
  IGameState(const IGameState&) = delete;
  IGameState& operator=(const IGameState&) = delete;

  virtual int OnProcessTransition() { return 1; }
  virtual void OnEnterState() {}
  virtual void OnExitState();
  virtual void OnBeginRender() {}
  virtual void OnEndRender() {}
  virtual int PushScene(int sceneId, ReservedAction action, WDataStreamShell* startData, const StateEvent* event);
  virtual void DeleteScene(IScene* scene);

  // `startData`, when given, is set to write the scene's start data; it is
  // valid until the next push on this state.
  int PushScene(IScene* scene, ReservedAction action, int deleteOnPop, WDataStreamShell* startData,
                const StateEvent* event);
  int PopScene(IScene* caller, const StateEvent* event);
  int PopAll(const StateEvent* event);
  IScene* GetCurrentScene() const;
  int InputMsgHandler(const InputMessage& msg);
  void Update(float dt);
  void Render();
  void EnterState();
  void ExitState();
  unsigned GetStateId() const { return mId; }
  bool IsExiting() const { return mExiting != 0; }

  // The scenes and their phases (for tests and the statistics overlay).
  const std::vector<SceneCue>& Stack() const { return mStack; }
  size_t QueuedCount() const { return mQueue.size(); }

  static int PushEvent(const StateEvent& event);
  static int PopEvent(StateEvent& out, bool remove);
  static int PopEvent(StateEvent* out);
  static void ClearEvent();
  static size_t EventCount();

 private:
  // What the stack draws: each scene, its action and its phase, and the pushes queued.
  uint64_t StackSignature() const;
  void RemoveTop();
  void Step(float dt);

  std::vector<SceneCue> mStack;
  std::vector<SceneCue> mQueue;
  int mBusy = 0;
  int mQueueLocked = 0;
  std::vector<IScene*> mOwned;
  int mExiting = 0;
  unsigned mId;
};
