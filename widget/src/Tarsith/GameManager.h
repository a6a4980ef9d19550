#pragma once
#include "Base/WbAssert.h"

class Archive;
class GameState;
class Logging;
class MediaCenter;
class WafArchiveManager;

// The widget's frame-level manager: builds the shared services, switches game
// states (a launched state is entered on the next Update, its transition is
// asked on the one after) and runs the current state. The derived manager of a
// widget adds what it owns.
class GameManager {
 public:
  // Launch phases.
  enum ELaunchPhase { ePhaseNone = 0, ePhaseLaunched = 1, ePhaseTransition = 2, ePhaseRunning = 3 };

  GameManager();
  virtual ~GameManager() = default;
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  virtual int Initialize();
  virtual void Destroy();
  virtual void Update(float dt);
  virtual void Render();
  virtual int IsGameFinished() { return mGameFinished; }
  virtual void SetGameFinished(int finished) { mGameFinished = finished; }

  // The switch happens on the next Update.
  int LaunchState(GameState* state);
  void ExitState();
  int needRender() const;

  // Inline so that lower libraries reach them without linking this one.
  Archive& GetArchiver() {
    WB_ASSERT(mArchiver);
    return *mArchiver;
  }
  MediaCenter& GetMediaCenter() {
    WB_ASSERT(mMediaCenter);
    return *mMediaCenter;
  }
  WafArchiveManager* GetWafArchiveManager() const { return mWafArchiveManager; }
  // The usage logger between Initialize and Destroy, else null.
  Logging* GetLogging() const { return mLogging; }
  GameState* GetCurrentState() const { return mCurrentState; }
  int GetLaunchPhase() const { return mLaunchPhase; }
  int GetExitCode() const { return mExitCode; }
  void SetExitCode(int code) { mExitCode = code; }

 protected:
  int mGameFinished = 0;
  Archive* mArchiver = nullptr;
  MediaCenter* mMediaCenter = nullptr;
  Logging* mLogging = nullptr;
  GameState* mCurrentState = nullptr;
  GameState* mNextState = nullptr;
  int mLaunchPhase = ePhaseNone;
  int mExitCode = 1;
  WafArchiveManager* mWafArchiveManager = nullptr;
};
