/*
 * Starts and shuts down the shared managers and runs one game state at a time. LaunchState only
 * records the next state; the following calls of Update swap it in, wait for its transition and
 * then pass time to it, one phase per call. Initialize creates the managers and Destroy takes them
 * down, while leaving the current state is a separate call, ExitState.
 */
#include "Tarsith/GameManager.h"

#include <cassert>
#include <cstdio>

#include "BaseFramework/GameState.h"
#include "BaseFramework/InputManager.h"
#include "BaseFramework/WbLogging.h"
#include "Canvas/ColorBlendTable.h"
#include "ConfigSystem/CameraConfig.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RenderStateStack.h"
#include "RenderSystem/XFontManager.h"
#include "Tarsith/WbWidgetInstance.h"

// The blend table is built once, before anything is drawn.
GameManager::GameManager() {
  InitColorBlendTable();
  MediaCenter::SetManagerArchive([](GameManager* manager) { return &manager->GetArchiver(); });
}

int GameManager::Initialize() {
  CameraConfig::sCreate();
  InputManager::sCreate();
  XFontManager::sCreate();
  GLTextureManager::sCreate();
  CameraConfig::sInstance().LoadConfig();
  mLogging = new WbLogging();
  RenderStateStack::initialize();
  // The recorder runs without OpenGL: its font manager exists but loads no font.
  if (WbWidgetInstance::GetIsUseOgl()) XFontManager::sInstance().initialize();
  return 1;
}

void GameManager::Destroy() {
  if (mArchiver) mArchiver->Destroy();
  if (mMediaCenter) mMediaCenter->Destroy();
  delete mLogging;
  // Cleared so that a second Destroy does not delete it twice.
  mLogging = nullptr;
  InputManager::sDestroy();
  RenderStateStack::destory();
  if (CameraConfig* config = CameraConfig::sInstancePtr()) config->ReleaseConfig();
  CameraConfig::sDestroy();
  puts("before delete XFontManager");
  // Deleted with OpenGL on or off, so that a second start in the same process
  // can create it again; the fonts give their textures back first.
  XFontManager::sDestroy();
  puts("after delete XFontManager");
  GLTextureManager::sDestroy();
}

int GameManager::LaunchState(GameState* state) {
  assert(state != 0 && "InState != 0");
  if (state == nullptr) return 0;
  // A second launch before the next Update replaces the pending state, which is then not entered
  // by the first launch.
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
      // The old state leaves before the new one enters, and launching the current state again
      // makes it leave and re-enter. The new state gets its first Update(dt) two calls later at
      // the earliest, once ProcessTransition has agreed.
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
  // Does not look at the phase, so a state is also drawn during its transition.
  if (mCurrentState) mCurrentState->Render();
}
