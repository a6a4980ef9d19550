/*
 * Defines the single table of sound callbacks, each null at first.
 */
#include "RenderSystem/AnimationSounds.h"

namespace anim2d {
AnimationSounds GAnimationSounds;
}  // namespace anim2d
