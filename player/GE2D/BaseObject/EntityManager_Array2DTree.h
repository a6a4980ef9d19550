#pragma once
#include <memory>
#include <vector>

#include "GE2D/BaseObject/IEntityManager.h"

// The objects of one class in one cell, in insertion order, each at most once.
struct ObjectTypeNode {
  std::vector<XObjectID> mObjects;
};

// One cell: a list per registered class, indexed by the class's registry id.
struct Array2DTreeNode {
  std::vector<ObjectTypeNode> mTypes;
};

// The screen-cell array: 80 cells a row, 4000 in all. An object is listed in
// its own cell and the 8 around it, so a visit of the camera's cell finds
// everything a view centred there can show. Entries are never taken out:
// the collectors' rectangle tests drop objects that moved away.
class EntityManager_Array2DTree : public IEntityManager {
 public:
  EntityManager_Array2DTree();
  ~EntityManager_Array2DTree() override;

  int build(XObjectPool& pool) override;
  int insert(XObjectID id) override;
  void refresh(XObjectID id) override;
  void clear() override;
  void getSpecialKindOfObject(const VisitKey& key, const TypeInfo* type, XSimpleArray<XObjectID, 200>& out) override;
  void getSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter, const TypeInfo* type,
                              XSimpleArray<XObjectID, 200>& out) override;
  bool isDetectSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter, const TypeInfo* type,
                                   XObjectID* found) override;
  int getSpecialKindOfGlobalObject(const VisitKey& key, const TypeInfo* type,
                                   XSimpleArray<XObjectID, 200>& out) override;
  void getUpdateAble(const VisitKey& key, XUpdateAbleController& collector) override;
  void getRenderAble(const VisitKey& key, XRenderAbleController& collector) override;

  // Adds the id to one cell; cells outside 0..3999 and ids of no valid object
  // are ignored.
  void insertObj(XObjectID id, int cell);

 private:
  Array2DTreeNode* node(unsigned cell) const;
  // Walks the class tree from `type` in pre-order; `visit` returns false to stop.
  template <class Visit>
  bool walkKind(const Array2DTreeNode& cell, const TypeInfo* type, Visit& visit) const;

  std::unique_ptr<Array2DTreeNode> mCells[kCellCount];
};
