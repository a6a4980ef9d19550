/*
 * Moves the driver along a closed track and keeps the caught robots in line behind it. Two timers
 * do the work: one lowers the speed, the other takes a step and then has the scene test for hits.
 * Speed is the shared state: SpeedUp() raises it, and at the resting value the driver and its
 * train stand. Reset() must run before a round, since it places the driver and starts both timers.
 */
#include "MiniGames/Thrumbo/ISThrumboDriver.h"

#include <cmath>

#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboObject.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISThrumboDriver::BuiltInClass("ISThrumboDriver", "XuiControl"));

constexpr float kAngleEpsilon = 0.001f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

void SetPosition(_XUIOBJ* h, ISThrumboScene::Vec3 const& v) {
  float const p[3] = {v.x, v.y, v.z};
  XuiElementSetPosition(h, p);
}

// The frame time comes in milliseconds: 16 gives 0.016 seconds.
float FrameSeconds() { return static_cast<float>(GThrumboCalls.FrameDeltaTime()) / 1000.0f; }

}  // namespace

std::int32_t ISThrumboDriver::OnInitResources() {
  _XUIOBJ* scene = Xui::XuiFindParent(m_hObj, ISThrumboScene::s_hClass);
  m_pScene = scene ? ISThrumboScene::FromHandle(scene) : nullptr;
  return XUI_S_OK;
}

std::int32_t ISThrumboDriver::OnDestroy() {
  XuiKillTimer(m_hObj, kDecayTimer);
  XuiKillTimer(m_hObj, kDriveTimer);
  return XUI_S_OK;
}

// The sum is capped at the terminal speed: with a top of 300, 280 plus 50 gives 300. Without a
// configuration the cap is 0, so the driver stays at rest.
void ISThrumboDriver::SpeedUp(float v) {
  float const top =
      ISThrumboScene::pThrumboConfig ? ISThrumboScene::pThrumboConfig->Param().ConstValue.TerminalSpeed : 0.0f;
  float const sum = m_fSpeed + v;
  m_fSpeed = sum >= top ? top : sum;
}

void ISThrumboDriver::StandTrain() {
  for (ISThrumboObject* robot : m_Train) robot->PlayStandVisual();
}

void ISThrumboDriver::StopDriver() {
  m_fSpeed = kRestSpeed;
  XuiKillTimer(m_hObj, kDriveTimer);
  XuiKillTimer(m_hObj, kDecayTimer);
  StandTrain();
}

// The stop comes first so that the old train is put into its standing visual before the list is
// cleared. Clearing drops the pointers only; the robots are not deleted here.
void ISThrumboDriver::Reset() {
  StopDriver();
  m_nSegment = 0;
  if (m_pScene && m_pScene->m_nTrackPointCount > 0) {
    m_Direction = m_pScene->m_Track[0].direction;
    SetPosition(m_hObj, m_pScene->m_Track[0].position);
  }
  PlayTurnVisual();
  m_Train.clear();
  XuiSetTimer(m_hObj, kDecayTimer, 0);
  XuiSetTimer(m_hObj, kDriveTimer, 0);
}

std::int32_t ISThrumboDriver::OnTimer(std::uint32_t id) {
  if (id == kDecayTimer) {
    if (m_fSpeed > kRestSpeed) {
      float const down =
          ISThrumboScene::pThrumboConfig ? ISThrumboScene::pThrumboConfig->Param().ConstValue.SpeedDown : 0.0f;
      // One decrease can take the speed below the resting value; the next decay tick lifts it
      // back.
      m_fSpeed -= down * FrameSeconds();
    } else {
      m_fSpeed = kRestSpeed;
    }
  } else if (id == kDriveTimer) {
    if (m_fSpeed > kRestSpeed) {
      MoveForward();
      if (m_pScene) m_pScene->CheckHit();
    } else {
      StandTrain();
    }
  }
  return XUI_S_OK;
}

