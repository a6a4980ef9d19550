/*
 * Holds the touch state of this frame and the one before, so that hits, holds, releases and drags
 * are told apart by comparing the two. Reports wait in mPending until update() shifts them in.
 */
#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"

// One touch report; -1 in x or y: not on the screen.
struct TPData {
  int x = 0;
  int y = 0;
  bool pressed = false;
};

class TouchScreen {
 public:
  TouchScreen() = default;
  void setTpData(const TPData& data) { mPending = data; }
  void update();
  void reset();
  void validCheck();

  bool isValid() const { return mCurrent.x != -1 && mCurrent.y != -1; }
  bool isPrevValid() const { return mPrevious.x != -1 && mPrevious.y != -1; }
  bool isPointerHit() const { return mCurrent.pressed && !mPrevious.pressed; }
  bool isPointerPressed() const { return mCurrent.pressed && mPrevious.pressed; }
  bool isPointerReleased() const { return !mCurrent.pressed && mPrevious.pressed; }
  // Leaving the screen also clears pressed in update(), so it reads as a release, not a drag.
  bool isDragging() const { return isPointerPressed() && isMoving(); }
  bool isMoving() const { return mCurrent.x != mPrevious.x || mCurrent.y != mPrevious.y; }
  bool isPointerHitInRect(const tMath::tAABB<int, 2>& box) const;
  tMath::tVector<int, 2> getPointerPosition() const { return tMath::tVector<int, 2>(mCurrent.x, mCurrent.y); }
  tMath::tVector<int, 2> getPrevPointerPosition() const { return tMath::tVector<int, 2>(mPrevious.x, mPrevious.y); }
  tMath::tVector<int, 2> getOffset() const {
    return tMath::tVector<int, 2>(mCurrent.x - mPrevious.x, mCurrent.y - mPrevious.y);
  }
  const TPData& current() const { return mCurrent; }

 private:
  TPData mCurrent;
  TPData mPrevious;
  // Stays after update(): without a new report the last one is used again, and of several between
  // updates the last wins.
  TPData mPending;
};
