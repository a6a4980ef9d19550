/*
 * Moves the train one step along the floor, turning the horizontal distance into a distance along
 * the slope. The speed used is written back to the train, where its animation and cue choices read
 * it.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameState.h"

#include <cmath>

#include "GE2D/Map/TerrainInfo.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"

namespace {
constexpr unsigned kOnGroundFlag = 8;
}  // namespace

void HobrinMiniGameState::update(float dt) {
  HobrinMiniGameTrain& train = *mpOwner;
  train.mStatusFlags |= kOnGroundFlag;
  const HobrinMiniGameConfig* config = HobrinMiniGameWorld::mpHobrinMiniGameConfig;
  float vx = train.mVelocityX;
  const float vy = train.mVelocityY;
  // Overrides the current speed, which is why the train saves its own before a star begins.
  if (train.getStarTime() > 0 && config) vx = config->SpeedStar;
  const tMath::tVector<float, 2> d(vx * dt, vy * dt);
  const anim2d::AnimBox box = train.getAABB();
  TerrainInfo floor;
  // Starts at zero so that, if the query fills in no direction, only the vertical step remains.
  floor.mDirection = tMath::tVector<float, 2>(0, 0);
  train.getFloorInfo(tMath::tAABB<float, 2>(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY),
                     static_cast<unsigned>(train.getLayerIndex()), &d, nullptr, &floor);
  const tMath::tVector<float, 2> t = floor.mDirection;
  const float along = t.x * d.x + t.y * d.y;
  // The sign makes the slope direction agree with the motion. For t = (0.8, 0.6) and d = (10, 0),
  // along is 8, s is 1 and the box moves (8, 6), a length of 10; for d = (-10, 0) it moves (-8,
  // -6).
  const float s = along > 0 ? 1.0f : along < 0 ? -1.0f : 0.0f;
  train.moveBox(t.x * s * std::fabs(d.x), t.y * s * std::fabs(d.x) + d.y);
  train.mVelocityX = vx;
  train.mVelocityY = vy;
}
