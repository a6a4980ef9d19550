/*
 * Moves a star from its load to the backpack. A failed sprite load sets one flag that render and
 * the touch test check first, and contact with Quernelle counts through pickStar.
 */
#include "MiniGames/DerUvad/DerUvadStar.h"

#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/DerUvad/Quernelle.h"

template TypeInfo
    TypeInfoSupport<DerUvadStar, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<DerUvadStar>, 0>::mTypeInfo;

namespace {

const unsigned kTouchAction = 1;

}  // namespace

int DerUvadStar::initialize(const XInitialParams* params) {
  mInert = !XEntity::initialize(params);
  if (mInert) ChaseContact::traceMissingSprite("DerUvadStar", params);
  return 1;
}

void DerUvadStar::render() {
  if (!mInert) PickAbleItem::render();
}

void DerUvadStar::updateNormal(float dt) {
  if (mInert) return;
  XEntity::update(dt);
  ChaseContact::collect<Quernelle>(*this, [](Quernelle& racer) { racer.pickStar(); });
}

void DerUvadStar::startFlyIntoBackpack() {
  // Any state other than eNormal makes the call do nothing.
  if (mState != eNormal) return;
  PickAbleItem::startFlyIntoBackpack();
  mModel.startAnimation(kTouchAction, 1, 0);
}
