/*
 * Sums render counts as they arrive and turns them into per-frame figures about once a second.
 * addData() feeds the sums between updates; update() counts the unpaused frames and, when a period
 * is full, publishes and starts the next one. The totals live on across periods.
 */
#include "BaseFramework/PerformanceStat.h"

#include <algorithm>
#include <climits>

void PerformanceStat::clear() {
  for (int k = 0; k < eStatTypeCount; ++k) mCurrent[k] = mNow[k] = mMax[k] = mTotal[k] = mAvg[k] = 0;
  mPeriodTime = 0.0f;
  mFrames = 0;
  mPeriods = 0;
}

int PerformanceStat::addData(int type, int amount) {
  if (!mEnabled || type < 0 || type >= eStatTypeCount) return -1;
  // A total that would overflow starts everything again rather than wrapping.
  const long long total = static_cast<long long>(mTotal[type]) + amount;
  const long long sum = static_cast<long long>(mCurrent[type]) + amount;
  if (total < 0 || total > INT_MAX || sum < 0 || sum > INT_MAX) {
    clear();
    return 0;
  }
  mCurrent[type] = static_cast<int>(sum);
  mTotal[type] = static_cast<int>(total);
  return mTotal[type];
}

void PerformanceStat::update(float dt, bool paused) {
  if (!mEnabled) return;
  mPeriodTime += dt;
  if (!paused) ++mFrames;
  if (mPeriodTime < 1.0f) return;
  ++mPeriods;
  // A period without frames (all paused) has no per-frame average.
  if (mFrames > 0) {
    for (int k = 0; k < eStatTypeCount; ++k) {
      // Integer division drops the remainder: 100 draw calls over 30 frames give 3.
      mNow[k] = mCurrent[k] / mFrames;
      mMax[k] = std::max(mMax[k], mNow[k]);
      mAvg[k] = mTotal[k] / mPeriods / mFrames;
    }
  }
  for (int k = 0; k < eStatTypeCount; ++k) mCurrent[k] = 0;
  mPeriodTime = 0.0f;
  mFrames = 0;
}
