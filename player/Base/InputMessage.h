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

  // A touch's point in screen pixels; off the screen it is negative.
  struct Point {
    int x;
    int y;
  };
  // A touch message of that type. Its point goes into b as the host sends
  // it: x in the low 16 bits and y in the high 16 bits, each a signed 16-bit
  // number.
  static InputMessage Touch(Type type, uint32_t keys, Point point) {
    return InputMessage{type, keys,
                        static_cast<uint16_t>(point.x) | static_cast<uint32_t>(static_cast<uint16_t>(point.y)) << 16};
  }
  // The point of a touch message.
  Point TouchPoint() const { return Point{static_cast<int16_t>(b & 0xFFFFu), static_cast<int16_t>(b >> 16)}; }

  uint32_t type;
  uint32_t a;  // key mask (keys, touches), halt parameter
  uint32_t b;  // touch: its point (TouchPoint); orientation; halt: what the user did
};
