/*
 * Makes a Ruxen that touches the item fast and sends the item off on its flight, with
 * ChaseContact::collect as the link between touch and effect.
 */
#include "MiniGames/Chase/SpeedUp.h"

#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/Ruxen.h"

template TypeInfo
    TypeInfoSupport<SpeedUp, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<SpeedUp>, 0>::mTypeInfo;

int SpeedUp::initialize(const XInitialParams* params) {
  mInert = !XEntity::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("SpeedUp", params);
  return 1;
}

void SpeedUp::render() {
  if (!mInert) PickAbleItem::render();
}

void SpeedUp::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  ChaseContact::collect<Ruxen>(*this, [](Ruxen& runner) { runner.setSpeedUp(true); });
}

void SpeedUp::startFlyIntoBackpack() {
  // Tested before the base call, so that a repeated start restarts neither the base's flight nor
  // the animation.
  if (mState != eNormal) return;
  PickAbleItem::startFlyIntoBackpack();
  mModel.startAnimation(ChaseContact::flightAction(mModel.getCurrentAnimationID()), 1, 0);
}
