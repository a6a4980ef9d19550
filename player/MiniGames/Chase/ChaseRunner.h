#pragma once
#include <string>

#include "GE2D/GameObjects/XCharacter.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"

struct lua_State;

class ChaseHud;
class FSMState;

// What the two runners of the chase games share: they run forward on their
// own, are bumped by obstacles, and while invincible or sped up show an
// overlay sprite over themselves for the pick-up's time. Each adds its own
// ground state, its sprite actions and its state times.
class ChaseRunner : public TypeInfoSupport<ChaseRunner, XCharacter, Tag_Abstract_Class>,
                    public anim2d::AnimationPlaybackEventHandler {
 public:
  static void InitializeHook();

  ChaseRunner() = default;
  ~ChaseRunner() override;

  // The keys of the current configuration node, the overlays, then the
  // character's own set-up (whose result it gives).
  int initialize(const XInitialParams* params) override;
  void update(float dt) override;
  void render() override;
  // Types 2 and 21 taken, 28 bumps off a blocking obstacle, 31 scores, 40
  // jumps; all others are the character's.
  bool dealMessage(const XGameMsg& msg) override;
  void onStateExit(unsigned state, unsigned param) override;
  bool detectCameraCollision(const tMath::tAABB<float, 2>&, XCollisionData*) override { return false; }
  bool isInvincible() const override { return mInvincibleTimeLeft > 0; }
  void setInvincible(bool on) override;
  void setSpeedUp(bool on) override;
  int HandleAnimationCallback(anim2d::eAnimationPlaybackEvent, anim2d::AnimationTrack const&) override { return 0; }

  bool isOnSpeedUp() const { return mSpeedUpTimeLeft > 0; }
  // A chase runner knocked down by an obstacle stands after that one
  // knock-down until the child acts (a dodge, a jump, a lane change), and
  // its HUD says the rule soon: left alone, it never runs into the obstacle
  // again and again. A racer's world has no chase HUD: it is never held.
  void holdAtObstacle();
  void release() { mHeld = false; }
  bool isHeld() const { return mHeld; }
  bool isSuccessDodge() const { return mDodgeSuccess; }
  void setDodgeState(bool on) { mDodgeSuccess = on; }
  bool crouchEnable(bool on);
  float getSpeedUpTimeLeft() const { return mSpeedUpTimeLeft; }
  float getInvincibleTimeLeft() const { return mInvincibleTimeLeft; }
  const anim2d::AnimatedModel2D* getSpeedUpModel() const { return mpSpeedUpModel; }
  const anim2d::AnimatedModel2D* getInvincibleModel() const { return mpInvincibleModel; }

  // The chase HUD of the runner's world, null in any other world.
  ChaseHud* getChaseHud() const;
  // Pushes the runner to Lua as its own class.
  virtual void pushToLua(lua_State* L) = 0;

 protected:
  // A timed state by this runner's durations; the follow-up is (2, 0), or
  // (27, 0) for layer changes while sped up.
  void setTimed(unsigned state, unsigned param, bool force);
  void setLayerChange(unsigned param, bool fastAfter);
  // Both runners' bump off a blocking obstacle, with its states.
  void bumpOff(const XGameMsg& msg);
  // The physics machine on this ground state and the in-air state (when a
  // ground state is given) and the pad controller unless the runner has one.
  int individuality(FSMState* ground);

 private:
  // Counts a timer down; true on the frame it ends.
  static bool runDown(float& left, float dt);
  void placeOverlay(anim2d::AnimatedModel2D* overlay);
  static anim2d::AnimatedModel2D* loadOverlay(const std::string& name);

  float mSpeedUpTimeLeft = 0;
  float mInvincibleTimeLeft = 0;
  float mInvincibleTime = 0;
  float mSpeedUpTime = 0;
  anim2d::AnimatedModel2D* mpInvincibleModel = nullptr;
  anim2d::AnimatedModel2D* mpSpeedUpModel = nullptr;
  std::string mInvincibleModelName;
  std::string mSpeedUpModelName;
  bool mDodgeSuccess = true;
  bool mHeld = false;
};
