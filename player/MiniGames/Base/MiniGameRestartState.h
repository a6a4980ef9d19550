#pragma once
#include <string>

#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// Retry: builds a fresh world under the game's configuration node and
// returns to the tutorial; the node path before it comes back on leaving.
class MiniGameRestartState : public FSMState {
 public:
  static constexpr int kId = 7;
  explicit MiniGameRestartState(IMiniGameBase* owner);

  void enter() override;
  void exit() override;
  int checkTransitions(float dt) override;

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
  std::string m_sSavedPath;
};
