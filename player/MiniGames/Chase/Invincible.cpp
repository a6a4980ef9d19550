#include "MiniGames/Chase/Invincible.h"

#include "GE2D/GameObjects/XCharacter.h"
#include "MiniGames/Chase/ChaseContact.h"

template TypeInfo
    TypeInfoSupport<Invincible, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<Invincible>, 0>::mTypeInfo;

int Invincible::initialize(const XInitialParams* params) {
  // Without its own sprite the base has loaded no effect either.
  mInert = !PickAbleItem::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("Invincible", params);
  return 1;
}

void Invincible::render() {
  if (!mInert) PickAbleItem::render();
}

void Invincible::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  // The base's test only starts the effect on a touch; it needs a player.
  if (ChaseContact::player(getWorld())) PickAbleItem::updateNormal(dt);
  ChaseContact::collect<XCharacter>(*this, [](XCharacter& runner) {
    runner.setInvincible(true);
    runner.setSpeedUp(true);
  });
}

void Invincible::startFlyIntoBackpack() {
  if (mState != eNormal) return;
  PickAbleItem::startFlyIntoBackpack();
  mModel.startAnimation(ChaseContact::flightAction(mModel.getCurrentAnimationID()), 1, 0);
}