void ISThrumboDriver::MoveForward() {
  if (m_fSpeed <= kRestSpeed || !m_pScene || m_pScene->m_nTrackPointCount < 2) return;
  std::vector<ISThrumboScene::PointInfo> const& track = m_pScene->m_Track;
  int const n = m_pScene->m_nTrackPointCount;
  // Segment i runs from point i to point i + 1, and the modulo closes the loop: with 4 points,
  // segment 3 leads to point 0. An index outside the track falls back to 0.
  int const i = m_nSegment >= 0 && m_nSegment < n ? m_nSegment : 0;
  ISThrumboScene::PointInfo const& cur = track[i];
  ISThrumboScene::PointInfo const& next = track[(i + 1) % n];
  Vec3 position = ISThrumboScene::Along(ISThrumboScene::PositionOf(m_hObj), cur.direction, m_fSpeed * FrameSeconds());
  Vec3 const past(position.x - next.position.x, position.y - next.position.y, position.z - next.position.z);
  // The point is passed when the vector from it to the new position runs the same way as the
  // segment. Heading along +x from 98 with a step of 5 towards a point at 100 gives 103, so the 3
  // left over are spent along the next direction and no distance is lost in the turn. One call
  // turns at one point at most.
  if (ISThrumboScene::SameDirection(ISThrumboScene::Unit(past), cur.direction)) {
    float const overshoot = ISThrumboScene::Distance(next.position, position);
    position = ISThrumboScene::Along(next.position, next.direction, overshoot);
    m_nSegment = (i + 1) % n;
    m_Direction = next.direction;
    PlayTurnVisual();
  }
  SetPosition(m_hObj, position);
  for (ISThrumboObject* robot : m_Train) robot->MoveForward(m_fSpeed);
  // The driving cue starts again only after it has ended, so steps do not pile up copies of it.
  if (!GThrumboCalls.IsSequencePlaying(ISThrumboScene::eCallerDriverMove)) {
    char const* cue =
        ISThrumboScene::pThrumboConfig ? ISThrumboScene::pThrumboConfig->Param().SoundSequence.DriverMove.c_str() : "";
    GThrumboCalls.PlaySequence(cue, ISThrumboScene::eCallerDriverMove, -1, ISThrumboScene::kPackage, 0, nullptr, 0);
  }
}

// Picks the visual from the heading in radians: 0 plays right, 1.57 front, pi left and 4.71 back.
// An angle that fits no range, such as a negative one, leaves the current visual alone.
void ISThrumboDriver::PlayTurnVisual() {
  float const a = ISThrumboScene::GetVectorRadian(m_Direction);
  char const* start = nullptr;
  char const* end = nullptr;
  if (std::fabs(a) < kAngleEpsilon) {
    start = "TurnRight", end = "EndTurnRight";
  } else if (a > kAngleEpsilon && a < kPi) {
    start = "TurnFront", end = "EndTurnFront";
  } else if (std::fabs(a - kPi) < kAngleEpsilon) {
    start = "TurnLeft", end = "EndTurnLeft";
  } else if (a > kPi && a < kTwoPi) {
    start = "TurnBack", end = "EndTurnBack";
  }
  if (start) GThrumboCalls.PlayVisualRange(m_hObj, start, nullptr, end);
}

// Adds a robot one width behind the train's last member, or behind the driver when the train is
// empty, and copies that one's direction and segment so both are on the same leg. With a width of
// 40 and the driver at x 100 heading along +x, the first robot lands at 60 and the second at 20.
void ISThrumboDriver::SetObjectBehind(ISThrumboObject* robot) {
  if (!robot) return;
  float const width = ISThrumboScene::pThrumboConfig
                          ? static_cast<float>(ISThrumboScene::pThrumboConfig->Param().ConstValue.ClankardWidth)
                          : 0.0f;
  Vec3 position, direction;
  int segment = 0;
  if (m_Train.empty()) {
    position = ISThrumboScene::PositionOf(m_hObj);
    direction = m_Direction;
    segment = m_nSegment;
  } else {
    ISThrumboObject const* last = m_Train.back();
    position = ISThrumboScene::PositionOf(last->m_hObj);
    direction = last->m_TrackDirection;
    segment = last->m_nSegment;
  }
  robot->m_TrackDirection = direction;
  robot->PlayWalkVisual();
  robot->m_nSegment = segment;
  SetPosition(robot->m_hObj, ISThrumboScene::Along(position, direction, -width));
  m_Train.push_back(robot);
  // A catch cue still playing from the previous robot is cut off, so each catch is heard from its
  // start.
  if (GThrumboCalls.IsSequencePlaying(ISThrumboScene::eCallerCatch))
    GThrumboCalls.StopSequence(0, ISThrumboScene::eCallerCatch, ISThrumboScene::kPackage);
  char const* cue =
      ISThrumboScene::pThrumboConfig ? ISThrumboScene::pThrumboConfig->Param().SoundSequence.CatchRobot.c_str() : "";
  GThrumboCalls.PlaySequence(cue, ISThrumboScene::eCallerCatch, -1, ISThrumboScene::kPackage, 0, nullptr, 0);
}

std::int32_t ISThrumboDriver::DispatchMessage(ISThrumboDriver* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_TIMER:
      // The timer's id is in the payload, so a message without one is ignored.
      return message->pvData ? self->OnTimer(static_cast<XUIMessageTimer*>(message->pvData)->nId) : XUI_S_OK;
    case XM_INIT_RESOURCES:
      return self->OnInitResources();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
