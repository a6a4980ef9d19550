/*
 * Exercises the index that files game objects by screen-sized cell and class. Objects are made in
 * a pool and given a position, then enter the index through insert or build; refresh files them
 * again after a move. Visits hand a cell's objects to an update or render controller, which keeps
 * those its visible rectangle admits, while class queries append matching IDs to an array. Cell
 * entries may be out of date, so the tests also cover objects that have moved away or been
 * removed.
 */
#include "GE2D/BaseObject/EntityManager_Array2DTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/BaseObject/XUpdateAbleController.h"
#include "GE2DTestSupport.h"

using Vec2 = tMath::tVector<float, 2>;
using Box = tMath::tAABB<float, 2>;

// A thing at a position that lists its own cell and hands itself over.
class IndexTestWalker : public TypeInfoSupport<IndexTestWalker, XObject, Tag_Concrete_Class> {
 public:
  int initialize(const XInitialParams*) override { return 1; }
  // The cell is worked out when the index asks, so a later change of mPos has no effect on the
  // listing until refresh.
  void getLocatedScreen(std::vector<int>& cells) override { cells.push_back(IEntityManager::getScreenCell(mPos)); }
  void getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) override { list.push_back(this); }
  void getRenderAble(XSimpleArray<IRenderAble*, 200>& list) override { list.push_back(this); }
  // The rectangle follows mPos at once, unlike the cell listing. That is how a walker can still be
  // listed in a cell and yet be out of view.
  XUpdaterParams getUpdaterParams() override { return XUpdaterParams{1, around()}; }
  XRenderParams getRenderParams() override { return XRenderParams{1, 0, around()}; }
  void update(float) override { ++mUpdates; }

  Box around() const { return Box(mPos.x - 5, mPos.y - 5, mPos.x + 5, mPos.y + 5); }
  Vec2 mPos;
  int mUpdates = 0;
};
// Runner and rock are siblings that add nothing to the walker; they give the class queries a small
// tree to descend.
class IndexTestRunner : public TypeInfoSupport<IndexTestRunner, IndexTestWalker, Tag_Concrete_Class> {};
class IndexTestRock : public TypeInfoSupport<IndexTestRock, IndexTestWalker, Tag_Concrete_Class> {};

// Explicit instantiation defines the static mTypeInfo of each class even if nothing else refers to
// it.
template class TypeInfoSupport<IndexTestWalker, XObject, Tag_Concrete_Class>;
template class TypeInfoSupport<IndexTestRunner, IndexTestWalker, Tag_Concrete_Class>;
template class TypeInfoSupport<IndexTestRock, IndexTestWalker, Tag_Concrete_Class>;

namespace {

class EntityManagerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the class tree is numbered before any query
  // walks it.
  static void SetUpTestSuite() { numberClasses(); }
  void SetUp() override { mIndex.reset(IEntityManager::create(eEntityManage_Array2DTree)); }

  template <class T>
  T* make(float x, float y) {
    // The cast is unchecked and relies on the pool creating exactly the class whose type info it
    // was given. The object is now in the pool but not in the index, so the position can still be
    // set before insert or build reads it.
    T* thing = static_cast<T*>(mPool.CreateGameObject(&T::mTypeInfo));
    thing->mPos = Vec2(x, y);
    return thing;
  }
  // The cells of 0..3999 whose walker list holds the id.
  std::set<int> cellsOf(XObjectID id) {
    std::set<int> cells;
    for (unsigned cell = 0; cell < 4000; ++cell) {
      // Queries append, so each cell needs a fresh array. It holds 200 IDs, so a cell with more
      // walkers than that could hide the one sought.
      XSimpleArray<XObjectID, 200> out;
      mIndex->getSpecialKindOfObject(VisitKey{cell, true}, &IndexTestWalker::mTypeInfo, out);
      for (unsigned i = 0; i < out.size(); ++i)
        if (isObjectIDEqual(out[i], id)) cells.insert(int(cell));
    }
    return cells;
  }

  // The pool is declared first so that the index, destroyed before it, never outlives the objects
  // it lists.
  XObjectPool mPool;
  std::unique_ptr<IEntityManager> mIndex;
};

TEST_F(EntityManagerTest, OnlyTheCellArrayKindExists) {
  ASSERT_NE(mIndex, nullptr);
  EXPECT_EQ(mIndex->getKind(), eEntityManage_Array2DTree);
  // An unsupported kind gives null and not some default index.
  EXPECT_EQ(IEntityManager::create(static_cast<eEntityManageType>(1)), nullptr);
}

