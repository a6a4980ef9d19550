#pragma once
#include <string>

#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// Play: the HUD page and the background music while the world runs; ends
// on arrival or time-up and hands over to the world's cut scenes.
class MiniGameState : public FSMState {
 public:
  static constexpr int kId = 4;
  explicit MiniGameState(IMiniGameBase* owner);

  void enter() override;
  void exit() override;
  void update(float dt) override;
  int checkTransitions(float dt) override;

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
  std::string m_sBgm;  // "BGM", a name of the sound list
  // Play left for a cut scene: the music plays on and is not restarted.
  bool m_bToCutScene = false;
};
