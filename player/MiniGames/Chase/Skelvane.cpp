/*
 * Gives the letter runner its sprite actions, its state times and its points. onStateEnter starts
 * the action of a new state, getStateTime says how long a knock-down or a letter pick-up lasts,
 * and pickLetter sets the letter state and counts the point on the HUD.
 */
#include "MiniGames/Chase/Skelvane.h"

#include "BaseFramework/StateMachine.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/Skelvane_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo
    TypeInfoSupport<Skelvane, ChaseRunner, Tag_Concrete_Class, DefaultObjectCreater<Skelvane>, 0>::mTypeInfo;

namespace {

const unsigned kBumpState = 11;
const unsigned kLetterState = 24;

}  // namespace

void Skelvane::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<Skelvane>(L, "Skelvane");
  lua_tinker::class_inh<Skelvane, ChaseRunner>(L);
}

void Skelvane::pushToLua(lua_State* L) { lua_tinker::push(L, this); }

int Skelvane::actionOf(unsigned state, unsigned) {
  switch (state) {
    case 1:
    case 2:
    case 22:
    case 25:
      return 0;
    case 11:
      return 1;
    case 24:
      return 6;
    case 27:
      return 5;
    // State 10 ends up here, so a lane change starts no action and the animation already playing
    // goes on.
    default:
      return -1;
  }
}

void Skelvane::onStateEnter(unsigned state, unsigned param) {
  const int action = actionOf(state, param);
  if (action >= 0) mModel.startAnimation(static_cast<unsigned>(action), 0, 0);
}

// The times come from the actions that actionOf starts, 1 for state 11 and 6 for state 24; change
// both places together, or a state would end before or after its animation.
float Skelvane::getStateTime(unsigned state, unsigned) {
  if (state == kBumpState) return mModel.getActionTime(static_cast<unsigned>(hitAction(0)));
  if (state == kLetterState) return mModel.getActionTime(6);
  return 0;
}

int Skelvane::initialIndividuality() { return individuality(mpPhysicsMachine ? nullptr : new Skelvane_OnGround(this)); }

void Skelvane::pickLetter() {
  setTimed(kLetterState, 0, true);
  if (ChaseHud* hud = getChaseHud()) hud->addScore(1);
}
