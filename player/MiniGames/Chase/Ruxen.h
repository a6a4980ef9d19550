#pragma once
#include "MiniGames/Chase/ChaseRunner.h"

// The tow-truck runner of "VozozerAderi": dodges into the lane in front of
// it, or behind when there is none, on a touch or the dodge key.
class Ruxen : public TypeInfoSupport<Ruxen, ChaseRunner, Tag_Concrete_Class, DefaultObjectCreater<Ruxen>, 0> {
 public:
  static void InitializeHook();

  float getStateTime(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  // The ground state and, unless one is set, the pad controller.
  int initialIndividuality() override;
  // Not while bumped; a refused front lane tries the one behind.
  virtual void dodge();

  void pushToLua(lua_State* L) override;

  // The sprite action a state starts, -1 for none.
  static int actionOf(unsigned state, unsigned param);
  // The action whose length times a lane change or knock-down (states 10
  // and 11) of that parameter, -1 for none (untimed).
  static int hitAction(unsigned param);
};
