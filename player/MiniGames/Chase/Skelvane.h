#pragma once
#include "MiniGames/Chase/ChaseRunner.h"

// The runner of "SkelvaneWorld": changes lanes with the pad and collects
// letters, each worth a point.
class Skelvane : public TypeInfoSupport<Skelvane, ChaseRunner, Tag_Concrete_Class, DefaultObjectCreater<Skelvane>, 0> {
 public:
  static void InitializeHook();

  float getStateTime(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  int initialIndividuality() override;
  // Plays the letter action for its length, then runs on; one point.
  void pickLetter();

  void pushToLua(lua_State* L) override;

  // The sprite action a state starts, -1 for none.
  static int actionOf(unsigned state, unsigned param);
  // The action whose length times a knock-down, whatever its parameter.
  static int hitAction(unsigned) { return 1; }
};
