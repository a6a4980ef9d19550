/*
 * Turns state changes into sprite actions, sounds and durations for a runner that jumps. dodge
 * sets both velocities and forces state 19; the physics machine built in initialIndividuality then
 * carries the dog between its ground and air states, while onStateEnter starts the action that
 * actionOf picks. getStateTime reads lengths from the same model, so its action numbers must stay
 * in step with actionOf.
 */
#include "MiniGames/Chase/Dog.h"

#include "AudioSystem/WembSoundInterface.h"
#include "Base/Trace.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/Chase/Dog_OnGround.h"
#include "MiniGames/Chase/Entity_InAir.h"
#include "MiniGames/Chase/RuxenController.h"

template TypeInfo TypeInfoSupport<Dog, Ruxen, Tag_Concrete_Class, DefaultObjectCreater<Dog>, 0>::mTypeInfo;

namespace {

const unsigned kLayerState = 10;
const unsigned kBumpState = 11;
const unsigned kCrossHitState = 23;
const unsigned kJumpFollowUp = 20;
const unsigned kExitFlag = 16;
const unsigned kStoneParam = 2;
const float kGroundReach = 2.0f;

void readFloat(const char* key, float& field) {
  float value = 0;
  if (gConfigFile.getProperty_Real(key, value)) field = value;
}

}  // namespace

int Dog::initialize(const XInitialParams* params) {
  readFloat("JumpSpeedY", mJumpSpeedY);
  readFloat("FastSpeed", mFastSpeed);
  readFloat("SlowSpeed", mSlowSpeed);
  readFloat("Acceleration", mAcceleration);
  // "Gravity", "RunSpeed", "ColliedSpeedReduce" and "Camera_X_Offset" are
  // the tow truck's keys; it reads them itself and sets the listener.
  return Ruxen::initialize(params);
}

int Dog::actionOf(unsigned state) {
  switch (state) {
    case 1:
    case 2:
    case 22:
    case 25:
      return 0;
    case 11:
    case 23:
      return 1;
    case 19:
      return 7;
    case 20:
      return 8;
    case 21:
      return 9;
    case 27:
      return 5;
    // State 10 ends up here: it is timed but keeps the action already playing.
    default:
      return -1;
  }
}

const char* Dog::hitSound(unsigned param) { return param == kStoneParam ? "stone_Drev" : "water_Drev"; }

void Dog::onStateEnter(unsigned state, unsigned param) {
  const int action = actionOf(state);
  if (action >= 0) mModel.startAnimation(static_cast<unsigned>(action), 0, 0);
  if (state == kBumpState) WembSound::sndPlaySFX(hitSound(param));
}

void Dog::onStateExit(unsigned state, unsigned) {
  // A bump, state 11, does not raise the flag, and the base classes' handler is not called.
  if (state == kLayerState || state == kCrossHitState) mStatusFlags |= kExitFlag;
}

float Dog::getStateTime(unsigned state, unsigned param) {
  switch (state) {
    case kLayerState:
    case kBumpState:
      // Timed by the action numbered like the parameter, while onStateEnter plays action 1 for
      // state 11: parameter 2 lasts as long as action 2.
      return mModel.getActionTime(param);
    case kJumpState:
      return mModel.getActionTime(7);
    case kLandState:
      return mModel.getActionTime(9);
    case kCrossHitState:
      return mModel.getActionTime(1);
    default:
      return 0;
  }
}

int Dog::initialIndividuality() {
  // Built once; a second call keeps the machine and its current state.
  if (!mpPhysicsMachine) {
    FSMMachine* machine = new FSMMachine(0);
    FSMState* ground = new Dog_OnGround(this);
    machine->addState(ground);
    machine->addState(new Entity_InAir(this));
    machine->setDefaultState(ground);
    mpPhysicsMachine = machine;
  }
  // The ground state is null because the machine already exists.
  return individuality(nullptr);
}

void Dog::dodge() {
  StateMachine* states = getEntityState();
  if (!states || states->getCurrentState() == kCrossHitState || states->getCurrentState() == kBumpState) return;
  const anim2d::AnimBox box = getAABB();
  // y grows downwards, so the whole box is moved 2 units towards the floor: 100 to 180 is tested
  // as 102 to 182.
  const tMath::tAABB<float, 2> below(box.mMinX, box.mMinY + kGroundReach, box.mMaxX, box.mMaxY + kGroundReach);
  if (!onGroundTest(below, static_cast<unsigned>(getLayerIndex()), nullptr)) return;
  trace(__FILE__, __LINE__, false, false, false, "[Dog] current state : %u \n", states->getCurrentState());
  // The jump leaves at the run speed, whatever the dog is doing: the speed
  // kept from a knock-down that has just ended is the collided one, and a
  // dog standing at a cross has none; either would jump in place and fall
  // back against it.
  release();
  // The release has to go with the new speed: Dog_OnGround::speed caps a held dog's velocity at 0.
  mVelocityX = isOnSpeedUp() ? mFastSpeed : mRunSpeed;
  mVelocityY = mJumpSpeedY;
  states->setStateForce(kJumpState, 0, getStateTime(kJumpState, 0), kJumpFollowUp, 0, 0);
}
