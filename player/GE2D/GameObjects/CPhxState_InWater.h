#pragma once
#include "BaseFramework/FSMState.h"
#include "GE2D/GameObjects/CPhxState_InAir.h"

class XCharacter;

// Swimming is the games' own: the engine's state hands back to the air at
// once.
class CPhxState_InWater : public FSMState {
 public:
  static constexpr int kID = 2;

  explicit CPhxState_InWater(XCharacter* owner) : FSMState(kID), mpOwner(owner) {}

  int checkTransitions(float) override { return CPhxState_InAir::kID; }
  XCharacter* getOwner() const { return mpOwner; }

 private:
  XCharacter* mpOwner;
};
