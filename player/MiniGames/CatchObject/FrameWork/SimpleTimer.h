#pragma once

// A countdown in seconds that fires once, on the update that takes it from
// above zero to zero or below; after that it runs on below zero unfired.
class SimpleTimer {
 public:
  void Set(float seconds) { mValue = seconds; }
  bool IsRunning() const { return mValue > 0; }
  // 1 on the update that fires, else 0. Reaching exactly 0 fires: a round
  // of whole frames would otherwise never end.
  int Update(float dt) {
    if (mValue > 0) {
      mValue -= dt;
      if (mValue <= 0) {
        mValue = 0;
        return 1;
      }
      return 0;
    }
    mValue -= dt;
    return 0;
  }
  float Get() const { return mValue; }

 private:
  float mValue = 0;
};
