/*
 * Runs one game state at a time through launch, transition and running. LaunchState only stores
 * the state; the next Update swaps it in, later ones poll ProcessTransition until it reports the
 * end, and only after that does dt reach the state.
 */
#include "Tarsith/GameManager.h"

#include <cassert>
#include <cstdio>

#include "BaseFramework/GameState.h"
#include "BaseFramework/InputManager.h"
#include "Canvas/ColorBlendTable.h"
#include "ConfigSystem/CameraConfig.h"

// The blend table is built once, before anything is drawn.
GameManager::GameManager() { InitColorBlendTable(); }

// sCreate aborts when an instance exists, so a second Initialize needs a Destroy in between.
int GameManager::Initialize() {
  CameraConfig::sCreate();
  InputManager::sCreate();
  CameraConfig::sInstance().LoadConfig();
  return 1;
}

void GameManager::Destroy() {
  InputManager::sDestroy();
  // The pointer form is used because sInstance would abort without an instance.
  if (CameraConfig* config = CameraConfig::sInstancePtr()) config->ReleaseConfig();
  CameraConfig::sDestroy();
}

int GameManager::LaunchState(GameState* state) {
  assert(state != 0 && "InState != 0");
  if (state == nullptr) return 0;
  // A second launch before the next Update replaces the first, which is then never entered.
  mNextState = state;
  mLaunchPhase = ePhaseLaunched;
  return 1;
}

void GameManager::ExitState() {
  puts("Enter GameManager::Destroy()");
  if (mCurrentState) {
    mCurrentState->ExitState();
    mCurrentState = nullptr;
  }
}

int GameManager::needRender() const { return mCurrentState && mCurrentState->needRender(); }

void GameManager::Update(float dt) {
  switch (mLaunchPhase) {
    case ePhaseLaunched:
      // The old state leaves before the new one enters, so the two never overlap.
      if (mCurrentState) mCurrentState->ExitState();
      mCurrentState = mNextState;
      mNextState = nullptr;
      if (mCurrentState) mCurrentState->EnterState();
      mLaunchPhase = ePhaseTransition;
      break;
    case ePhaseTransition:
      if (mCurrentState && mCurrentState->ProcessTransition()) mLaunchPhase = ePhaseRunning;
      break;
    case ePhaseRunning:
      if (mCurrentState) mCurrentState->Update(dt);
      break;
    default:
      break;
  }
}

void GameManager::Render() {
  if (mCurrentState) mCurrentState->Render();
}
