#pragma once
#include <cstdint>
#include <vector>

#include "MiniGames/Thrumbo/ISThrumboScene.h"

namespace IStage {

class ISThrumboObject;

// The driver of the bongo driving game: runs along the scene's closed track
// at a speed the bongos raise and time lowers, turns at the track points,
// pulls the train of caught robots and asks the scene's catch test after
// every step.
class ISThrumboDriver : public XuiObjectImplBase<ISThrumboDriver> {
 public:
  typedef ISThrumboScene::Vec3 Vec3;

  static constexpr std::uint32_t kDecayTimer = 103;
  static constexpr std::uint32_t kDriveTimer = 104;
  // The resting speed; at or below it the driver stands.
  static constexpr float kRestSpeed = 0.001f;

  Vec3 m_Direction;
  std::vector<ISThrumboObject*> m_Train;
  ISThrumboScene* m_pScene = nullptr;
  float m_fSpeed = kRestSpeed;
  std::int32_t m_nSegment = 0;

  static std::int32_t DispatchMessage(ISThrumboDriver* self, XUIMessage* message);
  std::int32_t OnDestroy();
  std::int32_t OnTimer(std::uint32_t id);
  std::int32_t OnInitResources();

  void SpeedUp(float v);
  void StopDriver();
  void Reset();
  void SetObjectBehind(ISThrumboObject* robot);
  bool IsDriverMove() const { return m_fSpeed > kRestSpeed; }
  void MoveForward();
  void PlayTurnVisual();

 private:
  void StandTrain();
};

}  // namespace IStage
