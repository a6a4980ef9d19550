#pragma once
#include "MiniGames/Base/MiniGame321State.h"

struct XUITimeline;

// The train's countdown: the level is built, on the first start the HUD
// opens on its tutorial card and the spoken tutorial plays; its end starts
// the "321GO" countdown, whose end (and "LoadingTime" run out) starts the
// ride.
class HobrinMiniGame321State : public MiniGame321State {
 public:
  // Reads "LoadingTime" and loads the level into the owner's world.
  explicit HobrinMiniGame321State(IMiniGameBase* owner);

  void enter() override;
  void update(float dt) override;
  int checkTransitions(float dt) override;

  float getCountDown() const { return m_fTimer; }

 private:
  // The HUD just opened: it must have its timeline, the "321GO" frames and
  // the "321GO" element with its visual, or the ride would never start.
  bool hudCanCount();
  void openHud();

  float m_fLoadingTime = 0;
  bool m_bHudDue = false;  // the first start's HUD is still to open
  XUITimeline* m_pTimeline = nullptr;
};
