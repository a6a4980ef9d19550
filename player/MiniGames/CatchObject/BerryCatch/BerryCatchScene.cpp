/*
 * Runs a falling-item catching round off the scene's timer message. The first tick adopts the
 * items authored in the scene into mItems, the list that the checks, the restart and the round's
 * end walk. While the state is Running, each tick advances the clocks, then looks for catches,
 * then for misses, then moves effects along with the vehicle, and removes finished items last. A
 * win or a loss passes through ResultCue, which holds the Finished state back until the cues end
 * or a time limit runs out. ResetGame returns everything to the tutorial for another round.
 */
#include "MiniGames/CatchObject/BerryCatch/BerryCatchScene.h"

#include "MiniGames/CatchObject/CatchDescriptions.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace {

// The card counts the things caught; the bonuses and the costs it names apart.
MiniGameCardTally::Words const kCardWords{"big berry", "worm"};
// The class name has to match the sceneClass string that BerryCatchDescription gives, since that
// string is how the description refers to this scene.
IStage::ISClassRegistration const kClass(BerryCatchScene::BuiltInClass("ISBerryCatchScene", "XuiScene"));

typedef CatchObjectParamReader Reader;
typedef CatchObjectItemBase::Vec3 Vec3;
// BerryCatchDescription names the same word as its record. Change both together, or the
// description will point at a word this scene no longer writes.
constexpr int kBestScoreWord = ArchiveMess::eWord_MiniGameRecord2;
// Used for the countdown cue alone, which the description also lists under package 0; this scene's
// other cues are listed under package 2.
constexpr int kSoundPackage = 0;

CatchObjectParamGame const& Game() { return Reader::Get().mGame; }
// Numbers start at 1 to match the Sound1, Sound2... keys of the parameter file, so Sound(1) reads
// mSound[0]. Passing 0 would read before the array.
std::string const& Sound(int n) { return Game().mSound[n - 1]; }

// True when the box at a with the given size meets the rectangle. Edges that merely touch count: a
// box from 0 to 10 overlaps a rectangle starting at 10, because 10 < 10 is false.
bool Overlap(Vec3 const& a, Vec3 const& size, float left, float top, float right, float bottom) {
  return !(a.x + size.x < left || right < a.x || a.y + size.y < top || bottom < a.y);
}

}  // namespace

std::int32_t BerryCatchScene::OnCreate() {
  mFirstFrame = 1;
  mMilestone = 0;
  mScore = 0;
  mCard.Clear();
  mBerryFactory = nullptr;
  mMusicId = 0;
  return OnBaseCreate(&m_hObj);
}

// Parameters are loaded first because the best score's floor below is read from them. mFactory and
// mBerryFactory point to one object: the first serves the general effect calls, the second the
// tree's own settings.
std::int32_t BerryCatchScene::OnInitResources(XUIMessage* message) {
  LoadParams();
  mBerryFactory = new BerryCatchItemFactory;
  mFactory = mBerryFactory;
  mBerryFactory->Initial(Scene(), &mItems);
  OnBaseInitResources(message);
  mBerryFactory->SetCreateInstantly();
  Require("Vehicle", CatchObjectVehicle::s_hClass);
  Require("Blocker_Control", CatchObjectBlocker::s_hClass);
  Require("LettersWillAppearInThisLayer", nullptr);
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // The file's minimum acts as a floor and also stands in when there is no save data. With 4 saved
  // and a minimum of 10, a round must catch 10 to be cheered as a best.
  mHighScore = std::max(mess ? mess->mWord[kBestScoreWord] : 0, Game().mHighScoreMin);
  return 0;
}

// Runs once, on the first tick and ahead of the base timer, so the tree items are already in
// mItems when the base handles that tick.
void BerryCatchScene::FirstFrame() {
  InitialExistItem("Berry", BerryCatchItemFactory::eTree_Berry);
  InitialExistItem("Worm", BerryCatchItemFactory::eTree_Worm);
  if (!mBerryFactory) return;
  mBerryFactory->BerryInitial(BerryCatchItemFactory::eTree_Berry);
  mBerryFactory->BerryInitial(BerryCatchItemFactory::eTree_Worm);
  Reader const& r = Reader::Get();
  mBerryFactory->mMinOnTree[0] = r.mBerryMinOnTree;
  mBerryFactory->mMinOnTree[1] = r.mWormMinOnTree;
  mBerryFactory->mRestoreCount[0] = r.mBerryRestoreCount;
  mBerryFactory->mRestoreCount[1] = r.mWormRestoreCount;
}

