/*
 * Sets up a racer, keeps its extra sprite beside it and maps its states to sprite actions. The
 * steering and the road movement live in two helpers, which initialIndividuality creates. Those
 * helpers read the speeds and tilt thresholds that initialize takes from the config, and they
 * drive the states whose actions onStateEnter starts.
 */
#include "MiniGames/DerUvad/DoubleDog.h"

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/DerUvad/DoubleDogController.h"
#include "MiniGames/DerUvad/DoubleDog_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<DoubleDog, RegisterUnder<ChaseRunner, XCharacter>, Tag_Concrete_Class,
                                  DefaultObjectCreater<DoubleDog>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 3> Vec3;

const unsigned kLayerState = 10;
const unsigned kBumpState = 11;
const unsigned kCrossState = 23;
const unsigned kCrossAction = 3;

// A key that cannot be read counts as 0, whatever the failed read left in the value.
float configFloat(const char* key) {
  float value = 0;
  return gConfigFile.getProperty_Real(key, value) ? value : 0.0f;
}

int configInt(const char* key) {
  int value = 0;
  return gConfigFile.getProperty_Int(key, value) ? value : 0;
}

}  // namespace

void DoubleDog::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<DoubleDog>(L, "DoubleDog");
  lua_tinker::class_inh<DoubleDog, XCharacter>(L);
  // Scripts know XCharacter as the parent, so a method of ChaseRunner has to be bound on the dog
  // itself. The cast turns the inherited member pointer into one of DoubleDog.
  lua_tinker::class_def<DoubleDog>(L, "crouchEnable",
                                   static_cast<bool (DoubleDog::*)(bool)>(&ChaseRunner::crouchEnable));
  lua_tinker::class_def<XObjectID>(L, "getDoubleDog", &XObjectID::getTypedObj2<DoubleDog>);
}

DoubleDog::~DoubleDog() {
  // Only a model that loaded gets this far, as initialize deletes one that failed.
  if (mpLevelModel) mpLevelModel->release();
  delete mpLevelModel;
}

void DoubleDog::pushToLua(lua_State* L) { lua_tinker::push(L, this); }

int DoubleDog::initialize(const XInitialParams* params) {
  if (params && params->mKind == XInitialParams::eEntity) {
    const XEntityInitParams& record = static_cast<const XEntityInitParams&>(*params);
    // The null test keeps a repeated initialize from loading a second model over the first and
    // leaking it.
    if (record.param3[0] && !mpLevelModel) {
      mpLevelModel = new anim2d::AnimatedModel2D;
      if (mpLevelModel->load(record.param3)) {
        mLevelAction = static_cast<unsigned>(record.param2);
        mpLevelModel->mPosition = Vec3(record.x, record.y, record.z);
      } else {
        // A null pointer is how update, render and the destructor know that there is no extra
        // sprite.
        delete mpLevelModel;
        mpLevelModel = nullptr;
      }
    }
  }
  mInvincibleSpeed = configFloat("InvincibleSpeed");
  mFastSpeed = configFloat("FastSpeed");
  mSlowSpeed = configFloat("SlowSpeed");
  mAccelerometerX = configInt("AccelerometerX");
  mAccelerometerY = configInt("AccelerometerY");
  return ChaseRunner::initialize(params);
}

void DoubleDog::update(float dt) {
  ChaseRunner::update(dt);
  if (!mpLevelModel) return;
  mpLevelModel->update(dt);
  // Read after the runner's own update, so the sprite follows this frame's position and not the
  // last one. Depth shifts it by the model's ratio: x 100, depth 10 and a ratio of 0.5 give 105.
  const Vec3 at = getPosition();
  const float z = getDepth();
  mpLevelModel->mPosition = Vec3(at.x + z * mModel.mZOffsetRatio.x, at.y + z * mModel.mZOffsetRatio.y, z);
  // It loops for the racer's life.
  if (!mpLevelModel->isPlaying()) mpLevelModel->startAnimation(mLevelAction, 1, 0);
}

void DoubleDog::render() {
  ChaseRunner::render();
  if (mpLevelModel) mpLevelModel->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
}

// For state 11 the parameter is itself the action number, so a bump with parameter 6 plays action
// 6.
int DoubleDog::actionOf(unsigned state, unsigned param) {
  switch (state) {
    case 1:
    case 22:
      return 0;
    case 2:
    case 25:
      return 1;
    case 10:
      return 5;
    case 11:
      return static_cast<int>(param);
    case 23:
      return static_cast<int>(kCrossAction);
    case 27:
      return 2;
    default:
      return -1;
  }
}

void DoubleDog::onStateEnter(unsigned state, unsigned param) {
  const int action = actionOf(state, param);
  // A state without an action leaves the running animation alone. The test also keeps -1 from
  // becoming a huge unsigned action number.
  if (action >= 0) mModel.startAnimation(static_cast<unsigned>(action), 0, 0);
}

float DoubleDog::getStateTime(unsigned state, unsigned param) {
  if (state == kCrossState) return mModel.getActionTime(kCrossAction);
  if (state == kLayerState || state == kBumpState) return mModel.getActionTime(param);
  return 0;
}

int DoubleDog::initialIndividuality() {
  if (!mpController) mpController = new DoubleDogController(this);
  // Null is passed once a physics machine exists, so a second call does not allocate another
  // ground state.
  return individuality(mpPhysicsMachine ? nullptr : new DoubleDog_OnGround(this));
}

bool DoubleDog::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_GotItem) return ChaseRunner::dealMessage(msg);
  // Kept: an item tells the racer, yet a racer's item scores nothing.
  if (!isSuccessDodge()) setDodgeState(true);
  return true;
}
