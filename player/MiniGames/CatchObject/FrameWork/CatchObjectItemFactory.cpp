/*
 * Creates game items at random intervals and fills them from configuration keys. Update waits out
 * the interval and calls CreateOnce, which draws a type by weight and creates its frame;
 * CreateDifferentItem then picks the builder for the kind. The name prefix in mItemTypeName is the
 * link between these steps: it has to be set, by DrawItemType or CreateItem, before a builder
 * runs, because Key puts it in front of each suffix. Initial must come first, as it supplies the
 * item list and the total weight.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Base/sys.h"
#include "IStage/Core/ISUIMessages.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/XuiElementFunctions.h"

namespace {

typedef CatchObjectParamReader Reader;

// Scales a random draw by 32767, so a draw of 0 gives 0 and one of 32767 gives 1.
float Unit() { return static_cast<float>(tMath::iRandom()) / 32767.0f; }

// A delta from the file given negative is taken as its size: the draws
// below need a range that holds at least one integer.
int Spread(ConfigFile const& config, std::string const& key) { return std::abs(Reader::ReadInt(config, key.c_str())); }

void Place(_XUIOBJ* element, float x, float y) {
  float const p[3] = {x, y, 0};
  XuiElementSetPosition(element, p);
}

void SetVisual(_XUIOBJ* element, std::string const& name) { Xui::XuiControlSetVisual(element, name.c_str()); }

}  // namespace

// The cast drops the fraction, so 2.9 counts as 2 and -2.9 as -2, while 5.7e22 is held at 1048576.
// NaN is tested first because clamp would let it through and casting it to int is undefined.
int CatchObjectItemFactory::Weight(float frequency) {
  constexpr float kMax = 1 << 20;
  return std::isnan(frequency) ? 0 : static_cast<int>(std::clamp(frequency, -kMax, kMax));
}

int CatchObjectItemFactory::KindOfBaseType(std::string const& text) {
  if (text == "Letter") return eItem_Letter;
  if (text == "Normal") return eItem_Normal;
  if (text == "Effect") return eItem_Effect;
  if (text == "GXItem") return eItem_GXItem;
  if (text == "Physical") return eItem_Physical;
  return -1;
}

void CatchObjectItemFactory::Initial(_XUIOBJ* scene, std::list<_XUIOBJ*>* items) {
  Initial(scene);
  mItemList = items;
  mSpeedUp = 0;
  SetNextCreate();
  // Summed in 64 bits because 2048 types at the top weight of 1048576 would already come to
  // 2147483648, one past the int range.
  long long total = 0;
  for (CatchObjectParamGame::ItemType const& type : Reader::Get().mGame.mItemTypes) total += Weight(type.frequency);
  // One below the int range's end, so that the draw's modulus stays an int.
  mTotalFrequency = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max() - 1));
}

// The wait lies between the two limits of the current mode: 2 and 5 with a Unit of 0.5 give 3.5.
// Initial clears mSpeedUp before calling this.
void CatchObjectItemFactory::SetNextCreate() {
  CatchObjectParamGame const& game = Reader::Get().mGame;
  float const min = mSpeedUp ? game.mCreateIntervalMinEx : game.mCreateIntervalMin;
  float const max = mSpeedUp ? game.mCreateIntervalMaxEx : game.mCreateIntervalMax;
  mCreateTime = 0;
  mNextCreateTime = min + Unit() * (max - min);
}

void CatchObjectItemFactory::SetCreateInstantly() {
  mCreateTime = 0;
  mNextCreateTime = 0;
}

// Adds up frame time until it exceeds the wait, then starts a new wait before creating, so time
// left over is dropped. While mStop is set the elapsed time stands still. With a mCreateCount2Rate
// of 0.3 a second item comes when the draw is below 0.3.
void CatchObjectItemFactory::Update() {
  if (mStop) return;
  mCreateTime += sys::getElapsedTime();
  if (!(mCreateTime > mNextCreateTime)) return;
  SetNextCreate();
  CatchObjectParamGame const& game = Reader::Get().mGame;
  float const second = static_cast<float>(tMath::iRandom()) / 32767.0f;
  CreateOnce();
  if (game.mCreateCount2Rate > second) CreateOnce();
  if (mSpeedUp) {
    int const more = tMath::tRand<int>(game.mCreateCountMinEx, game.mCreateCountMaxEx);
    for (int i = 0; i < more; ++i) CreateOnce();
  }
}

void CatchObjectItemFactory::Append(_XUIOBJ* element) {
  if (element && mItemList) mItemList->push_back(element);
}

// Walks the running sum of the weights until it reaches the draw. Weights 3 and 2 give a total of
// 5 and a draw from 0 to 5: 0 to 3 choose index 0, 4 and 5 choose index 1. The key counts from
// one, so index 0 reads Type1. An empty list gives -1.
int CatchObjectItemFactory::DrawItemType() {
  std::vector<CatchObjectParamGame::ItemType> const& types = Reader::Get().mGame.mItemTypes;
  int const d = tMath::iRandom() % (mTotalFrequency + 1);
  long long sum = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    sum += Weight(types[i].frequency);
    if (sum < d) continue;
    char name[64];
    std::snprintf(name, sizeof(name), "%s%zu", "CatchObject.ItemType.Type", i + 1);
    mItemTypeName = name;
    return static_cast<int>(i);
  }
  return -1;
}

// Draws again when the chosen type has an unknown base type or its creation gives null, and stops
// at the first element made. The test on the total also keeps DrawItemType's modulus from becoming
// zero, which a total of -1 would cause.
void CatchObjectItemFactory::CreateOnce() {
  std::vector<CatchObjectParamGame::ItemType> const& types = Reader::Get().mGame.mItemTypes;
  // Negative weights could leave no range to draw from.
  if (mTotalFrequency < 0) return;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    int const chosen = DrawItemType();
    if (chosen < 0) return;
    int const kind = KindOfBaseType(types[chosen].baseType);
    if (kind < 0) continue;
    if (_XUIOBJ* element = Create(kind)) {
      Append(element);
      return;
    }
  }
}

_XUIOBJ* CatchObjectItemFactory::CreateItem(ItemType kind, char const* prefix) {
  mItemTypeName = prefix ? prefix : "";
  return Create(kind);
}

// Overwrites mItemTypeName with the prefix. The element is listed before the cast, so it stays in
// the list even when the result is null.
CatchObjectEffect* CatchObjectItemFactory::CreateItem_Effect(char const* prefix) {
  _XUIOBJ* element = CreateItem(eItem_Effect, prefix);
  Append(element);
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  return frame ? dynamic_cast<CatchObjectEffect*>(frame->mItem) : nullptr;
}

CatchObjectPhysicalItem* CatchObjectItemFactory::CreateItem_EffectMovable(char const* prefix) {
  _XUIOBJ* element = CreateItem(eItem_Physical, prefix);
  Append(element);
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  CatchObjectPhysicalItem* item = frame ? dynamic_cast<CatchObjectPhysicalItem*>(frame->mItem) : nullptr;
  if (item) item->mMovable = 1;
  return item;
}

// Picks the builder by kind. A kind without one leaves the frame as it came, and the result is 0
// either way.
int CatchObjectItemFactory::CreateDifferentItem(CatchObjectItemFrame* frame, int kind) {
  switch (kind) {
    case eItem_Normal:
      BuildNormal(frame);
      break;
    case eItem_Effect:
      BuildEffect(frame);
      break;
    case eItem_Letter:
      BuildLetter(frame);
      break;
    case eItem_Physical:
      BuildPhysical(frame);
      break;
    default:
      // Track items come with their game's own factory.
      break;
  }
  return 0;
}

void CatchObjectItemFactory::BuildNormal(CatchObjectItemFrame* frame) {
  ConfigFile const& c = Reader::Get();
  _XUIOBJ* element = frame->m_hObj;
  CatchObjectNormal* item = new CatchObjectNormal;
  // The item is attached to its frame before anything is configured; the frame keeps the pointer,
  // and nothing in this function deletes it.
  frame->Attach(item);
  item->Create(element);
  item->mItemKind = eItem_Normal;
  if (mSpeedUp) item->DoAction(CatchObjectNormal::eAction_SpeedUp);
  item->mScore = Reader::ReadInt(c, Key(".Score").c_str());
  float bonus = 0;
  Reader::ReadFloat(c, Key(".TimeBonus").c_str(), bonus);
  item->mTimeBonus = static_cast<int>(bonus);
  SetVisual(element, Reader::ReadText(c, Key(".Visual").c_str()));
  item->mSpeedBase = item->mSpeed = Reader::ReadPair(c, Key(".Speed").c_str());
  item->mSpeedFall = Reader::ReadPair(c, Key(".SpeedFall").c_str());
  int const startX = Reader::ReadInt(c, Key(".StartPosX").c_str());
  int const startY = Reader::ReadInt(c, Key(".StartPosY").c_str());
  int const deltaX = Spread(c, Key(".StartPosXDelta"));
  int const deltaY = Spread(c, Key(".StartPosYDelta"));
  int const hotX = Reader::ReadInt(c, Key(".HotPointX").c_str());
  int const hotY = Reader::ReadInt(c, Key(".HotPointY").c_str());
  // y is drawn before x.
  int const ry = deltaY ? tMath::tRand<int>(0, deltaY) : 0;
  int const rx = deltaX ? tMath::iRandom() % (deltaX + 1) : 0;
  // The same rx and ry shift the hot point and the element, so their distance stays fixed. With
  // StartPosX 100, HotPointX 130 and a delta of 20, rx runs from 0 to 20: the element lands at 90
  // to 110 and the hot point 30 further right.
  item->mHotPoint = CatchObjectItemBase::Vec3(static_cast<float>(hotX - deltaX / 2 + rx),
                                              static_cast<float>(hotY - deltaY / 2 + ry), 0);
  Place(element, static_cast<float>(startX - deltaX / 2 + rx), static_cast<float>(startY - deltaY / 2 + ry));
  XuiElementSetBounds(element, static_cast<float>(Reader::ReadInt(c, Key(".Width").c_str())),
                      static_cast<float>(Reader::ReadInt(c, Key(".Height").c_str())));
  IStage::ISSendShowState(element, 1);
}

// Two visuals are involved: the element gets the one shared by the letters, while the type's own
// goes into mLetterVisual.
void CatchObjectItemFactory::BuildLetter(CatchObjectItemFrame* frame) {
  CrateloftLetter* item = new CrateloftLetter;
  frame->Attach(item);
  item->Create(frame->m_hObj);
  item->mItemKind = eItem_Letter;
  if (mSpeedUp) item->DoAction(CatchObjectNormal::eAction_SpeedUp);
  SetVisual(frame->m_hObj, Reader::Get().mLetter.mVisual);
  // The crate places itself when it is initialised.
  item->mLetterVisual = Reader::ReadText(Reader::Get(), Key(".Visual").c_str());
}

// Sets no position: the caller has to place the effect, as ItemCatched does with the help of
// mHotPointDelta.
void CatchObjectItemFactory::BuildEffect(CatchObjectItemFrame* frame) {
  ConfigFile const& c = Reader::Get();
  CatchObjectEffect* item = new CatchObjectEffect;
  frame->Attach(item);
  item->Create(frame->m_hObj);
  item->mItemKind = eItem_Effect;
  item->mHotPointDelta = Reader::ReadPair(c, Key(".HotPointDelta").c_str());
  SetVisual(frame->m_hObj, Reader::ReadText(c, Key(".Visual").c_str()));
}

void CatchObjectItemFactory::BuildPhysical(CatchObjectItemFrame* frame) {
  ConfigFile const& c = Reader::Get();
  _XUIOBJ* element = frame->m_hObj;
  CatchObjectPhysicalItem* item = new CatchObjectPhysicalItem;
  frame->Attach(item);
  item->Create(element);
  item->mItemKind = eItem_Physical;
  item->mScore = Reader::ReadInt(c, Key(".Score").c_str());
  float bonus = 0;
  Reader::ReadFloat(c, Key(".TimeBonus").c_str(), bonus);
  item->mTimeBonus = static_cast<int>(bonus);
  Reader::ReadFloat(c, Key(".AccelerateX").c_str(), item->mAccelerate.x);
  Reader::ReadFloat(c, Key(".AccelerateY").c_str(), item->mAccelerate.y);
  float d = 0;
  Reader::ReadFloat(c, Key(".AccelerateXDelta").c_str(), d);
  // Shifts the value by up to d either way: with d at 2 and a Unit of 0.25 the shift is -2 + 1 =
  // -1.
  if (d != 0) item->mAccelerate.x += -d + Unit() * 2 * d;
  d = 0;
  Reader::ReadFloat(c, Key(".AccelerateYDelta").c_str(), d);
  if (d != 0) item->mAccelerate.y += -d + Unit() * 2 * d;
  SetVisual(element, Reader::ReadText(c, Key(".Visual").c_str()));
  item->mSound = Reader::ReadText(c, Key(".Sound").c_str());
  item->mSpeedBase = Reader::ReadPair(c, Key(".Speed").c_str());
  CatchObjectItemBase::Vec3 const delta = Reader::ReadPair(c, Key(".HotPointDelta").c_str());
  item->mHotPointDelta = tMath::tVector<float, 2>(delta.x, delta.y);
  ConfigDefine::tVector<2> spread{{0, 0}};
  if (c.getProperty_Vec2(Key(".SpeedDelta").c_str(), spread)) {
    float const dx = std::abs(spread.v[0]), dy = std::abs(spread.v[1]);
    item->mSpeedBase.x += -dx + Unit() * 2 * dx;
    item->mSpeedBase.y += -dy + Unit() * 2 * dy;
  }
  // Copied after the spread is added, so that the item starts out at exactly its own base speed.
  item->mSpeed = item->mSpeedBase;
  int const deltaY = Spread(c, Key(".StartPosYDelta"));
  int const ry = deltaY ? tMath::iRandom() % (deltaY + 1) : 0;
  int const hotX = Reader::ReadInt(c, Key(".HotPointX").c_str());
  int const hotY = Reader::ReadInt(c, Key(".HotPointY").c_str());
  item->mHotPoint = CatchObjectItemBase::Vec3(static_cast<float>(hotX), static_cast<float>(hotY - deltaY / 2 + ry), 0);
  Place(element, static_cast<float>(Reader::ReadInt(c, Key(".StartPosX").c_str())),
        static_cast<float>(Reader::ReadInt(c, Key(".StartPosY").c_str()) - deltaY / 2 + ry));
  XuiElementSetBounds(element, static_cast<float>(Reader::ReadInt(c, Key(".Width").c_str())),
                      static_cast<float>(Reader::ReadInt(c, Key(".Height").c_str())));
  IStage::ISSendShowState(element, 1);
}
