#pragma once
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ObstacleFlight.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

// The racing obstacle: it stands in the road or rides its track, tells the
// obstacles it runs into, and when told of a hit is pushed back, stops for
// good (a waiting track moves again when started) and plays its hit: from
// the right action 2, otherwise action 1, at whose end it leaves the world.
// It can also fly off to the top right of the screen as the chase games'
// broken obstacles do, which the race never asks of it.
class DerUvadBlockObject : public TypeInfoSupport<DerUvadBlockObject, BlockObject, Tag_Concrete_Class,
                                                  DefaultObjectCreater<DerUvadBlockObject>, 0>,
                           public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr unsigned kLeftHitAction = 1;
  static constexpr unsigned kRightHitAction = 2;
  static constexpr float kStopTime = 4.0f;

  static void InitializeHook();

  // The entity's set-up; true even when its sprite failed, as the race
  // always had it (such an obstacle has no box and meets nothing).
  int initialize(const XInitialParams* params) override;
  void render() override { XEntity::render(); }
  // The entity's frame, then the collision pass.
  void update(float dt) override;
  // The obstacles of its cell that it runs into this frame are told of it,
  // its box moving clear of each before the next.
  void collisionPass();
  bool dealMessage(const XGameMsg& msg) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event, const anim2d::AnimationTrack& track) override;
  // The cells of the grid its update rectangle, centred on its box, covers
  // in screen steps, and its own cell.
  void getLocatedScreen(std::vector<int>& cells) override;

  // The flight: its hit action and a 40-unit step, then a straight line to
  // the top right in screen space over 2 s, after which it leaves the world.
  void startToFly();
  void addSample() { mFlight.addSample(*this); }
  void updateFlyAway(float dt) { mFlight.update(*this, dt); }
  void renderFly() { mFlight.render(*this); }
  const ObstacleFlight& getFlight() const { return mFlight; }

 protected:
  // While paused the obstacle marks the player's side in its side flags.
  // Kept: the engine's player filter accepts no object, so a character still
  // touching the obstacle never renews its stop with the 2.0 s hold.
  void keepPlayerSide(bool right) override;

 private:
  ObstacleFlight mFlight;
};
