/*
 * Runs a round of the turnstile game from its timer: each running tick advances the round clock
 * and the stun, judges track items at the gates and the entry point, pays flying scores, cleans up
 * and refreshes the HUD. CheckCatchObject hands an item to ItemCatched at a gate and to
 * ItemEntered at the entry. The two share the vehicle's mRiders: a gate adds an item, the entry
 * removes it, and the turnstile stays locked while the set holds anything. Code that ends a track
 * item must therefore also see that its handle leaves mRiders.
 */
#include "MiniGames/CatchObject/Gantrix/GantrixScene.h"

#include "MiniGames/CatchObject/CatchDescriptions.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItemFactory.h"
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace {
IStage::ISClassRegistration const kClass(GantrixScene::BuiltInClass("ISGantrixScene", "XuiScene"));

typedef CatchObjectParamReader Reader;
typedef CatchObjectItemBase::Vec3 Vec3;
typedef CatchObjectItemFactory F;
constexpr char const* kEffectLayer = "EffectLayer";

CatchObjectParamGame const& Game() { return Reader::Get().mGame; }

CatchObjectItemBase* ItemOf(_XUIOBJ* element) {
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  return frame ? frame->mItem : nullptr;
}

// Gives null for a null element, a missing frame or item, or another item kind, so callers need
// test only the result.
GantrixItem* TrackItem(_XUIOBJ* element) {
  CatchObjectItemBase* item = ItemOf(element);
  return item && item->mItemKind == F::eItem_GXItem ? dynamic_cast<GantrixItem*>(item) : nullptr;
}

// Distances are compared as squares, which spares a root per item and gate.
float Squared(float x, float y) { return x * x + y * y; }

MiniGameCardTally::Words const kCardWords{"star", "rock"};

}  // namespace

std::int32_t GantrixScene::OnCreate() {
  mScore = 0;
  mCard.Clear();
  mMusicId = 0;
  return OnBaseCreate(&m_hObj);
}

// LoadParams comes first because the type check below walks the loaded item types. The base's
// mFactory and the typed mGantrixFactory name the same object.
std::int32_t GantrixScene::OnInitResources(XUIMessage* message) {
  LoadParams();
  mGantrixFactory = new GantrixItemFactory;
  mFactory = mGantrixFactory;
  mGantrixFactory->Initial(Scene(), &mItems);
  OnBaseInitResources(message);
  Require("Vehicle", GantrixVehicle::s_hClass);
  Require("Blocker_Control", CatchObjectBlocker::s_hClass);
  Require("LettersWillAppearInThisLayer", nullptr);
  // Types the gates and the entry cannot judge are told once, at load.
  ConfigFile const& c = Reader::Get();
  for (std::size_t i = 0; i < Game().mItemTypes.size(); ++i) {
    if (Game().mItemTypes[i].baseType != "GXItem") continue;
    // Types are numbered from 1 in the configuration: index 0 reads the keys of
    // "CatchObject.ItemType.Type1".
    std::string const type = "CatchObject.ItemType.Type" + std::to_string(i + 1);
    float radius = -1;
    // The -1 stays when the read leaves the value alone, which marks the key as missing; a
    // configured negative radius is reported in the same way.
    Reader::ReadFloat(c, (type + ".Radio").c_str(), radius);
    if (radius < 0) Xui::XuiTrace("[CatchObject] %s has no float \".Radio\": its radius is 0\n", type.c_str());
    std::string const kind = Reader::ReadText(c, (type + ".ItemType").c_str());
    if (GantrixItem::TypeOfText(kind.c_str()) == GantrixItem::eType_Other)
      Xui::XuiTrace(
          "[CatchObject] %s has \".ItemType\" \"%s\": the gates and "
          "the entry ignore it\n",
          type.c_str(), kind.c_str());
  }
  return 0;
}

// The vehicle is looked up before the blocker is linked, since the link needs its handle; without
// a vehicle the link gets null.
int GantrixScene::EnterGame() {
  mVehicle = FindVehicle<GantrixVehicle>();
  LinkForwarder("Blocker_Control", mVehicle ? mVehicle->m_hObj : nullptr);
  mTotalTime.Set(Game().mTotalTime);
  return BaseEnterGame();
}

