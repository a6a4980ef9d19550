#pragma once
#include <list>
#include <string>

#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"

class CatchObjectClickableItem;

// The berry game's item source: a drawn "Clickable" type shakes one of the
// tree's berries or worms loose instead of making an item, a drawn "Normal"
// type makes an item only in the second half, and the tree is kept from
// running bare by putting hidden items back.
class BerryCatchItemFactory : public CatchObjectItemFactory {
 public:
  enum { eTree_Berry = 0, eTree_Worm = 1, eTreeKinds = 2 };
  static constexpr int kTreeItem = 5;

  using CatchObjectItemFactory::Initial;
  void Initial(_XUIOBJ* scene, std::list<_XUIOBJ*>* items) override;
  void CreateOnce() override;

  // Counts the listed tree items of that kind; all of them hang.
  void BerryInitial(int kind);
  static int GetItemIdFromString(std::string const& name);
  // Starts one hanging item of that kind shaking.
  void MakeItemFall(int kind);
  void BerryRestore(int count, int kind);
  void BerryRestoreOne(int kind);
  // The tree item a listed element hosts, null for any other.
  static CatchObjectClickableItem* TreeItem(_XUIOBJ* element);

  int mTotal[eTreeKinds] = {0, 0};
  int mOnTree[eTreeKinds] = {0, 0};
  int mMinOnTree[eTreeKinds] = {0, 0};
  int mRestoreCount[eTreeKinds] = {0, 0};

 private:
  static bool IsTreeKind(int kind) { return kind >= 0 && kind < eTreeKinds; }
  // The list entry at position r counted circularly from its first.
  std::list<_XUIOBJ*>::iterator EntryAt(int r);
};
