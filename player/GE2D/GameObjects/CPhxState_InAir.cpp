/*
 * Adds gravity to the owner's vertical speed, moves its box by the resulting step and answers with
 * the ground state once a floor lies just below where the box will fall.
 */
#include "GE2D/GameObjects/CPhxState_InAir.h"

#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/Map/TerrainInfo.h"

namespace {

const unsigned kInAirFlag = 8;

tMath::tAABB<float, 2> boxOf(const XCharacter& character) {
  const anim2d::AnimBox box = character.getAABB();
  return tMath::tAABB<float, 2>(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
}

}  // namespace

int CPhxState_InAir::checkTransitions(float dt) {
  tMath::tAABB<float, 2> box = boxOf(*mpOwner);
  // Only the bottom edge is stretched, as y grows downwards: at speed 300 and dt 0.02 it reaches 7
  // units further.
  box.max.y += dt * mpOwner->mVelocityY + 1.0f;
  const bool ground = mpOwner->onGroundTest(box, static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr);
  return ground && mpOwner->mVelocityY >= 0 ? 1 : 0;
}

void CPhxState_InAir::update(float dt) {
  mpOwner->mVelocityY += kGravity * dt;
  mpOwner->mStatusFlags |= kInAirFlag;
  tMath::tVector<float, 2> move(dt * mpOwner->mVelocityX, dt * mpOwner->mVelocityY);
  TerrainInfo wall;
  wall.mDirection = tMath::tVector<float, 2>(1, 0);
  mpOwner->getWallInfo(boxOf(*mpOwner), static_cast<unsigned>(mpOwner->getLayerIndex()), move, &wall);
  mpOwner->moveBox(move.x * wall.mDirection.x, move.y);
}
