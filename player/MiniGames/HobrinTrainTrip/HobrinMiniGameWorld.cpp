/*
 * Runs one ride from its start to the finish line. Each update moves the clock, the camera and the
 * nearby objects on, then decides whether the ride has ended before it writes the times and the
 * goal percent to the HUD. Render checks again after drawing and ends the game once the train is
 * past the line. The constructor sets the static settings and sequencer pointers and the
 * destructor clears them, so code that reads them must allow for null.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/InputMessage.h"
#include "Base/Math/float/FloatHack.h"
#include "Base/ScreenSize.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"
#include "ScriptManager/ScriptManager.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

template TypeInfo TypeInfoSupport<HobrinMiniGameWorld, XBaseGameWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<HobrinMiniGameWorld>, 0>::mTypeInfo;

HobrinMiniGameConfig* HobrinMiniGameWorld::mpHobrinMiniGameConfig = nullptr;
HobrinMiniGameSequencer* HobrinMiniGameWorld::mpSequencer = nullptr;

namespace {

constexpr unsigned kMaxTouched = 200;

// Truncated toward zero, saturating; NaN gives 0.
int Truncated(float v) { return FloatHack::FloatToInt(std::trunc(v)); }

// Looked up afresh on each call instead of being kept, so the caller has to test for null.
IStage::MiniGameHUD* Hud() { return IStage::MiniGameHUD::FromHandle(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)); }

// 125 seconds become "02:05". Even the largest int fits in the 16 characters.
void Minutes(char (&text)[16], int seconds) {
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
}

}  // namespace

void HobrinMiniGameWorld::InitializeHook() { ScriptManager::instance(); }

HobrinMiniGameWorld::HobrinMiniGameWorld(_XUIOBJ* host) {
  mpHobrinMiniGameConfig = new HobrinMiniGameConfig;
  mpHobrinMiniGameConfig->LoadConfigParam();
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  const int saved = mess->mWord[ArchiveMess::eWord_TrainBestTime];
  const int first = mpHobrinMiniGameConfig->FirstTimeRecord;
  // A saved time counts only when it is above 0 and no slower than the time to beat. With
  // FirstTimeRecord 90, a saved 75 becomes the best, while a saved 0 or 95 leaves 90 to beat and
  // no best on the bar.
  mHasBest = saved > 0 && saved <= first;
  mBestTime = mHasBest ? saved : first;
  InitSequencerClass(host);
  // The package is loaded before the music, the first cue to be played.
  ISSnd_LoadSequencerPackage(HobrinMiniGameSequencer::kPackage);
  HobrinMiniGameSequencer::Play(mpHobrinMiniGameConfig->BackgroundMusic, HobrinMiniGameSequencer::eCaller_Music, true);
}

HobrinMiniGameWorld::~HobrinMiniGameWorld() {
  // The level goes first, while the settings and the sequencer that the static pointers name still
  // exist.
  releaseLevel();
  // The element goes before the package: no cue may still name it.
  for (unsigned long caller = 1; caller < HobrinMiniGameSequencer::kCallers; ++caller)
    ISSnd_StopSequence(0, caller, HobrinMiniGameSequencer::kPackage);
  // The static pointer is cleared only while it still names this world's own element. The element
  // loses its way back to the world before it is destroyed, so its teardown cannot reach a world
  // that is going away.
  if (mpSequencer && mpSequencer->m_hObj == mSequencerObject) {
    mpSequencer->mpWorld = nullptr;
    mpSequencer = nullptr;
  }
  if (mSequencerObject) XuiDestroyObject(mSequencerObject);
  mSequencerObject = nullptr;
  delete mpHobrinMiniGameConfig;
  mpHobrinMiniGameConfig = nullptr;
  ISSnd_UnloadSequencerPackage(HobrinMiniGameSequencer::kPackage);
}

void HobrinMiniGameWorld::InitSequencerClass(_XUIOBJ* host) {
  _XUIOBJ* element = nullptr;
  // On failure mSequencerObject stays null, which the destructor takes as nothing to destroy.
  if (XuiCreateObject("HobrinMiniGameSequencer", &element) < 0 || !element) return;
  if (host) XuiElementAddChild(host, element);
  XUIMessage message;
  XuiMessage(&message, XM_INIT);
  XUIMessageInit init{nullptr};
  message.pvData = &init;
  message.cbData = 4;
  XuiSendMessage(element, &message);
  mSequencerObject = element;
  mpSequencer = HobrinMiniGameSequencer::FromHandle(element);
  if (mpSequencer) mpSequencer->mpWorld = this;
}

void HobrinMiniGameWorld::update(float dt) {
  advanceClock(dt);
  advanceCamera(dt);
  updateNearby(marginBox(kUpdateMargin), dt);
  XEntity* player = focusPlayer(false);
  // Kept beyond this frame: clickObject uses it to turn world boxes into screen positions.
  mCamera.getViewFrustum(mViewFrustum);
  mElapsedTime += dt;

  // A ride that beats the best is the best before the bar shows it.
  recordArrival();
  if (IStage::MiniGameHUD* hud = Hud()) {
    char yours[16], record[16] = "--:--";
    // The time shown is the time kept as the best: whole seconds run. The
    // best is the one saved, on the bar all through the ride; the time to
    // beat, never ridden, is no best.
    Minutes(yours, Truncated(mElapsedTime));
    if (mHasBest) Minutes(record, mBestTime);
    const char* texts[2] = {yours, record};
    hud->setHudData(IStage::MiniGameHUD::eHudData_Record, texts);
    if (player) {
      int percent = goalPercent();
      hud->setHudData(IStage::MiniGameHUD::eHudData_GoalBar, &percent);
    }
  }
}

// Measured at the left edge of the train's box, so an edge at 250 of 1000 gives 25. Arrival goes
// by the centre instead: a train 100 wide arrives with the slider at about 95.
int HobrinMiniGameWorld::goalPercent() const {
  const XEntity* player = mPlayerID.getTypedObj2<XEntity>();
  const int distance = mpHobrinMiniGameConfig ? mpHobrinMiniGameConfig->TotalDistance : 0;
  if (!player || distance <= 0) return 0;
  // Past the line, or behind the start, the slider still shows 0 to 100.
  return std::clamp(Truncated(player->getAABB().mMinX / static_cast<float>(distance) * 100.0f), 0, 100);
}

void HobrinMiniGameWorld::render() {
  renderLevel();
  if (!isPlayerArrive()) return;
  // Does nothing if update has already decided this arrival; the rest of this block runs again on
  // every frame drawn after the finish.
  recordArrival();
  HobrinMiniGameTrain* train = nullptr;
  if (mPlayerID.getTypedObj<HobrinMiniGameTrain>(train, true)) train->CloseAllSFX();
  showGameEnd(true);
}

void HobrinMiniGameWorld::recordArrival() {
  if (mArrivalRecorded || !isPlayerArrive()) return;
  // One arrival, one decision: later frames of the same ride compare the
  // same time and change nothing.
  mArrivalRecorded = true;
  const int seconds = Truncated(mElapsedTime);
  // Whole seconds are compared and a tie is no record. Against a best of 75, a ride of 74.9 counts
  // as 74 and wins, while 75.3 counts as 75 and does not. A first ride has to beat FirstTimeRecord
  // in the same way to be saved.
  if (seconds >= mBestTime) return;
  mBestTime = seconds;
  mHasBest = true;
  MiniGameRound::KeepBest(ArchiveMess::eWord_TrainBestTime, seconds);
  mNewRecord = true;
}

int HobrinMiniGameWorld::isPlayerArrive() {
  const XCharacter* player = mPlayerID.getTypedObj2<XCharacter>();
  if (!player || !mpHobrinMiniGameConfig) return 0;
  const anim2d::AnimBox box = player->getAABB();
  // The centre is truncated before it is compared: with a distance of 1000, a centre at 1000.9 has
  // not arrived, one at 1001 has.
  return Truncated((box.mMinX + box.mMaxX) * 0.5f) > mpHobrinMiniGameConfig->TotalDistance ? 1 : 0;
}

void HobrinMiniGameWorld::playerSpeedUp() {
  mNewRecord = false;
  HobrinMiniGameTrain* train = nullptr;
  if (!mPlayerID.getTypedObj<HobrinMiniGameTrain>(train, true) || !mpHobrinMiniGameConfig) return;
  const HobrinMiniGameConfig& config = *mpHobrinMiniGameConfig;
  train->trainSpeedUp(config.SpeedUp);
  HobrinMiniGameSequencer::Play(config.TapButton, HobrinMiniGameSequencer::eCaller_Once, false);
  // True only on the press that overfills the gauge, so a star comes once per filling. Its box is
  // the train's own box shifted by StarDistance: a train from 100 to 200 with a shift of 300 puts
  // the star from 400 to 500.
  if (train->changeEngineButtonIncrease(config.StarIncrease)) {
    const anim2d::AnimBox box = train->getAABB();
    const tMath::tAABB<float, 2> star(box.mMinX + config.StarDistance[0], box.mMinY + config.StarDistance[1],
                                      box.mMaxX + config.StarDistance[0], box.mMaxY + config.StarDistance[1]);
    createDynamicObject(star, "HobrinMiniGameStar", config.StarModelName.c_str(), 4);
    HobrinMiniGameSequencer::Play(config.StarJump, HobrinMiniGameSequencer::eCaller_Once, false);
  }
  // Runs on every press that reaches the train, with or without a star.
  train->JudgePlaySmoke();
}

int HobrinMiniGameWorld::InputMsgHandler(const InputMessage& message) {
  if (message.type == InputMessage::eTouchHit) clickObject(message);
  // Always 1, whether or not the touch hit an entity.
  return 1;
}

int HobrinMiniGameWorld::clickObject(const InputMessage& message) {
  if (!mpEntityManager) return 0;
  const float x = static_cast<float>(message.TouchPoint().x);
  const float y = static_cast<float>(message.TouchPoint().y);
  const tMath::tVector<float, 2> centre((mViewFrustum.min.x + mViewFrustum.max.x) * 0.5f,
                                        (mViewFrustum.min.y + mViewFrustum.max.y) * 0.5f);
  // Candidates come from the screen cell at the centre of the view; a negative cell means there is
  // nothing to search.
  const int cell = IEntityManager::getScreenCell(centre);
  if (cell < 0) return 0;
  XSimpleArray<XObjectID, kMaxTouched> found;
  mpEntityManager->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                          gDefaultBlockObjectFilterFunction, &XEntity::mTypeInfo, found);
  for (unsigned i = 0; i < found.size(); ++i) {
    XEntity* entity = found[i].getTypedObj2<XEntity>();
    // An ID may no longer lead to a living entity.
    if (!entity) continue;
    const tMath::tAABB<float, 2> box = entity->getProjectAABB();
    // Touches are in screen positions and boxes in world positions, so the view's corner is
    // subtracted. With the view starting at 500, a box from 620 to 700 spans 120 to 200, and a
    // touch at 150 is inside.
    const float left = box.min.x - mViewFrustum.min.x, right = box.max.x - mViewFrustum.min.x;
    const float top = box.min.y - mViewFrustum.min.y, bottom = box.max.y - mViewFrustum.min.y;
    if (x >= left && x <= right && y >= top && y <= bottom) {
      // The first box that holds the point takes the touch; entities overlapping it further down
      // the list get nothing.
      entity->mouseDown(message);
      return 1;
    }
  }
  return 0;
}
