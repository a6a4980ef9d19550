/*
 * Runs the chase's player: its settings, its two timed power-ups, its state changes and its
 * answers to messages. initialize reads the settings and loads an overlay model for each power-up.
 * setSpeedUp and setInvincible start a countdown, update runs it down and ends the effect, and
 * render draws an overlay only while its countdown is above 0. Timed states take their length from
 * getStateTime and name the state that follows them. Score and the rule prompt go through the
 * world's ChaseHud, and without one those steps are skipped.
 */
#include "MiniGames/Chase/ChaseRunner.h"

#include <cfloat>
#include <cmath>

#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/Entity_InAir.h"
#include "MiniGames/Chase/RuxenController.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<ChaseRunner, XCharacter, Tag_Abstract_Class>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 3> Vec3;

const unsigned kRunState = 2;
const unsigned kStandState = 1;
const unsigned kCrouchState = 5;
const unsigned kLayerState = 10;
const unsigned kLayerBackParam = 1;
const unsigned kBumpState = 11;
const unsigned kBumpFrontParam = 6;
const unsigned kBumpBackParam = 4;
const unsigned kFastState = 27;
const unsigned kExitFlag = 16;
const int kScriptJump = 1;
const int kItemScore = 50;
const float kBumpLayerTime = 3.0f;
const float kLayerTime = 0.5f;

// XObjectID:getRuxen(): the id's runner as its own class, nil for anything
// else, whichever runner class registered last.
int getRuxen(lua_State* L) {
  ChaseRunner* runner = lua_tinker::read<XObjectID>(L, 1).getTypedObj2<ChaseRunner>();
  if (runner)
    runner->pushToLua(L);
  else
    lua_pushnil(L);
  return 1;
}

// A missing key reads as 0, so callers cannot tell it from a key set to 0.
float configFloat(const char* key) {
  float value = 0;
  return gConfigFile.getProperty_Real(key, value) ? value : 0.0f;
}

std::string configName(const char* key) {
  std::string value;
  return gConfigFile.getProperty_String(key, value) ? value : std::string();
}

}  // namespace

void ChaseRunner::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<ChaseRunner>(L, "ChaseRunner");
  lua_tinker::class_inh<ChaseRunner, XCharacter>(L);
  lua_tinker::class_def<ChaseRunner>(L, "crouchEnable", &ChaseRunner::crouchEnable);
  luaL_getmetatable(L, lua_tinker::class_name<XObjectID>::name());
  // getRuxen is added to the metatable of XObjectID, so that class must be registered with Lua
  // before this hook runs; otherwise the method is left out.
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "getRuxen");
    lua_pushcfunction(L, getRuxen);
    // At -3 lies the metatable, under the key and the function. rawset pops those two, and the pop
    // below removes the metatable, which leaves the stack balanced.
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

ChaseRunner::~ChaseRunner() {
  // The runner owns both overlays. Either may be null, when its name was empty or its sprite did
  // not load.
  for (anim2d::AnimatedModel2D* overlay : {mpInvincibleModel, mpSpeedUpModel}) {
    if (overlay) overlay->release();
    delete overlay;
  }
}

// The caller owns the model returned. Null is a normal result, and each use of an overlay checks
// for it.
anim2d::AnimatedModel2D* ChaseRunner::loadOverlay(const std::string& name) {
  if (name.empty()) return nullptr;
  anim2d::AnimatedModel2D* overlay = new anim2d::AnimatedModel2D;
  if (overlay->load(name.c_str())) return overlay;
  delete overlay;
  return nullptr;
}

int ChaseRunner::initialize(const XInitialParams* params) {
  mSpeedUpTimeLeft = mInvincibleTimeLeft = 0;
  mGravity = configFloat("Gravity");
  mRunSpeed = configFloat("RunSpeed");
  mColliedSpeedReduce = configFloat("ColliedSpeedReduce");
  mSpeedUpTime = configFloat("SpeedUpTime");
  mInvincibleTime = configFloat("InvincibleTime");
  mInvincibleModelName = configName("InvincibleModelName");
  mSpeedUpModelName = configName("SpeedUpModelName");
  ConfigDefine::tVector<3> offsets = {{0, 0, 0}};
  // The three components are the camera offsets for slow, medium and fast, in that order. Without
  // the key the members keep the values they had.
  if (gConfigFile.getProperty_Vec3("Camera_X_Offset", offsets)) {
    mCameraOffsetSlow = offsets.v[0];
    mCameraOffsetMedium = offsets.v[1];
    mCameraOffsetFast = offsets.v[2];
  }
  mpInvincibleModel = loadOverlay(mInvincibleModelName);
  mpSpeedUpModel = loadOverlay(mSpeedUpModelName);
  const int made = XCharacter::initialize(params);
  mModel.setAnimationPlaybackEventHandler(this);
  return made;
}

