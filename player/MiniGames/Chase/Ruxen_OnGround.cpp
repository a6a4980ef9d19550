/*
 * Moves a runner along the floor frame by frame. update picks the horizontal speed, bends the
 * distance to the floor's slope, probes for obstacles, starts a requested jump and only then moves
 * the box and stores the speeds. enter has to come first, as it fills the mFloor that update hands
 * to its floor search. Derived states change single steps through speed, probeReach, probed, meet,
 * afterJump and bumpsAtCross, and leave the order to update.
 */
#include "MiniGames/Chase/Ruxen_OnGround.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/XController.h"
#include "MiniGames/Chase/BreakAbleObject.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/ChaseRunner.h"
#include "MiniGames/Chase/CrossObject.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

const unsigned kOnGroundFlag = 8;
const unsigned kFallingRightFlag = 1;
const unsigned kRisingRightFlag = 4;
const unsigned kRunState = 2;
const unsigned kBumpState = 11;
const unsigned kBumpParam = 6;
const unsigned kJumpState = 19;
const unsigned kJumpFollowUp = 20;
const int kActionJump = 0x7FFF0003;
const float kProbe = 2.0f;
const float kInvincibleProbe = 10.0f;

Box boxOf(const ChaseRunner& runner) {
  const anim2d::AnimBox box = runner.getAABB();
  return Box(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
}

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

Ruxen_OnGround::Ruxen_OnGround(ChaseRunner* owner) : FSMState(kID), mpOwner(owner) { mFloor.mDirection = Vec2(0, 0); }

int Ruxen_OnGround::checkTransitions(float) {
  const bool ground = mpOwner->onGroundTest(boxOf(*mpOwner), static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr);
  // Y grows downward, so a runner on its way up has a negative speed and is not caught by a floor
  // it is passing.
  return ground && mpOwner->mVelocityY >= 0 ? 1 : 0;
}

void Ruxen_OnGround::enter() {
  if (mpOwner->mVelocityY > 0) {
    mpOwner->mVelocityY = 0;
    if (StateMachine* states = mpOwner->getEntityState())
      states->setState(kRunState, 0, mpOwner->getStateTime(kRunState, 0), 0, 0, 0);
  }
  mpOwner->getFloorInfo(boxOf(*mpOwner), static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr, nullptr, &mFloor);
}

// The order of the tests decides: a speed-up beats a bump, and both ignore the current speed. With
// a run speed of 100, a runner at rest gets 50 and then gains 5 per frame of 0.1 s. The limit is
// tested before the gain is added, so 98 becomes 103 for one frame and the next one sets 100.
float Ruxen_OnGround::nextSpeed(float vx, float runSpeed, float bumpFactor, bool spedUp, bool bumped, float dt) {
  if (spedUp) return 2 * runSpeed;
  if (bumped) return runSpeed * bumpFactor;
  if (vx > runSpeed) return runSpeed;
  if (vx == 0) return runSpeed / 2;
  return vx + kAcceleration * dt;
}

float Ruxen_OnGround::speed(float dt) {
  const StateMachine* states = mpOwner->getEntityState();
  const bool bumped = states && states->getCurrentState() == kBumpState;
  const float vx = nextSpeed(mpOwner->mVelocityX, mpOwner->mRunSpeed, mpOwner->mColliedSpeedReduce,
                             mpOwner->isOnSpeedUp(), bumped, dt);
  // Held at an obstacle: no further into it until the child acts.
  return mpOwner->isHeld() ? std::min(vx, 0.0f) : vx;
}

float Ruxen_OnGround::probeReach() const { return mpOwner->isInvincible() ? kInvincibleProbe : kProbe; }

void Ruxen_OnGround::meet(const XCollisionData& contact) {
  ChaseRunner& owner = *mpOwner;
  if (BreakAbleObject* breakable = contact.mObjectHit.getTypedObj2<BreakAbleObject>()) {
    if (owner.isInvincible())
      breakable->startToFly();
    else
      ChaseContact::knockDown(owner, kBumpState, kBumpParam);
  } else if (bumpsAtCross() && !owner.isInvincible() && contact.mObjectHit.getTypedObj2<CrossObject>()) {
    ChaseContact::knockDown(owner, kBumpState, kBumpParam);
  }
}

void Ruxen_OnGround::probed(bool met, const XCollisionData& contact) {
  // The comparison is strict and made on the values ChaseHud::truncated gives, so 3 against 3 is
  // no meeting. A contact that mainly pushes up or down, such as the floor's, therefore does not
  // bump the runner.
  if (met && std::abs(ChaseHud::truncated(contact.mCorrectionX)) > std::abs(ChaseHud::truncated(contact.mCorrectionY)))
    meet(contact);
}

void Ruxen_OnGround::update(float dt) {
  ChaseRunner& owner = *mpOwner;
  owner.mStatusFlags |= kOnGroundFlag;
  StateMachine* states = owner.getEntityState();
  const unsigned layer = static_cast<unsigned>(owner.getLayerIndex());
  const float vx = speed(dt);
  const float vy = owner.mVelocityY;

  // Along the floor by the horizontal distance, plus the vertical part.
  const Vec2 d(vx * dt, vy * dt);
  TerrainInfo floor;
  owner.getFloorInfo(boxOf(owner), layer, &d, &mFloor, &floor);
  const Vec2 along = floor.mDirection;
  // The sign makes the result independent of which way the floor's direction points: for d (10,
  // 0), both (0.8, 0.6) and (-0.8, -0.6) give a move of (8, 6), which is 10 units along the slope.
  // A zero direction gives sign 0 and leaves just the vertical part.
  const float way = signOf(along.x * d.x + along.y * d.y);
  const Vec2 move(way * along.x * std::fabs(d.x), way * along.y * std::fabs(d.x) + d.y);

  // The probe ahead tells the obstacles met.
  const float reach = probeReach();
  // For a direction that is neither left nor right the shift is 0 and the box is tested where it
  // stands.
  const float shift = owner.getDirection() == eDIR_Left ? -reach : owner.getDirection() == eDIR_Right ? reach : 0.0f;
  const Box box = boxOf(owner);
  XCollisionData contact;
  probed(owner.detectCollision(Box(box.min.x + shift, box.min.y, box.max.x + shift, box.max.y), &contact) != 0,
         contact);

  // Opposite directions describe the same slope, hence the paired signs; x and y of equal sign
  // fall to the right because y grows downward. A level floor sets neither flag.
  if ((along.x > 0 && along.y > 0) || (along.x < 0 && along.y < 0))
    owner.mStatusFlags |= kFallingRightFlag;
  else if ((along.x > 0 && along.y < 0) || (along.x < 0 && along.y > 0))
    owner.mStatusFlags |= kRisingRightFlag;

  const XController* controller = owner.getController();
  const bool jump = controller && controller->mActionCmd.mCode == kActionJump && states;
  if (jump) {
    // The target speeds are stored before the state is set, so that anything setState runs already
    // finds them.
    owner.mJumpTargetX = vx;
    owner.mJumpTargetY = owner.mJumpSpeedY;
    states->setState(kJumpState, 0, owner.getStateTime(kJumpState, 0), kJumpFollowUp, 0, 0);
  }
  afterJump(jump);

  owner.moveBox(move.x, move.y);
  // vx was chosen before the probe, so a bump met in this frame slows the runner from the next
  // frame at the earliest.
  owner.mVelocityX = vx;
  owner.mVelocityY = vy;
}

void Ruxen_OnGround::afterJump(bool) {}
