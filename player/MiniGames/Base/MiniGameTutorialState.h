#pragma once
#include <string>

#include "BaseFramework/FSMState.h"

class IMiniGameBase;
class XBaseGameWorld;

// The first state of a world game: opens the HUD scene on layer 7 and plays
// its tutorial page at once, and leaves for the countdown once the page and
// the loading delay have both run.
class MiniGameTutorialState : public FSMState {
 public:
  static constexpr int kId = 2;
  explicit MiniGameTutorialState(IMiniGameBase* owner);
  // Loads the map and the level the current game node's "MapFile" and
  // "EntityFile" name into `world`.
  static void LoadLevel(XBaseGameWorld& world);

  void enter() override;
  void update(float dt) override;
  int checkTransitions(float dt) override;

 protected:
  IMiniGameBase* m_pOwner;
  // Null for a game without a world.
  XBaseGameWorld* m_pWorld = nullptr;
  float m_fTimer = 3.0f;
  float m_fLoadingTime = 0.0f;  // "LoadingTime", seconds
  // The tutorial page was started, or the HUD lacks it (then it counts as played).
  bool m_bPageStarted = false;
};
