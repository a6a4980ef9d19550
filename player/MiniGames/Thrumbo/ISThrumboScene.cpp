/*
 * Runs the game's rounds: it reads the track, places the robots, counts down the time and judges
 * the catches. The first-start timer begins a restart, the end of the tutorial's sound starts the
 * countdown, the end of the countdown's timeline starts play, and CheckHit or the countdown timer
 * stops it. GameStateTransfer carries out these steps, while m_bInPlay and m_bWaiting hold the
 * phase. m_Objects and m_Walks run in parallel, one entry per placed robot. The parameters must
 * arrive before OnInitResources, which builds the track from the configuration.
 */
#include "MiniGames/Thrumbo/ISThrumboScene.h"

#include "MiniGames/Thrumbo/ThrumboDescription.h"
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Base/Math/float/tMath.h"
#include "Base/tStringID.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSequencerMessages.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/Thrumbo/ISThrumboCalls.h"
#include "MiniGames/Thrumbo/ISThrumboDriver.h"
#include "MiniGames/Thrumbo/ISThrumboGroup.h"
#include "MiniGames/Thrumbo/ISThrumboObject.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiPointerPick.h"

namespace IStage {

// Shared with the robots, which read their speed from it. The scene owns it: OnCreate makes it and
// OnDestroy deletes it and sets it back to null.
ThrumboConfig* ISThrumboScene::pThrumboConfig = nullptr;

namespace {

ISClassRegistration const kClass(ISThrumboScene::BuiltInClass("ISThrumboScene", "ISMiniGameScene"));

constexpr float kEpsilon = 1e-6f;
[[maybe_unused]] constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The robots share this many pixels of track, whatever their count.
constexpr float kPlacementLength = 900.0f;

// Gives an empty string in place of null, so that IsId can compare the result whatever the handle
// is.
char const* IdOf(_XUIOBJ* h) {
  char const* id = h ? Xui::XuiObjectId(h) : nullptr;
  return id ? id : "";
}

bool IsId(_XUIOBJ* h, char const* id) { return std::string(IdOf(h)) == id; }

void SendShowState(_XUIOBJ* h, std::int32_t show) {
  if (!h) return;
  XUIMessage message;
  XUIMessageShowState payload;
  XuiMessageShowState(&message, &payload, XM_SET_SHOW_STATE, show);
  XuiSendMessage(XuiGetOuter(h), &message);
}

void SetSlider(_XUIOBJ* h, std::int32_t percent) {
  if (h) XuiSliderSetValue(h, percent);
}

// The robots aboard, in words on the result cards beside the goal's.
void ShowCount(_XUIOBJ* label, std::size_t count) {
  char text[16];
  std::snprintf(text, sizeof text, "%zu", count);
  ISSendControlText(label, text);
}

void PlayRange(_XUIOBJ* control, char const* start, char const* end) {
  if (control) GThrumboCalls.PlayVisualRange(control, start, nullptr, end);
}

// A result visual stays on its last frame after its round, and the scene's
// timeline shows both at every stop: the other round's card is hidden, so
// that a time-up after a win never shows the win's card, nor the reverse.
void ShowResult(_XUIOBJ* result, _XUIOBJ* other) {
  SendShowState(other, 0);
  SendShowState(result, 1);
}

// A percentage of a part of a whole, truncated; 0 for a whole that is not
// positive (a configuration without it).
std::int32_t Percent(float part, float whole) {
  // Written as a negation so that a whole that is not a number is turned away as well. For valid
  // input, 45.5 of 60 gives 75 and 1 of 3 gives 33.
  if (!(whole > 0.0f)) return 0;
  float const percent = part / whole * 100.0f;
  // Converting a float that an int cannot hold is undefined, so values far out of range, and those
  // that are no number, become 0.
  if (!(percent > -1e9f && percent < 1e9f)) return 0;
  return static_cast<std::int32_t>(percent);
}

// Const and Cues do not check the pointer: they may be called only between OnCreate and OnDestroy.
ThrumboConfig::ConfigParam_ConstValue const& Const() { return ISThrumboScene::pThrumboConfig->Param().ConstValue; }
ThrumboConfig::ConfigParam_SoundSequence const& Cues() { return ISThrumboScene::pThrumboConfig->Param().SoundSequence; }

// The first walk from `it` that is not `walk`; a loop of its own, without a
// call, so that `walk` stays in registers while it runs over every robot.
[[gnu::noinline]] ISThrumboScene::Vec3 const* NextWalkingOtherwise(ISThrumboScene::Vec3 const* it,
                                                                   ISThrumboScene::Vec3 const* end,
                                                                   ISThrumboScene::Vec3 const walk) {
  while (it != end && ISThrumboScene::SameDirection(*it, walk)) ++it;
  return it;
}

}  // namespace

ISThrumboScene::Vec3 ISThrumboScene::Unit(Vec3 const& v) {
  float const length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A vector without length has no direction; this avoids dividing by zero.
  if (!(length > 0.0f)) return Vec3();
  return Vec3(v.x / length, v.y / length, v.z / length);
}

float ISThrumboScene::Distance(Vec3 const& a, Vec3 const& b) {
  float const dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

ISThrumboScene::Vec3 ISThrumboScene::Along(Vec3 const& from, Vec3 const& direction, float distance) {
  return Vec3(from.x + direction.x * distance, from.y + direction.y * distance, from.z + direction.z * distance);
}

// Upward directions (y < 0) lie in (pi, 2pi), measured the same way round as
// the downward ones, so that up-right reads as back-right.
float ISThrumboScene::GetVectorRadian(Vec3 const& v) {
  float const length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // An angle no direction can have, so that RowOf finds no row for it.
  if (!(length > 0.0f)) return -1.0f;
  // Rounding can push the quotient slightly past 1, where acos would give no number.
  float const a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.x / length)));
  // acos alone cannot tell up from down: (0, 1) and (0, -1) both give 1.571, and the second
  // becomes 6.283 - 1.571 = 4.712.
  return v.y < 0.0f ? kTwoPi - a : a;
}

