#pragma once
#include "GE2D/Map/TerrainInfo.h"

class Pet;
class XCharacter;

// The pet's steering: keeps it between its short and long distance behind
// the player's racer, lets it fall and run along the floor, and jumps over
// obstacles ahead. It moves the pet's box itself.
class AIBehavior {
 public:
  enum eState { eInAir = 0, eOnGround = 1 };

  virtual ~AIBehavior() = default;

  // Remembers the pet; true when its world has a racer to follow.
  bool init(Pet* pet);
  void update(float dt);
  // 1 on the ground, 0 in the air; lands the pet when it reaches a floor.
  int checkState(float dt);
  void updateState(float dt);
  // 1 when an obstacle in the look-ahead box started a jump.
  int obstacleAvoidance(float dt);

  int getState() const { return mState; }
  XCharacter* getTarget() const { return mTarget; }

 private:
  // The world's player when it is a character.
  XCharacter* resolveTarget() const;
  // The pet's speed for how the racer runs.
  float speed() const;
  void updateInAir(float dt);
  void updateOnGround(float dt);

  int mState = eInAir;
  Pet* mPet = nullptr;
  XCharacter* mTarget = nullptr;
  TerrainInfo mFloor;
};
