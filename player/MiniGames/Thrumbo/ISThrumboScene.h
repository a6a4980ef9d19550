#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"
#include "MiniGames/Base/MiniGameKeptInput.h"
#include "Xui/Core/XuiObjectImplBase.h"

class ThrumboConfig;
struct XUIMessageRender;
struct XUINotify;

namespace IStage {

class ISThrumboDriver;
class ISThrumboObject;

// The scene of the bongo driving game, a level above the mini-game host
// scene: it reads the game's configuration, builds the closed track from it,
// places the robots, and runs the game on its timers, the sequencer's
// notifications and its controls' notifications. What it leaves unhandled
// goes on to the host level, which still makes the (empty) game object.
class ISThrumboScene : public XuiObjectImplBase<ISThrumboScene> {
 public:
  typedef tMath::tVector<float, 3> Vec3;

  struct PointInfo {
    Vec3 position;
    Vec3 direction;  // unit vector toward the next point
  };

  enum eGameState { eRestart = 0, eCountDown = 1, ePlay = 2, eStop = 3, eExit = 4 };

  static constexpr std::uint32_t kCountDownTimer = 101;
  static constexpr std::uint32_t kFirstStartTimer = 102;
  static constexpr std::uint32_t kCountDownPeriod = 50;
  static constexpr std::uint32_t kFirstStartDelay = 1500;
  // The first round's robots are built ahead, a batch at a time, once the
  // scene's entry has settled and before the round starts: the frame that
  // starts it then only places and shows them.
  static constexpr std::uint32_t kBuildAheadTimer = 103;
  static constexpr std::uint32_t kBuildAheadDelay = 600;
  static constexpr std::uint32_t kBuildAheadPeriod = 50;
  static constexpr int kRobotsBuiltATick = 150;
  static constexpr int kPackage = 2;
  // Robots are spaced 900 / count pixels apart along the track; more than
  // this many would all stand on one spot.
  static constexpr int kMaxRobots = 900;

  enum eCaller {
    eCallerOnce = 0,
    eCallerLeftBongo = 1,
    eCallerRightBongo = 2,
    eCallerDriverMove = 3,
    eCallerCatch = 4,
    eCallerTutorial = 5,
    eCallerMusic = 6
  };

  static ThrumboConfig* pThrumboConfig;

  ISThrumboDriver* m_pDriver = nullptr;
  _XUIOBJ* m_h321Go = nullptr;
  _XUIOBJ* m_hTimesUp = nullptr;
  _XUIOBJ* m_hYouWin = nullptr;
  _XUIOBJ* m_hContinue = nullptr;
  _XUIOBJ* m_hRetry = nullptr;
  _XUIOBJ* m_hCountDownTime = nullptr;
  _XUIOBJ* m_hScore = nullptr;
  // The result cards' count of the robots aboard (a label, may be absent).
  _XUIOBJ* m_hCardCount = nullptr;
  _XUIOBJ* m_hObjectGroup = nullptr;
  std::vector<ISThrumboObject*> m_Objects;
  // Each robot's walk, in m_Objects' order, kept by the robots' own
  // SetWalkDirection: every robot's step reads every other robot's walk, and
  // in one small block they stay in the processor's cache where the robots'
  // instances do not.
  std::vector<Vec3> m_Walks;
  // Robots built ahead for the first round, out of the tree and still until
  // they are placed.
  std::vector<_XUIOBJ*> m_Ahead;
  std::size_t m_nAheadTaken = 0;
  float m_fLastFrameTime = 0.0f;
  float m_fRemainingTime = 0.0f;
  std::int32_t m_nLeftBongoIndex = 0;
  std::int32_t m_nRightBongoIndex = 0;
  std::vector<PointInfo> m_Track;
  std::int32_t m_nTrackPointCount = 0;
  // From "Go!" to the round's end: only then do the bongos drive and the
  // driver catch. A round's end is final, whether its time ran out or its
  // last robot was caught; a retry starts the next one afresh.
  bool m_bInPlay = false;
  // From a restart to "Go!": the tutorial's card and the countdown, whose
  // bongo beats the one rule of every game keeps for the start of play.
  bool m_bWaiting = false;
  MiniGameKeptInput m_KeptInput;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISThrumboScene* self, XUIMessage* message);

  std::int32_t OnSetMiniGameParams(XUIMessage* message);
  std::int32_t OnMouseDown();
  std::int32_t OnTimer(std::uint32_t id);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnDestroy();
  std::int32_t OnNotifyPress(XUINotify* notify);
  std::int32_t OnNotifyPressRelease(XUINotify* notify);
  std::int32_t OnInitResources();
  std::int32_t OnSequencerStateChanged(XUIMessage* message);

  void GameStateTransfer(int state);
  // A beat of a bongo in play: its cue, in turn, and the driver sped up.
  void Beat(bool left);
  void ReStartGame();
  void Play321Go();
  void StartGame();
  void StopGame();
  // Builds the track from the text of "ConstValue.TrackInfo".
  void MakeTrackInfo(std::string const& text);
  void RandomObjectPostion();
  _XUIOBJ* CreateObject();
  // A robot in the object group, one built ahead if there is one.
  _XUIOBJ* TakeObject();
  void BuildAhead();
  void DestroyAhead();

  // The robot the moving driver catches now (its index), or -1.
  int CheckHit();
  ISThrumboDriver* HittedDriver(ISThrumboObject* robot);
  ISThrumboObject* HittedOtherObject(ISThrumboObject* robot);
  void NotifyTimelineEnd(_XUIOBJ* control);

  // The robots the game places (the configured count, at most kMaxRobots).
  int RobotCount() const;

  // The angle of a direction in [0, 2pi]: acos(x / length), plus pi for y < 0.
  static float GetVectorRadian(Vec3 const& v);
  static Vec3 Unit(Vec3 const& v);
  static float Distance(Vec3 const& a, Vec3 const& b);
  // Equal within 1e-6 in every component; inline, as the robots' reach test
  // asks it of every pair of robots each frame.
  static bool SameDirection(Vec3 const& a, Vec3 const& b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
  }
  static Vec3 Along(Vec3 const& from, Vec3 const& direction, float distance);

  // The element position and size of a level.
  static Vec3 PositionOf(_XUIOBJ* h);
  static void SizeOf(_XUIOBJ* h, float& width, float& height);

 private:
  int* TutorialSeenWord();
  void PlayMusic();
};

}  // namespace IStage
