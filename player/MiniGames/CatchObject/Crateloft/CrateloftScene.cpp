/*
 * Runs one round of a catching game, frame by frame. OnTimer is the hub: while the round runs it
 * counts down the clock, then checks catches, checks items against the belt and loss lines, moves
 * the belt and the riding effect, and cleans up, in that order. Catches and losses become score,
 * clock time, cues and effect items; the factory makes the effects and puts them into a list of
 * items like those the checks walk. EnterGame looks up the vehicle that the later steps share, and
 * those steps do without it when it is null.
 */
#include "MiniGames/CatchObject/Crateloft/CrateloftScene.h"

#include "MiniGames/CatchObject/CatchDescriptions.h"
#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiElementFunctions.h"

namespace {
IStage::ISClassRegistration const kClass(CrateloftScene::BuiltInClass("ISCrateloftScene", "XuiScene"));

typedef CatchObjectParamReader Reader;
typedef CatchObjectItemBase::Vec3 Vec3;
typedef CatchObjectItemFactory F;
constexpr char const* kLowerLayer = "LowerLayerAnimationWillApearHear";
constexpr char const* kHigherLayer = "HighterLayerAnimationWillApearHear";

CatchObjectParamGame const& Game() { return Reader::Get().mGame; }
CrateloftLetterParam const& Letter() { return Reader::Get().mLetter; }

// Gives null for a null element, for one without an item frame and for a frame without an item, so
// callers need a single test.
CatchObjectItemBase* ItemOf(_XUIOBJ* element) {
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  return frame ? frame->mItem : nullptr;
}

// The judge box from zeroed vectors.
void Box(CatchObjectItemBase* item, Vec3& a, Vec3& size) {
  a = Vec3();
  size = Vec3();
  item->GetJudgeAAWH(a, size);
}

}  // namespace

std::int32_t CrateloftScene::DispatchMessage(CrateloftScene* self, XUIMessage* message) {
  if (message->dwMessage == XM_KEY_DOWN)
    return self->OnBaseKeyDown(static_cast<XUIMessageInput*>(message->pvData), message->bHandled);
  return DispatchGameMessage(self, message);
}

std::int32_t CrateloftScene::OnCreate() {
  mSpeedUpEffect = nullptr;
  mScore = 0;
  mDrivingId = 0;
  mMusicId = 0;
  mMovingDirection = 0;
  return OnBaseCreate(&m_hObj);
}

std::int32_t CrateloftScene::OnInitResources(XUIMessage* message) {
  OnBaseInitResources(message);
  Require("Vehicle", CatchObjectVehicle::s_hClass);
  Require("Blocker_VehicleControl", CatchObjectBlocker::s_hClass);
  Require("LettersWillAppearInThisLayer", nullptr);
  return 0;
}

// The vehicle is looked up first because LinkForwarder needs its handle; without one, null is
// linked and CheckCatchObject returns at once.
int CrateloftScene::EnterGame() {
  mVehicle = FindVehicle<CatchObjectVehicle>();
  mTotalTime.Set(Game().mTotalTime);
  mFirstHalfTime.Set(Game().mFirstHalfTime);
  BaseEnterGame();
  LinkForwarder("Blocker_VehicleControl", mVehicle ? mVehicle->m_hObj : nullptr);
  return 0;
}

int CrateloftScene::ChangeGameState(int state) {
  BaseChangeGameState(state);
  switch (state) {
    case eGameState_Running:
      PlayMusic(kMusic, mMusicId);
      break;
    case eGameState_Won:
      PlayCue(CrateloftCues::kWin);
      break;
    case eGameState_Lost:
      PlayCue(CrateloftCues::kLose);
      break;
    case eGameState_Finished:
      if (mVehicle) mVehicle->Reset();
      break;
    default:
      break;
  }
  return 0;
}

int CrateloftScene::PauseGameElement(int paused) {
  if (mVehicle) mVehicle->mPause = paused;
  return BasePauseGameElement(paused);
}

// Looks the stored pointer up in mItems by value before reading anything through it, as the
// element may be gone. A pointer no longer listed is forgotten, so the next bonus catch can make a
// new effect.
CatchObjectEffect* CrateloftScene::SpeedUpEffect() {
  if (!mSpeedUpEffect) return nullptr;
  if (std::find(mItems.begin(), mItems.end(), mSpeedUpEffect) == mItems.end()) {
    mSpeedUpEffect = nullptr;
    return nullptr;
  }
  return dynamic_cast<CatchObjectEffect*>(ItemOf(mSpeedUpEffect));
}

