#pragma once
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/TAnimatedInterpolator.h"

// A collectible: an entity that starts its effect sprite when the player
// touches it and, once a game starts its flight, flies across the screen into
// the backpack at the top left and leaves the world. What a touch counts for
// is the games' to decide in their overrides.
class PickAbleItem
    : public TypeInfoSupport<PickAbleItem, XEntity, Tag_Concrete_Class, DefaultObjectCreater<PickAbleItem>, 0> {
 public:
  typedef TAnimatedInterpolator<tMath::tVector<float, 2>, float, int, CaluTimeInterValue<float> > PositionTrack;
  typedef TAnimatedInterpolator<float, float, int, CaluTimeInterValue<float> > SizeTrack;
  enum { eNormal = 0, eFlyIntoBackpack = 1 };

  // The backpack, in screen coordinates from the top left of the view.
  static const tMath::tVector<float, 2> gConstScreenDestPosi;

  PickAbleItem() = default;
  ~PickAbleItem() override;

  static void InitializeHook();

  // The entity's result: an item without its sprite is not made. A missing
  // effect sprite only leaves the item without its effect.
  int initialize(const XInitialParams* params) override;
  void render() override;
  XRenderParams getRenderParams() override;
  void update(float dt) override;
  XUpdaterParams getUpdaterParams() override;
  // An item stays in the cells it was listed in.
  void refreshScreenID() override {}

  virtual void updateNormal(float dt);
  virtual void updateFlyIntoBackpack(float dt);
  virtual void updateFlyOutBackpack(float) {}
  virtual void renderFlyIntoBackpack();
  virtual void renderFlyOutBackpack() {}
  virtual void addSample();
  // Once: a flight that has started goes on.
  virtual void startFlyIntoBackpack();

  int getState() const { return mState; }
  float getFlightTime() const { return mFlightTime; }
  anim2d::AnimatedModel2D* getEffectModel() const { return mpEffectModel; }
  int getEffectAction() const { return mEffectAction; }

 protected:
  // The screen-space frame of the flight and the world's projection after it.
  void beginRender();
  void endRender();
  // The camera's view; the whole plane without a world.
  tMath::tAABB<float, 2> cameraView() const;

  PositionTrack mPositionTrack;
  SizeTrack mSizeTrack;
  int mState = eNormal;
  float mFlightTime = 0;
  float mFlightDuration = 1.0f;
  anim2d::AnimatedModel2D* mpEffectModel = nullptr;
  int mEffectAction = -1;
};
