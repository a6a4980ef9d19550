#pragma once
#include <string>

#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// A cut scene: plays the world's current cut-scene page while the world
// keeps running.
class MiniGameCutSceneState : public FSMState {
 public:
  static constexpr int kId = 9;
  explicit MiniGameCutSceneState(IMiniGameBase* owner);

  void enter() override;
  void update(float dt) override;
  int checkTransitions(float dt) override;

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
  std::string m_sText;
  float m_fTimer = 3.0f;  // not used
  bool m_bPageStarted = false;
  bool m_bPageMissing = false;
};
