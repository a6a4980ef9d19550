#pragma once
#include "Base/Math/float/tAABB.h"

// The collectors' rectangle test: false only when the box lies wholly beyond
// one side of the rectangle; boxes that touch it pass.
inline bool XBoxMeetsRect(const tMath::tAABB<float, 2>& box, const tMath::tAABB<float, 2>& rect) {
  return !(box.max.y < rect.min.y || box.min.y > rect.max.y || box.max.x < rect.min.x || box.min.x > rect.max.x);
}