int GantrixScene::ChangeGameState(int state) {
  BaseChangeGameState(state);
  LitCatcherState(
      state, mVehicle, kMusic, mMusicId,
      {{"5_4_A_Game_OutroWin", "5_4_A_Game_OutroWinSFX"}, {"5_4_A_Game_OutroTimeOver", "5_4_A_Game_OutroTimeOverSFX"}});
  return 0;
}

int GantrixScene::PauseGameElement(int paused) {
  // The vehicle's own flag stops both its turning and, in OnTimer, its stun clock.
  if (mVehicle) mVehicle->mPause = paused;
  return BasePauseGameElement(paused);
}

int GantrixScene::ResetGame() {
  mScore = 0;
  mCard.Clear();
  mTotalTime.Set(Game().mTotalTime);
  return BaseResetGame();
}

// Riders are pruned straight after the base clean-up, so that one dropped from mItems does not
// keep the turnstile locked.
int GantrixScene::CleanItem() {
  int const result = BaseCleanItem();
  ForgetLostRiders();
  return result;
}

void GantrixScene::ForgetLostRiders() {
  if (!mVehicle) return;
  for (auto it = mVehicle->mRiders.begin(); it != mVehicle->mRiders.end();) {
    // The handle is looked up in mItems before TrackItem touches it, because a rider's element may
    // be gone by now.
    bool const listed = std::find(mItems.begin(), mItems.end(), *it) != mItems.end();
    GantrixItem const* item = listed ? TrackItem(*it) : nullptr;
    bool const turned = item && (item->mState == CatchObjectNormal::eAction_TurnBack ||
                                 item->mState == GantrixItem::eState_TurningBack);
    // The condition reads as (!item || turned). erase returns the following iterator, so the loop
    // must not advance again after it.
    it = !item || turned ? mVehicle->mRiders.erase(it) : std::next(it);
  }
}

// Ends the track items with scoring 0: no points, cues or effects, but each one still leaves
// mRiders.
int GantrixScene::GameEnd() {
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items)
    if (TrackItem(element)) ItemEntered(CatchObjectItemFrame::FromHandle(element), 0);
  StopMusic(mMusicId);
  return 0;
}

void GantrixScene::Effect(char const* type, float x, float y) {
  CatchObjectEffect* e = mFactory ? mFactory->CreateItem_Effect(type) : nullptr;
  if (!e) return;
  PlaceEffect(e, x + e->mHotPointDelta.x, y + e->mHotPointDelta.y);
  MoveBefore(e->mObject, kEffectLayer);
}

// Judges track items first at the gates, then at the entry; one item can pass both tests in the
// same tick. It walks the local list from ListedItems, as the calls it makes act on the items.
void GantrixScene::CheckCatchObject() {
  Reader const& r = Reader::Get();
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    GantrixItem* item = TrackItem(element);
    if (!item) continue;
    Vec3 h;
    float radius = 0;
    item->GetJudgeHotPointRadio(h, radius);
    if (!item->mGatePassed) {
      for (std::size_t k = 0; k < r.mGXGatePoints.size(); ++k) {
        Vec3 const& g = r.mGXGatePoints[k];
        // The item's own radius decides here, and the test is strict: with radius 0 no gate can
        // match, since a square is never below 0.
        if (Squared(h.x - g.x, h.y - g.y) < radius * radius) {
          // Set before ItemCatched, so an item is judged at one gate once, whatever the outcome;
          // the break lets the first matching gate win.
          item->mGatePassed = 1;
          ItemCatched(CatchObjectItemFrame::FromHandle(element), static_cast<int>(k));
          break;
        }
      }
    }
    if (item->mCatched != 0) continue;
    Vec3 const& e = r.mGXEnterPoint;
    // The entry adds both radii. With radius 20 and mGXEnterRadio 30 the reach is 50: a hot point
    // 30 across and 35 down gives 900 + 1225 = 2125, below 2500, and enters.
    float const reach = radius + r.mGXEnterRadio;
    if (Squared(h.x - e.x, h.y - e.y) < reach * reach) {
      item->mCatched = 1;
      ItemEntered(CatchObjectItemFrame::FromHandle(element), 1);
    }
  }
}

