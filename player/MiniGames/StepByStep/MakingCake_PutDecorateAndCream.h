#pragma once
#include "BaseFramework/FSMState.h"

class MGStepByStep2;

// The play phase with a tier: cups and decorations may be dropped too.
class MakingCake_PutDecorateAndCream : public FSMState {
 public:
  static constexpr int kId = 2;
  explicit MakingCake_PutDecorateAndCream(MGStepByStep2* game) : FSMState(kId), m_pGame(game) {}

  void enter() override;
  int checkTransitions(float) override;

 private:
  MGStepByStep2* m_pGame;
};
