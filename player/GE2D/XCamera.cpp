/*
 * Moves a 2D camera over a game world and holds its view within bounds. In follow mode an update
 * steps the destination mDest towards the focus, corrects it for locks and limits, glides the
 * position mPos after it, then corrects mPos for limits and terrain shapes. Centred mode takes
 * mPos straight from the focus, and static mode changes nothing. The view boxes are derived from
 * mPos and mDest, so code that moves either point must refresh its box before a test reads it. Lua
 * scripts can steer the camera through the methods registered here.
 */
#include "GE2D/XCamera.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Base/ScreenSize.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/Map/GeoShape.h"
#include "GE2D/Map/TerrainManager.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

using Vec2 = tMath::tVector<float, 2>;
using Box = tMath::tAABB<float, 2>;

// The most the destination moves towards the focus in one update.
const float kMaxFollowStep = 64.0f;
// Squared distance under which a camera at rest does not move.
const float kDeadZone = 20.0f;
const float kMoveEpsilon = 1e-6f;

float clampStep(float v) { return v < -kMaxFollowStep ? -kMaxFollowStep : (v > kMaxFollowStep ? kMaxFollowStep : v); }

bool movedInBoth(const Vec2& a, const Vec2& b) {
  return std::fabs(a.x - b.x) >= kMoveEpsilon && std::fabs(a.y - b.y) >= kMoveEpsilon;
}

// The overlap of [pMin, pMax] with [vMin, vMax] as the box test measures it;
// false when the shape lies beyond the view on this axis.
bool boxOverlap(float vMin, float vMax, float pMin, float pMax, float& amount) {
  // The shape starts inside the view, so the shorter way out counts: view 0 to 800 and shape 780
  // to 900 give -20 and -900, hence -20. A shape that only touches the edge still returns true,
  // with amount 0.
  if (vMin <= pMin && pMin <= vMax) {
    const float intoMax = pMin - vMax, intoMin = vMin - pMax;
    amount = std::fabs(intoMax) < std::fabs(intoMin) ? intoMax : intoMin;
    return true;
  }
  if (pMin < vMin && vMin <= pMax) {
    amount = pMax - vMin;
    return true;
  }
  return false;
}

}  // namespace

// Until setLimits is called, the limits span the whole float range and hold nothing back.
XCamera::XCamera()
    : mViewSize(float(GScreenWidth), float(GScreenHeight)),
      mLimitMin(-FLT_MAX, -FLT_MAX),
      mLimitMax(FLT_MAX, FLT_MAX),
      mFollowFactor(3.0f, 3.0f),
      mViewHalf(GScreenWidth * 0.5f, GScreenHeight * 0.5f),
      mOutHalf((GScreenWidth + 64) * 0.5f, (GScreenHeight + 48) * 0.5f) {
  int mode = 0;
  gConfigFile.getProperty_Int("CameraMode", mode);
  if (mode == eCentred) {
    ConfigDefine::tVector<3> offset;
    if (gConfigFile.getProperty_Vec3("Camera_X_Offset", offset)) mCentringXOffset = offset.v[0];
  }
  if (mode >= eFollow && mode <= eStatic) mMode = static_cast<eCameraMode>(mode);
}