void GantrixScene::ItemCatched(CatchObjectItemFrame* frame, int gate) {
  GantrixItem* item = frame ? TrackItem(frame->m_hObj) : nullptr;
  if (!item || !mVehicle) return;
  // Gate k, counted from 0, needs state eAction_State1 + k. With the first state at 8, gate 2
  // opens only in state 10; another state or a running stun turns the item back.
  if (mVehicle->GetState() != CatchObjectVehicleBase::eAction_State1 + gate || mVehicle->Stun_GetIsRunning()) {
    item->DoAction(CatchObjectNormal::eAction_TurnBack);
    return;
  }
  if (item->mType == GantrixItem::eType_Obstacle) {
    item->DoAction(GantrixItem::eAction_AtGate);
    // The points are added, so an obstacle costs something only when its mScore is negative.
    mScore += item->mScore;
    ++mCard.costs;
    mVehicle->Stun_Set(Reader::Get().mGXObstacleStunTime);
    PlayCue(GantrixCues::kPenalty);
    Effect("CatchObject.ItemType.CatchObstacleEffect", item->mHotPoint.x, item->mHotPoint.y);
    // Other obstacles on the track keep coming; just the stars and targets are sent back.
    for (_XUIOBJ* element : ListedItems()) {
      GantrixItem* other = TrackItem(element);
      if (other && other != item && other->mTrack == item->mTrack && other->mType != GantrixItem::eType_Obstacle)
        other->DoAction(CatchObjectNormal::eAction_TurnBack);
    }
    // The others sent back leave the riders: the turnstile turns again
    // once the stun is over.
    ForgetLostRiders();
  } else if (item->mType == GantrixItem::eType_Star || item->mType == GantrixItem::eType_Target) {
    // The state is tested before DoAction asks for the stop, so an item that has already stopped
    // is not made a rider here.
    if (item->mState != CatchObjectNormal::eAction_Stop) mVehicle->mRiders.insert(frame->m_hObj);
    item->DoAction(CatchObjectNormal::eAction_Stop);
  }
}

void GantrixScene::ItemEntered(CatchObjectItemFrame* frame, int scoring) {
  GantrixItem* item = frame ? TrackItem(frame->m_hObj) : nullptr;
  if (!item) return;
  // Done before the branches, so the turnstile is released even when the item ends without
  // scoring.
  if (mVehicle) mVehicle->mRiders.erase(frame->m_hObj);
  if (!scoring) {
    item->DoAction(CatchObjectNormal::eAction_Caught);
    return;
  }
  // Copied before DoAction, because ending an item may move its hot point and the effects belong
  // where it entered.
  Vec3 const h = item->mHotPoint;
  if (item->mType == GantrixItem::eType_Target) {
    item->DoAction(CatchObjectNormal::eAction_Caught);
    mScore += item->mScore;
    ++mCard.things;
    PlayCue(GantrixCues::kCatch);
    Effect("CatchObject.ItemType.CatchPenguinEffect", h.x, h.y);
    Effect("CatchObject.ItemType.AddScoreEffect", h.x, h.y);
  } else if (item->mType == GantrixItem::eType_Star) {
    item->DoAction(CatchObjectNormal::eAction_Caught);
    // No points are added here: they come with the flying effect, in CheckItemEx or when the time
    // runs out.
    ++mCard.bonuses;
    PlayCue(GantrixCues::kBonus);
    Effect("CatchObject.ItemType.AddScoreEffect2", h.x, h.y);
    CatchObjectPhysicalItem* flying =
        mFactory ? mFactory->CreateItem_EffectMovable("CatchObject.ItemType.ScoreEffect") : nullptr;
    if (!flying) return;
    MoveBefore(flying->mObject, kEffectLayer);
    Vec3 const p(h.x + flying->mHotPointDelta.x, h.y + flying->mHotPointDelta.y, 0);
    flying->mHotPoint = p;
    float const at[3] = {p.x, p.y, 0};
    XuiElementSetPosition(flying->mObject, at);
    Vec3 const target = Reader::ReadPair(Reader::Get(), "CatchObject.ItemType.ScoreEffect.TargetPoint");
    // Keeps the configured speed's length and turns it toward the target. A speed of (0, 5) with
    // the target 30 left and 40 up has length 50 and becomes (-3, -4); on the target itself the
    // speed is zero, which avoids dividing by 0.
    float const speed = std::sqrt(Squared(flying->mSpeed.x, flying->mSpeed.y));
    float const dx = target.x - p.x, dy = target.y - p.y, length = std::sqrt(Squared(dx, dy));
    flying->mSpeed = length > 0 ? Vec3(dx / length * speed, dy / length * speed, 0) : Vec3();
  }
}

