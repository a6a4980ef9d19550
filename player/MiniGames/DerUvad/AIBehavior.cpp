/*
 * Moves the pet after the player's racer, frame by frame. update() finds the racer again, lets
 * checkState() choose ground or air and settle the feet on a landing, then has updateState() move
 * the box. Velocities are kept on the pet and the state in mState, so a jump started on the ground
 * carries over into the next frame's check. Y grows downwards: a negative mVelocityY rises.
 */
#include "MiniGames/DerUvad/AIBehavior.h"

#include <cmath>

#include "Base/Math/float/ttyper.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/DerUvad/Pet.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

const float kLookAheadInset = 10.0f;
const float kLookAheadReach = 50.0f;
// Beyond the frame's fall, how far the floor found on landing may be from
// the feet to be stood on.
const float kLandingMargin = 2.0f;

// The inset can cross the look-ahead edges of a narrow box, so the corners are sorted: a pet 16
// wide gets edges at 10 and 6, stored as 6 to 10.
Box ordered(float x1, float y1, float x2, float y2) {
  return Box(std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2));
}

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

// The pet is kept even when this returns false, and update() looks for the racer again each frame,
// so one that appears later is still followed.
bool AIBehavior::init(Pet* pet) {
  mPet = pet;
  mTarget = resolveTarget();
  return mTarget != nullptr;
}

XCharacter* AIBehavior::resolveTarget() const {
  XBaseGameWorld* world = mPet ? mPet->getWorld() : nullptr;
  return world ? world->getPlayerID().getTypedObj2<XCharacter>() : nullptr;
}

void AIBehavior::update(float dt) {
  if (!mPet) return;
  mTarget = resolveTarget();
  if (!mTarget) return;
  mState = checkState(dt);
  updateState(dt);
}

// The box is stretched by this frame's fall so that a floor is met before the feet pass it. Only
// the change from air to ground goes beyond the two early returns and snaps the feet.
int AIBehavior::checkState(float dt) {
  Box box = mPet->box();
  box.max.y += mPet->mVelocityY * dt;
  if (!mPet->onGroundTest(box, mPet->mask(), nullptr)) return eInAir;
  // A rising pet stays in the air though its box may still touch the floor; otherwise a jump would
  // end on the frame after it began.
  if (mPet->mVelocityY < 0) return eInAir;
  if (mState == eOnGround) return eOnGround;
  // Taken before the velocity is cleared, as it depends on it: a fall of 300 at dt 0.02 gives 6 +
  // 2 = 8 units.
  const float reach = std::fabs(mPet->mVelocityY * dt) + kLandingMargin;
  if (mPet->mVelocityY > 0) mPet->mVelocityY = 0;
  mPet->getFloorInfo(mPet->box(), mPet->mask(), nullptr, nullptr, &mFloor);
  // The ground test meets the floor up to a frame's fall early (or late,
  // across a slope): the pet, which has no terrain collision of its own,
  // would run on at that height above or below it. The floor is looked for
  // as far down as the ground test looked.
  TerrainInfo under;
  mPet->getFloorInfo(box, mPet->mask(), nullptr, nullptr, &under);
  const float feet = mPet->box().max.y;
  if (std::isfinite(under.mFloorHeight) && under.mFloorHeight < ttyper<float>::LimitMax &&
      std::fabs(under.mFloorHeight - feet) <= reach)
    mPet->moveBox(0, under.mFloorHeight - feet);
  return eOnGround;
}

// The bumped state is tested first, so it outranks invincibility. An invincible racer with
// vertical speed gets the normal speed. mTarget must be set, which update() ensures.
float AIBehavior::speed() const {
  if (mTarget->getEntityState() && mTarget->getEntityState()->getCurrentState() == Pet::kRacerBumpedState)
    return mPet->mSlowSpeed;
  if (mTarget->isInvincible() && mTarget->mVelocityY == 0) return mPet->mFastSpeed;
  return mPet->mNormalSpeed;
}

void AIBehavior::updateState(float dt) {
  if (mState == eOnGround)
    updateOnGround(dt);
  else
    updateInAir(dt);
}

