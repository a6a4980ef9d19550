#pragma once
#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// The result: stops every sound, counts the achievement of an arrival and
// shows the win or lose page until the HUD switches away.
class MiniGameOutroState : public FSMState {
 public:
  static constexpr int kId = 5;
  explicit MiniGameOutroState(IMiniGameBase* owner);

  void enter() override;
  int checkTransitions(float) override { return kId; }

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
};
