#pragma once
#include "BaseFramework/FSMState.h"
#include "GE2D/Map/TerrainInfo.h"

class XCharacter;

// Standing and walking on the floor: the pad's sideways command walks along
// the floor, up or down changes the depth layer, the action button and a
// scripted jump set their behaviour states; both speeds halve every frame.
class CPhxState_OnGround : public FSMState {
 public:
  static constexpr int kID = 1;
  static constexpr float kWalkSpeed = 100.0f;
  static constexpr float kLayerChangeTime = 0.5f;

  explicit CPhxState_OnGround(XCharacter* owner);

  // A landing with downward speed stops it and sets the landing state.
  void enter() override;
  void update(float dt) override;
  // 1 (stay) while the floor is within a unit and the character does not rise.
  int checkTransitions(float dt) override;

  const TerrainInfo& getFloorRecord() const { return mFloor; }

 private:
  XCharacter* mpOwner;
  // The floor of the last frame, merged with each new one.
  TerrainInfo mFloor;
};