// Adopts name1, name2 and so on until a number is not found, so the numbering must have no gap:
// with Berry1, Berry2 and Berry4 in the scene, Berry4 is never adopted. The same name also picks
// the parameter group, such as CatchObject.ItemType.Berry.
void BerryCatchScene::InitialExistItem(std::string const& name, int kind) {
  if (!Scene()) return;
  for (int n = 1;; ++n) {
    std::string const id = name + std::to_string(n);
    _XUIOBJ* frame = Xui::XuiFindChildAll(Scene(), id.c_str(), CatchObjectItemFrame::s_hClass);
    if (!frame) return;
    InitialExistItem_("CatchObject.ItemType." + name, frame, kind);
    // The item is attached by hand to a frame that already exists, so the two start-up messages
    // are sent by hand too, init before resources. The init data points at this local, which is
    // valid only until the end of the loop's pass.
    std::uint32_t zero = 0;
    XUIMessage init;
    XuiMessage(&init, XM_INIT);
    init.pvData = &zero;
    init.cbData = sizeof(zero);
    XuiSendMessage(XuiGetOuter(frame), &init);
    XUIMessage resources;
    XuiMessage(&resources, XM_INIT_RESOURCES);
    XuiSendMessage(XuiGetOuter(frame), &resources);
    mItems.push_back(frame);
  }
}

// Puts a new clickable item into an authored frame and fills it from the parameters under key. An
// element that is no item frame is left as it is.
void BerryCatchScene::InitialExistItem_(std::string const& key, _XUIOBJ* element, int kind) {
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  if (!frame) return;
  Reader const& r = Reader::Get();
  CatchObjectClickableItem* item = new CatchObjectClickableItem;
  frame->Attach(item);
  item->Create(frame->m_hObj);
  item->mItemKind = BerryCatchItemFactory::kTreeItem;
  item->mScore = Reader::ReadInt(r, (key + ".Score").c_str());
  item->mSpeedFall = Reader::ReadPair(r, (key + ".SpeedFall").c_str());
  // Both speeds start at zero so the item hangs still; the falling speed is kept apart in
  // mSpeedFall.
  item->mSpeed = item->mSpeedBase = Vec3();
  item->mHotPointDelta = Reader::ReadPair(r, (key + ".HotPointDelta").c_str());
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(frame->m_hObj, p);
  // The hot point is the authored position plus the type's offset: an item at (200, 100) with an
  // offset of (10, 20) gets (210, 120).
  item->mHotPoint = Vec3(p[0] + item->mHotPointDelta.x, p[1] + item->mHotPointDelta.y, p[2]);
  float width = 0, height = 0;
  Reader::ReadFloat(r, (key + ".Width").c_str(), width);
  Reader::ReadFloat(r, (key + ".Height").c_str(), height);
  XuiElementSetBounds(frame->m_hObj, width, height);
  IStage::ISSendShowState(frame->m_hObj, 1);
  Reader::ReadFloat(r, (key + ".FlashTime").c_str(), item->mFlashTime);
  item->mTreeKind = kind;
  item->mPause = 1;
}

// Looks up the vehicle and arms both clocks before the base starts the game. Without a vehicle the
// blocker is linked to null, and the other methods test mVehicle before using it.
int BerryCatchScene::EnterGame() {
  mVehicle = FindVehicle<CatchObjectVehicle>();
  mTotalTime.Set(Game().mTotalTime);
  mSpeedUpTime.Set(Game().mFirstHalfTime);
  BaseEnterGame();
  LinkForwarder("Blocker_Control", mVehicle ? mVehicle->m_hObj : nullptr);
  return 0;
}

// The base records the new state first, then the cues for it are played. A win or a loss does not
// stay: the same call moves on to ResultCue.
int BerryCatchScene::ChangeGameState(int state) {
  BaseChangeGameState(state);
  switch (state) {
    case eGameState_Tutorial:
      PlayCue(BerryCues::kTutorial);
      break;
    case eGameState_Countdown:
      ISSnd_StopSequence(1, 0, 2);
      PlayCue(Game().mSound321Go, kSoundPackage);
      break;
    case eGameState_Running:
      PlayBgmSafed();
      break;
    case eGameState_Won:
    case eGameState_Lost:
      // UpdateHUDText raises mHighScore to the card's count on every tick, so equality here means
      // the round reached or beat the best. With a best of 12 and 14 caught, mHighScore is already
      // 14. This is tested before win or loss, so a lost round can still get the best-score cues.
      if (mCard.things == mHighScore) {
        PlayCue(Sound(5));
        PlayCue(Sound(6));
      } else if (state == eGameState_Won) {
        PlayCue(Sound(2));
        PlayCue(Sound(3));
      } else {
        PlayCue(Sound(4));
      }
      // mNextState is what OnTimer enters once the cues are over. The base method is called
      // directly because this state has no cue of its own here.
      mNextState = eGameState_Finished;
      mResultWait.Set(kResultCueWait);
      BaseChangeGameState(eGameState_ResultCue);
      break;
    case eGameState_Finished:
      PlayCue(BerryCues::kPlayAgain);
      if (mVehicle) mVehicle->Reset();
      break;
    default:
      break;
  }
  return 0;
}