void GantrixScene::CheckItemEx() {
  float const dt = sys::getElapsedTime();
  float const line = Game().mAppearLine;
  for (_XUIOBJ* element : ListedItems()) {
    CatchObjectItemBase* item = ItemOf(element);
    // The kind test is what makes the static_cast below valid.
    if (!item || item->mCatched == 1 || item->mItemKind != F::eItem_Physical) continue;
    CatchObjectPhysicalItem* flying = static_cast<CatchObjectPhysicalItem*>(item);
    Vec3 a, size;
    flying->GetJudgeAAWH(a, size);
    // Looks one step ahead and counts leftward crossings only. With the line at 100, x 104, speed
    // -300 and dt 0.02, the next x is 98, so the score is paid now.
    if (a.x > line && a.x + flying->mSpeed.x * dt < line) {
      mScore += flying->mScore;
      // Keeps the same effect from being paid again on a later tick or at time-out.
      flying->mCatched = 1;
      flying->DoAction(CatchObjectNormal::eAction_EffectEnd);
    }
  }
}

void GantrixScene::UpdateHUDText() {
  ShowTimeAndScore(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), mTotalTime.Get(), mScore);
  mCard.Show(kCardWords);
}

std::int32_t GantrixScene::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  OnBaseTimer(timer, handled);
  // Outside the running state the clock, the stun and the checks all stand still; only the HUD is
  // refreshed.
  if (mGameState != eGameState_Running) {
    UpdateHUDText();
    return 0;
  }
  float const dt = sys::getElapsedTime();
  // Effects still in flight are paid before EndRound, which takes the score as it then stands.
  if (mTotalTime.Update(dt)) {
    for (_XUIOBJ* element : mItems) {
      CatchObjectItemBase* item = ItemOf(element);
      if (!item || item->mItemKind != F::eItem_Physical || item->mCatched != 0) continue;
      mScore += static_cast<CatchObjectPhysicalItem*>(item)->mScore;
      item->mCatched = 1;
      item->DoAction(CatchObjectNormal::eAction_EffectEnd);
    }
    EndRound(mScore);
  }
  // Update sits last in the condition, so a paused vehicle's stun does not run down. When the stun
  // ends, obstacles with mCatched 1 are finished off; ItemEntered does not do that for them when
  // scoring.
  if (mVehicle && !mVehicle->mPause && mVehicle->mStunTimer.Update(dt)) {
    for (_XUIOBJ* element : ListedItems()) {
      GantrixItem* item = TrackItem(element);
      if (item && item->mType == GantrixItem::eType_Obstacle && item->mCatched == 1)
        CatchObjectItemFrame::FromHandle(element)->DoAction(CatchObjectNormal::eAction_Caught);
    }
  }
  CheckCatchObject();
  CheckItemEx();
  TatchObject();
  // Comes after the checks, so items they have ended and riders they sent back are dealt with in
  // the same tick.
  CleanItem();
  UpdateHUDText();
  return 0;
}

std::int32_t GantrixScene::OnDestroy() {
  StopMusic(mMusicId);
  return OnBaseDestroy();
}
