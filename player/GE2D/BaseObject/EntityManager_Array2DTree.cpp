/*
 * Keeps object ids in a grid of screen cells, so that a query reads one cell instead of the whole
 * pool. build and insert both go through refresh, which asks the object for its cells and has
 * insertObj list the id there and in the neighbouring cells. Kind queries use walkKind to follow
 * the class tree through a cell's lists, while the update and render collections use collectCell
 * to go through every list. The lists hold ids, not pointers, so each query looks an id up again
 * and skips those that no longer resolve.
 */
#include "GE2D/BaseObject/EntityManager_Array2DTree.h"

#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/BaseObject/XUpdateAbleController.h"
#include "TypeInfo/TypeInfoManager.h"

namespace {

// Enough lists for every registered class id.
std::size_t classCount() {
  const auto& records = TypeInfoManager::instance().getRecordsById();
  // Ids serve as indexes, so the size is the last id plus one: a last id of 57 needs 58 lists. The
  // sign test keeps a negative id from becoming a huge size.
  return records.empty() || records.rbegin()->first < 0 ? 0 : std::size_t(records.rbegin()->first) + 1;
}

// The class-tree walk never meets a loop in a numbered registry; the bound
// keeps a broken one from running away.
const int kMaxClassDepth = 64;

}  // namespace

EntityManager_Array2DTree::EntityManager_Array2DTree() : IEntityManager(eEntityManage_Array2DTree) {}

EntityManager_Array2DTree::~EntityManager_Array2DTree() { clear(); }

// Null for a cell out of range and for one that has had no object yet. Since the parameter is
// unsigned, a cell of -1 arrives as 4294967295 and fails the same single test.
Array2DTreeNode* EntityManager_Array2DTree::node(unsigned cell) const {
  return cell < static_cast<unsigned>(kCellCount) ? mCells[cell].get() : nullptr;
}

void EntityManager_Array2DTree::insertObj(XObjectID id, int cell) {
  if (cell < 0 || cell >= kCellCount) return;
  XObject* object = id.getObj(true);
  if (!object) return;
  // Cells are allocated on their first object, so unused ones cost one null pointer each.
  std::unique_ptr<Array2DTreeNode>& slot = mCells[cell];
  if (!slot) {
    slot.reset(new Array2DTreeNode);
    slot->mTypes.resize(classCount());
  }
  // The object is listed under its own class alone, not under its bases; walkKind makes up for
  // this by going down to the derived classes.
  const int typeId = object->getTypeInfo()->getId();
  if (typeId < 0) return;
  // A class registered after the cell was made still gets its list.
  if (static_cast<std::size_t>(typeId) >= slot->mTypes.size()) slot->mTypes.resize(std::size_t(typeId) + 1);
  std::vector<XObjectID>& list = slot->mTypes[typeId].mObjects;
  // This search keeps an id from being listed twice. Repeats are normal: two located cells side by
  // side share 6 of the 9 cells that refresh covers around each.
  for (const XObjectID& listed : list)
    if (isObjectIDEqual(listed, id)) return;
  list.push_back(id);
}

void EntityManager_Array2DTree::refresh(XObjectID id) {
  XObject* object = id.getObj(true);
  if (!object) return;
  std::vector<int> cells;
  object->getLocatedScreen(cells);
  // Offsets in the flat cell array, the cell itself first. With 80 cells a row, cell 500 reaches
  // 419 to 421, 499 to 501 and 579 to 581.
  static const int kAround[9] = {
      0, -1, 1, -kCellsPerRow, -kCellsPerRow - 1, -kCellsPerRow + 1, kCellsPerRow, kCellsPerRow - 1, kCellsPerRow + 1};
  for (int cell : cells)
    for (int offset : kAround)
      if (cell >= 0 && cell < kCellCount) insertObj(id, cell + offset);
}

int EntityManager_Array2DTree::insert(XObjectID id) {
  if (!id.getObj(true)) return 0;
  refresh(id);
  return 1;
}

// Adds to what is already listed; call clear first for an index of this pool alone. Empty pool
// slots are skipped.
int EntityManager_Array2DTree::build(XObjectPool& pool) {
  for (XObjectPool::iterator it = pool.begin(); it != pool.end(); ++it)
    if (*it) refresh((*it)->getObjID());
  return 1;
}

void EntityManager_Array2DTree::clear() {
  // Frees the lists as well; the next insertObj makes a cell anew, sized for the classes
  // registered by then.
  for (auto& cell : mCells) cell.reset();
}

