#pragma once
#include "GE2D/GameObjects/XEntity.h"
#include "MiniGames/DerUvad/AIBehavior.h"

// The companion that runs behind the player's racer, driven by its
// AIBehavior, with its "PetBg" sound looping while it lives.
class Pet : public TypeInfoSupport<Pet, XEntity, Tag_Concrete_Class, DefaultObjectCreater<Pet>, 0> {
 public:
  static constexpr unsigned kRunState = 2;
  static constexpr unsigned kSpeedUpState = 27;
  static constexpr unsigned kRacerBumpedState = 11;

  static void InitializeHook() {}

  Pet();
  ~Pet() override;

  int initialize(const XInitialParams* params) override;
  void update(float dt) override;
  float getStateTime(unsigned state, unsigned param) override;
  void onStateExit(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  int getStateTransitionInfo(unsigned from, unsigned to) override;

  AIBehavior& getBehavior() { return mBehavior; }
  int getSoundInstance() const { return mSoundInstance; }

  // The "Pet_" settings, as read by initialize.
  float mNormalSpeed = 0;
  float mFastSpeed = 0;
  float mSlowSpeed = 0;
  float mGravity = 0;
  float mShortDistance = 0;
  float mCloseDistance = 0;
  float mLongDistance = 0;
  float mJumpSpeed = 0;
  float mJumpLookAhead = 0;

 private:
  friend class AIBehavior;
  // The collision layer the pet's tests use.
  unsigned mask() const { return static_cast<unsigned>(mLayerIndex); }
  tMath::tAABB<float, 2> box() const { return normalisedBox(); }
  int cell() const { return projectedCell(); }

  int mSoundInstance = -1;
  AIBehavior mBehavior;
};
