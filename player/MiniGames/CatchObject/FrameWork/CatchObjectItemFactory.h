#pragma once
#include <list>
#include <string>

#include "MiniGames/CatchObject/Item/CatchObjectItemFactoryBase.h"

class CatchObjectEffect;
class CatchObjectPhysicalItem;

// Gives a catch game its items: after a random wait it picks an item type by
// weight ("CatchObject.ItemType.Type<n>"), makes its frame, configures the
// item from the type's keys and puts it into the scene's item list. In
// speed-up mode the waits come from the second range, more items come per
// event and new moving items are faster.
class CatchObjectItemFactory : public CatchObjectItemFactoryBase {
 public:
  enum ItemType { eItem_Normal = 0, eItem_Effect = 1, eItem_Letter = 2, eItem_GXItem = 3, eItem_Physical = 4 };

  // An event whose types can never be made (no known base type, or a
  // subclass refusing every creation) gives up after this many draws.
  static constexpr int kMaxDraws = 32;

  using CatchObjectItemFactoryBase::Initial;

  CatchObjectItemFactory() = default;
  int CreateDifferentItem(CatchObjectItemFrame* frame, int kind) override;
  ~CatchObjectItemFactory() override = default;
  // The frame of that kind with its item built from the keys under prefix;
  // not put into the item list.
  virtual _XUIOBJ* CreateItem(ItemType kind, char const* prefix);
  // One weighted choice and one creation, appended to the list.
  virtual void CreateOnce();
  virtual void Initial(_XUIOBJ* scene, std::list<_XUIOBJ*>* items);
  virtual void SetNextCreate();
  // The next update with a positive frame time creates at once.
  virtual void SetCreateInstantly();
  virtual void Update();

  // An effect (or a moving effect) from the keys under prefix, in the list;
  // null when no frame could be made.
  CatchObjectEffect* CreateItem_Effect(char const* prefix);
  CatchObjectPhysicalItem* CreateItem_EffectMovable(char const* prefix);

  // The kind a ".BaseType" text names, -1 for none.
  static int KindOfBaseType(std::string const& text);
  // A type's weight as the draws count it: toward zero, NaN 0, held within a
  // range whose sum over any list of types stays an int (a file may say 5.7e22).
  static int Weight(float frequency);
  // One draw over the item types by their weights: the index drawn, with
  // its key ("CatchObject.ItemType.Type3") in mItemTypeName; -1 when the
  // draw lies past every weight. The total weight must not be negative.
  int DrawItemType();

  float mCreateTime = 0;
  float mNextCreateTime = 0;
  int mTotalFrequency = 0;
  std::list<_XUIOBJ*>* mItemList = nullptr;
  int mSpeedUp = 0;
  int mStop = 0;
  std::string mItemTypeName;

 private:
  void BuildNormal(CatchObjectItemFrame* frame);
  void BuildEffect(CatchObjectItemFrame* frame);
  void BuildLetter(CatchObjectItemFrame* frame);
  void BuildPhysical(CatchObjectItemFrame* frame);
  std::string Key(char const* suffix) const { return mItemTypeName + suffix; }
  void Append(_XUIOBJ* element);
};
