/*
 * Adds lane changes by pad to the ground state. The base's update calls afterJump after its jump
 * test and before it moves the box, so a frame that starts a jump changes no lane.
 */
#include "MiniGames/Chase/Skelvane_OnGround.h"

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/XController.h"
#include "MiniGames/Chase/ChaseRunner.h"

namespace {

const int kMoveUp = 0x10;
const int kMoveDown = 0x1000;
const unsigned kLayerState = 10;
const unsigned kBackParam = 1;
const unsigned kFrontParam = 2;
const unsigned kRunState = 2;
const unsigned kFastState = 27;

}  // namespace

void Skelvane_OnGround::afterJump(bool jumped) {
  const XController* controller = mpOwner->getController();
  StateMachine* states = mpOwner->getEntityState();
  if (jumped || !controller || !states) return;
  const unsigned layer = static_cast<unsigned>(mpOwner->getLayerIndex());
  unsigned param = 0;
  if (controller->mMoveCmd.mCode == kMoveUp && mpOwner->switchToBackLayer(layer, eSwitchByTime, kLayerTime))
    param = kFrontParam;
  else if (controller->mMoveCmd.mCode == kMoveDown && mpOwner->switchToPreLayer(layer, eSwitchByTime, kLayerTime))
    param = kBackParam;
  // The parameter stays 0 when no direction is given or the lane is refused; the runner then stays
  // held if it was, and its state is untouched.
  if (!param) return;
  mpOwner->release();
  // A sped-up runner goes on to state 27 after the change, as state 2 would start the plain
  // running action.
  states->setState(kLayerState, param, mpOwner->getStateTime(kLayerState, param),
                   mpOwner->isOnSpeedUp() ? kFastState : kRunState, 0, 0);
}
