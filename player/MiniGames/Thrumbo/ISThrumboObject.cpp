/*
 * Moves a robot along the scene's track and picks the visual that fits its heading.
 * OnInitResources finds the scene, and Reset takes the speed and starts the wander timer. Its
 * ticks run ObjectGad while the robot is free; once caught, MoveForward carries it round the track
 * instead. Both read the track through m_pScene and do nothing while that is null. The walk
 * direction is held twice, here and in the scene's list, so changes to it go through
 * SetWalkDirection.
 */
#include "MiniGames/Thrumbo/ISThrumboObject.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Base/FXMemoryPool_Simple.h"

#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboDriver.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISThrumboObject::BuiltInClass("ISThrumboObject", "XuiControl"));

constexpr float kAngleEpsilon = 0.001f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kTwoPi = 6.2831855f;

typedef ISThrumboScene::Vec3 Vec3;

struct Range {
  char const* mStart;
  char const* mEnd;
};

struct AngleRow {
  Range mStand;
  Range mWalk;
};

// The eight directions, in the order the angle runs round: exact ones, then
// the span up to the next.
constexpr AngleRow kRows[8] = {
    {{"StandRight", "EndStandRight"}, {"WalkRight", "EndWalkRight"}},
    {{"StandFrontRight", "EndStandFrontRight"}, {"WalkFrontRight", "EndWalkFrontRight"}},
    {{"StandFront", "EndStandFront"}, {"WalkFront", "EndWalkFront"}},
    {{"StandFrontLeft", "EndStandFrontLeft"}, {"WalkFrontLeft", "EndWalkFrontLeft"}},
    {{"StandLeft", "EndStandLeft"}, {"WalkLeft", "EndWalkLeft"}},
    {{"StandBackLeft", "EndStandBackLeft"}, {"WalkBackLeft", "EndWalkBackLeft"}},
    {{"StandBack", "EndStandBack"}, {"WalkBack", "EndWalkBack"}},
    {{"StandBackRight", "EndStandBackRight"}, {"WalkBackRight", "EndWalkBackRight"}},
};

// Turns a direction into its row by angle, with y pointing down the screen: (0, 1) gives pi/2 and
// the Front row, (0.6, 0.8) gives 0.93 and FrontRight, (0.6, -0.8) gives 5.36 and BackRight. A
// direction without length has the angle -1, which fits no row, so callers must expect null and
// then leave the visual as it is.
AngleRow const* RowOf(Vec3 const& direction) {
  float const a = ISThrumboScene::GetVectorRadian(direction);
  if (std::fabs(a) < kAngleEpsilon) return &kRows[0];
  if (a > kAngleEpsilon && a < kHalfPi) return &kRows[1];
  if (std::fabs(a - kHalfPi) < kAngleEpsilon) return &kRows[2];
  if (a > kHalfPi && a < kPi) return &kRows[3];
  if (std::fabs(a - kPi) < kAngleEpsilon) return &kRows[4];
  if (a > kPi && a < kThreeHalfPi) return &kRows[5];
  if (std::fabs(a - kThreeHalfPi) < kAngleEpsilon) return &kRows[6];
  if (a > kThreeHalfPi && a < kTwoPi) return &kRows[7];
  return nullptr;
}

Vec3 Reversed(Vec3 const& v) { return Vec3(-v.x, -v.y, -v.z); }

void SetPosition(_XUIOBJ* h, Vec3 const& v) {
  float const p[3] = {v.x, v.y, v.z};
  XuiElementSetPosition(h, p);
}

// Room for a game's robots and, while a restart's old ones wait for the
// destroy queue, as many again; more come from the heap.
constexpr unsigned kPooledRobots = 2 * ISThrumboScene::kMaxRobots;

// The pool's contains is made public because DestroyInstance has to tell a pooled robot from one
// on the heap.
struct RobotPool : FXMemoryPool_Simple {
  RobotPool() : FXMemoryPool_Simple(sizeof(ISThrumboObject), kPooledRobots) {}
  using FXMemoryPool_Simple::contains;
};

// Made with the first robot and released with the last; a plain pointer, so
// that no destructor at exit releases it under a robot still standing.
RobotPool* gPool = nullptr;

// The frame's milliseconds as seconds, so that speeds are per second: a 20 ms frame at speed 50
// moves a robot by 1.
float FrameSeconds() { return static_cast<float>(GThrumboCalls.FrameDeltaTime()) / 1000.0f; }

}  // namespace

