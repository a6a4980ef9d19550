/*
 * Holds the button masks of the current and the previous frame. setKeyValue may be called at any
 * time but just stores the raw mask; the other masks change when update takes it over, so they
 * stay the same for a whole frame.
 */
#pragma once
#include <cstdint>

// Key masks of the device buttons, one bit per button as the platform reports them.
class GamePad {
 public:
  GamePad();
  void setKeyValue(uint32_t mask) { mRaw = mask; }
  void update();
  void reset();

  uint32_t getCurrent() const { return mCurrent; }
  uint32_t getPressed() const { return mPressed; }
  uint32_t getReleased() const { return mReleased; }
  uint32_t getPrevious() const { return mPrevious; }
  uint32_t getPrevPressed() const { return mPrevPressed; }
  uint32_t getRaw() const { return mRaw; }
  bool isKeyDown(uint32_t mask) const { return (mCurrent & mask) != 0; }
  bool isKeyPressed(uint32_t mask) const { return (mPressed & mask) != 0; }
  bool isKeyReleased(uint32_t mask) const { return (mReleased & mask) != 0; }

 private:
  uint32_t mCurrent = 0;
  uint32_t mPressed = 0;
  uint32_t mReleased = 0;
  uint32_t mPrevious = 0;
  uint32_t mPrevPressed = 0;
  uint32_t mRaw = 0;
};
