/*
 * Chooses the dog's ground speed from its speed-up, knock-down and hold, and turns a met obstacle
 * into state 11. enter handles the landing and refreshes mFloor; speed, probeReach and meet fill
 * in steps of the inherited ground state, and they share their data through the dog itself.
 */
#include "MiniGames/Chase/Dog_OnGround.h"

#include <algorithm>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/ScriptCtrData.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/Dog.h"

namespace {

const unsigned kRunState = 2;
const unsigned kBumpState = 11;
const unsigned kCrossHitState = 23;
const float kProbe = 2.0f;

}  // namespace

Dog_OnGround::Dog_OnGround(Dog* owner) : Ruxen_OnGround(owner), mpDog(owner) {}

void Dog_OnGround::enter() {
  // A positive velocity means it arrived falling; entering with 0 plays no landing state.
  if (mpDog->mVelocityY > 0) {
    mpDog->mVelocityY = 0;
    if (StateMachine* states = mpDog->getEntityState())
      states->setState(Dog::kLandState, 0, mpDog->getStateTime(Dog::kLandState, 0), kRunState, 0, 0);
  }
  const anim2d::AnimBox box = mpDog->getAABB();
  mpDog->getFloorInfo(tMath::tAABB<float, 2>(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY),
                      static_cast<unsigned>(mpDog->getLayerIndex()), nullptr, nullptr, &mFloor);
}

float Dog_OnGround::nextSpeed(float vx, float runSpeed, float fastSpeed, float collidedSpeed, bool spedUp, bool hit) {
  // The order matters: a speed-up outranks a knock-down. With a run speed of 300, standing gives
  // 150, and the next call, now starting from 150, gives 300.
  if (spedUp) return fastSpeed;
  if (hit) return collidedSpeed;
  return vx == 0 ? runSpeed / 2 : runSpeed;
}

float Dog_OnGround::speed(float) {
  const StateMachine* states = mpDog->getEntityState();
  const unsigned state = states ? states->getCurrentState() : 0;
  const float vx = nextSpeed(mpDog->mVelocityX, mpDog->mRunSpeed, mpDog->mFastSpeed, mpDog->mColliedSpeedReduce,
                             mpDog->isOnSpeedUp(), state == kBumpState || state == kCrossHitState);
  // Carried back by its knock-down, then held: it waits for the jump.
  mpDog->mVelocityX = mpDog->isHeld() ? std::min(vx, 0.0f) : vx;
  return mpDog->mVelocityX;
}

float Dog_OnGround::probeReach() const { return mpDog->isInvincible() ? kInvincibleProbe : kProbe; }

// Any blocking obstacle knocks the dog down for its parameter's action; the
// wider probe of an invincible dog still tells the obstacles.
void Dog_OnGround::meet(const XCollisionData& contact) {
  if (mpDog->isInvincible()) return;
  if (const BlockObject* block = contact.mObjectHit.getTypedObj2<BlockObject>())
    ChaseContact::knockDown(*mpDog, kBumpState, static_cast<unsigned>(block->getParameter()));
}

bool Dog_OnGround::dealInteraction(const XCtrCmd& command) {
  StateMachine* states = mpDog->getEntityState();
  if (!states) return false;
  const int value = readCommandParam<int>(command.mParams, 0);
  switch (command.mCode) {
    case 10:
      // 0 asks for state 1, any other value for 5; the result says whether setState gave a nonzero
      // answer.
      return states->setState(value == 0 ? 1 : 5, 0, 0, 0, 0, 0) != 0;
    case 11:
      if (value != 6 && value != 9 && value != 1) return false;
      // getStateTime gives 0 for 6, 9 and 1 alike.
      return states->setState(static_cast<unsigned>(value), 0, mpDog->getStateTime(static_cast<unsigned>(value), 0), 0,
                              0, 0) != 0;
    case 8:
      return states->setState(33, static_cast<unsigned>(value), 0, 0, 0, 0) != 0;
    default:
      return false;
  }
}
