#pragma once
#include <cstdint>

// One input event for the current scene.
struct InputMessage {
  enum Type : uint32_t {
    eKeyDown = 1,
    eKeyUp = 2,
    eKeyHeld = 3,
    eTouchHit = 4,
    eTouchReleased = 5,
    eTouchDragged = 6,
    eOrientationChanged = 9,
    eInputHalted = 11,
  };
  // Of an eInputHalted message: what the user did.
  static const uint32_t kHaltedKey = 1;
  static const uint32_t kHaltedTouch = 4;

  uint32_t type;
  uint32_t a;  // key mask (keys, touches), halt parameter
  uint32_t b;  // touch: x in the low 16 bits, y in the high 16 bits; orientation
};
