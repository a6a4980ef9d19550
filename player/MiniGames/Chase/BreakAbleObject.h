#pragma once
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ObstacleFlight.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

// An obstacle that breaks: a hit marks the runner's dodge failed, stops the
// obstacle's track and plays its action 1, and an invincible runner breaks
// it on the way; it leaves the world when action 1 has played.
class BreakAbleObject : public TypeInfoSupport<BreakAbleObject, BlockObject, Tag_Concrete_Class,
                                               DefaultObjectCreater<BreakAbleObject>, 0>,
                        public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr unsigned kBreakAction = 1;
  static constexpr float kFlyShift = 40.0f;

  static void InitializeHook();

  // The entity only, not the obstacle's: its block parameter stays 0.
  int initialize(const XInitialParams* params) override;
  void render() override { XEntity::render(); }
  void update(float dt) override { XEntity::update(dt); }
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event, const anim2d::AnimationTrack& track) override;

  // Broken by an invincible runner: action 1 and the box out of its way.
  void startToFly();
  void addSample() { mFlight.addSample(*this); }
  bool updateFlyAway(float dt) { return mFlight.update(*this, dt); }
  void renderFly() { mFlight.render(*this); }
  const ObstacleFlight& getFlight() const { return mFlight; }

 private:
  ObstacleFlight mFlight;
};
