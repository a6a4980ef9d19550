/*
 * Runs a character that stands on a floor: it turns the controller's current commands into
 * behaviour states and speed, bends the step along the floor direction and moves the box last. The
 * floor record taken on entry is the previous floor for the first update and stays with the state
 * from frame to frame. The state machine and the controller may both be missing, and then the
 * character still slides by what speed it has.
 */
#include "GE2D/GameObjects/CPhxState_OnGround.h"

#include <cmath>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/XController.h"
#include "GE2D/GameObjects/XCharacter.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;

const unsigned kOnGroundFlag = 8;
const unsigned kFallingRightFlag = 1;
const unsigned kRisingRightFlag = 4;

const int kMoveLeft = 0x1;
const int kMoveRight = 0x100;
const int kMoveChangeLayer = 0x1010;
const int kActionButton = 0x7FFF0002;
const int kActionJump = 0x7FFF0003;

const unsigned kStandState = 1;
const unsigned kWalkState = 2;
const unsigned kLayerState = 3;
const unsigned kLayerBackParam = 1;
const unsigned kLayerFrontParam = 2;
const unsigned kJumpState = 19;
const unsigned kJumpFollowUp = 20;
const unsigned kLandState = 21;
const unsigned kActionState = 24;

tMath::tAABB<float, 2> boxOf(const XCharacter& character) {
  const anim2d::AnimBox box = character.getAABB();
  return tMath::tAABB<float, 2>(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
}

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

CPhxState_OnGround::CPhxState_OnGround(XCharacter* owner) : FSMState(kID), mpOwner(owner) {
  mFloor.mDirection = Vec2(0, 0);
}

// Returning 0 hands the character to the air state, which happens with a floor underfoot too when
// the vertical speed is negative.
int CPhxState_OnGround::checkTransitions(float) {
  const bool ground = mpOwner->onGroundTest(boxOf(*mpOwner), static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr);
  return ground && mpOwner->mVelocityY >= 0 ? 1 : 0;
}

void CPhxState_OnGround::enter() {
  StateMachine* states = mpOwner->getEntityState();
  if (mpOwner->mVelocityY > 0) {
    mpOwner->mVelocityY = 0;
    if (states) states->setState(kLandState, 0, mpOwner->getStateTime(kLandState, 0), 0, 0, 0);
  }
  // Seeds mFloor, so the first update merges with the floor landed on and not with a record from
  // an earlier stay on the ground.
  mpOwner->getFloorInfo(boxOf(*mpOwner), static_cast<unsigned>(mpOwner->getLayerIndex()), nullptr, nullptr, &mFloor);
}

void CPhxState_OnGround::update(float dt) {
  XCharacter& owner = *mpOwner;
  owner.mStatusFlags |= kOnGroundFlag;
  const XController* controller = owner.getController();
  const int direction = controller ? controller->mMoveCmd.mCode : 0;
  const int action = controller ? controller->mActionCmd.mCode : 0;
  StateMachine* states = owner.getEntityState();
  const unsigned state = states ? states->getCurrentState() : 0;
  const unsigned layer = static_cast<unsigned>(owner.getLayerIndex());

  // Sideways.
  const bool mayWalk = states && owner.getStateTransitionInfo(state, kWalkState);
  // Left wins when both sideways bits are set. A refused walk falls through to the stand request
  // below and leaves the speed as it was.
  if ((direction & kMoveLeft) && mayWalk) {
    states->setState(kWalkState, 0, 0, 0, 0, 0);
    owner.setDirection(eDIR_Left);
    owner.mVelocityX = -kWalkSpeed;
  } else if ((direction & kMoveRight) && mayWalk) {
    states->setState(kWalkState, 0, 0, 0, 0, 0);
    owner.setDirection(eDIR_Right);
    owner.mVelocityX = kWalkSpeed;
  } else if (states) {
    states->setState(kStandState, 0, 0, 0, 0, 0);
  }

  // Along the floor by the horizontal distance, plus the vertical part.
  const Vec2 m(dt * owner.mVelocityX, dt * owner.mVelocityY);
  TerrainInfo floor;
  owner.getFloorInfo(boxOf(owner), layer, &m, &mFloor, &floor);
  const Vec2 along = floor.mDirection;
  // The sign picks the way along the floor and the length stays that of the horizontal step:
  // direction (0.8, 0.6) and m (2, 0) give a move of (1.6, 1.2), while an upright direction (0,
  // -1) gives a sign of 0 and no step.
  const float way = signOf(along.x * m.x + along.y * m.y);
  const Vec2 move(way * along.x * std::fabs(m.x), way * along.y * std::fabs(m.x) + m.y);
  // Halved after the step is computed, so a released walk fades as 50, 25, 12.5, while a held one
  // starts again from kWalkSpeed.
  owner.mVelocityX /= 2;
  owner.mVelocityY /= 2;
  // With y growing downwards, parts of equal sign mean a floor that sinks to the right.
  if ((along.x > 0 && along.y > 0) || (along.x < 0 && along.y < 0))
    owner.mStatusFlags |= kFallingRightFlag;
  else if ((along.x > 0 && along.y < 0) || (along.x < 0 && along.y > 0))
    owner.mStatusFlags |= kRisingRightFlag;

  // One command: a layer change, else a jump, else the action button.
  if (direction == kMoveChangeLayer && states && states->canBeSet(kLayerState, 0)) {
    // The action of this frame is dropped even when no change starts.
    const int ways = readCommandParam<int>(controller->mMoveCmd.mParams, 0);
    if (ways & eDIR_Up) {
      if (owner.switchToBackLayer(layer, eSwitchByTime, kLayerChangeTime))
        states->setState(kLayerState, kLayerBackParam, kLayerChangeTime, kStandState, 0, 0);
    } else if (ways & eDIR_Down) {
      if (owner.switchToPreLayer(layer, eSwitchByTime, kLayerChangeTime))
        states->setState(kLayerState, kLayerFrontParam, kLayerChangeTime, kStandState, 0, 0);
    }
  } else if (action == kActionJump && states) {
    owner.mJumpTargetX = readCommandParam<float>(controller->mActionCmd.mParams, 0);
    owner.mJumpTargetY = readCommandParam<float>(controller->mActionCmd.mParams, 4);
    states->setState(kJumpState, 0, owner.getStateTime(kJumpState, 0), kJumpFollowUp, 0, 0);
  } else if (action == kActionButton && states) {
    states->setState(kActionState, 0, 0, 0, 0, 0);
  }

  owner.moveBox(move.x, move.y);
}
