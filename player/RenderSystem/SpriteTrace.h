#pragma once

namespace anim2d {

// Error traces of the sprite code, under source "RenderSystem/AnimatedSpriteManager"
// with every trace category let through, so that a refused file always shows.
void traceSpriteError(unsigned line, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace anim2d