TEST_F(EntityManagerTest, ScreenCellsAreWholeScreensEightyToARow) {
  // A cell is column + 80 * row. Division truncates towards zero, so (-5, -5) still lands in cell
  // 0, whereas a whole screen to the left gives -1. Columns are not limited to 80: column 85 of
  // row 0 gives 85, the same cell as column 5 of row 1. Row 50 would start at 4000, past the last
  // cell, and gives -1, as do huge coordinates.
  struct Case {
    Vec2 pos;
    int cell;
  } const cases[] = {
      {Vec2(100, 100), 0},  {Vec2(480, 0), 1},    {Vec2(479.9f, 271.9f), 0}, {Vec2(0, 272), 80},
      {Vec2(2000, 100), 4}, {Vec2(-5, -5), 0},    {Vec2(480 * 85, 0), 85},   {Vec2(0, 272 * 50), -1},
      {Vec2(-480, 0), -1},  {Vec2(1e20f, 0), -1}, {Vec2(0, -1e30f), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(IEntityManager::getScreenCell(c.pos), c.cell) << c.pos.x << ", " << c.pos.y;
}

TEST_F(EntityManagerTest, AnObjectIsListedInItsCellAndTheEightAround) {
  IndexTestWalker* walker = make<IndexTestWalker>(100, 100);
  EXPECT_EQ(mIndex->insert(walker->getObjID()), 1);
  // The neighbours of 0 are offsets of 1, 79, 80 and 81 either way; the negative ones are dropped.
  // Cell 79 is the far end of row 0, reached because the step left and down does not stop at the
  // row's start.
  EXPECT_EQ(cellsOf(walker->getObjID()), (std::set<int>{0, 1, 79, 80, 81}));

  // Moved away, it joins its new cells and stays in the old ones.
  walker->mPos = Vec2(2000, 100);
  mIndex->refresh(walker->getObjID());
  EXPECT_EQ(cellsOf(walker->getObjID()), (std::set<int>{0, 1, 3, 4, 5, 79, 80, 81, 83, 84, 85}));

  // Column 79 of row 49, which is 49 * 80 + 79 = 3999, the last cell.
  IndexTestWalker* corner = make<IndexTestWalker>(479 * 80 + 10, 272 * 49 + 10);
  mIndex->insert(corner->getObjID());
  // Cells beyond 3999 are skipped; 3920 starts the row, since neighbours are
  // not clipped at row ends.
  EXPECT_EQ(cellsOf(corner->getObjID()), (std::set<int>{3918, 3919, 3920, 3998, 3999}));
}

TEST_F(EntityManagerTest, AVisitCollectsTheCellsObjectsThatPassTheRectangle) {
  IndexTestWalker* walker = make<IndexTestWalker>(100, 100);
  mIndex->build(mPool);
  XUpdateAbleController updates;
  updates.mVisibleRect = Box(0, 0, 480, 272);
  mIndex->getUpdateAble(VisitKey{0, true}, updates);
  ASSERT_EQ(updates.mItems.size(), 1u);
  updates.update(0.1f);
  EXPECT_EQ(walker->mUpdates, 1);

  walker->mPos = Vec2(2000, 100);
  mIndex->refresh(walker->getObjID());
  // Controllers gather items over several visits, so the list is emptied before the next count.
  updates.mItems.clear();
  mIndex->getUpdateAble(VisitKey{0, true}, updates);
  EXPECT_EQ(updates.mItems.size(), 0u) << "still listed in cell 0 but out of view";
  XRenderAbleController draws;
  // The visit still goes to cell 0, where the old listing remains. The rectangle alone decides,
  // and it contains the walker at x 2000.
  draws.mVisibleRect = Box(1900, 0, 2400, 272);
  mIndex->getRenderAble(VisitKey{0, true}, draws);
  EXPECT_EQ(draws.mItems.size(), 1u) << "a view that holds it";

  // Nothing tells the index about the removal. The rectangle would still admit the walker, so an
  // empty result shows that its stale entry is passed over.
  walker->getObjID().removeObj();
  draws.mItems.clear();
  mIndex->getRenderAble(VisitKey{0, false}, draws);
  EXPECT_EQ(draws.mItems.size(), 0u) << "a removed object is never collected";
  // Two keys lie past the last cell, 3999, one of them being what -1 becomes as unsigned. Both
  // must be ignored, as must a cell with nothing in it.
  for (unsigned cell : {4000u, 0xFFFFFFFFu, 2u}) {
    mIndex->getRenderAble(VisitKey{cell, true}, draws);
    mIndex->getUpdateAble(VisitKey{cell, true}, updates);
  }
  EXPECT_EQ(draws.mItems.size() + updates.mItems.size(), 0u);
}

TEST_F(EntityManagerTest, InsertionKeepsOneEntryPerObjectAndSkipsWhatIsGone) {
  IndexTestWalker* walker = make<IndexTestWalker>(100, 100);
  IndexTestWalker* removed = make<IndexTestWalker>(100, 100);
  removed->getObjID().removeObj();
  mIndex->insert(walker->getObjID());
  mIndex->insert(walker->getObjID());
  // A third insertion of the same object, made directly on the concrete class. The downcast is
  // valid because create built this kind.
  static_cast<EntityManager_Array2DTree&>(*mIndex).insertObj(walker->getObjID(), 0);
  EXPECT_EQ(mIndex->insert(removed->getObjID()), 0);
  EXPECT_EQ(mIndex->insert(INVALID_OBJID), 0);
  mIndex->build(mPool);
  XSimpleArray<XObjectID, 200> out;
  // Asking for the root class covers all the objects in the cell, so a duplicate or the removed
  // walker would show up in the count.
  mIndex->getSpecialKindOfObject(VisitKey{0, true}, &XObject::mTypeInfo, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(isObjectIDEqual(out[0], walker->getObjID()));

  mIndex->clear();
  out.clear();
  mIndex->getSpecialKindOfObject(VisitKey{0, true}, &XObject::mTypeInfo, out);
  EXPECT_EQ(out.size(), 0u);
}

struct OnlyRunners : XObjectFilterFunction {
  int asked = 0;
  bool operator()(XObjectID id) override {
    ++asked;
    XObject* object = id.getObj(true);
    return object && object->isKindOfByName("IndexTestRunner");
  }
};

TEST_F(EntityManagerTest, ClassQueriesWalkTheClassAndItsDescendants) {
  const XObjectID walker = make<IndexTestWalker>(100, 100)->getObjID();
  const XObjectID runner = make<IndexTestRunner>(100, 100)->getObjID();
  const XObjectID rock = make<IndexTestRock>(100, 100)->getObjID();
  // Column 6 of row 7, cell 566, far from cell 0. Its ID serves below as a known value that no
  // query on cell 0 may return.
  const XObjectID farRock = make<IndexTestRock>(3000, 2000)->getObjID();
  mIndex->build(mPool);
  const VisitKey cell0{0, true};

  XSimpleArray<XObjectID, 200> out;
  out.push_back(farRock);
  mIndex->getSpecialKindOfObject(cell0, &IndexTestWalker::mTypeInfo, out);
  ASSERT_EQ(out.size(), 4u) << "results are appended";
  EXPECT_TRUE(isObjectIDEqual(out[1], walker)) << "the class itself first, then its descendants";
  // The order of the two sibling classes is left open, so their slots are compared as a set.
  std::set<unsigned> rest{out[2].mSlot, out[3].mSlot};
  EXPECT_EQ(rest, (std::set<unsigned>{runner.mSlot, rock.mSlot}));

  out.clear();
  mIndex->getSpecialKindOfObject(cell0, &IndexTestRock::mTypeInfo, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(isObjectIDEqual(out[0], rock));

  OnlyRunners runners;
  out.clear();
  // The filter narrows a walk over the whole class tree: the walker and the rock are visited too
  // but rejected.
  mIndex->getSpecialKindOfObject(cell0, runners, &XObject::mTypeInfo, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(isObjectIDEqual(out[0], runner));

  XObjectID found = farRock;
  EXPECT_TRUE(mIndex->isDetectSpecialKindOfObject(cell0, runners, &IndexTestWalker::mTypeInfo, &found));
  EXPECT_TRUE(isObjectIDEqual(found, runner));
  EXPECT_TRUE(mIndex->isDetectSpecialKindOfObject(cell0, runners, &IndexTestWalker::mTypeInfo, nullptr));
  // Reset to a known ID, so that a write by the failing search would be noticed.
  found = farRock;
  EXPECT_FALSE(mIndex->isDetectSpecialKindOfObject(cell0, gDefaultPlayerFilterFunction, &XObject::mTypeInfo, &found));
  EXPECT_TRUE(isObjectIDEqual(found, farRock)) << "nothing found leaves found alone";
  EXPECT_FALSE(mIndex->isDetectSpecialKindOfObject(VisitKey{2, true}, runners, &XObject::mTypeInfo, &found));

  out.clear();
  // The global query reports 0 and adds nothing, although cell 0 holds three objects.
  EXPECT_EQ(mIndex->getSpecialKindOfGlobalObject(cell0, &XObject::mTypeInfo, out), 0);
  EXPECT_EQ(out.size(), 0u);
}

TEST_F(EntityManagerTest, AFullResultStopsAt200) {
  for (int i = 0; i < 230; ++i) make<IndexTestWalker>(100, 100);
  mIndex->build(mPool);
  XSimpleArray<XObjectID, 200> out;
  mIndex->getSpecialKindOfObject(VisitKey{0, true}, &XObject::mTypeInfo, out);
  EXPECT_EQ(out.size(), 200u);
  // Slots count up from 0 in order of creation, so the first 200 objects are kept and the last 30
  // left out.
  EXPECT_EQ(out[199].mSlot, 199);
  // No visible rectangle is set here, and the walkers are collected all the same, up to the list's
  // capacity.
  XUpdateAbleController updates;
  mIndex->getUpdateAble(VisitKey{0, true}, updates);
  EXPECT_EQ(updates.mItems.size(), 200u);
}

}  // namespace