ISThrumboScene::Vec3 ISThrumboScene::PositionOf(_XUIOBJ* h) {
  float p[3] = {};
  if (h) XuiElementGetPosition(h, p);
  return Vec3(p[0], p[1], p[2]);
}

void ISThrumboScene::SizeOf(_XUIOBJ* h, float& width, float& height) {
  width = height = 0.0f;
  if (h) XuiElementGetBounds(h, &width, &height);
}

// The configured count, held between 0 and kMaxRobots. Placing, building ahead, the score and the
// win all go by this number, so they agree on when the train is full.
int ISThrumboScene::RobotCount() const {
  int const n = pThrumboConfig ? Const().ClankardCount : 0;
  return n < 0 ? 0 : (n > kMaxRobots ? kMaxRobots : n);
}

// The configuration is still empty here; OnSetMiniGameParams fills it once the path is known.
std::int32_t ISThrumboScene::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISThrumboScene, &ISThrumboScene::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  delete pThrumboConfig;
  pThrumboConfig = new ThrumboConfig;
  GThrumboCalls.LoadSequencerPackage(kPackage);
  return XUI_S_OK;
}

std::int32_t ISThrumboScene::OnSetMiniGameParams(XUIMessage* message) {
  ISMessageMiniGameParams const* params = ISMiniGameParamsOf(message);
  std::string const path = params ? params->m_Params.configFile : std::string();
  if (path.empty()) {
    Xui::XuiTrace("[ISThrumboScene] no \"ConfigFilePath\": the game runs without its configuration\n");
    return XUI_S_OK;
  }
  // A configuration already loaded is kept, so a repeated message does not load it again under a
  // running game.
  if (pThrumboConfig && !pThrumboConfig->IsLoaded()) pThrumboConfig->LoadConfigParam(path.c_str());
  return XUI_S_OK;
}

// Reads points written as "x,y;", each closed by its semicolon; a last pair without one is
// dropped. Characters other than digits and the two separators are skipped, so a minus sign has no
// effect. "100,50;300,50;300,200;" gives three points with the directions (1, 0), (0, 1) and, back
// to the first, (-0.8, -0.6).
void ISThrumboScene::MakeTrackInfo(std::string const& text) {
  std::vector<Vec3> points;
  std::string digits;
  float x = 0.0f;
  for (char const c : text) {
    if (c == ',') {
      x = static_cast<float>(std::atoi(digits.c_str()));
      digits.clear();
    } else if (c == ';') {
      Vec3 const point(x, static_cast<float>(std::atoi(digits.c_str())), 0.0f);
      digits.clear();
      // A point on top of the one before it gives a segment without a
      // direction, on which driving and placing would never get anywhere.
      if (!points.empty() && points.back() == point) continue;
      points.push_back(point);
    } else if (c >= '0' && c <= '9') {
      // More digits than an int holds would overflow atoi; nine are plenty
      // for scene pixels.
      if (digits.size() < 9) digits += c;
    }
  }
  while (points.size() > 1 && points.back() == points.front()) points.pop_back();
  m_Track.clear();
  if (points.size() < 2) {
    if (!text.empty()) Xui::XuiTrace("[ISThrumboScene] track \"%s\" has fewer than two points\n", text.c_str());
    // With a count below two, pacing, driving in the train, placing and building ahead all return
    // at once, so the modulo by this count is not reached.
    m_nTrackPointCount = 0;
    return;
  }
  // The track is a closed loop: the last point's direction leads to the first. This is why a last
  // point equal to the first was dropped above; it would have had no direction.
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vec3 const& next = points[(i + 1) % points.size()];
    Vec3 const d(next.x - points[i].x, next.y - points[i].y, next.z - points[i].z);
    m_Track.push_back(PointInfo{points[i], Unit(d)});
  }
  m_nTrackPointCount = static_cast<std::int32_t>(m_Track.size());
}