// The effect gets action 3 while its pointer is still known, and is forgotten after that. Clearing
// the factory's mSpeedUp brings back the normal waits and belt speed.
int CrateloftScene::ResetGame() {
  if (mFactory) mFactory->mSpeedUp = 0;
  if (CatchObjectEffect* effect = SpeedUpEffect()) effect->DoAction(3);
  mSpeedUpEffect = nullptr;
  mScore = 0;
  mTotalTime.Set(Game().mTotalTime);
  mFirstHalfTime.Set(Game().mFirstHalfTime);
  // A new round starts with the cart where the first one did.
  if (mVehicle) mVehicle->RestoreStart();
  return BaseResetGame();
}

int CrateloftScene::CleanItem() {
  if (mVehicle && !mVehicle->mSpeedUpTimer.IsRunning()) {
    // When the speed-up timer has stopped, the effect is told and let go before the base clean-up
    // can remove its element.
    if (CatchObjectEffect* effect = SpeedUpEffect()) effect->DoAction(3);
    mSpeedUpEffect = nullptr;
  }
  int const result = BaseCleanItem();
  // Called for its side effect: it nulls mSpeedUpEffect if the clean-up has just taken that
  // element off the list.
  SpeedUpEffect();
  return result;
}

int CrateloftScene::GameEnd() {
  // A catch adds effects to the list: walk the items listed now.
  std::vector<_XUIOBJ*> const items = ListedItems();
  // Scoring 0 gives the remaining items their caught action and effects but leaves score and clock
  // alone.
  for (_XUIOBJ* element : items) ItemCatched(CatchObjectItemFrame::FromHandle(element), 0);
  StopMusic(mDrivingId);
  StopMusic(mMusicId);
  return 0;
}

bool CrateloftScene::BeltBusy() const {
  float const line = static_cast<float>(Letter().mCompleteAppearLine);
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemBase* item = ItemOf(element);
    if (!item) continue;
    // A crate blocks until CheckItemEx finds its left edge past the complete-appear line and sets
    // mFullyOnBelt.
    if (item->mItemKind == F::eItem_Letter) {
      if (!static_cast<CrateloftLetter*>(item)->mFullyOnBelt) return true;
    } else if (item->mItemKind == F::eItem_Normal) {
      CatchObjectNormal const* normal = static_cast<CatchObjectNormal*>(item);
      // With the line at 100, an item at x 80 without vertical speed blocks; one at x 120, or one
      // already falling, does not.
      if (normal->mHotPoint.x <= line && normal->mSpeed.y == 0) return true;
    }
  }
  return false;
}

// Tests each uncaught item's box against a judge box centred on the vehicle's hot point. With the
// hot point at x 200 and a judge width of 100 the band is 150 to 250, so a box from 240 to 270
// overlaps in x; y must overlap too. Boxes that just touch count.
void CrateloftScene::CheckCatchObject() {
  if (!mVehicle || mVehicle->mStunTimer.IsRunning()) return;
  Vec3 const& h = mVehicle->GetHotPoint();
  float const w2 = static_cast<float>(Game().mJudgeWidth / 2);
  float const h2 = static_cast<float>(Game().mJudgeHeight / 2);
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    CatchObjectItemBase* item = ItemOf(element);
    if (!item || item->mCatched != 0) continue;
    Vec3 a, size;
    Box(item, a, size);
    // Puts the edges in order even for a negative size: x 50 with width -20 gives 30 to 50.
    float const x0 = std::min(a.x, a.x + size.x), x1 = std::max(a.x, a.x + size.x);
    float const y0 = std::min(a.y, a.y + size.y), y1 = std::max(a.y, a.y + size.y);
    if (x1 < h.x - w2 || x0 > h.x + w2 || y1 < h.y - h2 || y0 > h.y + h2) continue;
    // Set before the effects are made, so that later frames and the lost-crate test in CheckItemEx
    // pass over this item.
    item->mCatched = 1;
    ItemCatched(CatchObjectItemFrame::FromHandle(element), 1);
  }
}

