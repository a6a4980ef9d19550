/*
 * Runs the player's train: its speed, engine gauge, star speed-up, attached models, smoke and
 * cues. Each update with a positive step ages the timers, places the attached models around the
 * train, feeds the smoke, and picks animations and cues from the speed before slowing drift is
 * applied. Presses and stars come in through separate methods that only set timers, speeds and
 * flags, which later updates act on. The attached models may be null when their files did not
 * load, so their users test for that.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"

#include <cmath>

#include "Base/Math/float/FloatHack.h"
#include "Base/Math/float/tMath.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/XCamera.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameState.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "ScriptManager/ScriptManager.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/XuiElementFunctions.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<HobrinMiniGameTrain, XCharacter, Tag_Concrete_Class,
                                  DefaultObjectCreater<HobrinMiniGameTrain>, 0>::mTypeInfo;

namespace {

typedef HobrinMiniGameSequencer S;

constexpr unsigned kStandState = 1;
constexpr unsigned kCrouchState = 5;
constexpr float kSliderHomeX = 355.0f;
constexpr float kSliderHomeY = 158.0f;
constexpr float kSliderPressed = 12.0f;
constexpr float kSmokeX = 35.0f;
// Negative is up, since the world's y axis points down the screen.
constexpr float kSmokeY = -45.0f;

// The settings every train reads; the record of a world that never loaded
// one reads as zeros.
const HobrinMiniGameConfig& Config() {
  // Static because the smoke keeps a reference to the record it is given for its whole life; a
  // local one would dangle.
  static const HobrinMiniGameConfig kNone;
  return HobrinMiniGameWorld::mpHobrinMiniGameConfig ? *HobrinMiniGameWorld::mpHobrinMiniGameConfig : kNone;
}

IStage::MiniGameHUD* Hud() { return IStage::MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)); }

// XObjectID:HobrinMiniGameTrain(): the train of the id, nil for anything else.
int trainOf(lua_State* L) {
  HobrinMiniGameTrain* train = lua_tinker::read<XObjectID>(L, 1).getTypedObj2<HobrinMiniGameTrain>();
  if (train)
    lua_tinker::push(L, train);
  else
    lua_pushnil(L);
  return 1;
}

// Takes the pointer by reference so that the caller's member is null afterwards and cannot be
// released twice.
void release(anim2d::AnimatedModel2D*& model) {
  if (model) model->release();
  delete model;
  model = nullptr;
}

}  // namespace

void HobrinMiniGameTrain::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<HobrinMiniGameTrain>(L, "HobrinMiniGameTrain");
  lua_tinker::class_inh<HobrinMiniGameTrain, XCharacter>(L);
  lua_tinker::class_def<HobrinMiniGameTrain>(L, "crouchEnable", &HobrinMiniGameTrain::crouchEnable);
  // Adds the conversion to the metatable of XObjectID, so a script can turn an id into a train. If
  // that class is not registered yet, the lookup pushes nil and the conversion is skipped; the
  // final pop removes either result.
  luaL_getmetatable(L, lua_tinker::class_name<XObjectID>::name());
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "HobrinMiniGameTrain");
    lua_pushcfunction(L, trainOf);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

// The smoke stays bound to the record found at this moment, while the other methods ask Config()
// again on each call.
HobrinMiniGameTrain::HobrinMiniGameTrain() : mpSmoke(new HobrinMiniGameSmoke(Config())) {}

HobrinMiniGameTrain::~HobrinMiniGameTrain() {
  release(mpFace);
  release(mpBody);
  for (anim2d::AnimatedModel2D*& penguin : mpPenguins) release(penguin);
  release(mpEffect1);
  release(mpEffect2);
  delete mpSmoke;
}

// Leaves the pointer null on an empty name or a failed load. The old pointer is overwritten
// without being freed, so it must own nothing on entry.
bool HobrinMiniGameTrain::initAnimationModel(anim2d::AnimatedModel2D*& model, const std::string& name, bool start) {
  model = new anim2d::AnimatedModel2D;
  if (name.empty() || !model->load(name.c_str())) {
    delete model;
    model = nullptr;
    return false;
  }
  if (start) model->startAnimation(0, 0, 0);
  return true;
}

int HobrinMiniGameTrain::initialize(const XInitialParams* params) {
  const HobrinMiniGameConfig& config = Config();
  mStarTime = 0;
  initAnimationModel(mpBody, config.TrainModelName, true);
  initAnimationModel(mpFace, config.HobrinFaceModelName, true);
  initAnimationModel(mpEffect1, config.SFXModelName, false);
  initAnimationModel(mpEffect2, config.SFXModelName, false);
  for (anim2d::AnimatedModel2D*& penguin : mpPenguins) initAnimationModel(penguin, config.Penguin01ModelName, true);
  mCameraOffsetSlow = config.Camera_X_Offset[0];
  mCameraOffsetMedium = config.Camera_X_Offset[1];
  mCameraOffsetFast = config.Camera_X_Offset[2];
  XCharacter::initialize(params);
  // A zero step puts the attached models at the train's place at once; update returns before the
  // smoke, cues, speed and gauge when dt is not positive.
  update(0);
  mSliderHome[0] = kSliderHomeX;
  mSliderHome[1] = kSliderHomeY;
  mSliderHome[2] = 0;
  return 1;
}

int HobrinMiniGameTrain::initialIndividuality() {
  // Drops the machine of an earlier call; deleting null does nothing on the first one.
  delete mpPhysicsMachine;
  mpPhysicsMachine = new FSMMachine(0);
  HobrinMiniGameState* state = new HobrinMiniGameState(this);
  mpPhysicsMachine->addState(state);
  mpPhysicsMachine->setDefaultState(state);
  return 1;
}

void HobrinMiniGameTrain::animationModelUpdate(anim2d::AnimatedModel2D* model, float offsetX, float offsetY, float dt) {
  if (!model) return;
  model->changeDirection(getDirection());
  const tMath::tVector<float, 3> at = getPosition();
  const float z = getDepth();
  // Uses the depth ratio of the train's own model, so attached parts shift with depth exactly as
  // the train's ratio dictates. With at.x 100, depth 10, ratio 0.5 and offset -120, x becomes -15.
  model->mPosition = tMath::tVector<float, 3>(at.x + z * mModel.mZOffsetRatio.x + offsetX,
                                              at.y + z * mModel.mZOffsetRatio.y + offsetY, z);
  model->update(dt);
}

void HobrinMiniGameTrain::moveEngineSlider(float dy) {
  IStage::MiniGameHUD* hud = Hud();
  _XUIOBJ* slider = hud ? Xui::XuiFindChildAll(hud->m_hObj, "EngineSilder", Xui::XuiSlider::s_hClass) : nullptr;
  if (!slider) return;
  // Always measured from the home position, so repeated calls do not add up: a press puts y at 158
  // + 12 = 170, and dy 0 brings it back to 158.
  const float at[3] = {mSliderHome[0], mSliderHome[1] + dy, mSliderHome[2]};
  XuiElementSetPosition(slider, at);
}

void HobrinMiniGameTrain::update(float dt) {
  const HobrinMiniGameConfig& config = Config();
  XCharacter::update(dt);
  // Resetting the time after the prompt makes it repeat at the same interval until a press clears
  // the count in JudgePlaySmoke.
  if (mInactivityTime >= kInactivityPrompt) {
    S::Play(config.InactivityPrompt, S::eCaller_Once, false);
    mInactivityTime = 0;
  } else {
    mInactivityTime += dt;
  }
  // A press sets the count to 0, so the next update only raises it to 1 and the one after moves
  // the slider home. Without this the pressed position could be undone before it was seen.
  if (mSliderFrames <= 0)
    ++mSliderFrames;
  else
    moveEngineSlider(0);
  if (mStarTime > 0) {
    mStarTime -= dt;
    // Runs once per speed-up: the time is now 0 or below, so the outer test fails from the next
    // update on.
    if (mStarTime <= 0) setSpeedUp(false);
  }
  animationModelUpdate(mpFace, 0, 0, dt);
  animationModelUpdate(mpBody, -120, 0, dt);
  animationModelUpdate(mpEffect1, 0, 0, dt);
  animationModelUpdate(mpEffect2, 50, 0, dt);
  // The penguins trail the train at -75, -95, -115 and -135.
  for (int i = 0; i < 4; ++i) animationModelUpdate(mpPenguins[i], -75.0f - 20.0f * static_cast<float>(i), 0, dt);
  if (!(dt > 0)) return;
  if (mSpecialSmokeTime > 0)
    mSpecialSmokeTime -= dt;
  else
    mpSmoke->mKind = HobrinMiniGameSmoke::kNormal;
  // Read after XCharacter::update, so new puffs leave from this frame's position.
  const tMath::tVector<float, 3> at = getPosition();
  mpSmoke->mEmitX = at.x + kSmokeX;
  mpSmoke->mEmitY = at.y + kSmokeY;
  mpSmoke->mSpeedX = mVelocityX;
  mpSmoke->mSpeedY = mVelocityY;
  mpSmoke->update(dt);
  playAnimation();
  playSoundSequnecer();
  trainSpeedUp(dt * config.SpeedDown);
  changeEngineButtonIncrease(dt * config.StarDecrease);
}

// The limits apply to every change, so a steady drift comes to rest at MinSpeed or MaxSpeed. The
// upper limit is tested last and wins if the two ever cross.
void HobrinMiniGameTrain::trainSpeedUp(float delta) {
  const HobrinMiniGameConfig& config = Config();
  mVelocityX += delta;
  if (mVelocityX < config.MinSpeed) mVelocityX = config.MinSpeed;
  if (mVelocityX > config.MaxSpeed) mVelocityX = config.MaxSpeed;
}

// Returns true only in the call that pushes the gauge past kGaugeFull; reaching it exactly is not
// enough. The reset to 0 makes one filling count once, and the lower clamp keeps the drain from
// building up a debt that presses must repay.
bool HobrinMiniGameTrain::changeEngineButtonIncrease(float delta) {
  mGauge += delta;
  // The raw value before any reset: a full press shows, say, 104.
  mShownGauge = FloatHack::FloatToInt(std::trunc(mGauge));
  int shown = mShownGauge;
  if (IStage::MiniGameHUD* hud = Hud()) hud->setHudData(IStage::MiniGameHUD::eHudData_EngineBar, &shown);
  if (mGauge > kGaugeFull) {
    mGauge = 0;
    return true;
  }
  if (mGauge < 0) mGauge = 0;
  return false;
}

// Switching on saves the speed because HobrinMiniGameState overwrites mVelocityX with the star
// speed while mStarTime runs; switching off puts the saved speed back.
void HobrinMiniGameTrain::setSpeedUp(bool on) {
  if (!on) {
    mVelocityX = mSavedVelocityX;
    mVelocityY = mSavedVelocityY;
    mEffectsShown = false;
    return;
  }
  mSavedVelocityX = mVelocityX;
  mSavedVelocityY = mVelocityY;
  mStarTime = Config().StarSpeedUpTime;
  S::Play(Config().HobrinRunInStar, S::eCaller_Once, false);
  mEffectsShown = true;
  if (mpEffect1) mpEffect1->startAnimation(0, 1, 0);
  if (mpEffect2) mpEffect2->startAnimation(2, 1, 0);
}

void HobrinMiniGameTrain::JudgePlaySmoke() {
  const HobrinMiniGameConfig& config = Config();
  mInactivityTime = 0;
  mSliderFrames = 0;
  moveEngineSlider(kSliderPressed);
  // With a setting of 5, presses 1 to 4 return here and the fifth brings the special smoke, then
  // counting starts over.
  if (++mPressCount < config.TapCountOfStarSmokeAppear) return;
  mSpecialSmokeTime = config.HeartSmokeTime;
  mPressCount = 0;
  mpSmoke->mKind = tMath::iRandom() % 2 == 0 ? HobrinMiniGameSmoke::kStar : HobrinMiniGameSmoke::kHeart;
  S::Play(config.HeartShapeRise, S::eCaller_Once, false);
}

void HobrinMiniGameTrain::playAnimation() {
  if (!(mFrameTime > 0)) return;
  const HobrinMiniGameConfig& config = Config();
  // Both ends of the middle band belong to it: a speed equal to SlowSpeed or FastSpeed gives
  // action 1.
  const int a = mVelocityX > config.FastSpeed ? 2 : mVelocityX >= config.SlowSpeed ? 1 : 0;
  // Starting an action only on a change lets it play on instead of beginning again every frame.
  // The face guards the whole switch: without it no other model changes action either.
  if (!mpFace || a == mCurrentAnimation) return;
  const unsigned action = static_cast<unsigned>(a);
  mpFace->startAnimation(action, 0, 0);
  for (anim2d::AnimatedModel2D* penguin : mpPenguins)
    if (penguin) penguin->startAnimation(action, 0, 0);
  if (mpBody) mpBody->startAnimation(action, 0, 0);
  mModel.startAnimation(action, 0, 0);
  mCurrentAnimation = a;
}

void HobrinMiniGameTrain::switchCue(unsigned long& current, unsigned long wanted, const std::string& name, bool owned) {
  if (wanted == current) return;
  // Caller 0 stands for no cue yet, so there is nothing to stop.
  if (current != 0) ISSnd_StopSequence(0, current, S::kPackage);
  S::Play(name, wanted, owned);
  // Stored even if the cue failed to start, which keeps a missing cue from being tried again every
  // frame.
  current = wanted;
}

void HobrinMiniGameTrain::playSoundSequnecer() {
  const HobrinMiniGameConfig& c = Config();
  unsigned long train = S::eCaller_Slowly, penguin = S::eCaller_PenguinSlowly;
  if (mStarTime > 0) {
    train = S::eCaller_GetStar;
    penguin = S::eCaller_PenguinQuickly;
  } else if (mVelocityX > c.FastSpeed) {
    train = S::eCaller_Quickly;
    penguin = S::eCaller_PenguinQuickly;
  } else if (mVelocityX >= c.SlowSpeed) {
    train = S::eCaller_Normal;
    // In the middle band the penguins keep the cue they have, so it changes only when the train
    // crosses into fast, slow or star speed. The name passed below does not matter then, as
    // switchCue returns early.
    penguin = mPenguinCaller;
  }
  const std::string& trainCue = train == S::eCaller_GetStar   ? c.HobrinGetStar
                                : train == S::eCaller_Quickly ? c.HobrinQuickly
                                : train == S::eCaller_Normal  ? c.HobrinNormal
                                                              : c.HobrinSlowly;
  switchCue(mTrainCaller, train, trainCue, true);
  // Unowned, so the end of a penguin cue is not reported to the sequencer and does not restart it
  // there.
  switchCue(mPenguinCaller, penguin, penguin == S::eCaller_PenguinQuickly ? c.PenguinQuickly : c.PenguinSlowly, false);
}

void HobrinMiniGameTrain::CloseAllSFX() {
  mEffectsShown = false;
  // Hides the puffs only; the smoke still updates, since its render alone tests the flag.
  mpSmoke->mShown = false;
  for (unsigned long caller :
       {S::eCaller_Tutorial, S::eCaller_Slowly, S::eCaller_Normal, S::eCaller_Quickly, S::eCaller_GetStar})
    ISSnd_StopSequence(0, caller, S::kPackage);
}

bool HobrinMiniGameTrain::crouchEnable(bool on) {
  StateMachine* states = getEntityState();
  // False when there is no state machine or it refuses the change.
  return states && states->setState(on ? kCrouchState : kStandState, 0, 0, 0, 0, 0) != 0;
}

void HobrinMiniGameTrain::setCameraForcus(XCamera& camera) {
  // Follows the train sideways only; the camera's own y is passed back unchanged.
  camera.setFocus(tMath::tVector<float, 2>(getProjectAABB().getCenter().x + mCameraOffsetSlow, camera.getPosition().y));
}

void HobrinMiniGameTrain::render() {
  using anim2d::eImageLayer0;
  using anim2d::kCurrentFrame;
  if (mpFace) mpFace->render(eImageLayer0, 255, kCurrentFrame);
  XCharacter::render();
  // The effect models are updated even while hidden; this flag, raised by setSpeedUp, decides
  // whether they are drawn.
  if (mEffectsShown) {
    if (mpEffect1) mpEffect1->render(eImageLayer0, 255, kCurrentFrame);
    if (mpEffect2) mpEffect2->render(eImageLayer0, 255, kCurrentFrame);
  }
  mpSmoke->render();
  for (anim2d::AnimatedModel2D* penguin : mpPenguins)
    if (penguin) penguin->render(eImageLayer0, 255, kCurrentFrame);
  if (mpBody) mpBody->render(eImageLayer0, 255, kCurrentFrame);
}