std::int32_t ISThrumboScene::OnInitResources() {
  MakeTrackInfo(pThrumboConfig ? Const().TrackInfo : std::string());
  _XUIOBJ* const scene = XuiGetOuter(m_hObj);
  _XUIOBJ* driver = Xui::XuiFindChildAll(scene, nullptr, ISThrumboDriver::s_hClass);
  m_pDriver = driver ? ISThrumboDriver::FromHandle(driver) : nullptr;
  // The driver stays hidden until ReStartGame shows it.
  if (m_pDriver) {
    SendShowState(m_pDriver->m_hObj, 0);
  } else {
    Xui::XuiTrace("[ISThrumboScene] the scene has no driver\n");
  }
  // A child that is not found leaves a null handle. SendShowState, SetSlider and PlayRange pass
  // over null, so a scene without one of these parts still runs.
  _XUICLASS* const control = Xui::XuiControl::s_hClass;
  m_h321Go = Xui::XuiFindChildAll(scene, "321Go", control);
  m_hTimesUp = Xui::XuiFindChildAll(scene, "TimesUp", control);
  m_hYouWin = Xui::XuiFindChildAll(scene, "YouWin", control);
  m_hContinue = Xui::XuiFindChildAll(scene, "Continue", control);
  m_hRetry = Xui::XuiFindChildAll(scene, "Retry", control);
  m_hCountDownTime = Xui::XuiFindChildAll(scene, "CountDownTime", Xui::XuiSlider::s_hClass);
  m_hScore = Xui::XuiFindChildAll(scene, "Score", Xui::XuiSlider::s_hClass);
  m_hCardCount = Xui::XuiFindChildAll(scene, "CardCount", Xui::XuiLabel::s_hClass);
  m_hObjectGroup = Xui::XuiFindChildAll(scene, "ObjectGroup", ISThrumboGroup::s_hClass);
  if (!m_hObjectGroup) Xui::XuiTrace("[ISThrumboScene] the scene has no \"ObjectGroup\"\n");
  // The tutorial's card covers the field from the scene's first frame; its
  // rule and the robots come with the first start.
  GThrumboCalls.PlayTimeline(scene, "321GoBegin", "321GoEnd", 1, 0);
  XuiSetTimer(m_hObj, kFirstStartTimer, kFirstStartDelay);
  // Building robots ahead uses the time until the first start, so that the restart has fewer of
  // them to make in one step.
  XuiSetTimer(m_hObj, kBuildAheadTimer, kBuildAheadDelay);
  m_nLeftBongoIndex = m_nRightBongoIndex = 0;
  return XUI_S_OK;
}

void ISThrumboScene::PlayMusic() {
  // The scene's handle goes along here and with the tutorial, the two sounds whose end
  // OnSequencerStateChanged acts on; the other cues pass none.
  GThrumboCalls.PlaySequence(Cues().BackgroundMusic.c_str(), eCallerMusic, 0, kPackage, 0, XuiGetOuter(m_hObj), 1);
}

std::int32_t ISThrumboScene::OnTimer(std::uint32_t id) {
  if (!pThrumboConfig) return XUI_S_OK;
  // Fires once for the scene's life: later rounds are started by the Retry button.
  if (id == kFirstStartTimer) {
    GameStateTransfer(eRestart);
    PlayMusic();
    XuiKillTimer(m_hObj, kFirstStartTimer);
    return XUI_S_OK;
  }
  if (id == kBuildAheadTimer) {
    BuildAhead();
    return XUI_S_OK;
  }
  if (id != kCountDownTimer) return XUI_S_OK;
  float const now = static_cast<float>(GThrumboCalls.FrameTotalTime());
  // Frame times are in milliseconds, the remaining time in seconds. The elapsed part is measured
  // and not taken from the timer's period, so late ticks do not stretch the round.
  float const elapsed = now - m_fLastFrameTime;
  m_fLastFrameTime = now;
  m_fRemainingTime -= elapsed / 1000.0f;
  SetSlider(m_hCountDownTime, Percent(m_fRemainingTime, static_cast<float>(Const().TotalTime)));
  if (m_fRemainingTime < 0.0f) {
    // The stop comes before the card: its timeline shows both result cards, and ShowResult then
    // hides the wrong one.
    GameStateTransfer(eStop);
    ShowResult(m_hTimesUp, m_hYouWin);
    PlayRange(m_hTimesUp, "TimeUp", "TimeUpEnd");
    GThrumboCalls.PlaySequence(Cues().TimesUp.c_str(), eCallerOnce, 2, kPackage, 0, nullptr, 0);
    XuiKillTimer(m_hObj, kCountDownTimer);
  }
  return XUI_S_OK;
}

// Gives the address of the word inside the archive's data, so that Play321Go can set it and
// OnMouseDown can read it through the same call.
int* ISThrumboScene::TutorialSeenWord() {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  return &mess->mWord[ArchiveMess::eWord_MiniGameTutorial3];
}