// Scripts depend on the quoted names, not on the C++ ones: "shake" reaches shakeDefault and
// "setCameraPosition" reaches s_setCameraPosition. The script manager's base state must exist
// before this runs.
void XCamera::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<XCamera>(L, "XCamera");
  lua_tinker::class_def<XCamera>(L, "getPosX", &XCamera::getPosX);
  lua_tinker::class_def<XCamera>(L, "getPosY", &XCamera::getPosY);
  lua_tinker::class_def<XCamera>(L, "getMode", &XCamera::getMode);
  lua_tinker::class_def<XCamera>(L, "setFollowMode", &XCamera::setFollowMode);
  lua_tinker::class_def<XCamera>(L, "setNavigateMode", &XCamera::setNavigateMode);
  lua_tinker::class_def<XCamera>(L, "setStaticMode", &XCamera::setStaticMode);
  lua_tinker::class_def<XCamera>(L, "setCameraPosition", &XCamera::s_setCameraPosition);
  lua_tinker::class_def<XCamera>(L, "setTargetPosition", &XCamera::s_setTargetPosition);
  lua_tinker::class_def<XCamera>(L, "setToScreen", &XCamera::setToScreen);
  lua_tinker::class_def<XCamera>(L, "isLocked", &XCamera::isLocked);
  lua_tinker::class_def<XCamera>(L, "isLeftLocked", &XCamera::isLeftLocked);
  lua_tinker::class_def<XCamera>(L, "isRightLocked", &XCamera::isRightLocked);
  lua_tinker::class_def<XCamera>(L, "unLock", &XCamera::unLock);
  lua_tinker::class_def<XCamera>(L, "unLockLeft", &XCamera::unLockLeft);
  lua_tinker::class_def<XCamera>(L, "unLockRight", &XCamera::unLockRight);
  lua_tinker::class_def<XCamera>(L, "lockLeft", &XCamera::lockLeft);
  lua_tinker::class_def<XCamera>(L, "lockRight", &XCamera::lockRight);
  lua_tinker::class_def<XCamera>(L, "lockCurrentLeftEdge", &XCamera::lockCurrentLeftEdge);
  lua_tinker::class_def<XCamera>(L, "lockCurrentRightEdge", &XCamera::lockCurrentRightEdge);
  lua_tinker::class_def<XCamera>(L, "readyNav", &XCamera::readyNav);
  lua_tinker::class_def<XCamera>(L, "addNavPoint", &XCamera::addNavPoint);
  lua_tinker::class_def<XCamera>(L, "startNav", &XCamera::startNav);
  lua_tinker::class_def<XCamera>(L, "endNav", &XCamera::endNav);
  lua_tinker::class_def<XCamera>(L, "shake", &XCamera::shakeDefault);
  lua_tinker::class_def<XCamera>(L, "isInNav", &XCamera::isInNav);
}

Box XCamera::around(const Vec2& centre, const Vec2& half) const {
  return Box(centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y);
}

void XCamera::getViewFrustum(Box& view) const { view = around(mPos, Vec2(mViewSize.x * 0.5f, mViewSize.y * 0.5f)); }

bool XCamera::hasMovedFromLastFrame() const { return movedInBoth(mPos, mLastPos); }

// The focus stays where it was, so a following camera glides back towards it from here.
void XCamera::s_setCameraPosition(int x, int y) { mPos = mLastPos = mDest = Vec2(float(x), float(y)); }

void XCamera::s_setTargetPosition(int x, int y) { mFocus = Vec2(float(x), float(y)); }

// Counts in whole screens: with a screen 800 wide, column 2 puts the centre at 2 * 800 + 400 =
// 2000. The boxes are refreshed here because a static camera's update would not do it.
void XCamera::setToScreen(int column, int row) {
  mPos = Vec2(float(GScreenWidth) * column + mViewHalf.x, float(GScreenHeight) * row + mViewHalf.y);
  mDest = mLastPos = mFocus = mPos;
  updateCollisionShape();
  updateOutCollisionShape();
  updateDestCollisionShape();
}

// The size given here affects only getViewFrustum; locks, limits and terrain tests go on using
// mViewHalf, half the screen.
void XCamera::setViewParams(float x, float y, float width, float height) {
  mPos = mDest = mFocus = Vec2(x, y);
  mViewSize = Vec2(width, height);
}

void XCamera::playerCenter(float) { mPos = Vec2(mFocus.x + mCentringXOffset, mFocus.y); }

void XCamera::setSmoothFrame(int first, int second) {
  mSmoothFrame[0] = first < 1 ? 30 : first;
  mSmoothFrame[1] = second < 1 ? 8 : second;
}

void XCamera::lockLeft(int x, int y) {
  // A call that would loosen the lock is dropped whole, y included: with a lock at 500, x = 400
  // changes nothing. After unLockLeft any x is accepted.
  if (mLeftLocked && float(x) <= mLeftLock.x) return;
  mLeftLock = Vec2(float(x), float(y));
  mLeftLocked = true;
}

void XCamera::lockRight(int x, int y) {
  if (mRightLocked && float(x) >= mRightLock.x) return;
  mRightLock = Vec2(float(x), float(y));
  mRightLocked = true;
}

