#pragma once

class IGameState;
struct InputMessage;

// Runs one game state at a time, switches states, and turns the input state
// into input messages once per frame.
class IGameManager {
 public:
  enum LaunchPhase { eNoState = 0, eSwitchRequested = 2, eEntering = 3, eRunning = 4 };

  IGameManager() = default;
  virtual ~IGameManager() = default;
  IGameManager(const IGameManager&) = delete;
  IGameManager& operator=(const IGameManager&) = delete;

  virtual int Initialize() { return 1; }
  virtual void Destroy();
  // Non-zero when the frame should be drawn.
  virtual int Update(const float& dt);
  virtual void Render();
  virtual int InputMsgHandler(const InputMessage& msg);

  // 0 (nothing changes) while a launch is pending.
  int LaunchGameState(IGameState* state);
  void SetInputHalted(int halted, unsigned long parameter);
  void ReadInput();

  IGameState* GetCurrentState() const { return mCurrentState; }
  int GetLaunchPhase() const { return mLaunchPhase; }
  bool IsLaunchPending() const { return mLaunchPending != 0; }
  bool IsInputHalted() const { return mInputHalted != 0; }

 private:
  IGameState* mCurrentState = nullptr;
  IGameState* mNextState = nullptr;
  int mLaunchPhase = eNoState;
  int mLaunchPending = 0;
  int mInputHalted = 0;
  unsigned mHaltParameter = 0;
};
