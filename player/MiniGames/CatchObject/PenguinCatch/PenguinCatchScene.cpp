/*
 * Runs a round in which falling items are caught with a steered vehicle. While the game runs, a
 * tick first counts the time and may end the round, then tests the items against the vehicle's
 * boxes, handles those that drop below a line, carries caught ones along with the vehicle and at
 * last cleans the list. The flags mGotIn, mMissed and mCatched link these steps: to score, an item
 * has to come in through the opening no later than it touches a wall, and one that is caught or
 * missed does not score afterwards.
 */
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchScene.h"

#include "MiniGames/CatchObject/CatchDescriptions.h"
#include <string>
#include <vector>

#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// The card counts the things caught; the bonuses and the costs it names apart.
MiniGameCardTally::Words const kCardWords{"bonus penguin", "snowball"};
IStage::ISClassRegistration const kClass(PenguinCatchScene::BuiltInClass("ISPenguinCatchScene", "XuiScene"));

typedef CatchObjectParamReader Reader;
typedef CatchObjectItemBase::Vec3 Vec3;
constexpr char const* kInVehicle = "PlaceHolderForItemInVehicle";
constexpr char const* kLowerLayer = "LowerLayerAnimationWillApearHear";

CatchObjectParamGame const& Game() { return Reader::Get().mGame; }

// The penguins and obstacles: the physical items of the list.
CatchObjectPhysicalItem* Falling(_XUIOBJ* element) {
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  CatchObjectPhysicalItem* item = frame ? dynamic_cast<CatchObjectPhysicalItem*>(frame->mItem) : nullptr;
  return item && item->mItemKind == CatchObjectItemFactory::eItem_Physical ? item : nullptr;
}

}  // namespace

std::int32_t PenguinCatchScene::OnCreate() {
  mScore = 0;
  mCard.Clear();
  mMusicId = 0;
  return OnBaseCreate(&m_hObj);
}

std::int32_t PenguinCatchScene::OnInitResources(XUIMessage* message) {
  OnBaseInitResources(message);
  if (mFactory) mFactory->SetCreateInstantly();
  Require("Vehicle", CatchObjectVehicle::s_hClass);
  Require("Blocker_VehicleControl", CatchObjectBlocker::s_hClass);
  Require("LettersWillAppearInThisLayer", nullptr);
  return 0;
}

int PenguinCatchScene::EnterGame() {
  mVehicle = FindVehicle<CatchObjectVehicle>();
  // The add-on keeps this pointer, so the vehicle must be found first; the boxes then follow the
  // boat without further calls.
  mAddOn.Initial(mVehicle ? &mVehicle->mHotPoint : nullptr);
  mTotalTime.Set(Game().mTotalTime);
  mSpeedUpTime.Set(Game().mFirstHalfTime);
  BaseEnterGame();
  LinkForwarder("Blocker_VehicleControl", mVehicle ? mVehicle->m_hObj : nullptr);
  return 0;
}

int PenguinCatchScene::ChangeGameState(int state) {
  BaseChangeGameState(state);
  LitCatcherState(
      state, mVehicle, kMusic, mMusicId,
      {{"2_2_A_Game_OutroWin1", "2_2_A_Game_OutroWinSFX"}, {"2_2_A_Game_TimerEnd", "2_2_A_Game_OutroTimeOverSFX"}});
  return 0;
}

int PenguinCatchScene::PauseGameElement(int paused) {
  if (mVehicle) mVehicle->mPause = paused;
  return BasePauseGameElement(paused);
}

int PenguinCatchScene::ResetGame() {
  mScore = 0;
  mCard.Clear();
  mTotalTime.Set(Game().mTotalTime);
  mSpeedUpTime.Set(Game().mFirstHalfTime);
  if (mFactory) mFactory->mStop = 0;
  if (mVehicle) mVehicle->RestoreStart();
  return BaseResetGame();
}