// Visits the ids of the given class and then of its derived classes. Returns false when visit
// stopped the walk, true when it ran to the end; a null type visits nothing.
template <class Visit>
bool EntityManager_Array2DTree::walkKind(const Array2DTreeNode& cell, const TypeInfo* type, Visit& visit) const {
  struct Walker {
    const Array2DTreeNode& cell;
    Visit& visit;
    bool run(const TypeInfo* t, int depth) {
      if (!t || depth > kMaxClassDepth) return true;
      const int typeId = t->getId();
      // A class registered after the cell was made may have no list here, but its child classes
      // are still walked.
      if (typeId >= 0 && static_cast<std::size_t>(typeId) < cell.mTypes.size()) {
        const std::vector<XObjectID>& list = cell.mTypes[typeId].mObjects;
        for (std::size_t i = 0; i < list.size(); ++i)
          if (XObjectPool::lookUp(list[i], true) && !visit(list[i])) return false;
      }
      for (const TypeInfo* child : t->getChildren())
        if (!run(child, depth + 1)) return false;
      return true;
    }
  } walker{cell, visit};
  return walker.run(type, 0);
}

void EntityManager_Array2DTree::getSpecialKindOfObject(const VisitKey& key, const TypeInfo* type,
                                                       XSimpleArray<XObjectID, 200>& out) {
  const Array2DTreeNode* cell = node(key.cell);
  if (!cell) return;
  auto append = [&out](const XObjectID& id) {
    // Ends the walk once the array is full. The array is not cleared first, so entries the caller
    // left in it take up room.
    if (out.full()) return false;
    out.push_back(id);
    return true;
  };
  walkKind(*cell, type, append);
}

void EntityManager_Array2DTree::getSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter,
                                                       const TypeInfo* type, XSimpleArray<XObjectID, 200>& out) {
  const Array2DTreeNode* cell = node(key.cell);
  if (!cell) return;
  auto append = [&out, &filter](const XObjectID& id) {
    // Tested before the filter, so the filter is not run on ids that could not be stored.
    if (out.full()) return false;
    if (filter(id)) out.push_back(id);
    return true;
  };
  walkKind(*cell, type, append);
}

bool EntityManager_Array2DTree::isDetectSpecialKindOfObject(const VisitKey& key, XObjectFilterFunction& filter,
                                                            const TypeInfo* type, XObjectID* found) {
  const Array2DTreeNode* cell = node(key.cell);
  if (!cell) return false;
  bool detected = false;
  // Stops at the first id the filter accepts. Without a match the caller's found is left
  // untouched, and it may be null when just the answer is wanted.
  auto first = [&](const XObjectID& id) {
    if (!filter(id)) return true;
    if (found) *found = id;
    detected = true;
    return false;
  };
  walkKind(*cell, type, first);
  return detected;
}

int EntityManager_Array2DTree::getSpecialKindOfGlobalObject(const VisitKey&, const TypeInfo*,
                                                            XSimpleArray<XObjectID, 200>&) {
  // Nothing is kept outside the cells.
  return 0;
}

namespace {

// One frame's collection from a cell: every valid object of every class list
// hands over its parts, and the collector admits what its rectangle shows.
template <class Part, class Collector, class GetParts, class Admit>
void collectCell(const Array2DTreeNode& cell, bool onlyValid, Collector& collector, GetParts getParts, Admit admit) {
  for (const ObjectTypeNode& type : cell.mTypes) {
    for (std::size_t i = 0; i < type.mObjects.size(); ++i) {
      XObject* object = XObjectPool::lookUp(type.mObjects[i], onlyValid);
      // The second test matters when onlyValid is false, as the lookup alone may then let an
      // object through that is not valid.
      if (!object || !object->isValid()) continue;
      // A fresh array for each object, so one object's parts do not use up the room of the next.
      XSimpleArray<Part*, 200> parts;
      getParts(object, parts);
      for (unsigned p = 0; p < parts.size(); ++p)
        if (parts[p] && admit(collector, parts[p])) collector.add(parts[p]);
    }
  }
}

}  // namespace

void EntityManager_Array2DTree::getUpdateAble(const VisitKey& key, XUpdateAbleController& collector) {
  if (const Array2DTreeNode* cell = node(key.cell))
    collectCell<IUpdateAble>(
        *cell, key.onlyValid, collector,
        [](XObject* object, XSimpleArray<IUpdateAble*, 200>& parts) { object->getUpdateAble(parts); },
        [](XUpdateAbleController& c, IUpdateAble* part) { return c.isNeedUpdate(part); });
}

void EntityManager_Array2DTree::getRenderAble(const VisitKey& key, XRenderAbleController& collector) {
  if (const Array2DTreeNode* cell = node(key.cell))
    collectCell<IRenderAble>(
        *cell, key.onlyValid, collector,
        [](XObject* object, XSimpleArray<IRenderAble*, 200>& parts) { object->getRenderAble(parts); },
        [](XRenderAbleController& c, IRenderAble* part) { return c.isNeedRender(part); });
}