// The frame.

bool ChaseRunner::runDown(float& left, float dt) {
  // Reports the end of a countdown once. With 0.01 left and a dt of 0.016 the timer falls to
  // -0.006 and the result is true; on the next frame this line returns false.
  if (!(left > 0)) return false;
  left -= dt;
  // A frame that reaches 0 exactly ends it too: nothing would end it later.
  return left <= 0;
}

void ChaseRunner::placeOverlay(anim2d::AnimatedModel2D* overlay) {
  if (!overlay) return;
  const Vec3 at = getPosition();
  const float z = getDepth();
  // Shifts the overlay by depth times the model's own offset ratio, so that it stays on the
  // runner. At x 100, depth 2 and ratio 0.5 it stands at x 101.
  overlay->mPosition = Vec3(at.x + z * mModel.mZOffsetRatio.x, at.y + z * mModel.mZOffsetRatio.y, z);
}

void ChaseRunner::update(float dt) {
  // The base update comes first, so that the overlays are placed at the position the runner has
  // after this frame's update.
  XCharacter::update(dt);
  if (mpSpeedUpModel) mpSpeedUpModel->update(dt);
  if (mpInvincibleModel) mpInvincibleModel->update(dt);
  if (mSpeedUpTimeLeft > 0) {
    if (runDown(mSpeedUpTimeLeft, dt)) setSpeedUp(false);
    placeOverlay(mpSpeedUpModel);
  }
  if (mInvincibleTimeLeft > 0) {
    if (runDown(mInvincibleTimeLeft, dt)) setInvincible(false);
    placeOverlay(mpInvincibleModel);
  }
}

void ChaseRunner::render() {
  XCharacter::render();
  if (mpSpeedUpModel && mSpeedUpTimeLeft > 0) mpSpeedUpModel->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
  if (mpInvincibleModel && mInvincibleTimeLeft > 0)
    mpInvincibleModel->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
}

// Pick-ups.

void ChaseRunner::setInvincible(bool on) {
  StateMachine* states = getEntityState();
  if (on) {
    // The fast state is forced with no time or following state, so it is the countdown in update
    // that brings the runner back to running.
    if (states) states->setStateForce(kFastState, 0, 0, 0, 0, 0);
    // The time is set anew and not added: with an InvincibleTime of 5, a second pick-up at 2
    // seconds left gives 5, not 7.
    mInvincibleTimeLeft = mInvincibleTime;
    if (mpInvincibleModel) mpInvincibleModel->startAnimation(0, 1, 0);
    return;
  }
  if (states) states->setStateForce(kRunState, 0, 0, 0, 0, 0);
  // The end of invincibility ends a running speed-up too; with its timer at 0, render no longer
  // draws that overlay.
  mSpeedUpTimeLeft = 0;
  if (mpInvincibleModel) mpInvincibleModel->stop();
}

void ChaseRunner::setSpeedUp(bool on) {
  if (on) {
    // Only the timer and the overlay change here; unlike setInvincible, this forces no state.
    mSpeedUpTimeLeft = mSpeedUpTime;
    if (mpSpeedUpModel) mpSpeedUpModel->startAnimation(0, 1, 0);
    return;
  }
  mSpeedUpTimeLeft = 0;
  if (mpSpeedUpModel) mpSpeedUpModel->stop();
}

// Switching off asks for the standing state, not for running. The request is not forced, and the
// result tells Lua whether it was accepted; without a state machine it is false.
bool ChaseRunner::crouchEnable(bool on) {
  StateMachine* states = getEntityState();
  return states && states->setState(on ? kCrouchState : kStandState, 0, 0, 0, 0, 0) != 0;
}

ChaseHud* ChaseRunner::getChaseHud() const {
  XBaseGameWorld* world = getWorld();
  return world ? dynamic_cast<ChaseHud*>(world->getHudManager()) : nullptr;
}

void ChaseRunner::holdAtObstacle() {
  ChaseHud* hud = getChaseHud();
  // Without a chase HUD the runner is not marked as held, so ChaseContact::knockDown goes on
  // knocking it down at each hit.
  if (!hud) return;
  mHeld = true;
  hud->promptSoon();
}

