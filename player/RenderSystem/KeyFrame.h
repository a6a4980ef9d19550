#pragma once
#include <cstdint>

namespace anim2d {

// Box slots of a key; slot 0 is the collision box.
enum eKeyFrameBoxIndex {
  eKeyFrameBoxCollision = 0,
  eKeyFrameBox1 = 1,
  eKeyFrameBox2 = 2,
  eKeyFrameBox3 = 3,
  eKeyFrameBoxCount = 4
};

// Key event values: 1..240 user events, 241..244 procedures the controller
// carries out, 245..255 user events that also end a step's key scan.
const uint8_t kKeyEventNone = 0;
const uint8_t kKeyEventLastUser = 240;
const uint8_t kKeyEventStop = 241;
const uint8_t kKeyEventGotoKey = 242;
const uint8_t kKeyEventPause = 243;
const uint8_t kKeyEventRestart = 244;

// Sound procedures stored in a key's sound in place of a sound-list index.
const int16_t SFX_STOP = 32766;
const int16_t SFX_PAUSE = 32765;
const int16_t SFX_RESUME = 32764;
// Sound-list indices from here up cannot be told apart from the procedures.
const int SFX_PROCEDURE_END = 32512;

// The image drawn for "no image"; the drawing reads the field as signed.
const uint16_t kNoImage = 0xFFFF;
const int16_t kNoBox = -1;

// One key (frame) of an action.
struct KeyFrame {
  float mTime = 0.0f;
  uint16_t mImage = kNoImage;
  int16_t mOffsetX = 0;
  int16_t mOffsetY = 0;
  int16_t mSound = 0;
  uint8_t mEvent = kKeyEventNone;
  uint8_t mEventParam = 0;
  int16_t mBoxes[eKeyFrameBoxCount] = {kNoBox, kNoBox, kNoBox, kNoBox};
};

}  // namespace anim2d