// The vehicle is held apart from mItems, so its pause flag is set here before the base call.
int BerryCatchScene::PauseGameElement(int paused) {
  if (mVehicle) mVehicle->mPause = paused;
  return BasePauseGameElement(paused);
}

// Brings the scene back to the start of a round without rebuilding it: authored tree items are
// reset and kept, while everything else in mItems is destroyed. mHighScore is left alone so that
// the best carries over to the next round.
int BerryCatchScene::ResetGame() {
  mScore = 0;
  mCard.Clear();
  mMilestone = 0;
  mTotalTime.Set(Game().mTotalTime);
  mSpeedUpTime.Set(Game().mFirstHalfTime);
  if (mBerryFactory) {
    mBerryFactory->mStop = 0;
    mBerryFactory->mSpeedUp = 0;
    // INT_MAX as the count asks for every item of the kind, however many the tree has.
    mBerryFactory->BerryRestore(INT_MAX, BerryCatchItemFactory::eTree_Berry);
    mBerryFactory->BerryRestore(INT_MAX, BerryCatchItemFactory::eTree_Worm);
  }
  mGameState = eGameState_Idle;
  for (auto it = mItems.begin(); it != mItems.end();) {
    if (CatchObjectClickableItem* tree = BerryCatchItemFactory::TreeItem(*it)) {
      tree->DoAction(CatchObjectClickableItem::eAction_Reset);
      ++it;
      continue;
    }
    // Focus is dropped before the element is destroyed so that it cannot stay on a dead handle.
    // Unlinking comes before destruction, and erase returns the next position to walk.
    XuiElementSetUserFocus(nullptr, 0);
    XuiElementUnlink(*it);
    XuiDestroyObject(*it);
    it = mItems.erase(it);
  }
  // Every tree item is back on the tree, those that were shaking or falling
  // too: counting only the hidden ones would leave the tree bare after a few
  // restarts.
  if (mBerryFactory)
    for (int kind = 0; kind < BerryCatchItemFactory::eTreeKinds; ++kind)
      mBerryFactory->mOnTree[kind] = mBerryFactory->mTotal[kind];
  // Tree items keep their handles over a restart, so CheckItemEx would not discard their old
  // timers. One left here could make a berry fall early in the next round.
  mFlashTimers.clear();
  IStage::ISSendShowState(Label(Scene(), "Time"), 1);
  ChangeGameState(eGameState_Tutorial);
  StopBgmSafed();
  return 0;
}

// Keeps a new best and clears the air. Items that are falling or shaking are finished off, while
// those still hanging on the tree stay. The hidden time label is shown again by ResetGame.
int BerryCatchScene::GameEnd() {
  // The best is the berries the card counts, never the score with its
  // bonuses and worms; the shown best may be the file's minimum, which is
  // no round played.
  ArchiveMess const* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // A tie writes nothing, and without save data nothing is kept.
  if (mess && mCard.things > mess->mWord[kBestScoreWord]) MiniGameRound::KeepBest(kBestScoreWord, mCard.things);
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
    if (!item) continue;
    if (item->mItemKind == CatchObjectItemFactory::eItem_Physical) {
      item->DoAction(CatchObjectNormal::eAction_EffectEnd);
    } else if (item->mItemKind == CatchObjectItemFactory::eItem_Normal) {
      item->DoAction(CatchObjectNormal::eAction_Caught);
    } else if (CatchObjectClickableItem* tree = BerryCatchItemFactory::TreeItem(element)) {
      if (tree->mState == CatchObjectNormal::eAction_Fall || tree->mState == CatchObjectClickableItem::eAction_Effect)
        tree->DoAction(CatchObjectNormal::eAction_Caught);
    }
  }
  IStage::ISSendShowState(Label(Scene(), "Time"), 0);
  return 0;
}

