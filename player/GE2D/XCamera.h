#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"

class TerrainManager;
class XBaseGameWorld;

// The view of a game world: the world point shown at the centre of the
// screen. In follow mode it glides towards the focus the player gives it each
// frame, held by one-sided locks, rectangular limits and camera-blocking
// terrain shapes, on whole pixels.
class XCamera {
 public:
  enum eCameraMode { eFollow = 0, eCentred = 1, eNavigate = 2, eStatic = 3 };

  // The mode comes from the configuration's "CameraMode" (0 to 3, else 0);
  // mode 1 also takes its x offset from "Camera_X_Offset".
  XCamera();

  static void InitializeHook();

  void update(float dt);
  void getViewFrustum(tMath::tAABB<float, 2>& view) const;
  int getPosX() const { return static_cast<int>(mPos.x); }
  int getPosY() const { return static_cast<int>(mPos.y); }
  eCameraMode getMode() const { return mMode; }
  bool isLocked() const { return mLeftLocked || mRightLocked; }
  bool isLeftLocked() const { return mLeftLocked; }
  bool isRightLocked() const { return mRightLocked; }
  bool isInNav() const { return mMode == eNavigate; }
  // Only a change of both coordinates counts.
  bool hasMovedFromLastFrame() const;

  void s_setCameraPosition(int x, int y);
  void s_setTargetPosition(int x, int y);
  void setToScreen(int column, int row);
  void setViewParams(float x, float y, float width, float height);
  void resetCamera() { mPos = mFocus; }
  void setFocus(const tMath::tVector<float, 2>& focus) { mFocus = focus; }
  // Position, last position and destination at once: no glide.
  void jumpTo(const tMath::tVector<float, 2>& point) { mPos = mLastPos = mDest = point; }
  // The same and the focus too, so that a follow stays there.
  void placeAt(const tMath::tVector<float, 2>& point) { mPos = mLastPos = mDest = mFocus = point; }
  void playerCenter(float);
  void setSmoothFrame(int first, int second);

  void setFollowMode() { mMode = eFollow; }
  void setNavigateMode() { mMode = eNavigate; }
  void setStaticMode() { mMode = eStatic; }
  void endNav() { mMode = mSavedMode; }
  void readyNav() {}
  void addNavPoint(int, int, int) {}
  void startNav() {}
  void shakeDefault(int) {}
  void updateShaking(float) {}

  // A left lock only ever moves right, a right lock only left.
  void lockLeft(int x, int y);
  void lockRight(int x, int y);
  void lockCurrentLeftEdge();
  void lockCurrentRightEdge();
  void unLock() { mLeftLocked = mRightLocked = false; }
  void unLockLeft() { mLeftLocked = false; }
  void unLockRight() { mRightLocked = false; }

  void updateCollisionShape();
  void updateOutCollisionShape();
  void updateDestCollisionShape();
  void lockTestDestCollision();
  void validTestDestCollision();
  void updateState();
  void followObjectMove(float dt);

  // The world owns the camera; the terrain whose camera shapes block the view
  // is the world's.
  void setWorld(XBaseGameWorld* world) { mpWorld = world; }
  XBaseGameWorld* getWorld() const { return mpWorld; }
  void setTerrain(TerrainManager* terrain) { mpTerrain = terrain; }
  // The view rectangle (of the view half size) stays inside these.
  void setLimits(const tMath::tVector<float, 2>& minimum, const tMath::tVector<float, 2>& maximum);
  void setFocusOffset(int which, const tMath::tVector<float, 2>& offset);
  // (0, 0) for any other than 0 and 1.
  tMath::tVector<float, 2> getFocusOffset(int which) const {
    return which == 0 || which == 1 ? mFocusOffset[which] : tMath::tVector<float, 2>();
  }

  const tMath::tVector<float, 2>& getPosition() const { return mPos; }
  const tMath::tVector<float, 2>& getDestination() const { return mDest; }
  const tMath::tVector<float, 2>& getFocus() const { return mFocus; }
  const tMath::tVector<float, 2>& getVelocity() const { return mVelocity; }
  const tMath::tAABB<float, 2>& getViewShape() const { return mViewShape; }
  const tMath::tAABB<float, 2>& getOutShape() const { return mOutShape; }

 private:
  void autoFollow();
  void validPositionTest();
  void pushByTerrain();
  // Moves `point` so that a box of the half size around it lies inside the
  // limits; both tests use the box from before the corrections.
  void keepInLimits(tMath::tVector<float, 2>& point) const;
  tMath::tAABB<float, 2> around(const tMath::tVector<float, 2>& centre, const tMath::tVector<float, 2>& half) const;

  XBaseGameWorld* mpWorld = nullptr;
  TerrainManager* mpTerrain = nullptr;
  tMath::tVector<float, 2> mPos;
  tMath::tVector<float, 2> mLastPos;
  tMath::tVector<float, 2> mDest;
  tMath::tVector<float, 2> mFocus;
  tMath::tVector<float, 2> mViewSize;
  tMath::tVector<float, 2> mLimitMin;
  tMath::tVector<float, 2> mLimitMax;
  tMath::tVector<float, 2> mFocusOffset[2];
  tMath::tVector<float, 2> mLeftLock;
  bool mLeftLocked = false;
  tMath::tVector<float, 2> mRightLock;
  bool mRightLocked = false;
  tMath::tAABB<float, 2> mViewShape;
  tMath::tAABB<float, 2> mDestShape;
  tMath::tAABB<float, 2> mOutShape;
  int mSmoothFrame[2] = {30, 8};
  eCameraMode mMode = eFollow;
  eCameraMode mSavedMode = eFollow;
  bool mMoving = false;
  tMath::tVector<float, 2> mVelocity;
  tMath::tVector<float, 2> mFollowFactor;
  float mSmoothedFrameTime = 0.019f;
  float mCentringXOffset = 0;
  // Half the screen, and half the screen enlarged by 64 x 48.
  tMath::tVector<float, 2> mViewHalf;
  tMath::tVector<float, 2> mOutHalf;
};