// Stores no state of its own and does not check which step came before: each call simply carries
// out the step named, so callers must ask for it at the right moment.
void ISThrumboScene::GameStateTransfer(int state) {
  switch (state) {
    case eRestart:
      ReStartGame();
      break;
    case eCountDown:
      Play321Go();
      break;
    case ePlay:
      StartGame();
      break;
    case eStop:
      StopGame();
      break;
    case eExit:
      GThrumboCalls.ExitMiniGame(IStage::eMiniGameExit_ToOutro);
      GThrumboCalls.StopSequence(0, eCallerMusic, kPackage);
      break;
    default:
      break;
  }
}

// Reached when the tutorial's sound has ended, which is why the tutorial counts as seen from here
// on and may be skipped by a touch in later rounds. Play begins when the "Go" range ends and
// NotifyTimelineEnd is told. m_bWaiting stays set, so beats during the countdown are still kept.
void ISThrumboScene::Play321Go() {
  MiniGameRound::Begin();
  *TutorialSeenWord() = 1;
  SendShowState(m_h321Go, 1);
  PlayRange(m_h321Go, "Go", "EndGo");
}

// The countdown stays on its last frame: it goes with the start of play, in
// the same step as the scene's timeline leaves the tutorial, and shows
// again with the next countdown.
void ISThrumboScene::StartGame() {
  m_bInPlay = true;
  m_bWaiting = false;
  SendShowState(m_h321Go, 0);
  GThrumboCalls.PlayTimeline(XuiGetOuter(m_hObj), "GameStartBegin", "GameStartEnd", 1, 0);
  XuiSetTimer(m_hObj, kCountDownTimer, kCountDownPeriod);
  // Taken afresh here, or the first tick would charge the round for all the time since the last
  // tick of the round before.
  m_fLastFrameTime = static_cast<float>(GThrumboCalls.FrameTotalTime());
  // The beat kept from the countdown, or a finger still held on a bongo.
  InputMessage kept{};
  if (!m_KeptInput.AtPlayStart(kept)) return;
  // A kept press names its bongo by the caller number that OnNotifyPress put into it. Anything
  // else is a touch known only by its point, so the control under that point decides whether it is
  // a beat.
  if (kept.type == InputMessage::eKeyDown) {
    Beat(kept.a == eCallerLeftBongo);
    return;
  }
  InputMessage::Point const at = kept.TouchPoint();
  _XUIOBJ* const under = Xui::XuiPointerPick(Xui::XuiPoint(static_cast<float>(at.x), static_cast<float>(at.y)),
                                             XuiGetOuter(m_hObj), Xui::XuiControl::s_hClass, nullptr);
  if (IsId(under, "BongosLeft") || IsId(under, "BongosRight")) Beat(IsId(under, "BongosLeft"));
}

// Under the card nothing of the round moves: the driver stands (a car left
// to coast after the time-up would catch the last robot and turn the loss
// into a win) and the free robots stop pacing.
void ISThrumboScene::StopGame() {
  // With both flags down OnNotifyPress reports eNotPlaying, and CheckHit catches nothing more.
  m_bInPlay = false;
  m_bWaiting = false;
  GThrumboCalls.PlayTimeline(XuiGetOuter(m_hObj), "GameStopBegin", "GameStopEnd", 1, 0);
  XuiKillTimer(m_hObj, kCountDownTimer);
  if (m_pDriver) m_pDriver->StopDriver();
  for (ISThrumboObject* robot : m_Objects) XuiKillTimer(robot->m_hObj, ISThrumboObject::kWanderTimer);
}

// Clears the last round and sets up the next one, up to the tutorial. The old robots must leave
// m_Objects before RandomObjectPostion runs, since that fills the list only up to the wanted count
// and would otherwise place none.
void ISThrumboScene::ReStartGame() {
  m_bInPlay = false;
  m_bWaiting = true;
  // What is not built by now is built as the robots are placed.
  XuiKillTimer(m_hObj, kBuildAheadTimer);
  if (m_pDriver) SendShowState(m_pDriver->m_hObj, 1);
  for (ISThrumboObject* robot : m_Objects) {
    // Destruction waits for the queue: until then the old robot must not
    // wander into the new ones.
    XuiKillTimer(robot->m_hObj, ISThrumboObject::kWanderTimer);
    // Without its scene the old robot takes no more steps and cannot write into m_Walks, which
    // soon belongs to the new robots.
    robot->m_pScene = nullptr;
    _XUIOBJ* const h = XuiGetOuter(robot->m_hObj);
    XuiElementUnlink(h);
    XuiDestroyObject(h);
  }
  m_Objects.clear();
  m_Walks.clear();
  m_fRemainingTime = static_cast<float>(Const().TotalTime);
  RandomObjectPostion();
  // Robots built ahead but not placed are destroyed. Later rounds find the list empty and make
  // their robots directly.
  DestroyAhead();
  if (m_pDriver) m_pDriver->Reset();
  SetSlider(m_hScore, 0);
  ShowCount(m_hCardCount, 0);
  SetSlider(m_hCountDownTime, 100);
  GThrumboCalls.PlayTimeline(XuiGetOuter(m_hObj), "321GoBegin", "321GoEnd", 1, 0);
  GThrumboCalls.PlaySequence(Cues().Tutorial.c_str(), eCallerTutorial, 2, kPackage, 0, XuiGetOuter(m_hObj), 1);
}

