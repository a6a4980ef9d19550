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
  Ruxen* runner = ChaseContact::toucher<Ruxen>(*this);
  if (!runner) return;
  runner->setSpeedUp(true);
  mModel.startAnimation(1, 1, 0);
  startFlyIntoBackpack();
}

void SpeedUp::startFlyIntoBackpack() {
  if (mState != eNormal) return;
  addSample();
  mState = eFlyIntoBackpack;
  mFlightTime = 0;
  mModel.startAnimation(ChaseContact::flightAction(mModel.getCurrentAnimationID()), 1, 0);
  mDirection = eDIR_Left;
}
