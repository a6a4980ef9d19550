#pragma once
#include <list>

class IScene;

// The run mode a covered scene gets from the push above it (bit 0 update, bit
// 1 draw); the top of the stack always runs in eReservedUpdateDraw.
enum EReservedAction {
  eReservedNone = 0,
  eReservedUpdate = 1,
  eReservedDraw = 2,
  eReservedUpdateDraw = 3,
};

// A game state with a stack of scenes. Pushes and pops are queued and carried
// out at the start of the next Update, so that no scene disappears in the
// middle of its own update. The scenes are not owned.
class GameState {
 public:
  struct SceneCue {
    IScene* mScene;
    int mMode;
  };
  enum EOpt { eOptPush = 2, eOptPop = 4, eOptUpdate = 5 };
  struct OptSeqUnit {
    IScene* mScene = nullptr;
    EReservedAction mAction = eReservedNone;
    int mOpt = 0;
  };

  GameState() = default;
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  virtual void EnterState() {}
  // Exits every scene, top first, and drops the stack and the pending requests.
  virtual void ExitState();
  virtual int ProcessTransition() { return 1; }
  virtual void Update(float dt);
  // Draws the scenes whose mode has the draw bit, bottom first.
  virtual void Render();

  void PushScene(IScene* scene, EReservedAction action);
  void PopScene();
  int needRender() const { return !mSceneStack.empty(); }
  IScene* GetCurrentTickScene() const { return mCurrentTickScene; }
  // The stack, top first.
  const std::list<SceneCue>& GetSceneStack() const { return mSceneStack; }
  // Takes the first record of `list` as the operation to carry out; 0 when the
  // list is empty or the record pops an empty stack.
  int ResolveOpt(std::list<OptSeqUnit>& list);

 private:
  void CarryOutPush(bool last, float dt);
  void CarryOutPop(bool last, float dt);
  void UpdateScenes(float dt);

  std::list<SceneCue> mSceneStack;
  std::list<OptSeqUnit> mOptSequence;
  IScene* mCurrentTickScene = nullptr;
  OptSeqUnit mCurrentOpt;
};