// Sets the robots at equal distances along the track, starting one spacing after point 0, each
// walking one way or the other at random. The spacing is rounded down: 7 robots share 900 pixels
// at 128 each.
void ISThrumboScene::RandomObjectPostion() {
  int const n = RobotCount();
  if (n < 1 || static_cast<int>(m_Objects.size()) >= n || m_nTrackPointCount < 2 || !m_hObjectGroup) return;
  float const spacing = std::floor(kPlacementLength / static_cast<float>(n));
  int segment = 0;
  Vec3 position = m_Track[0].position;
  while (static_cast<int>(m_Objects.size()) < n) {
    PointInfo const* cur = &m_Track[segment];
    PointInfo const* next = &m_Track[(segment + 1) % m_nTrackPointCount];
    position = Along(position, cur->direction, spacing);
    // A loop, since one spacing can pass several corners. With a spacing of 128 and a first
    // segment of 100, the robot lands 28 into the second; were that one only 20 long, it would go
    // on 8 into the third.
    while (SameDirection(
        Unit(Vec3(position.x - next->position.x, position.y - next->position.y, position.z - next->position.z)),
        cur->direction)) {
      float const overshoot = Distance(next->position, position);
      position = Along(next->position, next->direction, overshoot);
      segment = (segment + 1) % m_nTrackPointCount;
      cur = &m_Track[segment];
      next = &m_Track[(segment + 1) % m_nTrackPointCount];
    }
    _XUIOBJ* const h = TakeObject();
    ISThrumboObject* robot = h ? ISThrumboObject::FromHandle(h) : nullptr;
    if (!robot) {
      Xui::XuiTrace("[ISThrumboScene] a robot could not be made\n");
      // TakeObject has already put it into the group, so it must be unlinked before it is
      // destroyed.
      if (h) {
        XuiElementUnlink(h);
        XuiDestroyObject(h);
      }
      return;
    }
    // Segment and directions come before PlayWalkVisual, which picks the visual by the walk.
    robot->m_nSegment = segment;
    robot->m_TrackDirection = cur->direction;
    robot->SetWalkDirection((tMath::iRandom() & 1) ? cur->direction
                                                   : Vec3(-cur->direction.x, -cur->direction.y, -cur->direction.z));
    // SetWalkDirection could not find the robot in the list above, so its walk is added here by
    // hand. Both lists grow together, which keeps a robot and its walk at the same index.
    m_Objects.push_back(robot);
    m_Walks.push_back(robot->WalkDirection());
    robot->PlayWalkVisual();
    float const p[3] = {position.x, position.y, position.z};
    XuiElementSetPosition(h, p);
    XuiElementSetBounds(h, static_cast<float>(Const().ClankardWidth), static_cast<float>(Const().ClankardHeight));
  }
}

// Makes a robot complete with its visual. It joins the group first because its OnInitResources
// looks for the scene among its parents, and that same message starts its wander timer.
_XUIOBJ* ISThrumboScene::CreateObject() {
  _XUIOBJ* h = nullptr;
  if (XuiCreateObject("ISThrumboObject", &h) < 0 || !h) return nullptr;
  XuiElementAddChild(m_hObjectGroup, h);
  XUIMessage init;
  XUIMessageInit payload;
  XuiMessage(&init, XM_INIT);
  _XuiMessageExtra(&init, &payload, 4);
  XuiSendMessage(h, &init);
  if (Xui::XuiControl* control = Xui::XuiControlFromHandle(h))
    control->Visual = tStringID<char, 1, 512>::AddString(pThrumboConfig->Param().Visual.ClankardVisual.c_str());
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiSendMessage(h, &resources);
  SendShowState(h, 1);
  return h;
}

// Takes the robots built ahead in order and makes new ones when they run out. Taken entries stay
// in m_Ahead; m_nAheadTaken marks where the untaken ones begin, which DestroyAhead relies on.
_XUIOBJ* ISThrumboScene::TakeObject() {
  if (m_nAheadTaken >= m_Ahead.size()) return CreateObject();
  _XUIOBJ* const h = m_Ahead[m_nAheadTaken++];
  XuiElementAddChild(m_hObjectGroup, h);
  // Its wander starts now, as a robot's made here would, so that the
  // robots' steps keep their order among the frame's timers.
  if (ISThrumboObject* robot = ISThrumboObject::FromHandle(h)) robot->Reset();
  return h;
}

