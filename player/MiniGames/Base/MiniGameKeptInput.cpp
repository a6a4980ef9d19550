/*
 * Sorts input by phase into acting now, being kept or being dropped, with a single slot that a
 * later input overwrites.
 */
#include "MiniGames/Base/MiniGameKeptInput.h"

#include "BaseFramework/InputManager.h"

bool MiniGameKeptInput::Take(InputMessage const& message, Phase phase) {
  if (phase == ePlaying) return true;
  if (phase == eWaiting && (message.type == InputMessage::eTouchHit || message.type == InputMessage::eKeyDown)) {
    mInput = message;
    mKept = true;
  }
  return false;
}

bool MiniGameKeptInput::AtPlayStart(InputMessage& out) {
  // What is kept goes before a held finger, so a touch that is both is handed out once here.
  if (mKept) {
    mKept = false;
    out = mInput;
    return true;
  }
  TPData const& touch = InputManager::instance().getTouchScreen().current();
  if (!touch.pressed) return false;
  out = InputMessage::Touch(InputMessage::eTouchHit, 0, InputMessage::Point{touch.x, touch.y});
  return true;
}
