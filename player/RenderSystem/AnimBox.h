#pragma once

namespace anim2d {

// A box in pixels and its anchor: the vector from the minimum corner to the
// sprite position.
struct AnimBox {
  float mMinX = 0.0f;
  float mMinY = 0.0f;
  float mMaxX = 0.0f;
  float mMaxY = 0.0f;
  float mAnchorX = 0.0f;
  float mAnchorY = 0.0f;
};

}  // namespace anim2d
