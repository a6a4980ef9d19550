/*
 * Ties the runner's states to sprite actions and their lengths, and makes its dodge. onStateEnter
 * starts the action that actionOf gives, while getStateTime takes its length by way of hitAction;
 * dodge first asks for the lane and sets the lane-change state only when the switch is accepted.
 */
#include "MiniGames/Chase/Ruxen.h"

#include "BaseFramework/StateMachine.h"
#include "MiniGames/Chase/Ruxen_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<Ruxen, ChaseRunner, Tag_Concrete_Class, DefaultObjectCreater<Ruxen>, 0>::mTypeInfo;

namespace {

const unsigned kBumpState = 11;
const unsigned kLayerState = 10;
const unsigned kLayerBackParam = 1;
const unsigned kLayerFrontParam = 2;
const float kDodgeTime = 0.5f;

}  // namespace

void Ruxen::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  // The class is added before its parent is given, since class_inh looks it up by the name that
  // class_add registers.
  lua_tinker::class_add<Ruxen>(L, "Ruxen");
  lua_tinker::class_inh<Ruxen, ChaseRunner>(L);
}

void Ruxen::pushToLua(lua_State* L) { lua_tinker::push(L, this); }

int Ruxen::actionOf(unsigned state, unsigned param) {
  switch (state) {
    case 1:
    case 2:
    case 22:
    case 25:
      return 0;
    case 10:
      if (param == 1 || param == 3) return 4;
      if (param == 2 || param == 5) return 3;
      if (param == 4) return 2;
      if (param == 6) return 1;
      return -1;
    case 11:
      if (param == 4) return 2;
      if (param == 6) return 1;
      return -1;
    case 23:
      return 6;
    case 27:
      return 5;
    default:
      return -1;
  }
}

void Ruxen::onStateEnter(unsigned state, unsigned param) {
  const int action = actionOf(state, param);
  if (action >= 0) mModel.startAnimation(static_cast<unsigned>(action), 0, 0);
}

// Reads the row of state 10 for state 11 too; the rows agree where both have an action, so
// parameter 6 gives action 1 in either. Parameters 3 and 5 do start an action in state 10 but
// count as untimed, so getStateTime answers 0 for them.
int Ruxen::hitAction(unsigned param) { return param == 3 || param == 5 ? -1 : actionOf(kLayerState, param); }

float Ruxen::getStateTime(unsigned state, unsigned param) {
  if (state != kLayerState && state != kBumpState) return 0;
  const int action = hitAction(param);
  return action >= 0 ? mModel.getActionTime(static_cast<unsigned>(action)) : 0.0f;
}

int Ruxen::initialIndividuality() { return individuality(mpPhysicsMachine ? nullptr : new Ruxen_OnGround(this)); }

void Ruxen::dodge() {
  StateMachine* states = getEntityState();
  if (!states || states->getCurrentState() == kBumpState) return;
  const unsigned layer = static_cast<unsigned>(getLayerIndex());
  bool dodged = false;
  if (switchToPreLayer(layer, eSwitchByTime, kDodgeTime)) {
    setLayerChange(kLayerFrontParam, isOnSpeedUp());
    dodged = true;
  }
  if (switchToBackLayer(layer, eSwitchByTime, kDodgeTime)) {
    setLayerChange(kLayerBackParam, isOnSpeedUp());
    dodged = true;
  }
  // A runner held at an obstacle is let go only by an accepted lane change; a refused dodge leaves
  // it held.
  if (dodged) release();
}