// Each robot is made in the object group, as the round's own would be, so
// that its visual is found from there, then taken out of the tree with its
// wander stopped: until it is placed nothing draws, walks or meets it.
void ISThrumboScene::BuildAhead() {
  // The timer is stopped first and set again at the end only while robots are missing, so it runs
  // no longer than needed.
  XuiKillTimer(m_hObj, kBuildAheadTimer);
  int const n = RobotCount();
  // Once a round has placed or taken robots there is nothing left to prepare.
  if (!m_Objects.empty() || m_nAheadTaken > 0 || m_nTrackPointCount < 2 || !m_hObjectGroup) return;
  // A few robots a tick spread the work over several frames.
  for (int built = 0; built < kRobotsBuiltATick && static_cast<int>(m_Ahead.size()) < n; ++built) {
    _XUIOBJ* const h = CreateObject();
    if (!h) return;
    XuiKillTimer(h, ISThrumboObject::kWanderTimer);
    XuiElementUnlink(h);
    m_Ahead.push_back(h);
  }
  if (static_cast<int>(m_Ahead.size()) < n) XuiSetTimer(m_hObj, kBuildAheadTimer, kBuildAheadPeriod);
}

void ISThrumboScene::DestroyAhead() {
  // Starts after the taken ones: those belong to the round and are in m_Objects. The rest are
  // outside the tree, so nothing else would destroy them.
  for (std::size_t i = m_nAheadTaken; i < m_Ahead.size(); ++i) {
    _XUIOBJ* const h = m_Ahead[i];
    if (ISThrumboObject* robot = ISThrumboObject::FromHandle(h)) robot->m_pScene = nullptr;
    XuiDestroyObject(h);
  }
  m_Ahead.clear();
  m_nAheadTaken = 0;
}

std::int32_t ISThrumboScene::OnNotifyPress(XUINotify* notify) {
  _XUIOBJ* const source = notify ? notify->hObjSource : nullptr;
  // A null notify or source has an empty id, matches neither bongo and is ignored.
  bool const left = IsId(source, "BongosLeft");
  if (!left && !IsId(source, "BongosRight")) return XUI_S_OK;
  // A beat under the tutorial's card or the countdown is kept for "Go!",
  // where the car can start; on a result card it would drive a round that
  // is over.
  InputMessage const beat{InputMessage::eKeyDown,
                          static_cast<std::uint32_t>(left ? eCallerLeftBongo : eCallerRightBongo), 0};
  MiniGameKeptInput::Phase const phase = m_bInPlay    ? MiniGameKeptInput::ePlaying
                                         : m_bWaiting ? MiniGameKeptInput::eWaiting
                                                      : MiniGameKeptInput::eNotPlaying;
  // Take answers whether the beat counts now; otherwise it is up to StartGame to ask for what was
  // kept.
  if (m_KeptInput.Take(beat, phase)) Beat(left);
  return XUI_S_OK;
}

// Beats on one side step through its three cues, and a beat on the other side starts that count
// over: four left beats play 0, 1, 2, 0, while left, left, right, left plays left 0, left 1, right
// 0, left 0.
void ISThrumboScene::Beat(bool left) {
  std::int32_t& index = left ? m_nLeftBongoIndex : m_nRightBongoIndex;
  (left ? m_nRightBongoIndex : m_nLeftBongoIndex) = 0;
  unsigned long const caller = left ? eCallerLeftBongo : eCallerRightBongo;
  // A cue of this side still sounding is cut off, so that quick beats do not pile up under one
  // caller.
  if (GThrumboCalls.IsSequencePlaying(caller)) GThrumboCalls.StopSequence(0, caller, kPackage);
  if (index > 2 || index < 0) index = 0;
  std::string const& cue = left ? Cues().LeftBongo[index] : Cues().RightBongo[index];
  ++index;
  GThrumboCalls.PlaySequence(cue.c_str(), caller, -1, kPackage, 0, nullptr, 0);
  if (m_pDriver) m_pDriver->SpeedUp(Const().SpeedUp);
}

std::int32_t ISThrumboScene::OnNotifyPressRelease(XUINotify* notify) {
  _XUIOBJ* const source = notify ? notify->hObjSource : nullptr;
  if (IsId(source, "HUDExit")) {
    GThrumboCalls.PlaySequence(ThrumboCues::kExit, eCallerOnce, -1, 0, 0, nullptr, 0);
    GameStateTransfer(eExit);
  } else if (IsId(source, "Retry")) {
    GThrumboCalls.PlaySequence(ThrumboCues::kRetry, eCallerOnce, -1, 0, 0, nullptr, 0);
    GameStateTransfer(eRestart);
  } else if (IsId(source, "Continue")) {
    GThrumboCalls.PlaySequence(ThrumboCues::kContinue, eCallerOnce, -1, 0, 0, nullptr, 0);
    GameStateTransfer(eExit);
  }
  // Runs for whichever control was released, so that buttons and bongos alike return to their
  // normal look.
  PlayRange(source, "Normal", "EndNormal");
  return XUI_S_OK;
}