void AIBehavior::updateInAir(float dt) {
  const float vx = speed();
  const float vy = mPet->mVelocityY + mPet->mGravity * dt;
  mPet->mStatusFlags |= 8;
  Vec2 step(vx * dt, vy * dt);
  TerrainInfo wall;
  // Preset to full forward, so step.x stays whole unless getWallInfo writes another direction.
  wall.mDirection = Vec2(1, 0);
  mPet->getWallInfo(mPet->box(), mPet->mask(), step, &wall);
  step.x *= wall.mDirection.x;

  // Measured after the step, so the correction leaves the gap exactly on the limit: with a short
  // distance of 100 and d of 80, the step loses 20.
  const float d = mTarget->getPosition().x - (mPet->getPosition().x + step.x);
  if (d < mPet->mShortDistance)
    step.x -= mPet->mShortDistance - d;
  else if (d > mPet->mLongDistance)
    step.x += d - mPet->mLongDistance;
  mPet->moveBox(step.x, step.y);
  mPet->mVelocityX = vx;
  mPet->mVelocityY = vy;
}

void AIBehavior::updateOnGround(float dt) {
  // On a frame that starts a jump the box does not move; the air step begins with the next update.
  if (obstacleAvoidance(dt)) return;
  const float vx = speed();
  mPet->mVelocityX = vx;
  const Vec2 step(vx * dt, mPet->mVelocityY * dt);
  TerrainInfo floor;
  mPet->getFloorInfo(mPet->box(), mPet->mask(), &step, &mFloor, &floor);
  const Vec2 dir = floor.mDirection;
  // The floor direction may point either way along the slope, and the sign turns it to the run.
  // With direction (-0.8, -0.6) and step (10, 0) the dot product is -8, so the move is (8, 6).
  const float s = sign(dir.x * step.x + dir.y * step.y);
  Vec2 move(dir.x * s * std::fabs(step.x), dir.y * s * std::fabs(step.x) + step.y);

  StateMachine* states = mPet->getEntityState();
  const float d = mTarget->getPosition().x - (mPet->getPosition().x + move.x);
  // The catch-up follows the floor too: straight across, each frame's
  // run down a slope and pull back up would sink the pet into it.
  const float rise = dir.x != 0 ? dir.y / dir.x : 0.0f;
  // With d 80, a short distance of 100 and a rise of 0.75, the move (8, 6) becomes (-12, -9). Too
  // near or merely close forces the speed-up state, the middle range asks for the run state, and
  // beyond the long distance the state is left alone.
  if (d < mPet->mShortDistance) {
    move.x -= mPet->mShortDistance - d;
    move.y -= (mPet->mShortDistance - d) * rise;
    if (states) states->setStateForce(Pet::kSpeedUpState, 0, 0.0f, 0, 0, 0.0f);
  } else if (d > mPet->mLongDistance) {
    move.x += d - mPet->mLongDistance;
    move.y += (d - mPet->mLongDistance) * rise;
  } else if (d < mPet->mCloseDistance) {
    if (states) states->setStateForce(Pet::kSpeedUpState, 0, 0.0f, 0, 0, 0.0f);
  } else if (states) {
    states->setState(Pet::kRunState, 0, 0.0f, 0, 0, 0.0f);
  }
  mPet->moveBox(move.x, move.y);
}

int AIBehavior::obstacleAvoidance(float dt) {
  if (!mPet || !mTarget) return 0;
  XBaseGameWorld* world = mPet->getWorld();
  const int cell = mPet->cell();
  // A negative cell must stop here, before the cast to unsigned turns it into a huge key.
  if (!world || !world->getEntityManager() || cell < 0) return 0;
  const Box own = mPet->box();
  const float ahead = mPet->mJumpLookAhead;
  const Box look = ordered(own.min.x + ahead + kLookAheadInset, own.min.y - kLookAheadReach,
                           own.max.x + ahead - kLookAheadInset, own.max.y + kLookAheadReach);

  XSimpleArray<XObjectID, 200> found;
  world->getEntityManager()->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                                    gDefaultBlockObjectFilterFunction, &XEntity::mTypeInfo, found);
  for (unsigned i = 0; i < found.size(); ++i) {
    const XEntity* other = found[i].getTypedObj2<XEntity>();
    if (!other || other == mPet || !mPet->isEntityCollisionNeedDetect(other, nullptr)) continue;
    const anim2d::AnimBox b = other->getAABB();
    Collision2DInput input;
    input.mMotionA = mPet->getOffset();
    input.mMotionB = other->getOffset();
    input.mTime = dt;
    Collision2DOutput output;
    if (!collision_AABB_AABB(look, ordered(b.mMinX, b.mMinY, b.mMaxX, b.mMaxY), input, &output)) continue;
    // The first obstacle hit settles it. Both the upward speed and the state are needed: the speed
    // makes the next checkState() keep the pet in the air.
    mPet->mVelocityY = -mPet->mJumpSpeed;
    mState = eInAir;
    return 1;
  }
  return 0;
}
