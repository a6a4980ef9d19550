#pragma once

// Render statistics per second: draw calls, texture swaps, triangles and
// pixels drawn, summed per period and averaged per frame.
class PerformanceStat {
 public:
  enum StatType { eDrawCall = 0, eTextureSwap = 1, eTriangles = 2, ePixels = 3, eStatTypeCount = 4 };

  PerformanceStat() { clear(); }
  // -1 when not enabled, else the running total of the type.
  int addData(int type, int amount);
  // Called once per frame by the game manager with the frame duration.
  void update(float dt, bool paused);
  void clear();

  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool on) { mEnabled = on; }
  int now(int type) const { return mNow[type]; }
  int max(int type) const { return mMax[type]; }
  int avg(int type) const { return mAvg[type]; }
  int current(int type) const { return mCurrent[type]; }
  int total(int type) const { return mTotal[type]; }

 private:
  int mCurrent[eStatTypeCount];
  int mNow[eStatTypeCount];
  int mMax[eStatTypeCount];
  int mTotal[eStatTypeCount];
  int mAvg[eStatTypeCount];
  float mPeriodTime;
  int mFrames;
  int mPeriods;
  bool mEnabled = false;
};