// Replaces an existing lock without the one-way test of lockLeft. The edge comes from mViewShape,
// so it is the one from the last refresh of that box.
void XCamera::lockCurrentLeftEdge() {
  mLeftLock = Vec2(mViewShape.min.x, (mViewShape.min.y + mViewShape.max.y) * 0.5f);
  mLeftLocked = true;
}

void XCamera::lockCurrentRightEdge() {
  mRightLock = Vec2(mViewShape.max.x, (mViewShape.min.y + mViewShape.max.y) * 0.5f);
  mRightLocked = true;
}

// Takes effect at the next update that tests positions. The range must be at least a screen wide
// and high for the view to fit inside it.
void XCamera::setLimits(const Vec2& minimum, const Vec2& maximum) {
  mLimitMin = minimum;
  mLimitMax = maximum;
}

void XCamera::setFocusOffset(int which, const Vec2& offset) {
  if (which == 0 || which == 1) mFocusOffset[which] = offset;
}

void XCamera::updateCollisionShape() { mViewShape = around(mPos, mViewHalf); }

// Reaches 32 pixels beyond the view box on the left and right and 24 above and below.
void XCamera::updateOutCollisionShape() { mOutShape = around(mPos, mOutHalf); }

void XCamera::updateDestCollisionShape() { mDestShape = around(mDest, mViewHalf); }

void XCamera::update(float dt) {
  switch (mMode) {
    case eFollow:
      updateState();
      autoFollow();
      followObjectMove(dt);
      validPositionTest();
      break;
    case eCentred:
      updateState();
      autoFollow();
      // No glide: locks and focus offsets act on mDest alone, so they do not shift the position in
      // this mode, while the limits and terrain still do.
      mPos = Vec2(mFocus.x + mCentringXOffset, mFocus.y);
      validPositionTest();
      break;
    case eNavigate:
      // Navigation lasts one update.
      mDest = mLastPos = mPos;
      mMode = mSavedMode;
      updateCollisionShape();
      updateOutCollisionShape();
      updateDestCollisionShape();
      break;
    case eStatic:
      break;
  }
}

// Must run before mPos changes in an update: mMoving then describes the previous update's move,
// and mLastPos becomes the start from which pushByTerrain measures the motion.
void XCamera::updateState() {
  mMoving = movedInBoth(mPos, mLastPos);
  mLastPos = mPos;
}

void XCamera::followObjectMove(float dt) {
  mSmoothedFrameTime = 0.9f * mSmoothedFrameTime + 0.1f * dt;
  Vec2 delta(mPos.x - mDest.x, mPos.y - mDest.y);
  // A camera that moved along one axis only also counts as resting here. An offset of (4, 1) gives
  // 17 and is dropped; (4, 2) gives 20 and still moves the camera.
  if (!mMoving && delta.x * delta.x + delta.y * delta.y < kDeadZone) delta = Vec2();
  mVelocity = Vec2(delta.x * mFollowFactor.x, delta.y * mFollowFactor.y);
  // The velocity points from the destination to the position, hence the subtraction. From x = 100
  // towards 164 with dt 0.02, it is -64 * 3 = -192, and 103.84 rounds up to 104.
  mPos = Vec2(std::ceil(mPos.x - mVelocity.x * dt), std::ceil(mPos.y - mVelocity.y * dt));
}

void XCamera::autoFollow() {
  const Vec2 target(mFocus.x + mFocusOffset[0].x + mFocusOffset[1].x, mFocus.y + mFocusOffset[0].y + mFocusOffset[1].y);
  // The step is per update and per axis, not scaled by dt: a target 100 away on x moves the
  // destination 64 now and 36 next time. Limits are applied after the locks, so they win where the
  // two disagree.
  mDest = Vec2(mDest.x + clampStep(target.x - mDest.x), mDest.y + clampStep(target.y - mDest.y));
  updateDestCollisionShape();
  if (isLocked()) lockTestDestCollision();
  validTestDestCollision();
}

