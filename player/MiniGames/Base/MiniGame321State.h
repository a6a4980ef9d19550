#pragma once
#include <string>

#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// The countdown: plays the 3-2-1 page, opening the HUD when a skipped
// tutorial left none, and marks this slot's tutorial as seen.
class MiniGame321State : public FSMState {
 public:
  static constexpr int kId = 3;
  explicit MiniGame321State(IMiniGameBase* owner);

  void enter() override;
  int checkTransitions(float dt) override;

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
  std::string m_sText;
  // Not used here; derived countdowns count with it.
  float m_fTimer = 3.0f;
  bool m_bPageStarted = false;
  bool m_bPageMissing = false;
};
