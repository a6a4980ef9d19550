#pragma once
#include "GE2D/GameObjects/XEntity.h"

// An obstacle that characters cannot walk through and can stand on: crates,
// barriers, moving platforms. Characters find it through the block filter in
// their screen cell and tell it of each hit with XGM_CollisionDetected; one
// that follows a motion track stops for a while when it is hit, then goes on.
class BlockObject
    : public TypeInfoSupport<BlockObject, XEntity, Tag_Concrete_Class, DefaultObjectCreater<BlockObject>, 0> {
 public:
  static constexpr int kBlockKind = 3;
  // Seconds a hit holds a moving obstacle, renewed while a character touches it.
  static constexpr float kHitPause = 2.0f;

  static void InitializeHook();

  // The entity's result: a half-made obstacle is removed by its maker.
  int initialize(const XInitialParams* params) override;
  void render() override { XEntity::render(); }
  void update(float dt) override { XEntity::update(dt); }
  // Large obstacles reach over several screens: the update rectangle around
  // the box centre is sampled at screen steps.
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;
  void updateLogic() override;

  int getBlockKind() const { return mBlockKind; }
  float getPauseTimer() const { return mPauseTimer; }
  int getParameter() const { return mParameter; }

 protected:
  // Follows the track while it plays unpaused; false when it does not.
  bool followMotion();
  // Clears a pause, or rewinds a stopped track; then plays.
  void restartMotion();
  bool isMotionPlaying() const;
  bool isMotionPaused() const;
  void setMotionFlags(int playing, int paused);
  // Keeps the right or the left edge of the next box where it is.
  void keepSide(bool right);
  // What a paused obstacle does each frame of its stop with the player on its
  // right or not: it keeps that side of its box.
  virtual void keepPlayerSide(bool right);

  int mBlockKind = 0;
  // Negative: no stop running.
  float mPauseTimer = 0;
  int mParameter = 0;
};
