#pragma once
#include "GE2D/GameObjects/BlockObject.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

// An obstacle to duck under, often on a track: a hit marks the runner's
// dodge failed, plays its action 9 and, when the hit pushed, holds its track
// for two seconds.
class CrouchObject
    : public TypeInfoSupport<CrouchObject, BlockObject, Tag_Concrete_Class, DefaultObjectCreater<CrouchObject>, 0>,
      public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr unsigned kHitAction = 9;

  static void InitializeHook();

  // The entity only, not the obstacle's: its block parameter stays 0.
  int initialize(const XInitialParams* params) override;
  void render() override { XEntity::render(); }
  void update(float dt) override { XEntity::update(dt); }
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event, const anim2d::AnimationTrack& track) override;
};
