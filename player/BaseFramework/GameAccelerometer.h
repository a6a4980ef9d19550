/*
 * Holds the latest accelerometer sample and turns it into up, down, left and right tilts by
 * comparing x and y with a threshold. Samples come in through setAccelData, and update moves them
 * on once per frame. The four turn tests share one cool-down, while isTilted reads the sample
 * alone. A change of orientation is kept as a flag until its reader clears it.
 */
#pragma once
#include "Morvanta/Zuli/CAccelerometerKio.h"

// The accelerometer: samples from the platform listener and tilt tests.
class GameAccelerometer {
 public:
  static const int kDefaultSensorRange = 3;

  GameAccelerometer() = default;
  void init(Morvanta::Zuli::CAccelerometerKio* service);
  void turnOn();
  void turnoff();
  void setMode(Morvanta::Zuli::tAccelerometerMode mode);
  void setRate(int rate);
  Morvanta::Zuli::tAccelerometerMode getMode() const;

  void setAccelData(const Morvanta::Zuli::tAccelerometerData& data) { mCurrent = data; }
  void getAccelData(Morvanta::Zuli::tAccelerometerData& out) const { out = mCurrent; }
  void getAccelDataDiff(Morvanta::Zuli::tAccelerometerData& out) const;
  // Whole-number division: 9 and 10 both give a threshold of 3, and a range of 0 to 2 gives 0.
  void setSensorRange(int range) { mSensorRange = range / 3; }
  // Back to the threshold the player starts with (not 3 / 3).
  void resetSensorRange() { mSensorRange = kDefaultSensorRange; }
  int getSensorRange() const { return mSensorRange; }
  void update(float dt);
  // Seconds a tilt test answers false after it answered true.
  void setCoolDownLength(float seconds) { mCoolDownLength = seconds; }
  float getCoolDownLength() const { return mCoolDownLength; }

  // Asking changes state: after a true answer all four tests give false until the cool-down is
  // over, so the order of asking matters for a tilt along both axes.
  bool isTurnUp() { return turnTest(mCurrent.x >= mSensorRange); }
  bool isTurnDown() { return turnTest(mCurrent.x <= -mSensorRange); }
  bool isTurnRight() { return turnTest(mCurrent.y >= mSensorRange); }
  bool isTurnLeft() { return turnTest(mCurrent.y <= -mSensorRange); }
  // Held past the sensor range either way, whatever the cool-down says.
  bool isTilted() const {
    return mCurrent.x >= mSensorRange || mCurrent.x <= -mSensorRange || mCurrent.y >= mSensorRange ||
           mCurrent.y <= -mSensorRange;
  }

  void setOrientation(int orientation) {
    mOrientation = orientation;
    // Set even if the value is the same as before; IGameManager::ReadInput clears it when it sends
    // the message.
    mOrientationChanged = true;
  }
  int getOrientation() const { return mOrientation; }
  bool isOrientationChanged() const { return mOrientationChanged; }
  void clearOrientationChanged() { mOrientationChanged = false; }

 private:
  bool turnTest(bool holds);

  Morvanta::Zuli::CAccelerometerKio* mService = nullptr;
  Morvanta::Zuli::tAccelerometerData mPrevious{};
  Morvanta::Zuli::tAccelerometerData mCurrent{};
  bool mOrientationChanged = false;
  int mOrientation = 0;
  int mSensorRange = kDefaultSensorRange;
  float mCoolDownRemaining = 0.0f;
  float mCoolDownLength = 0.0f;
};
