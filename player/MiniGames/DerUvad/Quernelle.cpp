/*
 * Defines a racer that borrows its sprite actions from Ruxen, apart from the crossing state, and
 * its general behaviour from ChaseRunner. On set-up it gets a controller that can run scripts and
 * a physics machine with a ground and an air state. State changes start sprite actions through
 * actionOf, and collected stars add up to a spell of invincibility and speed.
 */
#include "MiniGames/DerUvad/Quernelle.h"

#include "BaseFramework/FSMMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/DerUvad/QuernelleController.h"
#include "MiniGames/DerUvad/Quernelle_InAir.h"
#include "MiniGames/DerUvad/Quernelle_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<Quernelle, RegisterUnder<ChaseRunner, XCharacter>, Tag_Concrete_Class,
                                  DefaultObjectCreater<Quernelle>, 0>::mTypeInfo;
// Instantiated here so that code seeing only the declaration of getTypedObj can link against the
// Quernelle version.
template Quernelle* XObjectID::getTypedObj<Quernelle>(Quernelle*& out, bool onlyValid) const;

namespace {

const unsigned kLayerState = 10;
const unsigned kBumpState = 11;
const unsigned kCrossState = 23;
const unsigned kCrossAction = 1;

}  // namespace

void Quernelle::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<Quernelle>(L, "Quernelle");
  lua_tinker::class_inh<Quernelle, XCharacter>(L);
  // ChaseRunner is not the parent that scripts are told of, so its method is bound on this class
  // directly.
  lua_tinker::class_def<Quernelle>(L, "crouchEnable",
                                   static_cast<bool (Quernelle::*)(bool)>(&ChaseRunner::crouchEnable));
  lua_tinker::class_def<XObjectID>(L, "getQuernelle", &XObjectID::getTypedObj2<Quernelle>);
}

void Quernelle::pushToLua(lua_State* L) { lua_tinker::push(L, this); }

int Quernelle::actionOf(unsigned state, unsigned param) {
  return state == kCrossState ? static_cast<int>(kCrossAction) : Ruxen::actionOf(state, param);
}

void Quernelle::onStateEnter(unsigned state, unsigned param) {
  const int action = actionOf(state, param);
  if (action >= 0) mModel.startAnimation(static_cast<unsigned>(action), 0, 0);
}

float Quernelle::getStateTime(unsigned state, unsigned param) {
  if (state == kCrossState) return mModel.getActionTime(kCrossAction);
  if (state != kLayerState && state != kBumpState) return 0;
  // The action the pair starts; the layer changes 3 and 5 are untimed.
  const int action = param == 3 || param == 5 ? -1 : Ruxen::actionOf(kLayerState, param);
  // The test keeps -1 out of the cast, which would make it the largest unsigned number. An untimed
  // change reports 0 instead.
  return action >= 0 ? mModel.getActionTime(static_cast<unsigned>(action)) : 0.0f;
}

int Quernelle::initialIndividuality() {
  // The controller and the physics machine are each built only when absent, so a repeated call
  // neither replaces nor leaks them.
  if (!mpController) {
    QuernelleController* controller = new QuernelleController(this, this);
    mpCommandContainer = new ScriptCtrDataContainer;
    // The racer and the script manager hold the same container, so both work on one set of script
    // data.
    controller->mScriptManager.setSCDataContainer(mpCommandContainer);
    mpController = controller;
  }
  if (!mpPhysicsMachine) {
    FSMMachine* machine = new FSMMachine(0);
    FSMState* ground = new Quernelle_OnGround(this);
    machine->addState(ground);
    machine->addState(new Quernelle_InAir(this));
    // The ground state is the default, so the racer starts on the road and not in the air.
    machine->setDefaultState(ground);
    mpPhysicsMachine = machine;
  }
  return 1;
}

bool Quernelle::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_GotItem) return ChaseRunner::dealMessage(msg);
  // Kept: an item tells the racer, yet a racer's item scores nothing.
  if (!isSuccessDodge()) setDodgeState(true);
  return true;
}

void Quernelle::pickStar() {
  // Stars one to five only raise the count. The sixth gives the reward and the count returns to 0,
  // so the next reward takes six more, even if some are picked while the racer is still
  // invincible.
  if (++mStarCount < kStarsForReward) return;
  setInvincible(true);
  setSpeedUp(true);
  mStarCount = 0;
}
