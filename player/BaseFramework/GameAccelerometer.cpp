/*
 * Passes mode and rate to the platform service, keeps the last two samples and limits how often a
 * tilt is reported. update must run once a frame, as it both ages the samples and counts down the
 * cool-down.
 */
#include "BaseFramework/GameAccelerometer.h"

using namespace Morvanta::Zuli;

// Without a service (no accelerometer on the device) the platform calls are
// skipped rather than made through a null pointer.
void GameAccelerometer::init(CAccelerometerKio* service) {
  mService = service;
  setRate(1);
  if (mService) mService->SetAccelerometerMode(3);
  setRate(1);
}

void GameAccelerometer::turnOn() {
  if (mService) mService->SetAccelerometerMode(3);
  setRate(1);
}

void GameAccelerometer::turnoff() {
  if (mService) mService->SetAccelerometerMode(0);
  setRate(1);
}

void GameAccelerometer::setMode(tAccelerometerMode mode) {
  if (mService) mService->SetAccelerometerMode(mode);
  // Mode 1 is paired with rate 3, the other modes with rate 1.
  setRate(mode == 1 ? 3 : 1);
}

void GameAccelerometer::setRate(int rate) {
  if (mService) mService->SetAccelerometerRate(rate);
}

tAccelerometerMode GameAccelerometer::getMode() const { return mService ? mService->GetAccelerometerMode() : 0; }

void GameAccelerometer::getAccelDataDiff(tAccelerometerData& out) const {
  out.x = mCurrent.x - mPrevious.x;
  out.y = mCurrent.y - mPrevious.y;
  out.z = mCurrent.z - mPrevious.z;
  out.orientation = mCurrent.orientation - mPrevious.orientation;
  out.time = mCurrent.time - mPrevious.time;
}

void GameAccelerometer::update(float dt) {
  // Until a new sample arrives after this, both are equal and getAccelDataDiff gives zeros.
  mPrevious = mCurrent;
  if (mCoolDownRemaining > 0) mCoolDownRemaining -= dt;
}

bool GameAccelerometer::turnTest(bool holds) {
  if (mCoolDownRemaining > 0) return false;
  if (!holds) return false;
  // Just a true answer starts the wait, so a tilt refused during the cool-down does not lengthen
  // it.
  mCoolDownRemaining = mCoolDownLength;
  return true;
}
