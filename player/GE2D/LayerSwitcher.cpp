#include "GE2D/LayerSwitcher.h"

#include <cfloat>
#include <cmath>

namespace {

int Sign(float v) { return (v > 0) - (v < 0); }

}  // namespace

void LayerSwitcher::initialize(float value) {
  mStart = mCurrent = value;
  mVelocity = 0;
  mSwitching = 0;
}

void LayerSwitcher::start(float from, float to, float velocity) {
  mStart = mCurrent = from;
  mTarget = to;
  mVelocity = velocity;
  mSwitching = 1;
}

LayerSwitcher::BOOL LayerSwitcher::switchLayerByVelocity(const float& from, const float& to, float speed) {
  if (mSwitching || !std::isfinite(from) || !std::isfinite(to)) return 0;
  // A speed that does not carry the value towards the target would keep the
  // switch running for ever and block every later one.
  if (from != to && !(speed > 0 && std::isfinite(speed))) return 0;
  start(from, to, speed * Sign(to - from));
  return 1;
}

LayerSwitcher::BOOL LayerSwitcher::switchLayerByTime(const float& from, const float& to, float seconds) {
  if (mSwitching || !std::isfinite(from) || !std::isfinite(to)) return 0;
  if (!(seconds >= 0 && std::isfinite(seconds))) return 0;
  start(from, to, seconds == 0 ? FLT_MAX : (to - from) / seconds);
  return 1;
}

void LayerSwitcher::update(float dt) {
  if (!mSwitching) return;
  if (mVelocity == FLT_MAX)
    mCurrent = mTarget;
  else
    mCurrent += mVelocity * dt;
  // Reached, passed, or started on the target.
  if (Sign(mStart - mTarget) * Sign(mCurrent - mTarget) <= 0) {
    mCurrent = mTarget;
    mSwitching = 0;
  }
}
