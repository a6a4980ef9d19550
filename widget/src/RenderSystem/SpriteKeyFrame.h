#pragma once
#include <cstdint>

// A box of a sprite in pixels relative to its position.
struct SpriteBox {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

// One keyframe of an action: boxes and atlas image (0xFFFF none), offset,
// start time and the event it raises.
struct SpriteKeyFrame {
  static const uint16_t kNone = 0xFFFF;
  // An event value meaning "no value", besides 0.
  static const uint32_t kNoEventValue = 0x2539A7;

  uint16_t mBoxIndex[4] = {0, 0, 0, 0};
  uint16_t mImageIndex = kNone;
  int16_t mOffsetX = 0;
  int16_t mOffsetY = 0;
  float mStartTime = 0.0f;
  uint8_t mEventCode = 0;
  uint32_t mEventValue = 0;
};
