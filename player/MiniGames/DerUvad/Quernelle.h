#pragma once
#include "MiniGames/Chase/ChaseRunner.h"

// The racer of "DerUvad": runs as the tow truck does, changes lanes when the
// child tilts the device or presses the pad, is bumped by the racing
// obstacles and turns invincible and fast after six stars. It takes the
// chase runner's code but is no chase runner: chase items never serve it.
class Quernelle : public TypeInfoSupport<Quernelle, RegisterUnder<ChaseRunner, XCharacter>, Tag_Concrete_Class,
                                         DefaultObjectCreater<Quernelle>, 0> {
 public:
  static constexpr unsigned kBumpParam = 6;
  static constexpr int kStarsForReward = 6;

  static void InitializeHook();

  float getStateTime(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  // Its own ground and air states and the tilt-and-pad controller.
  int initialIndividuality() override;
  void pushToLua(lua_State* L) override;
  // Types 31 only sets the dodge flag: a racer scores nothing.
  bool dealMessage(const XGameMsg& msg) override;

  // The sixth star since the last reward makes it invincible and fast.
  void pickStar();
  int getStarCount() const { return mStarCount; }

  // The sprite action a state starts, -1 for none.
  static int actionOf(unsigned state, unsigned param);

 private:
  int mStarCount = 0;
};
