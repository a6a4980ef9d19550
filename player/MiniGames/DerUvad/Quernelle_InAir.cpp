/*
 * Moves an airborne character one frame at a time: the new vertical speed is worked out first and
 * already drives this frame's step, while the sideways speed is kept even when a wall holds the
 * step back.
 */
#include "MiniGames/DerUvad/Quernelle_InAir.h"

#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/Map/TerrainInfo.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

const unsigned kInAirFlag = 8;

Box boxOf(const XCharacter& character) {
  const anim2d::AnimBox box = character.getAABB();
  return Box(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
}

}  // namespace

int Quernelle_InAir::checkTransitions(float dt) {
  Box box = boxOf(*mpOwner);
  // With vy 300 and dt 0.02 the edge drops 7 units, 6 of fall and 1 of reach.
  box.max.y += mpOwner->mVelocityY * dt + 1.0f;
  const bool ground = mpOwner->onGroundTest(box, static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr);
  return ground && mpOwner->mVelocityY >= 0 ? 1 : 0;
}

void Quernelle_InAir::update(float dt) {
  XCharacter& owner = *mpOwner;
  const float vx = owner.mVelocityX;
  const float vy = owner.mVelocityY + kGravity * dt;
  owner.mStatusFlags |= kInAirFlag;
  Vec2 move(vx * dt, vy * dt);
  TerrainInfo wall;
  // Preset to a full sideways step, since x scales the move below.
  wall.mDirection = Vec2(1, 0);
  owner.getWallInfo(boxOf(owner), static_cast<unsigned>(owner.getLayerIndex()), move, &wall);
  owner.moveBox(wall.mDirection.x * vx * dt, vy * dt);
  owner.mVelocityX = vx;
  owner.mVelocityY = vy;
}
