#pragma once
#include "GE2D/GameObjects/BlockObject.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

// An obstacle on every depth layer at once: characters meet it projected to
// their own depth. A hit knocks the character into its hit state and stops
// the obstacle's track; hit from the left it breaks (action 1) and leaves
// the world when the break has played.
class AllLayerBlockObject : public TypeInfoSupport<AllLayerBlockObject, BlockObject, Tag_Concrete_Class,
                                                   DefaultObjectCreater<AllLayerBlockObject>, 0>,
                            public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr unsigned kBreakAction = 1;
  static constexpr unsigned kHitState = 11;

  static void InitializeHook();

  int initialize(const XInitialParams* params) override;
  void render() override { BlockObject::render(); }
  void update(float dt) override { BlockObject::update(dt); }
  bool dealMessage(const XGameMsg& msg) override;
  // State 0 breaks it (action 1), state 1 shows action 0.
  void onStateEnter(unsigned state, unsigned param) override;
  int getStateTransitionInfo(unsigned, unsigned) override { return 1; }
  void updateLogic() override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event, const anim2d::AnimationTrack& track) override;
};