void CrateloftScene::ItemCatched(CatchObjectItemFrame* frame, int scoring) {
  CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
  if (!item || item->mItemKind == F::eItem_Effect || !mFactory) return;
  frame->DoAction(CatchObjectNormal::eAction_Caught);
  Vec3 a, size;
  Box(item, a, size);
  Vec3 const c(a.x + size.x / 2, a.y + size.y / 2, 0);
  CatchObjectEffect* effect = nullptr;
  if (item->mItemKind == F::eItem_Normal) {
    // One riding effect is enough: a bonus caught during the ride keeps it and just sets the timer
    // again.
    if (!SpeedUpEffect())
      if (CatchObjectEffect* e = mFactory->CreateItem_Effect("CatchObject.ItemType.SpeedUpEffect"))
        mSpeedUpEffect = e->mObject;
    effect = mFactory->CreateItem_Effect("CatchObject.ItemType.CatchStarEffect");
    if (scoring) {
      PlayCue(CrateloftCues::kBonus);
      mTotalTime.Set(mTotalTime.Get() + kBonusTime);
      if (mVehicle) mVehicle->mSpeedUpTimer.Set(Game().mSpeedUpTime);
      if (CatchObjectEffect* e = mFactory->CreateItem_Effect("CatchObject.ItemType.AddTimeEffect")) {
        PlaceEffect(e, e->mHotPointDelta.x, e->mHotPointDelta.y);
        MoveBefore(e->mObject, kHigherLayer);
      }
    }
  } else if (item->mItemKind == F::eItem_Letter) {
    if (scoring) {
      PlayCue(CrateloftCues::kRight);
      ++mScore;
    }
    effect = mFactory->CreateItem_Effect("CatchObject.ItemType.CatchWordEffect1");
  }
  if (!effect) return;
  Vec3 p(c.x + effect->mHotPointDelta.x, c.y + effect->mHotPointDelta.y, 0);
  if (scoring && mVehicle) {
    Vec3 const& h = mVehicle->GetHotPoint();
    // A scoring catch shows its effect halfway between vehicle and item: hot point x 200 and item
    // centre 240 give 220. Half the effect's width comes off below, so one 40 wide with no delta
    // is placed at 200.
    p = Vec3((h.x + c.x) / 2 + effect->mHotPointDelta.x, (h.y + c.y) / 2 + effect->mHotPointDelta.y, 0);
  }
  Vec3 own, s;
  Box(effect, own, s);
  PlaceEffect(effect, p.x - s.x / 2, p.y - s.y / 2);
}

void CrateloftScene::CheckItemEx() {
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    CatchObjectItemBase* item = ItemOf(element);
    if (!item) continue;
    Vec3 a, size;
    Box(item, a, size);
    if (item->mItemKind == F::eItem_Letter) {
      CrateloftLetter* crate = static_cast<CrateloftLetter*>(item);
      // The crate is lost once its bottom edge passes the line. Setting mCatched makes this happen
      // once and stops the vehicle from catching it afterwards.
      if (a.y + size.y > static_cast<float>(Letter().mDisappearLine) && crate->mCatched == 0) {
        crate->mCatched = 1;
        crate->DoAction(CatchObjectNormal::eAction_FadeOut);
        PlayCue(CrateloftCues::kWrong);
        CatchObjectEffect* e =
            mFactory ? mFactory->CreateItem_Effect("CatchObject.ItemType.CatchWordEffect2") : nullptr;
        if (!e) continue;
        MoveBefore(e->mObject, kLowerLayer);
        // As wide as the crate; a splash that tells no width keeps its own.
        _XUIOBJ* visual = nullptr;
        float w = 0, h = 0;
        if (XuiControlGetVisual(e->mObject, &visual) >= 0 && visual) XuiElementGetBounds(visual, &w, &h);
        float const scale[3] = {w != 0 ? size.x / w : 1.0f, 1.0f, 0.0f};
        XuiElementSetScale(e->mObject, scale);
        PlaceEffect(e, a.x + e->mHotPointDelta.x, a.y + e->mHotPointDelta.y);
      } else if (a.x > static_cast<float>(Letter().mCompleteAppearLine)) {
        crate->mFullyOnBelt = 1;
      }
    } else if (item->mItemKind == F::eItem_Normal) {
      CatchObjectNormal* bonus = static_cast<CatchObjectNormal*>(item);
      float const left = static_cast<float>(Reader::Get().mNormalReverseLineLeft);
      float const right = static_cast<float>(Reader::Get().mNormalReverseLineRight);
      // The speed's sign is tested too, so an item already heading back is not mirrored again
      // while still beyond the line.
      if ((a.x > right && bonus->mSpeed.x > 0) || (a.x < left && bonus->mSpeed.x < 0))
        bonus->DoAction(CatchObjectNormal::eAction_Mirror);
      if (a.x >= left && a.x <= right && a.y + size.y > static_cast<float>(Letter().mDisappearLine)) {
        // A bonus that falls through does not go through ItemCatched, so it brings no time or cue,
        // and CheckCatchObject then skips it.
        bonus->mCatched = 1;
        bonus->DoAction(CatchObjectNormal::eAction_Caught);
      }
    }
  }
}