// Tests each item's judge box against a rectangle centred on the vehicle's hot point. A stunned
// vehicle catches nothing, but CheckItemEx still runs, so items passing it can be counted as
// missed.
void BerryCatchScene::CheckCatchObject() {
  if (!mVehicle || mVehicle->mStunTimer.IsRunning()) return;
  Vec3 const& h = mVehicle->GetHotPoint();
  float const halfW = static_cast<float>(Game().mJudgeWidth / 2);
  float const halfH = static_cast<float>(Game().mJudgeHeight / 2);
  // A catch adds effects to the list: walk the items listed now.
  std::vector<_XUIOBJ*> const items = ListedItems();
  for (_XUIOBJ* element : items) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
    if (!item || item->mCatched != 0 || item->mItemKind == CatchObjectItemFactory::eItem_Effect ||
        item->mItemKind == CatchObjectItemFactory::eItem_Physical)
      continue;
    Vec3 a, size;
    item->GetJudgeAAWH(a, size);
    if (!Overlap(a, size, h.x - halfW, h.y - halfH, h.x + halfW, h.y + halfH)) continue;
    // Marked before the catch is handled, so that the same item is not scored again next tick and
    // CheckItemEx does not treat it as missed.
    item->mCatched = 1;
    ItemCatched(frame);
  }
}

// Gives at most one praise a call and each praise once a round, since mMilestone only moves
// forward until ResetGame. A jump from 4 to 12 earns the praise for 5 now, and the one for 10
// waits for the next scoring catch. Falling back below 5 and passing it again earns nothing.
char const* BerryCatchScene::Praise(int score) {
  static struct {
    int score;
    char const* cue;
  } const kPraises[] = {{5, BerryCues::kPraise5}, {10, BerryCues::kPraise10}, {15, BerryCues::kPraise15}};
  if (mMilestone < 0 || mMilestone >= 3 || score < kPraises[mMilestone].score) return nullptr;
  return kPraises[mMilestone++].cue;
}

// Pays out one catch. A normal item adds time and no score; a tree item changes the score and the
// card. Each effect may fail to be created, and then only that effect is left out.
void BerryCatchScene::ItemCatched(CatchObjectItemFrame* frame) {
  CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
  if (!item || item->mItemKind == CatchObjectItemFactory::eItem_Effect) return;
  Vec3 const h = mVehicle ? mVehicle->GetHotPoint() : Vec3();
  if (item->mItemKind == CatchObjectItemFactory::eItem_Normal) {
    CatchObjectNormal* normal = static_cast<CatchObjectNormal*>(item);
    if (CatchObjectPhysicalItem* score = mFactory->CreateItem_EffectMovable("CatchObject.ItemType.ScoreEffect")) {
      MoveBefore(score->mObject, "EffectLayer");
      Vec3 a, size, own, ownSize;
      item->GetJudgeAAWH(a, size);
      score->GetJudgeAAWH(own, ownSize);
      // Starts halfway between the hot point and the item's centre, then centres the effect there.
      // With the hot point at 300 and an item 40 wide at 320, the middle is (300 + 340) / 2 = 320;
      // an effect 50 wide with no offset gets x = 295.
      Vec3 const at((h.x + a.x + size.x / 2) / 2 + score->mHotPointDelta.x - ownSize.x / 2,
                    (h.y + a.y + size.y / 2) / 2 + score->mHotPointDelta.y - ownSize.y / 2, 0);
      float const p[3] = {at.x, at.y, at.z};
      XuiElementSetPosition(score->mObject, p);
      score->mHotPoint = at;
      Vec3 const target = Reader::ReadPair(Reader::Get(), "CatchObject.ItemType.ScoreEffect.TargetPoint");
      // Keeps the authored pace and only turns it towards the target. A speed of (3, 4) has length
      // 5; a target 30 right and 40 up, 50 away, turns it into (3, -4). Already at the target, the
      // effect stands still instead of dividing by zero.
      float const speed = std::hypot(score->mSpeed.x, score->mSpeed.y);
      float const dx = target.x - at.x, dy = target.y - at.y;
      float const length = std::hypot(dx, dy);
      score->mSpeed = length > 0 ? Vec3(dx / length * speed, dy / length * speed, 0) : Vec3();
    }
    // Only the round's clock is extended: 12.5 seconds left and a bonus of 5 give 17.5.
    // mSpeedUpTime keeps its own course.
    float remaining = mTotalTime.Get();
    mTotalTime.Set(remaining + static_cast<float>(normal->mTimeBonus));
    PlayCue(Sound(1));
    if (CatchObjectEffect* bonus = CreateEffect("CatchObject.ItemType.AddScoreEffect2", "EffectLayer"))
      PlaceEffect(bonus, bonus->mHotPointDelta.x, bonus->mHotPointDelta.y);
  } else if (CatchObjectClickableItem* tree = BerryCatchItemFactory::TreeItem(frame->m_hObj)) {
    mScore += tree->mScore;
    mCard.Take(tree->mScore);
    // The sign of the score decides between worm and berry, not the tree kind, so an item worth 0
    // gets the worm's effects and cue.
    if (tree->mScore <= 0) {
      if (CatchObjectEffect* e = CreateEffect("CatchObject.ItemType.MinusScoreEffect", "EffectLayer"))
        PlaceEffect(e, tree->mHotPoint.x + e->mHotPointDelta.x, tree->mHotPoint.y + e->mHotPointDelta.y);
      if (CatchObjectEffect* e = CreateEffect("CatchObject.ItemType.MinusScoreEffect2", "EffectLayer"))
        PlaceEffect(e, e->mHotPointDelta.x, e->mHotPointDelta.y);
      if (CatchObjectEffect* e = CreateEffect("CatchObject.ItemType.CatchWormEffect", "EffectLayer"))
        PlaceEffect(e, h.x + e->mHotPointDelta.x, h.y + e->mHotPointDelta.y);
      PlayCue(BerryCues::kWorm);
    } else {
      if (CatchObjectEffect* e = CreateEffect("CatchObject.ItemType.CatchBerryEffect", "EffectLayer"))
        PlaceEffect(e, h.x + e->mHotPointDelta.x, h.y + e->mHotPointDelta.y);
      // The praise sees the sum before the HUD's clamp.
      if (char const* praise = Praise(mScore)) PlayCue(praise);
      PlayCue(BerryCues::kCatch);
    }
  }
  // Comes last, after the item's score and positions have been used.
  frame->DoAction(CatchObjectNormal::eAction_Caught);
}

