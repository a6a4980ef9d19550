#pragma once
#include <cstdint>

// One input message for a page. Kinds: 2 key pressed, 4 touch down, 5 touch
// up, 7 touch held; the key is an InputManager button index (-1 for touches);
// the point is in page coordinates.
struct YGUIMessage {
  enum EKind { eKindKey = 2, eKindTouchDown = 4, eKindTouchUp = 5, eKindTouchHeld = 7 };

  int mCategory = 0;
  int mKind = 0;
  int mKey = -1;
  int16_t mX = 0;
  int16_t mY = 0;
};
