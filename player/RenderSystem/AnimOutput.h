#pragma once
#include "RenderSystem/KeyFrame.h"

namespace anim2d {

// The key a controller shows now: the fields of a key, copied from it.
struct AnimOutput : KeyFrame {
  void copy(KeyFrame const& key) { static_cast<KeyFrame&>(*this) = key; }
};

}  // namespace anim2d