// States.

void ChaseRunner::setTimed(unsigned state, unsigned param, bool force) {
  StateMachine* states = getEntityState();
  if (!states) return;
  const float time = getStateTime(state, param);
  if (force)
    states->setStateForce(state, param, time, kRunState, 0, 0);
  else
    states->setState(state, param, time, kRunState, 0, 0);
}

void ChaseRunner::setLayerChange(unsigned param, bool fastAfter) {
  StateMachine* states = getEntityState();
  if (!states) return;
  // fastAfter makes the state that setInvincible forces follow the layer change, so that the
  // runner does not drop back to plain running.
  states->setState(kLayerState, param, getStateTime(kLayerState, param), fastAfter ? kFastState : kRunState, 0, 0);
}

void ChaseRunner::onStateExit(unsigned state, unsigned) {
  // The flag is added to the others and stays set after the exit; nothing here clears it.
  if (state == 10 || state == 23) mStatusFlags |= kExitFlag;
}

// Messages.

void ChaseRunner::bumpOff(const XGameMsg& msg) {
  const float pushX = msg.read<float>(0), pushY = msg.read<float>(4);
  const XObjectID other = msg.read<XObjectID>(8);
  BlockObject* block = nullptr;
  // Only a block that really pushed the runner makes it change layer; other objects and a push of
  // (0, 0) are ignored.
  if (!other.getTypedObj<BlockObject>(block, false) || (pushX == 0 && pushY == 0)) return;
  // Read once, before either switch, so that both attempts start from the layer the runner was on
  // when it was hit.
  const unsigned layer = static_cast<unsigned>(getLayerIndex());
  if (switchToPreLayer(layer, eSwitchByTime, kBumpLayerTime)) setTimed(kBumpState, kBumpFrontParam, false);
  if (switchToBackLayer(layer, eSwitchByTime, kBumpLayerTime)) setTimed(kBumpState, kBumpBackParam, false);
}

bool ChaseRunner::dealMessage(const XGameMsg& msg) {
  switch (msg.mType) {
    case XGM_InputMessage:
    case XGM_Notify_LevelEnter:
      // Taken here and kept from XCharacter, which does not see these two messages.
      return true;
    case XGM_CollisionDetected:
      bumpOff(msg);
      return true;
    case XGM_GotItem:
      // The first item after a failed dodge only restores the flag. Three items after a hit
      // therefore add 0, 50 and 50, which makes 100.
      if (!mDodgeSuccess) {
        mDodgeSuccess = true;
      } else if (ChaseHud* hud = getChaseHud()) {
        hud->addScore(kItemScore);
      }
      return true;
    case XGM_Jump: {
      SCmdGroup group;
      group.mAction.mCode = kScriptJump;
      // The parameters are written in the order float, float, int, and whatever reads the jump
      // command must take them in that order. The message itself carries three ints, at 0, 4 and
      // 8.
      group.mAction.mParams << static_cast<float>(msg.read<int>(0)) << static_cast<float>(msg.read<int>(4))
                            << msg.read<int>(8);
      // The largest float for both times keeps the jump command from running out by time.
      group.mAction.Period = group.mAction.OverTime = FLT_MAX;
      postSCommand(group, 1);
      return true;
    }
    case XGM_ChangeLayer:
      if (switchToLayer(static_cast<unsigned>(getLayerIndex()), 0, eSwitchByTime, kLayerTime, 0))
        setLayerChange(kLayerBackParam, false);
      // The base class gets the message whether or not the switch above succeeded.
      return XCharacter::dealMessage(msg);
    default:
      return XCharacter::dealMessage(msg);
  }
}

int ChaseRunner::individuality(FSMState* ground) {
  // Without a ground state no physics machine is made, but the controller below still is.
  if (ground) {
    FSMMachine* machine = new FSMMachine(0);
    machine->addState(ground);
    machine->addState(new Entity_InAir(this));
    // The machine starts on the ground, so that state has to be added before it is named as the
    // default.
    machine->setDefaultState(ground);
    mpPhysicsMachine = machine;
  }
  // A controller that is already there is kept together with its command container.
  if (mpController) return 1;
  RuxenController* controller = new RuxenController(this, this);
  mpCommandContainer = new ScriptCtrDataContainer;
  // The runner and its controller's script manager share this one container, so replacing it on
  // one side means replacing it on the other.
  controller->mScriptManager.setSCDataContainer(mpCommandContainer);
  mpController = controller;
  return 1;
}