// Handles what happens to items nobody caught: shaking ones start to fall, fallen ones are missed,
// and flying effects end at their line. Timers are advanced before the list is walked, so a timer
// started in this tick first counts down in the next.
void BerryCatchScene::CheckItemEx() {
  float const dt = sys::getElapsedTime();
  for (auto it = mFlashTimers.begin(); it != mFlashTimers.end();) {
    // An item cleaned out of the list is gone: its handle is not asked.
    if (std::find(mItems.begin(), mItems.end(), it->first) == mItems.end()) {
      it = mFlashTimers.erase(it);
      continue;
    }
    CatchObjectClickableItem* tree = BerryCatchItemFactory::TreeItem(it->first);
    if (tree && it->second.Update(dt)) {
      tree->DoAction(CatchObjectNormal::eAction_Fall);
      it = mFlashTimers.erase(it);
    } else {
      ++it;
    }
  }
  float const line = Game().mDisappearLine;
  float const appear = Game().mAppearLine;
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
    if (!item || item->mCatched == 1) continue;
    Vec3 a, size;
    item->GetJudgeAAWH(a, size);
    CatchObjectClickableItem* tree = BerryCatchItemFactory::TreeItem(element);
    if (tree || item->mItemKind == CatchObjectItemFactory::eItem_Normal) {
      // The bottom of the box has to pass the line. Only items worth points play the missed cue; a
      // worm falling past is silent.
      if (a.y + size.y > line && item->mCatched == 0) {
        item->mCatched = 1;
        item->DoAction(CatchObjectNormal::eAction_FadeOut);
        if (tree && tree->mScore > 0) PlayCue(BerryCues::kMissedBerry);
      }
      // The timer is set once, when the shaking is first seen. Without the count test it would be
      // set again each tick and never run out.
      if (tree && tree->mState == CatchObjectClickableItem::eAction_Effect && !mFlashTimers.count(element))
        mFlashTimers[element].Set(tree->mFlashTime);
    } else if (item->mItemKind == CatchObjectItemFactory::eItem_Physical) {
      CatchObjectNormal* moving = static_cast<CatchObjectNormal*>(item);
      float const edge = a.x + size.x;
      // The product is negative only when the right edge lies on opposite sides of the line now
      // and after this tick's move. With the line at 100, an edge at 98 and a step of 6, it is -2
      // * 4 = -8, so the effect ends. This works for either direction of travel.
      if ((edge - appear) * (edge + moving->mSpeed.x * dt - appear) < 0) {
        item->mCatched = 1;
        item->DoAction(CatchObjectNormal::eAction_EffectEnd);
      }
    }
  }
}

