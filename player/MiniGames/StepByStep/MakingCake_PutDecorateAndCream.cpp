#include "MiniGames/StepByStep/MakingCake_PutDecorateAndCream.h"

#include "IStage/Core/ISUIMessages.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/MakingCake_PutCake.h"

void MakingCake_PutDecorateAndCream::enter() {
  m_pGame->setDropMask(m_pGame->dropMask() | MGStepByStep2::kDropCup | MGStepByStep2::kDropDecorate);
  MGStepByStep2::UIElements const& ui = m_pGame->elements();
  for (_XUIOBJ* cup : ui.cups) IStage::ISSendEnableState(cup, 1);
  for (_XUIOBJ* decorate : ui.decorates) IStage::ISSendEnableState(decorate, 1);
  // After a restart over standing tiers the put-cake phase has just disabled
  // Undo, Clear and OK: they follow the cake again.
  m_pGame->updateUI();
}

int MakingCake_PutDecorateAndCream::checkTransitions(float) {
  return m_pGame->hasCakeBase() ? kId : MakingCake_PutCake::kId;
}
