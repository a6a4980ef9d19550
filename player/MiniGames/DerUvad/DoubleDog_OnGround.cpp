/*
 * Supplies the dog's part of the road movement that Ruxen_OnGround runs. It reads the command its
 * controller left in mMoveCmd, picks a speed and a matching state from the sideways bits, and
 * changes lanes from the up and down bits. Contact with a block puts the dog in the bump state,
 * which in turn decides the speed.
 */
#include "MiniGames/DerUvad/DoubleDog_OnGround.h"

#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/Controller/XController.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/DerUvad/DoubleDog.h"

namespace {

// These bits must equal kGoLeft, kGoUp, kGoRight and kGoDown of DoubleDogController, which writes
// the command tested here.
const int kMoveLeft = 0x1;
const int kMoveUp = 0x10;
const int kMoveRight = 0x100;
const int kMoveDown = 0x1000;
const unsigned kStandState = 1;
const unsigned kRunState = 2;
const unsigned kLayerState = 10;
const unsigned kBumpState = 11;
const unsigned kFastState = 27;
const unsigned kBackParam = 2;
const unsigned kFrontParam = 1;

}  // namespace

DoubleDog_OnGround::DoubleDog_OnGround(DoubleDog* owner) : Ruxen_OnGround(owner), mpDog(owner) {}

float DoubleDog_OnGround::speed(float) {
  DoubleDog& dog = *mpDog;
  StateMachine* states = dog.getEntityState();
  // The speed-up is tested first, so it outranks both a bump and the steering, and it leaves the
  // state as it is.
  if (dog.isOnSpeedUp()) return dog.getInvincibleSpeed();
  // Kept: the bump factor itself is the speed while bumped.
  if (states && states->getCurrentState() == kBumpState) return dog.mColliedSpeedReduce;
  const XController* controller = dog.getController();
  const int command = controller ? controller->mMoveCmd.mCode : 0;
  if (command == 0) {
    if (states) states->setState(kRunState, 0, 0, 0, 0, 0);
    return dog.mRunSpeed;
  }
  // Right is tested before left, and other bits do not matter: 0x110 runs fast while it also asks
  // for the lane change.
  if (command & kMoveRight) {
    if (states) states->setState(kFastState, 0, 0, 0, 0, 0);
    return dog.getFastSpeed();
  }
  if (command & kMoveLeft) {
    if (states) states->setState(kStandState, 0, 0, 0, 0, 0);
    return dog.getSlowSpeed();
  }
  // Reached when the command holds only up or down bits, such as 0x10. The dog then keeps its
  // present speed and state.
  return dog.mVelocityX;
}

void DoubleDog_OnGround::probed(bool met, const XCollisionData& contact) {
  // Every contact counts, whichever way it pushes.
  const BlockObject* block = met ? contact.mObjectHit.getTypedObj2<BlockObject>() : nullptr;
  // An invincible dog runs through blocks, and a contact with anything that is not a BlockObject
  // is ignored.
  if (!block || mpDog->isInvincible()) return;
  // A parameter naming no action of the sprite is traced and bumps nothing.
  ChaseContact::knockDown(*mpDog, kBumpState, static_cast<unsigned>(block->getParameter()));
}

void DoubleDog_OnGround::afterJump(bool jumped) {
  const XController* controller = mpDog->getController();
  StateMachine* states = mpDog->getEntityState();
  if (jumped || !controller || !states) return;
  const int command = controller->mMoveCmd.mCode;
  const unsigned layer = static_cast<unsigned>(mpDog->getLayerIndex());
  unsigned param = 0;
  // The layer switch is tried only when its bit is set. Up wins over down, and a refused switch up
  // does not fall back to down.
  if ((command & kMoveUp) && mpDog->switchToBackLayer(layer, eSwitchByTime, kLayerTime))
    param = kBackParam;
  else if (!(command & kMoveUp) && (command & kMoveDown) && mpDog->switchToPreLayer(layer, eSwitchByTime, kLayerTime))
    param = kFrontParam;
  // 0 means that no lane change began, so the current state must not be disturbed.
  if (!param) return;
  states->setState(kLayerState, param, mpDog->getStateTime(kLayerState, param),
                   mpDog->isOnSpeedUp() ? kFastState : kRunState, 0, 0);
}
