/*
 * Feeds the berry game by drawing item types: a clickable draw shakes loose an item already on the
 * tree, other draws create a new element and add it to the shared list. Per-kind counts of hanging
 * items drive the refill, so BerryInitial must count a kind after its items are listed and before
 * it is drawn. Falling lowers a count and restoring raises it, both searching the list circularly
 * from a random entry.
 */
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"

namespace {
typedef CatchObjectParamReader Reader;
}  // namespace

void BerryCatchItemFactory::Initial(_XUIOBJ* scene, std::list<_XUIOBJ*>* items) {
  CatchObjectItemFactory::Initial(scene, items);
}

// Null at each step that fails: no element, no frame behind it, an item of another class, or a
// clickable item that is not of the tree kind.
CatchObjectClickableItem* BerryCatchItemFactory::TreeItem(_XUIOBJ* element) {
  CatchObjectItemFrame* frame = element ? CatchObjectItemFrame::FromHandle(element) : nullptr;
  CatchObjectClickableItem* item = frame ? dynamic_cast<CatchObjectClickableItem*>(frame->mItem) : nullptr;
  return item && item->mItemKind == kTreeItem ? item : nullptr;
}

void BerryCatchItemFactory::BerryInitial(int kind) {
  if (!IsTreeKind(kind) || !mItemList) return;
  int count = 0;
  for (_XUIOBJ* element : *mItemList)
    if (CatchObjectClickableItem* item = TreeItem(element))
      if (item->mTreeKind == kind) ++count;
  mTotal[kind] = mOnTree[kind] = count;
}

// The -1 for an unknown name is harmless to pass on, as MakeItemFall turns away a kind out of
// range.
int BerryCatchItemFactory::GetItemIdFromString(std::string const& name) {
  if (name == "Berry") return eTree_Berry;
  if (name == "Worm") return eTree_Worm;
  return -1;
}

// Needs a list and an r from 0 to its size; the list has no random access, so this steps there one
// by one.
std::list<_XUIOBJ*>::iterator BerryCatchItemFactory::EntryAt(int r) {
  auto it = mItemList->begin();
  std::advance(it, r);
  return it;
}

void BerryCatchItemFactory::MakeItemFall(int kind) {
  if (!IsTreeKind(kind) || !mItemList) return;
  int const n = static_cast<int>(mItemList->size());
  // Nothing to pick from: the draw below would divide by zero.
  if (n > 0) {
    // The whole list is walked from the drawn entry: a berry that hangs is
    // always found, whatever else the list holds before it.
    auto it = EntryAt(tMath::iRandom() % n);
    // With none counted as hanging the search is skipped and only the refill below runs.
    for (int examined = 0; examined < n && mOnTree[kind] >= 1; ++examined) {
      CatchObjectClickableItem* item = TreeItem(*it);
      // Only an item that is neither hidden, shaking, falling nor caught may go, and until
      // mSpeedUp is set it must also have a positive score.
      if (item && item->mTreeKind == kind && item->mState != CatchObjectNormal::eAction_Vanish &&
          item->mState != CatchObjectClickableItem::eAction_Effect && item->mState != CatchObjectNormal::eAction_Fall &&
          item->mCatched == 0 && (mSpeedUp || item->mScore > 0)) {
        item->DoAction(CatchObjectClickableItem::eAction_Effect);
        // The item leaves the count as it starts to shake, not when it lands, so it cannot be
        // counted as hanging while it is on its way down.
        --mOnTree[kind];
        break;
      }
      if (++it == mItemList->end()) it = mItemList->begin();
    }
  }
  // Checked even when nothing fell. With a minimum of 2 and 3 hanging, one fall leaves 2 and
  // starts the refill.
  if (mOnTree[kind] <= mMinOnTree[kind]) BerryRestore(mRestoreCount[kind], kind);
}

void BerryCatchItemFactory::BerryRestore(int count, int kind) {
  if (!IsTreeKind(kind)) return;
  // Never aims above the full tree: with 10 in total, 3 hanging and a count of 5, the smaller of 7
  // and 5 gives 5 tries.
  int const times = std::min(mTotal[kind] - mOnTree[kind], count);
  for (int i = 0; i < times; ++i) BerryRestoreOne(kind);
}

void BerryCatchItemFactory::BerryRestoreOne(int kind) {
  if (!IsTreeKind(kind) || !mItemList || mItemList->empty()) return;
  int const n = static_cast<int>(mItemList->size());
  auto it = EntryAt(tMath::iRandom() % n);
  for (int examined = 0; examined < n; ++examined) {
    CatchObjectClickableItem* item = TreeItem(*it);
    // Only a hidden item can return. If the others are still falling or caught, the walk ends with
    // nothing restored and the count unchanged.
    if (item && item->mTreeKind == kind && item->mState == CatchObjectNormal::eAction_Vanish) {
      item->DoAction(CatchObjectClickableItem::eAction_Reset);
      ++mOnTree[kind];
      return;
    }
    if (++it == mItemList->end()) it = mItemList->begin();
  }
}

void BerryCatchItemFactory::CreateOnce() {
  std::vector<CatchObjectParamGame::ItemType> const& types = Reader::Get().mGame.mItemTypes;
  if (mTotalFrequency < 0) return;
  // Bounded as the plain factory's draw: before the second half a weight
  // held only by "Normal" types would otherwise redraw for ever.
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    int const chosen = DrawItemType();
    // A negative index means no type was drawn, and it must not reach the lookup in types.
    if (chosen < 0) return;
    std::string const& base = types[chosen].baseType;
    if (base == "Clickable") {
      MakeItemFall(GetItemIdFromString(Reader::ReadText(Reader::Get(), (mItemTypeName + ".PreNameInXUI").c_str())));
      return;
    }
    int const kind = KindOfBaseType(base);
    // An unknown base type, or a normal one before mSpeedUp, uses up this draw and another is
    // made.
    if (kind < 0 || (kind == eItem_Normal && !mSpeedUp)) continue;
    _XUIOBJ* element = Create(kind);
    if (!element) continue;
    if (mItemList) mItemList->push_back(element);
    if (kind == eItem_Normal) CatchObjectSceneBase::PlayCue(Reader::Get().mGame.mSound[6]);
    return;
  }
}
