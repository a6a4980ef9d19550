/*
 * Covers the time when the cake has no base yet: entry admits the cake item as a drop, bars cups
 * and decorations and makes the cake item blink, and the transition check moves to the decorating
 * phase once the game reports a base.
 */
#include "MiniGames/StepByStep/MakingCake_PutCake.h"

#include "IStage/Core/ISUIMessages.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/MakingCake_PutDecorateAndCream.h"
#include "Xui/Class/XuiControl.h"

void MakingCake_PutCake::enter() {
  m_pGame->setDropMask((m_pGame->dropMask() | MGStepByStep2::kDropCake) &
                       ~(MGStepByStep2::kDropCup | MGStepByStep2::kDropDecorate));
  MGStepByStep2::UIElements const& ui = m_pGame->elements();
  IStage::ISSendEnableState(ui.cakeItem, 1);
  XuiControlPlayVisualRangeEx(ui.cakeItem, "BlinkLoop", "BlinkLoop", "EndBlinkLoop", 1);
  IStage::ISSendEnableState(ui.undo, 0);
  IStage::ISSendEnableState(ui.clear, 0);
  IStage::ISSendEnableState(ui.ok, 0);
}

int MakingCake_PutCake::checkTransitions(float) {
  return m_pGame->hasCakeBase() ? MakingCake_PutDecorateAndCream::kId : kId;
}
