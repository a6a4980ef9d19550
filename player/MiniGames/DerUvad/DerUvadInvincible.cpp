#include "MiniGames/DerUvad/DerUvadInvincible.h"

#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/DerUvad/Quernelle.h"

template TypeInfo TypeInfoSupport<DerUvadInvincible, PickAbleItem, Tag_Concrete_Class,
                                  DefaultObjectCreater<DerUvadInvincible>, 0>::mTypeInfo;

int DerUvadInvincible::initialize(const XInitialParams* params) {
  mInert = !XEntity::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("DerUvadInvincible", params);
  return 1;
}

void DerUvadInvincible::render() {
  if (!mInert) PickAbleItem::render();
}

void DerUvadInvincible::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  Quernelle* racer = ChaseContact::toucher<Quernelle>(*this);
  if (!racer) return;
  racer->setInvincible(true);
  racer->setSpeedUp(true);
  mModel.startAnimation(1, 1, 0);
  startFlyIntoBackpack();
}

void DerUvadInvincible::startFlyIntoBackpack() {
  if (mState != eNormal) return;
  addSample();
  mState = eFlyIntoBackpack;
  mFlightTime = 0;
  mModel.startAnimation(ChaseContact::flightAction(mModel.getCurrentAnimationID()), 1, 0);
  mDirection = eDIR_Left;
}
