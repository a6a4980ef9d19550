/*
 * Carries a broken obstacle along a straight line in screen coordinates and draws it under a
 * projection of its own. addSample turns the obstacle's drawn world position into a point relative
 * to the camera's corner and lays both tracks; update advances the clock and puts the obstacle at
 * the track's point, and render reads the scale at that same clock. The tracks must be laid before
 * the other two run, and from the first update on the obstacle's position is in screen units, not
 * world units.
 */
#include "MiniGames/Chase/ObstacleFlight.h"

#include <GLES/gl.h>

#include <algorithm>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/ScreenSize.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/SpriteInstanceCommon.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tAABB<float, 2> Box;

GLfixed fixed(float value) { return tMath::FloatToGLFixed(value); }

// Puts the smaller coordinate into min whichever way round the box comes; otherwise view.min could
// be the far edge and the start point would be measured from there.
Box sorted(const Box& b) {
  return Box(std::min(b.min.x, b.max.x), std::min(b.min.y, b.max.y), std::max(b.min.x, b.max.x),
             std::max(b.min.y, b.max.y));
}

}  // namespace

const Vec2 ObstacleFlight::kDestination(480.0f, 0.0f);

void ObstacleFlight::addSample(XEntity& obstacle) {
  Box view(0, 0, 0, 0);
  if (XBaseGameWorld* world = obstacle.getWorld()) world->getCameraPtr()->getViewFrustum(view);
  view = sorted(view);
  const anim2d::AnimatedModel2D& model = obstacle.getModel();
  const anim2d::AnimOutput& frame = model.mFrame;
  // A flipped model's offset counts to the other side: at x 300 with an offset of 20 it is drawn
  // at 280, unflipped at 320.
  const float x = model.mPosition.x + static_cast<float>(model.mFlip ? -frame.mOffsetX : frame.mOffsetX);
  const float y = model.mPosition.y + static_cast<float>(frame.mOffsetY);
  const Vec3 drawn = anim2d::depthShifted(Vec3(x, y, model.mPosition.z), model.mZOffsetOn != 0, model.mZOffsetRatio);
  mPositionTrack.clear();
  mScaleTrack.clear();
  mPositionTrack.addKey(Vec2(drawn.x - view.min.x, drawn.y - view.min.y), 0.0f);
  // With linear keys a flight from (100, 200) is at (290, 100) after one of its two seconds.
  mPositionTrack.addKey(kDestination, mFlyDuration);
  mScaleTrack.addKey(1.0f, 0.0f);
  mScaleTrack.addKey(1.0f, mFlyDuration);
  mPositionTrack.mInterpolation = PositionTrack::kLinear;
  mScaleTrack.mInterpolation = ScaleTrack::kLinear;
}

bool ObstacleFlight::update(XEntity& obstacle, float dt) {
  mFlyTime += dt;
  Vec2 at;
  mPositionTrack.getValue(mFlyTime, at, nullptr);
  obstacle.forceSetPosition(Vec3(at.x, at.y, 0.0f));
  if (mFlyTime < mFlyDuration) return false;
  obstacle.setValid(false);
  return true;
}

void ObstacleFlight::render(XEntity& obstacle) const {
  float scale = 1.0f;
  mScaleTrack.getValue(mFlyTime, scale, nullptr);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthox(fixed(0.0f), fixed(static_cast<float>(GScreenWidth)), fixed(static_cast<float>(GScreenHeight)), fixed(0.0f),
           fixed(-1.0f), fixed(1.0f));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glScalex(fixed(scale), fixed(scale), fixed(1.0f));
  // The qualified call draws the plain entity and does not enter an override of render in the
  // obstacle's class.
  obstacle.XEntity::render();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  XBaseGameWorld* world = obstacle.getWorld();
  const Box view = sorted(world ? world->getViewFrustum()
                                : Box(0, 0, static_cast<float>(GScreenWidth), static_cast<float>(GScreenHeight)));
  // Only the modelview matrix was pushed, so the projection is rebuilt from the world's view;
  // without this, whatever is drawn next would still use screen coordinates.
  glOrthox(fixed(view.min.x), fixed(view.max.x), fixed(view.max.y), fixed(view.min.y), fixed(-1.0f), fixed(1.0f));
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
