#pragma once
#include "BaseFramework/FSMState.h"

class MGStepByStep2;

// The play phase without a tier: only the cake item may be dropped.
class MakingCake_PutCake : public FSMState {
 public:
  static constexpr int kId = 1;
  explicit MakingCake_PutCake(MGStepByStep2* game) : FSMState(kId), m_pGame(game) {}

  void enter() override;
  int checkTransitions(float) override;

 private:
  MGStepByStep2* m_pGame;
};
