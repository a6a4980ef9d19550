#include "MiniGames/HobrinTrainTrip/HobrinMiniGameStar.h"

#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"

template TypeInfo TypeInfoSupport<HobrinMiniGameStar, PickAbleItem, Tag_Concrete_Class,
                                  DefaultObjectCreater<HobrinMiniGameStar>, 0>::mTypeInfo;

int HobrinMiniGameStar::initialize(const XInitialParams* params) {
  XEntity::initialize(params);
  mModel.startAnimation(1, 0, 0);
  return 1;
}

void HobrinMiniGameStar::updateNormal(float dt) {
  // A caught star tests no more touches.
  if (isHide()) return;
  // Waiting, the star advances twice a frame, as the other pick-ups do.
  XEntity::update(dt);
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  const XObjectID id = world->getPlayerID();
  // The owner slot names the pool's owner, the world: never a train.
  HobrinMiniGameTrain* train = id.mSlot == XObjectID::kOwnerSlot ? nullptr : id.getTypedObj2<HobrinMiniGameTrain>();
  if (!train) return;
  const anim2d::AnimBox a = getAABB(), b = train->getAABB();
  if (a.mMaxY < b.mMinY || a.mMinY > b.mMaxY || a.mMaxX < b.mMinX || a.mMinX > b.mMaxX) return;
  if (getLayerIndex() != train->getLayerIndex()) return;
  train->setSpeedUp(true);
  forceSetPosition(tMath::tVector<float, 3>(0, 0, 0));
  setShow(false);
}
