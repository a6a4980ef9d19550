#pragma once
#include "AudioSystem/WembSoundTypes.h"
#include "GE2D/GameObjects/XEntity.h"

namespace WembSound {
class WembSoundFXInstance;
}  // namespace WembSound

// Everything of a world that walks, jumps, drives or rides. To the entity it
// adds a physics-state machine (in the air, on the ground, in water), a
// default player controller with its own action script, its table of allowed
// state changes, collision with blocking obstacles that tells each obstacle
// hit at once, a floor query that also stands on obstacles, a camera focus
// that looks ahead, and the translation of scripted moves. Most operations
// are hooks for the games; these are the defaults.
class XCharacter
    : public TypeInfoSupport<XCharacter, XEntity, Tag_Concrete_Class, DefaultObjectCreater<XCharacter>, 0> {
 public:
  // The size of the shared transition table.
  static constexpr unsigned kStateCount = 34;
  // Physics states during which the character meets nothing.
  static constexpr int kFirstReservedPhysicsState = 4;
  static constexpr int kLastReservedPhysicsState = 6;

  static void InitializeHook();

  // The entity's result: a character without its sprite is removed by its
  // maker instead of living without a physics machine.
  int initialize(const XInitialParams* params) override;
  void render() override { XEntity::render(); }
  void update(float dt) override { XEntity::update(dt); }
  // XGM_Wait replaces the script with a wait; every other type is the
  // entity's.
  bool dealMessage(const XGameMsg& msg) override;
  float getGravity() override { return mGravity; }
  void setCameraForcus(XCamera& camera) override;
  // Also during a timed state 10.
  int changeDirection(eDirection direction) override;
  bool isEntityCollisionNeedDetect(const XEntity* other, unsigned* layer) const override;
  using XEntity::isEntityCollisionNeedDetect;
  bool isTerrainCollisionNeedDetect(unsigned layer) const override;
  // States of 34 and above lie outside the table and are refused.
  int getStateTransitionInfo(unsigned from, unsigned to) override;
  bool SCMoveCmd_translating(const ScriptCtrData& command, XCtrCmd& out) override;
  // Obstacles, then the camera, then the terrain, always all three.
  int detectCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) override;
  int initialIndividuality() override;
  // The entity's floor with the tops of the blocking obstacles of the box's
  // cell between the terrain and the dynamic terrains.
  void getFloorInfo(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                    TerrainInfo* previous, TerrainInfo* result) override;

  virtual bool detectTerrainCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data);
  virtual bool detectCameraCollision(const tMath::tAABB<float, 2>&, XCollisionData*) { return false; }
  virtual bool detectEntityCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data);
  virtual bool isInvincible() const { return false; }
  virtual void setInvincible(bool) {}
  virtual void setSpeedUp(bool) {}
  virtual bool HandleSpeechEvent(const WembSound::WembSoundFXInstance*, WembSound::eSFXCallbackMsgType) { return true; }

  template <class Archive>
  void Serialize(Archive&) {}

  FSMMachine* getPhysicsMachine() const { return mpPhysicsMachine; }
  // -1 before the machine's first update.
  int getPhysicsStateID() const;
  bool isInReservedPhysicsState() const;

  float mGravity = 0;
  float mRunSpeed = 0;
  float mJumpSpeedY = 0;
  float mColliedSpeedReduce = 0;
  // Camera look-ahead below 2, at 2 and at 3 units a frame.
  float mCameraOffsetSlow = 0;
  float mCameraOffsetMedium = 0;
  float mCameraOffsetFast = 0;
};