// Until the tutorial has been heard to its end once, a touch does not stop it. The skipping touch
// is forgotten, or StartGame could take it for a beat.
std::int32_t ISThrumboScene::OnMouseDown() {
  // The touch that skips a tutorial heard before has done its part.
  if (GThrumboCalls.IsSequencePlaying(eCallerTutorial) && *TutorialSeenWord() != 0) {
    GThrumboCalls.StopSequence(1, eCallerTutorial, kPackage);
    m_KeptInput.Forget();
  }
  return XUI_S_OK;
}

std::int32_t ISThrumboScene::OnSequencerStateChanged(XUIMessage* message) {
  ISSequencerStateChanged const* change = static_cast<ISSequencerStateChanged const*>(message->pvData);
  // State 0 is taken as the end of the sound: the tutorial then gives way to the countdown, and
  // the music starts over, which makes it loop.
  if (!change || change->newState != 0 || !pThrumboConfig) return XUI_S_OK;
  if (change->callerId == eCallerTutorial) {
    GameStateTransfer(eCountDown);
  } else if (change->callerId == eCallerMusic) {
    PlayMusic();
  }
  return XUI_S_OK;
}

void ISThrumboScene::NotifyTimelineEnd(_XUIOBJ* control) {
  if (IsId(control, "321Go")) {
    GameStateTransfer(ePlay);
  } else if (IsId(control, "YouWin")) {
    // The train is counted again here, so the achievement is checked only while it holds all the
    // robots.
    if (m_pDriver && static_cast<int>(m_pDriver->m_Train.size()) >= RobotCount())
      GThrumboCalls.CheckMiniGameAchievement();
  }
}

// Catches at most one robot a call, the first in the list whose centre lies in the driver's
// rectangle, and returns its index or -1. With the driver at (100, 100) sized 80 by 60, a robot of
// 40 by 40 at (150, 120) has its centre at (170, 140) and is caught; at (165, 120) the centre is
// at 185, past 180, and it is not.
int ISThrumboScene::CheckHit() {
  if (!m_pDriver || !m_bInPlay) return -1;
  Vec3 const d = PositionOf(m_pDriver->m_hObj);
  float dw = 0.0f, dh = 0.0f;
  SizeOf(m_pDriver->m_hObj, dw, dh);
  int caught = -1;
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    ISThrumboObject* robot = m_Objects[i];
    if (robot->m_bCaught) continue;
    Vec3 const p = PositionOf(robot->m_hObj);
    float w = 0.0f, h = 0.0f;
    SizeOf(robot->m_hObj, w, h);
    float const cx = p.x + w / 2.0f, cy = p.y + h / 2.0f;
    if (cx >= d.x && cx <= d.x + dw && cy >= d.y && cy <= d.y + dh) {
      caught = static_cast<int>(i);
      break;
    }
  }
  if (caught < 0) return -1;
  ISThrumboObject* robot = m_Objects[caught];
  // The mark ends the pacing, as OnTimer skips caught robots. The robot must be in the train
  // before the lines below, which read the score and the win from the train's size.
  robot->m_bCaught = 1;
  m_pDriver->SetObjectBehind(robot);
  int const n = RobotCount();
  SetSlider(m_hScore, Percent(static_cast<float>(m_pDriver->m_Train.size()), static_cast<float>(n)));
  ShowCount(m_hCardCount, m_pDriver->m_Train.size());
  if (static_cast<int>(m_pDriver->m_Train.size()) >= n) {
    GameStateTransfer(eStop);
    ShowResult(m_hYouWin, m_hTimesUp);
    PlayRange(m_hYouWin, "YouWin", "EndYouWin");
    m_pDriver->StopDriver();
    GThrumboCalls.PlaySequence(Cues().YouWin.c_str(), eCallerOnce, 2, kPackage, 0, nullptr, 0);
    XuiKillTimer(m_hObj, kCountDownTimer);
  }
  return caught;
}

// Treats both as circles as wide as their bounds: a driver 80 wide and a robot 40 wide touch when
// their centres are 60 or less apart. Heights only place the centres.
ISThrumboDriver* ISThrumboScene::HittedDriver(ISThrumboObject* robot) {
  if (!m_pDriver || !robot) return nullptr;
  float dw = 0.0f, dh = 0.0f, rw = 0.0f, rh = 0.0f;
  SizeOf(m_pDriver->m_hObj, dw, dh);
  SizeOf(robot->m_hObj, rw, rh);
  Vec3 const d = PositionOf(m_pDriver->m_hObj);
  Vec3 const r = PositionOf(robot->m_hObj);
  Vec3 const dc(d.x + dw / 2.0f, d.y + dh / 2.0f, d.z);
  Vec3 const rc(r.x + rw / 2.0f, r.y + rh / 2.0f, r.z);
  return Distance(dc, rc) <= (dw + rw) / 2.0f ? m_pDriver : nullptr;
}

