/*
 * Switches between game states over several frames and turns keys, touches and orientation changes
 * into messages. LaunchGameState merely notes the wish; Update then carries it out, leaving the
 * old state and entering the new one in one frame, waiting for its transition in the next ones and
 * only then running it. Until the first running frame further launches are refused and Render
 * clears the screen.
 */
#include "BaseFramework/IGameManager.h"

#include <cstdio>
#include <cstdlib>

#include "Base/InputMessage.h"
#include "Base/StillScene.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "BaseFramework/IGameState.h"
#include "BaseFramework/InputManager.h"
#include "RenderSystem/RH.h"

namespace {

const int kKeyBits = 16;

}  // namespace

int IGameManager::LaunchGameState(IGameState* state) {
  if (!state) {
    std::fprintf(stderr, "Assertion failed: %s\n", "InState != 0");
    std::abort();
  }
  if (mLaunchPending) return 0;
  mNextState = state;
  mLaunchPhase = eSwitchRequested;
  mLaunchPending = 1;
  return 1;
}

void IGameManager::SetInputHalted(int halted, unsigned long parameter) {
  mInputHalted = halted;
  mHaltParameter = static_cast<unsigned>(parameter);
}

void IGameManager::ReadInput() {
  InputManager& input = InputManager::instance();
  // Done even when input is halted, so the pressed and released masks stay up to date and no stale
  // press appears afterwards.
  input.update();
  GamePad& pad = input.getGamePad();
  TouchScreen& touch = input.getTouchScreen();
  if (!mInputHalted) {
    for (int i = 0; i < kKeyBits; ++i) {
      const uint32_t mask = 1u << i;
      // A new press is also in the current mask, so its first frame sends both a down and a held
      // message.
      if (pad.getPressed() & mask) InputMsgHandler(InputMessage{InputMessage::eKeyDown, mask, 0});
      if (pad.getCurrent() & mask) InputMsgHandler(InputMessage{InputMessage::eKeyHeld, mask, 0});
      if (pad.getReleased() & mask) InputMsgHandler(InputMessage{InputMessage::eKeyUp, mask, 0});
    }
    const uint32_t keys = pad.getCurrent();
    // Off the screen the point is -1.
    const tMath::tVector<int, 2> at = touch.getPointerPosition();
    const InputMessage::Point point{at.x, at.y};
    if (touch.isPointerHit()) InputMsgHandler(InputMessage::Touch(InputMessage::eTouchHit, keys, point));
    if (touch.isPointerReleased()) InputMsgHandler(InputMessage::Touch(InputMessage::eTouchReleased, keys, point));
    if (touch.isDragging()) InputMsgHandler(InputMessage::Touch(InputMessage::eTouchDragged, keys, point));
    GameAccelerometer& accel = input.getAccelerometer();
    if (accel.isOrientationChanged()) {
      // Cleared before the message goes out, so that one change is reported once.
      accel.clearOrientationChanged();
      InputMsgHandler(
          InputMessage{InputMessage::eOrientationChanged, 0, static_cast<uint32_t>(accel.getOrientation())});
    }
    return;
  }
  // While halted, a parameter of 0 drops all input; otherwise a new press or touch sends one
  // message with the parameter, keys before touches.
  if (mHaltParameter == 0) return;
  if (pad.getPressed())
    InputMsgHandler(InputMessage{InputMessage::eInputHalted, mHaltParameter, InputMessage::kHaltedKey});
  else if (touch.isPointerHit())
    InputMsgHandler(InputMessage{InputMessage::eInputHalted, mHaltParameter, InputMessage::kHaltedTouch});
}

int IGameManager::Update(const float& dt) {
  // Comes before the switch, so a launch made by an input handler is acted on in this same call.
  ReadInput();
  switch (mLaunchPhase) {
    case eSwitchRequested:
      if (mCurrentState) {
        TraceCategoryGuard guard(kTraceCategoryAll);
        trace(__FILE__, __LINE__, false, false, true, "[IGameManager] mCurrentTickState->ExitState");
        mCurrentState->ExitState();
      }
      mCurrentState = mNextState;
      mNextState = nullptr;
      mCurrentState->OnEnterState();
      mLaunchPhase = eEntering;
      return 0;
    case eEntering:
      // Asked once a frame until it answers non-zero; the frame in which it does still returns 0.
      if (mCurrentState->OnProcessTransition()) mLaunchPhase = eRunning;
      return 0;
    case eRunning:
      // The launch ends here and before the state's update, so the state may launch the next one
      // from within it.
      mLaunchPending = 0;
      mCurrentState->Update(dt);
      return 1;
    // No state was launched yet; the frame is drawn, and Render clears the screen.
    default:
      return 1;
  }
}

void IGameManager::Render() {
  if (!mCurrentState || mLaunchPending) {
    RH_ClearScreen();
    return;
  }
  mCurrentState->Render();
}

int IGameManager::InputMsgHandler(const InputMessage& msg) {
  // What a press or a touch does is the scene's own.
  StillScene::Mark();
  // Messages that come while a state is being switched are dropped, not kept for the new one.
  if (mLaunchPhase == eRunning && mCurrentState) return mCurrentState->InputMsgHandler(msg);
  return 0;
}

void IGameManager::Destroy() {
  // The state is told to leave but not deleted, as the manager does not own it.
  if (mCurrentState) mCurrentState->ExitState();
}
