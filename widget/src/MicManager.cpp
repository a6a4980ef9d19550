#include "MicManager.h"

#include "Base/StringID.h"
#include "BaseFramework/GameState.h"
#include "BaseFramework/InputManager.h"

MicManager::~MicManager() { delete mMicrophoneState; }

int MicManager::Initialize() {
  setStepLoadFrequency(7);
  GameManager::Initialize();
  mMicrophoneState = new GameState();
  LaunchState(mMicrophoneState);
  return 1;
}

void MicManager::Destroy() {
  GameManager::ExitState();
  StringID::Destroy();
  GameManager::Destroy();
  // The state is exited above; deleting it here lets a second start build a fresh one.
  delete mMicrophoneState;
  mMicrophoneState = nullptr;
}

void MicManager::Update(float dt) {
  InputManager::sInstance().Update(dt);
  GameManager::Update(dt);
  ++mTotalFrames;
  mFpsCountCycle += dt;
  if (mFpsCountCycle >= 1.0f) {
    mFps = mTotalFrames / mFpsCountCycle;
    mTotalFrames = 0;
    mFpsCountCycle = 0.0f;
  }
}

void MicManager::Render() { GameManager::Render(); }