// Moves the catch effects by as much as the vehicle moved since the last call, so they ride along
// with it. They are recognised by their visual's name, and other effects stay where they are.
void BerryCatchScene::AttachObject() {
  if (!mVehicle) return;
  Vec3 const& h = mVehicle->GetHotPoint();
  Vec3 const step(h.x - mLastVehiclePos.x, h.y - mLastVehiclePos.y, h.z - mLastVehiclePos.z);
  std::string const visuals[] = {Reader::ReadText(Reader::Get(), "CatchObject.ItemType.CatchBerryEffect.Visual"),
                                 Reader::ReadText(Reader::Get(), "CatchObject.ItemType.CatchWormEffect.Visual"),
                                 Reader::ReadText(Reader::Get(), "CatchObject.ItemType.CatchStarEffect.Visual")};
  for (_XUIOBJ* element : mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    CatchObjectItemBase* item = frame ? frame->mItem : nullptr;
    if (!item || item->mItemKind != CatchObjectItemFactory::eItem_Effect) continue;
    std::string const name = VisualName(element);
    if (name.empty() || std::find(std::begin(visuals), std::end(visuals), name) == std::end(visuals)) continue;
    MoveBy(item, element, step);
  }
  mLastVehiclePos = h;
}

void BerryCatchScene::UpdateHUDText() {
  ShowTimeAndScore(Scene(), mTotalTime.Get(), mScore);
  mCard.Show(kCardWords);
  // Has to follow the card on every tick, because ChangeGameState compares the two for equality
  // when the round ends.
  mHighScore = std::max(mHighScore, mCard.things);
  // The best shown is berries caught, none before the first: the file's
  // minimum only keeps a few berries from being cheered as a best.
  ArchiveMess const* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // Differs from mHighScore by leaving out the minimum: with 4 saved, 6 caught and a minimum of
  // 10, the label shows 6 while mHighScore stays 10.
  int const made = std::max(mess ? mess->mWord[kBestScoreWord] : 0, mCard.things);
  if (made > 0)
    ShowNumber(Label(Scene(), "HighScore"), made);
  else if (_XUIOBJ* best = Label(Scene(), "HighScore"))
    IStage::ISSendControlText(best, "");
}

// The flag stays set until ResetGame clears it.
void BerryCatchScene::DoSpeedUp() {
  if (mBerryFactory) mBerryFactory->mSpeedUp = 1;
}

// Returns null when there is no factory or it makes nothing, so callers test the result before
// placing it.
CatchObjectEffect* BerryCatchScene::CreateEffect(std::string const& type, std::string const& layer) {
  CatchObjectEffect* effect = mFactory ? mFactory->CreateItem_Effect(type.c_str()) : nullptr;
  if (effect) MoveBefore(effect->mObject, layer.c_str());
  return effect;
}

// The HUD is refreshed in every state, after the round's work, so it shows this tick's catches.
std::int32_t BerryCatchScene::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  if (mFirstFrame) {
    FirstFrame();
    mFirstFrame = 0;
  }
  OnBaseTimer(timer, handled);
  float const dt = sys::getElapsedTime();
  if (mGameState == eGameState_Running) {
    if (mTotalTime.Update(dt)) EndRound(mScore);
    // After the round ended nothing more is caught or missed.
    if (mGameState == eGameState_Running) {
      if (mSpeedUpTime.Update(dt)) DoSpeedUp();
      // Catches are looked for before misses, so an item that touches the basket while crossing
      // the lower line counts as caught. Cleaning comes last, when no check is walking mItems.
      CheckCatchObject();
      CheckItemEx();
      AttachObject();
      CleanItem();
    }
  } else if (mGameState == eGameState_ResultCue) {
    // Only this game's own cues hold the result, and not for ever.
    bool const expired = mResultWait.Update(dt) || !mResultWait.IsRunning();
    if (expired || !ISSnd_IsPackageSequencePlaying(0, 2)) ChangeGameState(mNextState);
  }
  UpdateHUDText();
  return 0;
}

std::int32_t BerryCatchScene::OnDestroy() {
  StopBgmSafed();
  return OnBaseDestroy();
}

// Shares the description's list, so both ask for the same values: round length, goal and catcher
// speed.
GameParameters::Values const& BerryCatchScene::RoundValues() const { return BerryCatchDescription().values; }
