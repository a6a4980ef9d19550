#pragma once
#include "GE2D/GameObjects/XCharacter.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

struct lua_State;
class HobrinMiniGameConfig;
class HobrinMiniGameSmoke;

// The train of the train game: it rolls along the floor at a speed kept
// between "MinSpeed" and "MaxSpeed", loses "SpeedDown" a second, gains
// "SpeedUp" per engine press and fills the engine gauge, runs at
// "SpeedStar" after catching a star, picks its animation and sound loops by
// speed, carries its face, body, penguins and star effects, puffs smoke and
// prompts a child who has not pressed for 5 seconds.
class HobrinMiniGameTrain : public TypeInfoSupport<HobrinMiniGameTrain, XCharacter, Tag_Concrete_Class,
                                                   DefaultObjectCreater<HobrinMiniGameTrain>, 0>,
                            public anim2d::AnimationPlaybackEventHandler {
 public:
  static constexpr float kInactivityPrompt = 5.0f;
  static constexpr float kGaugeFull = 100.0f;

  static void InitializeHook();

  HobrinMiniGameTrain();
  ~HobrinMiniGameTrain() override;

  // Always 1: a sprite that does not load is left out.
  int initialize(const XInitialParams* params) override;
  void render() override;
  void update(float dt) override;
  void setCameraForcus(XCamera& camera) override;
  int initialIndividuality() override;
  bool detectCameraCollision(const tMath::tAABB<float, 2>&, XCollisionData*) override { return true; }
  // The star speed-up on or off.
  void setSpeedUp(bool on) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent, anim2d::AnimationTrack const&) override { return 0; }

  void trainSpeedUp(float delta);
  // True when the gauge went above full (it is then 0 again).
  bool changeEngineButtonIncrease(float delta);
  // The bookkeeping of an engine press.
  void JudgePlaySmoke();
  void playAnimation();
  void playSoundSequnecer();
  // After the finish: effects and smoke hidden, train loops and tutorial
  // stopped unnotified.
  void CloseAllSFX();
  bool crouchEnable(bool on);

  float getGauge() const { return mGauge; }
  // The value last given to the HUD's engine slider.
  int getShownGauge() const { return mShownGauge; }
  float getStarTime() const { return mStarTime; }
  int getCurrentAnimation() const { return mCurrentAnimation; }
  unsigned long getTrainCaller() const { return mTrainCaller; }
  unsigned long getPenguinCaller() const { return mPenguinCaller; }
  float getInactivityTime() const { return mInactivityTime; }
  HobrinMiniGameSmoke& getSmoke() { return *mpSmoke; }
  const anim2d::AnimatedModel2D* getFace() const { return mpFace; }
  const anim2d::AnimatedModel2D* getEffect(int which) const { return which == 1 ? mpEffect1 : mpEffect2; }
  bool isEffectShown() const { return mEffectsShown; }

 private:
  static bool initAnimationModel(anim2d::AnimatedModel2D*& model, const std::string& name, bool start);
  void animationModelUpdate(anim2d::AnimatedModel2D* model, float offsetX, float offsetY, float dt);
  void moveEngineSlider(float dy);
  static void switchCue(unsigned long& current, unsigned long wanted, const std::string& name, bool owned);

  float mGauge = 0;
  int mShownGauge = 0;
  float mSavedVelocityX = 0;
  float mSavedVelocityY = 0;
  float mStarTime = 0;
  int mPressCount = 0;
  int mSliderFrames = 0;
  float mSliderHome[3] = {0, 0, 0};
  anim2d::AnimatedModel2D* mpFace = nullptr;
  anim2d::AnimatedModel2D* mpBody = nullptr;
  anim2d::AnimatedModel2D* mpPenguins[4] = {nullptr, nullptr, nullptr, nullptr};
  anim2d::AnimatedModel2D* mpEffect1 = nullptr;
  anim2d::AnimatedModel2D* mpEffect2 = nullptr;
  bool mEffectsShown = false;
  unsigned long mTrainCaller = 0;
  unsigned long mPenguinCaller = 0;
  float mSpecialSmokeTime = 0;
  int mCurrentAnimation = -1;
  HobrinMiniGameSmoke* mpSmoke = nullptr;
  float mInactivityTime = 0;
};