int PenguinCatchScene::GameEnd() {
  for (_XUIOBJ* element : mItems)
    if (CatchObjectPhysicalItem* item = Falling(element)) item->DoAction(CatchObjectNormal::eAction_FadeOut);
  StopMusic(mMusicId);
  return 0;
}

void PenguinCatchScene::CheckCatchObject() {
  // While the stun timer runs nothing is caught, but nothing gets in or is missed by these tests
  // either.
  if (!mVehicle || mVehicle->mStunTimer.IsRunning()) return;
  // A catch adds effects to the list: walk the items listed now.
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    CatchObjectPhysicalItem* item = Falling(element);
    if (!item || item->mCatched != 0) continue;
    Vec3 a, size;
    item->GetJudgeAAWH(a, size);
    Vec3 const b(a.x + size.x, a.y + size.y, a.z + size.z);
    // The opening is tested before the walls: an item that touches both in one tick counts as in
    // and is caught at once, where the other order would make it a miss.
    if (!item->mGotIn && !item->mMissed && mAddOn.CheckGetIn(a, b)) {
      item->mGotIn = 1;
      MoveInto(element, kInVehicle);
    }
    if (!item->mMissed && mAddOn.CheckGetCatched(a, b)) {
      // Touching a wall without having come in means a hit from outside. From then on the item
      // moves on unscored.
      if (!item->mGotIn) {
        item->mMissed = 1;
        continue;
      }
      // Set at once so that the next tick passes the item over and its score is added one time.
      item->mCatched = 1;
      mVehicle->DoAction(mVehicle->GetDirectionIsLeft() ? CatchObjectVehicle::eAction_CatchObjectLeft
                                                        : CatchObjectVehicle::eAction_CatchObjectRight);
      mScore += item->mScore;
      mCard.Take(item->mScore);
      PlayCue(item->mScore == 1   ? PenguinCues::kCatch
              : item->mScore == 2 ? PenguinCues::kBonusCatch
                                  : PenguinCues::kPenalty);
      ItemCatched(CatchObjectItemFrame::FromHandle(element));
      continue;
    }
    // An item already inside can no longer be spoiled by the no-catch zone.
    if (item->mGotIn) continue;
    if (!item->mMissed && mAddOn.CheckNoCatch(a, b)) item->mMissed = 1;
  }
}

void PenguinCatchScene::ItemCatched(CatchObjectItemFrame* frame) {
  CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
  if (!item || item->mItemKind == CatchObjectItemFactory::eItem_Effect || !mFactory) return;
  CatchObjectPhysicalItem* falling = Falling(frame->m_hObj);
  if (falling && falling->mScore < 0) {
    for (char const* type : {"CatchObject.ItemType.ScoreMinusEffect", "CatchObject.ItemType.CatchObstacleEffect"})
      if (CatchObjectEffect* e = mFactory->CreateItem_Effect(type))
        PlaceEffect(e, item->mHotPoint.x + e->mHotPointDelta.x, item->mHotPoint.y + e->mHotPointDelta.y);
  }
  frame->DoAction(CatchObjectNormal::eAction_Caught);
  if (CatchObjectEffect* e = mFactory->CreateItem_Effect("CatchObject.ItemType.CatchEffect")) {
    Vec3 a, size, own, ownSize;
    item->GetJudgeAAWH(a, size);
    e->GetJudgeAAWH(own, ownSize);
    Vec3 const h = mVehicle ? mVehicle->GetHotPoint() : Vec3();
    // Centred halfway between the vehicle's hot point and the middle of the item's box. With the
    // hot point at x 300, a box from 310 to 350 and an effect 60 wide, the midpoint is 315 and the
    // effect starts at 285, plus its own delta.
    PlaceEffect(e, (h.x + a.x + size.x / 2) / 2 + e->mHotPointDelta.x - ownSize.x / 2,
                (h.y + a.y + size.y / 2) / 2 + e->mHotPointDelta.y - ownSize.y / 2);
    MoveInto(e->mObject, kLowerLayer);
  }
}

