#pragma once
#include "RenderSystem/AnimationTrack.h"

namespace anim2d {

// Told of a controller's playback events 1 to 6; kept alive by its owner.
class AnimationPlaybackEventHandler {
 public:
  virtual int HandleAnimationCallback(eAnimationPlaybackEvent event, AnimationTrack const& track) = 0;

 protected:
  ~AnimationPlaybackEventHandler() = default;
};

}  // namespace anim2d
