#pragma once
#include <cstdint>

#include "MiniGames/Thrumbo/ISThrumboScene.h"

namespace IStage {

// A robot of the bongo driving game. Free, it paces its own stretch of track
// back and forth, bouncing off other free robots and off a stopped driver;
// caught, it follows the track in the driver's train.
class ISThrumboObject : public XuiObjectImplBase<ISThrumboObject> {
 public:
  typedef ISThrumboScene::Vec3 Vec3;

  static constexpr std::uint32_t kWanderTimer = 105;
  static constexpr float kBounceStep = 2.0f;
  static constexpr float kDriverJump = 5.0f;

  Vec3 m_TrackDirection;
  std::int32_t m_nSegment = 0;
  std::int32_t m_bCaught = 0;
  ISThrumboScene* m_pScene = nullptr;
  float m_fSpeed = 0.0f;
  std::int32_t m_bStanding = 0;

  // The direction it paces in; set, it is set in the scene's list of walks
  // too.
  Vec3 const& WalkDirection() const { return m_WalkDirection; }
  void SetWalkDirection(Vec3 const& walk);

  // The robots' instances come from one block of memory, side by side: each
  // robot's step reads every other robot's walk, and instances scattered over
  // the heap cost a cache miss apiece.
  static std::int32_t CreateInstance(_XUIOBJ* level, void** out);
  static std::int32_t DestroyInstance(void* instance);

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISThrumboObject* self, XUIMessage* message);
  std::int32_t OnDestroy();
  std::int32_t OnTimer(std::uint32_t id);
  std::int32_t OnInitResources();

  void Reset();
  void ObjectGad();
  void MoveForward(float speed);
  void PlayWalkVisual();
  void PlayStandVisual();

 private:
  Vec3 m_WalkDirection;
};

}  // namespace IStage