// Tries the pool first and falls back to the heap when the pool is full or could not be made. The
// handle is stored before OnCreate runs, and out stays null on failure.
std::int32_t ISThrumboObject::CreateInstance(_XUIOBJ* level, void** out) {
  *out = nullptr;
  if (!gPool) gPool = new (std::nothrow) RobotPool;
  void* block = gPool ? gPool->Malloc() : nullptr;
  if (!block) block = XuiAllocTaggedFunc(sizeof(ISThrumboObject), __FILE__, "CreateInstance", __LINE__);
  if (!block) return XUI_E_OUTOFMEMORY;
  static_assert(alignof(ISThrumboObject) <= FXMemoryPool::kBlockAlign, "a pool block must hold a robot");
  ISThrumboObject* robot = new (block) ISThrumboObject();
  robot->m_hObj = level;
  robot->OnCreate();
  *out = robot;
  return XUI_S_OK;
}

// The destructor is called by hand because the robot was built in place; its memory then goes back
// to wherever it came from. Heap robots do not count as blocks in use, so the pool may go while
// some of them still stand, and the next CreateInstance makes a new one.
std::int32_t ISThrumboObject::DestroyInstance(void* instance) {
  ISThrumboObject* robot = static_cast<ISThrumboObject*>(instance);
  robot->~ISThrumboObject();
  if (gPool && gPool->contains(robot)) {
    gPool->Free(robot);
    if (gPool->getBlocksInUse() == 0) {
      delete gPool;
      gPool = nullptr;
    }
  } else {
    XuiFree(robot);
  }
  return XUI_S_OK;
}

std::int32_t ISThrumboObject::OnCreate() {
  m_bStanding = 0;
  return XUI_S_OK;
}

// The scene is searched for among the parents, so the robot must already hang in the tree when
// this message arrives; CreateObject sees to that.
std::int32_t ISThrumboObject::OnInitResources() {
  _XUIOBJ* scene = Xui::XuiFindParent(m_hObj, ISThrumboScene::s_hClass);
  m_pScene = scene ? ISThrumboScene::FromHandle(scene) : nullptr;
  Reset();
  return XUI_S_OK;
}

std::int32_t ISThrumboObject::OnDestroy() {
  XuiKillTimer(m_hObj, kWanderTimer);
  return XUI_S_OK;
}

// Also called by TakeObject, to start the pacing of a robot that was built ahead and had its timer
// stopped. Without a configuration the speed is 0 and the robot stays in place.
void ISThrumboObject::Reset() {
  m_bCaught = 0;
  m_fSpeed =
      ISThrumboScene::pThrumboConfig ? ISThrumboScene::pThrumboConfig->Param().ConstValue.ClankardGadSpeed : 0.0f;
  XuiSetTimer(m_hObj, kWanderTimer, 0);
}

std::int32_t ISThrumboObject::OnTimer(std::uint32_t id) {
  if (id == kWanderTimer && !m_bCaught) ObjectGad();
  return XUI_S_OK;
}

// One pacing step: advance, turn at the end of the segment, then bounce off another robot or else
// off a standing driver. The new position is stored last, so both hit tests measure from where the
// robot stood before this step.
void ISThrumboObject::ObjectGad() {
  if (!m_pScene || m_pScene->m_nTrackPointCount < 2) return;
  int const n = m_pScene->m_nTrackPointCount;
  int const i = m_nSegment >= 0 && m_nSegment < n ? m_nSegment : 0;
  bool const forward = ISThrumboScene::SameDirection(m_WalkDirection, m_TrackDirection);
  // Walking with the track it heads for the segment's end, against it for its start: on segment 3
  // of 4 that is point 0 or point 3.
  Vec3 const target = m_pScene->m_Track[forward ? (i + 1) % n : i].position;
  Vec3 position = ISThrumboScene::Along(ISThrumboScene::PositionOf(m_hObj), m_WalkDirection, m_fSpeed * FrameSeconds());
  // The robot has passed the target when the way from target to robot points along its walk.
  // Walking right to x = 100, it turns at 102, where that way is (1, 0), but not at 98, where it
  // is (-1, 0).
  Vec3 const past(position.x - target.x, position.y - target.y, position.z - target.z);
  if (ISThrumboScene::SameDirection(ISThrumboScene::Unit(past), m_WalkDirection)) {
    SetWalkDirection(Reversed(m_WalkDirection));
    PlayWalkVisual();
  }
  // Both robots turn and each takes a step of kBounceStep in its new direction. Both are placed
  // here, so the driver is not looked at in this step.
  if (ISThrumboObject* other = m_pScene->HittedOtherObject(this)) {
    other->SetWalkDirection(Reversed(other->m_WalkDirection));
    other->PlayWalkVisual();
    SetWalkDirection(Reversed(m_WalkDirection));
    PlayWalkVisual();
    position = ISThrumboScene::Along(position, m_WalkDirection, kBounceStep);
    Vec3 const there =
        ISThrumboScene::Along(ISThrumboScene::PositionOf(other->m_hObj), other->m_WalkDirection, kBounceStep);
    SetPosition(m_hObj, position);
    SetPosition(other->m_hObj, there);
    return;
  }
  // A moving driver turns no robot: it is meant to run into them, and CheckHit does the catching.
  ISThrumboDriver* driver = m_pScene->HittedDriver(this);
  if (driver && !driver->IsDriverMove()) {
    SetWalkDirection(Reversed(m_WalkDirection));
    PlayWalkVisual();
    position = ISThrumboScene::Along(position, m_WalkDirection, kDriverJump);
  }
  SetPosition(m_hObj, position);
}

