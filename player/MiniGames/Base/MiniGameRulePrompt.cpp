/*
 * Adds up idle frame times and plays the rule's sound when they reach the limit.
 */
#include "MiniGames/Base/MiniGameRulePrompt.h"

#include "BaseFramework/InputManager.h"
#include "MiniGames/Base/MiniGameHud.h"

bool MiniGameRulePrompt::Due(float dt, bool input) {
  mIdle = input ? 0 : mIdle + dt;
  if (mIdle < kAfter) return false;
  // Time beyond the limit is dropped, so the next wait is a full one.
  mIdle = 0;
  return true;
}

void MiniGameRulePrompt::Update(float dt) {
  InputManager& input = InputManager::instance();
  if (Due(dt, input.getTouchScreen().current().pressed || input.getGamePad().getCurrent()))
    MiniGameHud_PlaySound("Rule");
}
