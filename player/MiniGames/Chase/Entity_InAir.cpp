/*
 * Integrates a jump or fall: gravity first changes the velocity, which then chooses the probe's
 * side and the distance moved. A crossing obstacle met above or below leads to a knock-down, and
 * checkTransitions reports the floor with 1.
 */
#include "MiniGames/Chase/Entity_InAir.h"

#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/Map/TerrainInfo.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/CrossObject.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

const unsigned kInAirFlag = 8;
const unsigned kCrossHitState = 23;

Box boxOf(const XCharacter& character) {
  const anim2d::AnimBox box = character.getAABB();
  return Box(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
}

}  // namespace

int Entity_InAir::checkTransitions(float dt) {
  Box box = boxOf(*mpOwner);
  // With dt 0.02 and a velocity of 300 the box reaches 7 units further down: 6 of travel and 1 of
  // margin.
  box.max.y += dt * mpOwner->mVelocityY + 1.0f;
  const bool ground = mpOwner->onGroundTest(box, static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr);
  return ground && mpOwner->mVelocityY >= 0 ? 1 : 0;
}

void Entity_InAir::update(float dt) {
  XCharacter& owner = *mpOwner;
  owner.mVelocityY += dt * owner.mGravity;
  owner.mStatusFlags |= kInAirFlag;
  StateMachine* states = owner.getEntityState();
  if (states && states->getCurrentState() == kCrossHitState) owner.mVelocityX = owner.mColliedSpeedReduce;

  // Whatever lies just above a rising or just below a falling owner.
  const float reach = owner.mVelocityY <= 0 ? -kProbe : kProbe;
  const Box box = boxOf(owner);
  XCollisionData contact;
  // The correction is cut to a whole number, so 0.8 counts as 0 and starts no knock-down.
  if (owner.detectCollision(Box(box.min.x, box.min.y + reach, box.max.x, box.max.y + reach), &contact) &&
      static_cast<int>(contact.mCorrectionY) != 0 && contact.mObjectHit.getTypedObj2<CrossObject>() &&
      !owner.isInvincible())
    ChaseContact::knockDown(owner, kCrossHitState, 0);

  Vec2 move(dt * owner.mVelocityX, dt * owner.mVelocityY);
  TerrainInfo wall;
  // 1 lets the full horizontal step through unless getWallInfo changes it; this factor does not
  // scale the vertical step.
  wall.mDirection = Vec2(1, 0);
  owner.getWallInfo(box, static_cast<unsigned>(owner.getLayerIndex()), move, &wall);
  owner.moveBox(move.x * wall.mDirection.x, move.y);
}
