#pragma once
#include "MiniGames/Chase/ChaseRunner.h"

// The dog racer of "DerUvad": three speeds chosen by the steering, tilt
// thresholds of its own and a sprite of its level entry that loops at its
// side. Stars and the race's invincibility never reach it.
class DoubleDog : public TypeInfoSupport<DoubleDog, RegisterUnder<ChaseRunner, XCharacter>, Tag_Concrete_Class,
                                         DefaultObjectCreater<DoubleDog>, 0> {
 public:
  static void InitializeHook();

  DoubleDog() = default;
  ~DoubleDog() override;

  // The level sprite, then the runner's keys and its own.
  int initialize(const XInitialParams* params) override;
  void update(float dt) override;
  void render() override;
  float getStateTime(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  int initialIndividuality() override;
  void pushToLua(lua_State* L) override;
  bool dealMessage(const XGameMsg& msg) override;

  float getInvincibleSpeed() const { return mInvincibleSpeed; }
  float getFastSpeed() const { return mFastSpeed; }
  float getSlowSpeed() const { return mSlowSpeed; }
  int getAccelerometerX() const { return mAccelerometerX; }
  int getAccelerometerY() const { return mAccelerometerY; }
  const anim2d::AnimatedModel2D* getLevelModel() const { return mpLevelModel; }

  // The sprite action a state starts, -1 for none.
  static int actionOf(unsigned state, unsigned param);

 private:
  float mInvincibleSpeed = 0;
  float mFastSpeed = 0;
  float mSlowSpeed = 0;
  int mAccelerometerX = 0;
  int mAccelerometerY = 0;
  anim2d::AnimatedModel2D* mpLevelModel = nullptr;
  unsigned mLevelAction = 0;
};
