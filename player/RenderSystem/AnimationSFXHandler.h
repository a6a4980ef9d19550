#pragma once
#include "RenderSystem/AnimationTrack.h"

namespace anim2d {

// Takes over a controller's sound cues; `soundInstance` is the controller's
// own instance id, which the handler may replace.
class AnimationSFXHandler {
 public:
  virtual int HandleSFXCallback(int& soundInstance, int sound, AnimationTrack const& track) = 0;

 protected:
  ~AnimationSFXHandler() = default;
};

}  // namespace anim2d