void PenguinCatchScene::CheckItemEx() {
  float const dt = sys::getElapsedTime();
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    CatchObjectPhysicalItem* item = Falling(element);
    if (!item || item->mCatched != 0) continue;
    Vec3 a, size;
    item->GetJudgeAAWH(a, size);
    if (a.y + size.y > Game().mDisappearLine) {
      // Here the flag means done with, not scored: it keeps the next tick from missing the item
      // again.
      item->mCatched = 1;
      item->DoAction(CatchObjectNormal::eAction_FadeOut);
      // An item that got in before it sank would otherwise pass for a rider in AttachObject, which
      // asks for mGotIn without mMissed.
      item->mMissed = 1;
      item->GetJudgeAAWH(a, size);
      char const* type = item->mScore == 2 ? "CatchObject.ItemType.MissEffect1" : "CatchObject.ItemType.MissEffect";
      if (CatchObjectEffect* e = mFactory ? mFactory->CreateItem_Effect(type) : nullptr)
        PlaceEffect(e, a.x + e->mHotPointDelta.x, a.y + e->mHotPointDelta.y);
      PlayCue(PenguinCues::kMiss);
    } else {
      float const edge = a.x + size.x;
      float const line = Game().mAppearLine;
      // Looks one step ahead for the right edge crossing the line: at 95 with speed 300 over 0.02
      // s it reaches 101 and crosses 100. Once moved it is past the line, so the effect is not
      // made again.
      if (edge < line && edge + item->mSpeed.x * dt > line && mFactory) {
        if (CatchObjectEffect* e = mFactory->CreateItem_Effect("CatchObject.ItemType.OutEffect")) {
          MoveInto(e->mObject, kLowerLayer);
          // The item's position plays no part: the effect appears at its own delta, a fixed place
          // in the layer.
          PlaceEffect(e, e->mHotPointDelta.x, e->mHotPointDelta.y);
        }
      }
    }
  }
}

void PenguinCatchScene::AttachObject() {
  if (!mVehicle) return;
  Vec3 const& h = mVehicle->GetHotPoint();
  Vec3 const step(h.x - mLastVehiclePos.x, h.y - mLastVehiclePos.y, h.z - mLastVehiclePos.z);
  std::string const visual = Reader::ReadText(Reader::Get(), "CatchObject.ItemType.CatchEffect.Visual");
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
    if (!item) continue;
    CatchObjectPhysicalItem* falling = Falling(element);
    // Physical items ride once caught inside. An effect rides when its visual is the catch
    // effect's; an empty configured name matches none.
    bool const riding = falling ? falling->mCatched && falling->mGotIn && !falling->mMissed
                                : item->mItemKind == CatchObjectItemFactory::eItem_Effect && !visual.empty() &&
                                      VisualName(element) == visual;
    if (!riding) continue;
    MoveBy(item, element, step);
  }
  // Stored even when nothing rides, so a later rider gets one tick's movement and not all that
  // went before.
  mLastVehiclePos = h;
}

void PenguinCatchScene::UpdateHUDText() {
  ShowTimeAndScore(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), mTotalTime.Get(), mScore);
  mCard.Show(kCardWords);
}

std::int32_t PenguinCatchScene::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  OnBaseTimer(timer, handled);
  if (mGameState == eGameState_Running) {
    float const dt = sys::getElapsedTime();
    if (mTotalTime.Update(dt)) EndRound(mScore);
    // EndRound may change the state, and a finished round must not go on catching.
    if (mGameState == eGameState_Running) {
      if (mSpeedUpTime.Update(dt)) DoSpeedUp();
      CheckCatchObject();
      CheckItemEx();
      AttachObject();
      // Comes last, since it may remove elements that the steps above walk.
      CleanItem();
    }
  }
  UpdateHUDText();
  return 0;
}

std::int32_t PenguinCatchScene::OnDestroy() {
  StopMusic(mMusicId);
  return OnBaseDestroy();
}

GameParameters::Values const& PenguinCatchScene::RoundValues() const { return PenguinCatchDescription().values; }
