#pragma once
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ObstacleFlight.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

// An obstacle to be crossed: a character that hits it is knocked down for
// the obstacle's parameter unless invincible; its track stops and it plays
// its action 1, with an effect sprite's action over it when it has one.
class CrossObject
    : public TypeInfoSupport<CrossObject, BlockObject, Tag_Concrete_Class, DefaultObjectCreater<CrossObject>, 0>,
      public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr unsigned kHitAction = 1;
  static constexpr unsigned kHitState = 11;

  static void InitializeHook();

  CrossObject() = default;
  ~CrossObject() override;

  // A missing or unloadable effect sprite leaves it without one.
  int initialize(const XInitialParams* params) override;
  void render() override;
  void update(float dt) override;
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent, const anim2d::AnimationTrack&) override { return 0; }

  void startToFly();
  void addSample() { mFlight.addSample(*this); }
  bool updateFlyAway(float dt) { return mFlight.update(*this, dt); }
  void renderFly() { mFlight.render(*this); }

  const anim2d::AnimatedModel2D* getEffectModel() const { return mpEffectModel; }
  int getEffectAction() const { return mEffectAction; }

 private:
  anim2d::AnimatedModel2D* mpEffectModel = nullptr;
  int mEffectAction = 0;
  ObstacleFlight mFlight;
};