void CrateloftScene::TatchObject() {
  if (CatchObjectEffect* effect = SpeedUpEffect(); effect && mVehicle) {
    // Only the element follows: its hot point stays where its range's end
    // put it, so that the clean-up can take it.
    float p[3] = {0, 0, 0};
    XuiElementGetPosition(mVehicle->m_hObj, p);
    p[0] += effect->mHotPointDelta.x;
    p[1] += effect->mHotPointDelta.y;
    XuiElementSetPosition(effect->mObject, p);
    effect->DoAction(mVehicle->GetDirectionIsLeft() ? 1 : 2);
  }
  _XUIOBJ* belt = Scene() ? Xui::XuiFindChildAll(Scene(), "RollingThings", nullptr) : nullptr;
  float const loop = Game().mRollingLoop;
  if (!belt || loop == 0) return;
  float const speed = Game().mRollingSpeed * (mFactory && mFactory->mSpeedUp ? Game().mRollingSpeedEx : 1.0f);
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(belt, p);
  float const x = p[0] + sys::getElapsedTime() * speed;
  // Takes off whole loops but keeps the overshoot, so the belt does not jump: with a loop of 100,
  // x 250 becomes 50 and -250 becomes -50.
  p[0] = x - std::trunc(x / loop) * loop;
  XuiElementSetPosition(belt, p);
}

// Items already out are told one by one; the factory's flag then covers new items, the waits
// between them and the belt's speed.
void CrateloftScene::DoSpeedUp() {
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemBase* item = ItemOf(element);
    if (item && (item->mItemKind == F::eItem_Normal || item->mItemKind == F::eItem_Letter))
      item->DoAction(CatchObjectNormal::eAction_SpeedUp);
  }
  if (mFactory) mFactory->mSpeedUp = 1;
}

void CrateloftScene::UpdateHUDText() {
  ShowTimeLeft(Scene(), mTotalTime.Get());
  ShowNumber(Label(Scene(), "Score"), mScore);
  ShowNumber(Label(Scene(), "ScoreEnd"), mScore);
  ShowCardCount(mScore);
}

void CrateloftScene::UpdateDrivingSound() {
  if (!mVehicle || !mVehicle->IsMoving()) {
    StopMusic(mDrivingId);
    return;
  }
  int const direction = mVehicle->GetDirectionIsLeft() ? -1 : 1;
  // Again after every stop, and on every turn.
  if (mDrivingId != 0 && direction == mMovingDirection) return;
  StopMusic(mDrivingId);
  PlayMusic(kDriving, mDrivingId);
  mMovingDirection = direction;
}

std::int32_t CrateloftScene::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  // While the belt is busy no item is made and the factory's wait stands.
  if (mGameState != eGameState_Running || !BeltBusy()) OnBaseTimer(timer, handled);
  if (mGameState == eGameState_Running) {
    float const dt = sys::getElapsedTime();
    if (mTotalTime.Update(dt)) EndRound(mScore);
  }
  // Read again because EndRound may have changed the state, and the steps below belong to a
  // running round.
  if (mGameState == eGameState_Running) {
    if (mFirstHalfTime.Update(sys::getElapsedTime())) DoSpeedUp();
    UpdateDrivingSound();
    // Catches come before the line test, so a crate reached in the very frame it crosses the loss
    // line counts as caught.
    CheckCatchObject();
    CheckItemEx();
    TatchObject();
    CleanItem();
  } else {
    StopMusic(mDrivingId);
  }
  UpdateHUDText();
  return 0;
}

std::int32_t CrateloftScene::OnDestroy() {
  StopMusic(mMusicId);
  StopMusic(mDrivingId);
  return OnBaseDestroy();
}

GameParameters::Values const& CrateloftScene::RoundValues() const { return CrateloftDescription().values; }