void XCamera::lockTestDestCollision() {
  // A lock reaches half the screen's width above and below its point.
  const float reach = mViewHalf.x;
  const Box shape = mDestShape;
  // Shifts the destination by exactly the overrun: with a half width of 400, a lock at 500 and a
  // destination at 850, the left edge is 450 and the destination becomes 900.
  if (mLeftLocked && shape.min.x < mLeftLock.x && mLeftLock.y + reach >= shape.min.y &&
      shape.max.y > mLeftLock.y - reach)
    mDest.x += mLeftLock.x - shape.min.x;
  if (mRightLocked && shape.max.x > mRightLock.x && mRightLock.y + reach >= shape.min.y &&
      mRightLock.y - reach < shape.max.y)
    mDest.x -= shape.max.x - mRightLock.x;
  updateDestCollisionShape();
}

void XCamera::keepInLimits(Vec2& point) const {
  const Box shape = around(point, mViewHalf);
  for (int axis = 0; axis < 2; ++axis) {
    if (shape.min[axis] < mLimitMin[axis]) point[axis] += mLimitMin[axis] - shape.min[axis];
    if (shape.max[axis] > mLimitMax[axis]) point[axis] -= shape.max[axis] - mLimitMax[axis];
  }
}

void XCamera::validTestDestCollision() {
  keepInLimits(mDest);
  updateDestCollisionShape();
}

// The order matters: pushByTerrain reads mViewShape, so the box is rebuilt after the limits, and
// the outer box comes last to match the final position.
void XCamera::validPositionTest() {
  keepInLimits(mPos);
  updateCollisionShape();
  pushByTerrain();
  updateOutCollisionShape();
}

void XCamera::pushByTerrain() {
  if (!mpTerrain) return;
  std::vector<Terrain2D::GeoShape*> shapes;
  const Vec2 motion(mPos.x - mLastPos.x, mPos.y - mLastPos.y);
  mpTerrain->getCameraCollisionData(mViewShape, &motion, shapes);
  for (Terrain2D::GeoShape* shape : shapes) {
    const int kind = shape->attribute;
    // The range test relies on the four forbidding attributes being consecutive enum values.
    if (kind < Terrain2D::eGA_ForbidLeft || kind > Terrain2D::eGA_ForbidDown) continue;
    // 101 and 103 push along x, 102 and 104 along y; 101 and 102 towards +.
    const int axis = kind == Terrain2D::eGA_ForbidLeft || kind == Terrain2D::eGA_ForbidRight ? 0 : 1;
    const float sign = kind == Terrain2D::eGA_ForbidLeft || kind == Terrain2D::eGA_ForbidUp ? 1.0f : -1.0f;
    Vec2 points[2];
    if (shape->type == Terrain2D::eGST_LineSegment) {
      shape->getData(points);
      Vec2 normal, leastAxis;
      float normalDepth = 0, axisDepth = 0;
      if (!tMath::tIntersectDetail2D<float>(mViewShape, tMath::tLineSeg2<float>(points[0], points[1]), &normal,
                                            &leastAxis, &normalDepth, &axisDepth))
        continue;
      // Uses the shallower of the two depths and only its part along the push axis: a normal depth
      // of 10 with normal (0.8, 0.6) pushes 8 along x. The direction comes from the attribute, not
      // from the normal.
      const float push = std::fabs(normalDepth) > std::fabs(axisDepth) ? std::fabs(axisDepth * leastAxis[axis])
                                                                       : std::fabs(normalDepth * normal[axis]);
      mPos[axis] += sign * push;
    } else if (shape->type == Terrain2D::eGST_Rectangle) {
      shape->getData(points);
      const Box& v = mViewShape;
      const Box p(points[0], points[1]);
      float ax = 0, ay = 0;
      // Both axes must overlap before there is a push, although only the depth along the push axis
      // is used. Rounding down keeps the push in whole pixels, so an overlap below one pixel moves
      // nothing.
      if (!boxOverlap(v.min.y, v.max.y, p.min.y, p.max.y, ay)) continue;
      if (boxOverlap(v.min.x, v.max.x, p.min.x, p.max.x, ax))
        mPos[axis] += sign * std::floor(std::fabs(axis == 0 ? ax : ay));
    } else {
      continue;
    }
    // The next shape is tested against the view as already pushed, so two shapes blocking the same
    // side do not add their full depths.
    updateCollisionShape();
  }
}
