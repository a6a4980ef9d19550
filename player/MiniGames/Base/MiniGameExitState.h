#pragma once
#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// Leaving: closes the HUD and ends the mini-game.
class MiniGameExitState : public FSMState {
 public:
  static constexpr int kId = 8;
  explicit MiniGameExitState(IMiniGameBase* owner);

  void enter() override;
  int checkTransitions(float) override { return kId; }

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
};