ISThrumboObject* ISThrumboScene::HittedOtherObject(ISThrumboObject* robot) {
  if (!robot || robot->m_bCaught) return nullptr;
  // Positions are compared directly, without centres: the robots are all given the same size, so
  // the distance is the same. They meet when it is no more than one robot's width.
  Vec3 const here = PositionOf(robot->m_hObj);
  Vec3 const walk = robot->WalkDirection();
  float const reach = pThrumboConfig ? static_cast<float>(Const().ClankardWidth) : 0.0f;
  // The walk first: most robots walk with this one (this one among them,
  // unless its walk is no number), and then nothing else is read.
  Vec3 const* const walks = m_Walks.data();
  Vec3 const* const end = walks + std::min(m_Walks.size(), m_Objects.size());
  for (Vec3 const* it = walks;;) {
    it = NextWalkingOtherwise(it, end, walk);
    if (it == end) return nullptr;
    // The place in m_Walks gives the robot in m_Objects, so the two lists must keep the same
    // order. The step past it lets the search go on if this robot is caught or too far away.
    ISThrumboObject* other = m_Objects[static_cast<std::size_t>(it++ - walks)];
    if (other == robot || other->m_bCaught) continue;
    if (Distance(PositionOf(other->m_hObj), here) <= reach) return other;
  }
}

std::int32_t ISThrumboScene::OnRender(XUIMessageRender* render, int& handled) {
  Xui::XuiElement* scene = Xui::XuiElementFromHandle(m_hObj);
  if (!scene) return XUI_S_OK;
  XUIMessage shown;
  XUIMessageShowState state;
  XuiMessageShowState(&shown, &state, XM_GET_SHOW_STATE, 0);
  // A hidden or fully transparent scene draws nothing and leaves handled as it was.
  if (XuiSendMessage(XuiGetOuter(m_hObj), &shown) < 0 || !state.bShow || scene->Opacity < kEpsilon) return XUI_S_OK;
  _XUIOBJ* base = nullptr;
  if (XuiGetBaseObject(m_hObj, &base) >= 0 && base) {
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0,
                     scene->BlendMode);
    // The base class draws here, from within this call, so the message is then marked handled to
    // keep it from being drawn a second time.
    XuiInvokeRender(base, &message);
  }
  handled = 1;
  scene->UpdateXForm();
  RHI::SetMatrix(RHI::eWorld, scene->m_matFullXForm.data());
  // Each push needs its pop below, or the scene's opacity would carry over to what is drawn next.
  GLPort::tglPushMulAlpha(scene->Opacity);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_TEXTURE_2D);
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

// Ends what could still call in before freeing what it would use: timers first, then the robots
// outside the tree, then the configuration and the sounds.
std::int32_t ISThrumboScene::OnDestroy() {
  XuiKillTimer(m_hObj, kCountDownTimer);
  XuiKillTimer(m_hObj, kFirstStartTimer);
  XuiKillTimer(m_hObj, kBuildAheadTimer);
  DestroyAhead();
  if (pThrumboConfig && pThrumboConfig->IsLoaded()) pThrumboConfig->UnLoadConfigparam();
  GThrumboCalls.StopAllSequencer();
  GThrumboCalls.UnloadSequencerPackage(kPackage);
  delete pThrumboConfig;
  pThrumboConfig = nullptr;
  // The robots go with the element tree; none of them may reach the scene
  // after this.
  for (ISThrumboObject* robot : m_Objects) robot->m_pScene = nullptr;
  if (m_pDriver) m_pDriver->m_pScene = nullptr;
  m_Objects.clear();
  m_Walks.clear();
  m_pDriver = nullptr;
  return XUI_S_OK;
}

std::int32_t ISThrumboScene::DispatchMessage(ISThrumboScene* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_SET_MINI_GAME_PARAMS:
      return self->OnSetMiniGameParams(message);
    case XM_WANT_FOCUS:
      // The answer goes back through the payload: 1 says that the scene wants the focus.
      if (message->pvData) *static_cast<std::int32_t*>(message->pvData) = 1;
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_MOUSE_DOWN:
      message->bHandled = 1;
      return self->OnMouseDown();
    case XM_TIMER:
      // bHandled is left alone here, unlike in the robots' own dispatch, so other levels of the
      // object can still see the timer.
      return message->pvData ? self->OnTimer(static_cast<XUIMessageTimer*>(message->pvData)->nId) : XUI_S_OK;
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_NOTIFY: {
      XUINotify* notify = static_cast<XUINotify*>(message->pvData);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify);
      return XUI_S_OK;
    }
    case XM_INIT_RESOURCES:
      return self->OnInitResources();
    case XM_KEY_DOWN:
      return XUI_S_OK;
    case XM_SEQUENCER_STATE_CHANGED:
      return self->OnSequencerStateChanged(message);
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