void ISThrumboObject::SetWalkDirection(Vec3 const& walk) {
  m_WalkDirection = walk;
  if (!m_pScene) return;
  // Searched from the end: a robot just placed is the last.
  std::vector<ISThrumboObject*> const& robots = m_pScene->m_Objects;
  // While RandomObjectPostion places a robot it is not in the list yet, so nothing is found and
  // the walk is appended there instead. The shorter of the two sizes keeps the index valid for
  // both lists.
  for (std::size_t k = std::min(robots.size(), m_pScene->m_Walks.size()); k-- > 0;) {
    if (robots[k] == this) {
      m_pScene->m_Walks[k] = walk;
      return;
    }
  }
}

void ISThrumboObject::MoveForward(float speed) {
  if (!m_pScene || m_pScene->m_nTrackPointCount < 2) return;
  int const n = m_pScene->m_nTrackPointCount;
  int const i = m_nSegment >= 0 && m_nSegment < n ? m_nSegment : 0;
  ISThrumboScene::PointInfo const& cur = m_pScene->m_Track[i];
  ISThrumboScene::PointInfo const& next = m_pScene->m_Track[(i + 1) % n];
  Vec3 position = ISThrumboScene::Along(ISThrumboScene::PositionOf(m_hObj), cur.direction, speed * FrameSeconds());
  Vec3 const past(position.x - next.position.x, position.y - next.position.y, position.z - next.position.z);
  // What the step runs past the corner is carried into the next segment: with the corner at 100
  // and the robot at 103, it ends 3 along the new direction.
  if (ISThrumboScene::SameDirection(ISThrumboScene::Unit(past), cur.direction)) {
    float const overshoot = ISThrumboScene::Distance(next.position, position);
    position = ISThrumboScene::Along(next.position, next.direction, overshoot);
    // Segment and direction change together, and before the visual is played, since a caught
    // robot's visual is chosen by m_TrackDirection.
    m_nSegment = (i + 1) % n;
    m_TrackDirection = next.direction;
    PlayWalkVisual();
  }
  // PlayWalkVisual clears m_bStanding, so after a stop the walk is started once and not again at
  // each step.
  if (m_bStanding) PlayWalkVisual();
  SetPosition(m_hObj, position);
}

void ISThrumboObject::PlayStandVisual() {
  if (m_bStanding) return;
  if (AngleRow const* row = RowOf(m_TrackDirection))
    GThrumboCalls.PlayVisualRange(m_hObj, row->mStand.mStart, nullptr, row->mStand.mEnd);
  m_bStanding = 1;
}

void ISThrumboObject::PlayWalkVisual() {
  // A caught robot faces along the track; a free one may be pacing against it, so its own walk
  // decides.
  if (AngleRow const* row = RowOf(m_bCaught ? m_TrackDirection : m_WalkDirection))
    GThrumboCalls.PlayVisualRange(m_hObj, row->mWalk.mStart, nullptr, row->mWalk.mEnd);
  m_bStanding = 0;
}

std::int32_t ISThrumboObject::DispatchMessage(ISThrumboObject* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_TIMER: {
      if (!message->pvData) return XUI_S_OK;
      std::uint32_t const id = static_cast<XUIMessageTimer*>(message->pvData)->nId;
      // The wander timer is the robot's own: the levels below have nothing
      // to do with it, and 900 robots' messages need not walk them.
      if (id == kWanderTimer) message->bHandled = 1;
      return self->OnTimer(id);
    }
    case XM_INIT_RESOURCES:
      return self->OnInitResources();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
