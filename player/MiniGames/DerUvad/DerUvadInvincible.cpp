/*
 * A pick-up that makes each racer it collects both invincible and sped up. Without a sprite it is
 * inert: neither drawn nor updated.
 */
#include "MiniGames/DerUvad/DerUvadInvincible.h"

#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/DerUvad/Quernelle.h"

template TypeInfo TypeInfoSupport<DerUvadInvincible, PickAbleItem, Tag_Concrete_Class,
                                  DefaultObjectCreater<DerUvadInvincible>, 0>::mTypeInfo;

int DerUvadInvincible::initialize(const XInitialParams* params) {
  mInert = !XEntity::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("DerUvadInvincible", params);
  // Reports success even without a sprite; mInert carries the failure instead.
  return 1;
}

void DerUvadInvincible::render() {
  if (!mInert) PickAbleItem::render();
}

void DerUvadInvincible::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  ChaseContact::collect<Quernelle>(*this, [](Quernelle& racer) {
    racer.setInvincible(true);
    racer.setSpeedUp(true);
  });
}

void DerUvadInvincible::startFlyIntoBackpack() {
  // Outside eNormal the call does nothing, so a flight under way is not restarted.
  if (mState != eNormal) return;
  PickAbleItem::startFlyIntoBackpack();
  mModel.startAnimation(ChaseContact::flightAction(mModel.getCurrentAnimationID()), 1, 0);
}
