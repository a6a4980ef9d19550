/*
 * Exercises a pool that creates game objects by class name or type record and hands out ids made
 * of a pool index and a slot. An id is resolved in two steps, through the shared table of pools
 * and then the slot in that pool, so it goes stale without dangling when the pool is destroyed or
 * cleared. Removal only marks an object invalid; clear is what deletes it. One slot in the middle
 * of the range is reserved for the pool's owner, and the tests check that it behaves unlike an
 * object slot. The pool indexes expected here rely on earlier pools having been destroyed.
 */
#include "GE2D/BaseObject/XObjectPool.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "GE2DTestSupport.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

class PoolTestThing : public TypeInfoSupport<PoolTestThing, XObject, Tag_Concrete_Class> {
 public:
  int initialize(const XInitialParams*) override { return 1; }
  int mTag = 0;
};
class PoolTestChild : public TypeInfoSupport<PoolTestChild, PoolTestThing, Tag_Concrete_Class> {};
// Stands for the world that owns a pool.
class PoolTestOwner : public TypeInfoSupport<PoolTestOwner, BaseObject, Tag_Concrete_Class> {};
// A registered class that is not a game object.
class PoolTestPlain : public TypeInfoSupport<PoolTestPlain, BaseObject, Tag_Concrete_Class> {};

// Explicit instantiation defines all static members of these bases, even those no code names. The
// tests ask for these classes by name, so their type records must exist without a direct use.
// PoolTestOwner is never looked up by name and needs none.
template class TypeInfoSupport<PoolTestThing, XObject, Tag_Concrete_Class>;
template class TypeInfoSupport<PoolTestChild, PoolTestThing, Tag_Concrete_Class>;
template class TypeInfoSupport<PoolTestPlain, BaseObject, Tag_Concrete_Class>;

namespace {

class XObjectPoolTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite creates an object or compares classes.
  static void SetUpTestSuite() { numberClasses(); }
};

// Builds ids that no pool handed out, which lets the tests probe empty, reserved and out-of-range
// slots.
XObjectID Id(short pool, unsigned short slot) { return XObjectID{pool, slot}; }

TEST_F(XObjectPoolTest, IdsCompareBySlotAndAreValidWithPoolAndSlot) {
  // Equality ignores the pool, so equal ids from different pools may name different objects.
  EXPECT_TRUE(isObjectIDEqual(Id(2, 7), Id(5, 7)));
  EXPECT_FALSE(isObjectIDNotEqual(Id(2, 7), Id(5, 7)));
  EXPECT_TRUE(isObjectIDNotEqual(Id(2, 7), Id(2, 8)));
  struct Case {
    XObjectID id;
    bool valid;
  } const cases[] = {
      {Id(0, 32767), true}, {Id(0, 0), true}, {Id(-1, 3), false}, {Id(4, 65535), false}, {INVALID_OBJID, false}};
  for (const Case& c : cases) EXPECT_EQ(isObjectIDValid(c.id), c.valid) << c.id.mPoolIndex << "/" << c.id.mSlot;
}

TEST_F(XObjectPoolTest, PoolsTakeTheLowestFreeEntryOfTheTable) {
  // Allocated on the heap so that it can be destroyed while the second pool still holds entry 1,
  // which leaves a gap at 0 for the third to fill.
  auto* first = new XObjectPool;
  XObjectPool second;
  EXPECT_EQ(first->getPoolIndex(), 0);
  EXPECT_EQ(second.getPoolIndex(), 1);
  EXPECT_EQ(XObjectPool::getPool(1), &second);
  XObject* object = first->CreateGameObject("PoolTestThing");
  // The id is copied out because the object must not be touched once its pool is deleted.
  const XObjectID id = object->getObjID();
  delete first;
  EXPECT_EQ(XObjectPool::getPool(0), nullptr);
  EXPECT_EQ(id.getObj(false), nullptr) << "a destroyed pool's ids resolve to nothing";
  XObjectPool third;
  EXPECT_EQ(third.getPoolIndex(), 0);
  EXPECT_EQ(XObjectPool::getPool(-1), nullptr);
  EXPECT_EQ(XObjectPool::getPool(2), nullptr);
}

TEST_F(XObjectPoolTest, CreatesOnlyConcreteGameObjectsByNameOrRecord) {
  XObjectPool pool;
  XObject* thing = pool.CreateGameObject("PoolTestThing");
  XObject* child = pool.CreateGameObject(&PoolTestChild::mTypeInfo);
  ASSERT_NE(thing, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(thing->getObjID().mSlot, 0);
  EXPECT_EQ(thing->getObjID().mPoolIndex, pool.getPoolIndex());
  EXPECT_EQ(child->getObjID().mSlot, 1);
  EXPECT_EQ(child->getTypeInfo(), &PoolTestChild::mTypeInfo);
  EXPECT_TRUE(thing->isValid());
  EXPECT_EQ(thing->getWorld(), nullptr);

  // PoolTestPlain is concrete, so it can be constructed before it turns out not to be an XObject.
  // Comparing live counts shows that such an instance does not leak.
  const int plainsBefore = PoolTestPlain::mTypeInfo.getLiveInstances();
  for (const char* name : {"XObject", "NoSuchClass", "PoolTestPlain", "BaseObject", ""})
    EXPECT_EQ(pool.CreateGameObject(name), nullptr) << name;
  // The casts pick an overload; a bare nullptr would fit both the name and the record version.
  EXPECT_EQ(pool.CreateGameObject(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(pool.CreateGameObject(static_cast<const TypeInfo*>(nullptr)), nullptr);
  EXPECT_EQ(pool.size(), 2u) << "a refused class keeps nothing";
  EXPECT_EQ(PoolTestPlain::mTypeInfo.getLiveInstances(), plainsBefore) << "a non-game object made is deleted";
}

TEST_F(XObjectPoolTest, RemovedObjectsStayInTheirSlotsUntilClear) {
  XObjectPool pool;
  XObject* object = pool.CreateGameObject("PoolTestThing");
  const XObjectID id = object->getObjID();
  EXPECT_EQ(id.getObj(true), object);

  // After this the flag passed to getObj matters: true asks for a valid object and gets null,
  // false still reaches the removed one.
  id.removeObj();
  EXPECT_FALSE(object->isValid());
  EXPECT_EQ(id.getObj(true), nullptr);
  EXPECT_EQ(id.getObj(false), object);
  EXPECT_EQ(id.getObj2(), object);
  PoolTestThing* typed = nullptr;
  EXPECT_EQ(id.getTypedObj<PoolTestThing>(typed, false), object);
  EXPECT_EQ(id.getTypedObj2<PoolTestThing>(), nullptr) << "the second typed getter takes valid objects only";

  XObjectPool other;
  EXPECT_EQ(other.get(id), nullptr) << "an id of another pool";
  EXPECT_EQ(Id(pool.getPoolIndex(), 1).getObj(false), nullptr) << "a slot beyond the table";

  const int liveBefore = PoolTestThing::mTypeInfo.getLiveInstances();
  // The count falls by one here although the object was removed earlier, which shows that removal
  // did not delete it.
  pool.clear();
  EXPECT_EQ(PoolTestThing::mTypeInfo.getLiveInstances(), liveBefore - 1);
  EXPECT_EQ(id.getObj(false), nullptr);
  // The new object gets the same pool and slot as the old id, so an id kept across a clear can
  // come to name a different object.
  XObject* next = pool.CreateGameObject("PoolTestThing");
  EXPECT_EQ(next->getObjID().mSlot, 0) << "slots start again from 0";
}

TEST_F(XObjectPoolTest, TheOwnerSlotNamesTheWorldAndNoObject) {
  XObjectPool pool;
  PoolTestOwner world;
  pool.setOwner(&world);
  pool.CreateGameObject("PoolTestThing");
  const XObjectID owner = Id(pool.getPoolIndex(), XObjectID::kOwnerSlot);
  // The untyped getter returns an XObject, which the world is not, so the owner can be reached
  // only through the typed getters.
  EXPECT_EQ(owner.getObj2(), nullptr);
  owner.removeObj();
  EXPECT_TRUE(pool.get(Id(pool.getPoolIndex(), 0))->isValid()) << "removing the owner slot touches nothing";

  // A non-null dummy pointer proves that the getter writes its output argument, including the null
  // it must store when the class does not match below.
  PoolTestOwner* asOwner = reinterpret_cast<PoolTestOwner*>(1);
  EXPECT_EQ(owner.getTypedObj<PoolTestOwner>(asOwner, true), &world);
  EXPECT_EQ(asOwner, &world);
  PoolTestThing* asThing = reinterpret_cast<PoolTestThing*>(1);
  EXPECT_EQ(owner.getTypedObj<PoolTestThing>(asThing, true), nullptr);
  EXPECT_EQ(asThing, nullptr);
}

TEST_F(XObjectPoolTest, TypedGettersAcceptTheClassAndItsDescendants) {
  XObjectPool pool;
  const XObjectID thing = pool.CreateGameObject("PoolTestThing")->getObjID();
  const XObjectID child = pool.CreateGameObject("PoolTestChild")->getObjID();
  EXPECT_NE(child.getTypedObj2<PoolTestThing>(), nullptr);
  EXPECT_NE(child.getTypedObj2<XObject>(), nullptr);
  EXPECT_EQ(thing.getTypedObj2<PoolTestChild>(), nullptr);
  EXPECT_EQ(INVALID_OBJID.getTypedObj2<PoolTestThing>(), nullptr);
}

TEST_F(XObjectPoolTest, ClassTestsByNameRecordAndObject) {
  XObjectPool pool;
  XObject* thing = pool.CreateGameObject("PoolTestThing");
  XObject* child = pool.CreateGameObject("PoolTestChild");
  struct Case {
    const char* name;
    bool kind;
    // Kind-of includes the object's own class while child-of means a strict ancestor, so only the
    // PoolTestChild row differs between the two columns. Unknown names count as no match.
    bool childOf;
  } const cases[] = {
      {"PoolTestChild", true, false}, {"PoolTestThing", true, true},   {"XObject", true, true},
      {"BaseObject", true, true},     {"PoolTestPlain", false, false}, {"NoSuchClass", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(child->isKindOfByName(c.name), c.kind) << c.name;
    EXPECT_EQ(child->isChildOfByName(c.name), c.childOf) << c.name;
  }
  EXPECT_FALSE(child->isKindOfByName(nullptr));
  EXPECT_TRUE(child->isKindOfByObj(thing));
  EXPECT_TRUE(child->isChildOfByObj(thing));
  EXPECT_FALSE(thing->isKindOfByObj(child));
  EXPECT_TRUE(thing->isKindOfByObj(thing));
  EXPECT_FALSE(thing->isChildOfByObj(thing));
  EXPECT_FALSE(thing->isKindOfByObj(nullptr));
  EXPECT_FALSE(thing->isChildOfByTypeInfo(nullptr));
  EXPECT_TRUE(thing->isKindOfByTypeInfo(&XObject::mTypeInfo));
}

// Matches even slots only, so the results show both the filtering and the order of the search.
struct EveryOther : XObjectFindFunction {
  bool operator()(XObject* object) override { return object->getObjID().mSlot % 2 == 0; }
};
struct Collect : XObjectTaskFunction {
  std::vector<unsigned> slots;
  void operator()(XObject* object) override { slots.push_back(object->getObjID().mSlot); }
};

TEST_F(XObjectPoolTest, FindKeepsTheFirst200MatchesInSlotOrder) {
  XObjectPool pool;
  // Of 450 objects 225 have an even slot, more than the array's 200 places. The last one kept is
  // number 199, in slot 2 * 199 = 398.
  for (int i = 0; i < 450; ++i) pool.CreateGameObject("PoolTestThing");
  XSimpleArray<XObjectID, 200> found;
  // This entry must be gone afterwards: find empties the array before it fills it.
  found.push_back(Id(0, 999));
  EveryOther test;
  pool.find(test, found, pool.begin(), pool.end());
  ASSERT_EQ(found.size(), 200u);
  EXPECT_EQ(found[0].mSlot, 0);
  EXPECT_EQ(found[199].mSlot, 398);

  Collect task;
  // The end is exclusive, so 10 to 13 visits three objects.
  pool.forEach(task, pool.begin() + 10, pool.begin() + 13);
  EXPECT_EQ(task.slots, (std::vector<unsigned>{10, 11, 12}));
}

TEST_F(XObjectPoolTest, AFullPoolRefusesAndNoObjectTakesTheOwnerSlot) {
  XObjectPool pool;
  PoolTestOwner world;
  pool.setOwner(&world);
  XObject* last = nullptr;
  // Slots 0 to 32766 and 32768 to 65534 are 32767 each, 65534 together. Slot 65535 marks an
  // invalid id and cannot be given out.
  for (int i = 0; i < 65534; ++i) last = pool.CreateGameObject("PoolTestThing");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->getObjID().mSlot, 65534) << "slot 32767 is left empty";
  EXPECT_EQ(pool.get(Id(pool.getPoolIndex(), 32767)), nullptr);
  EXPECT_EQ(Id(pool.getPoolIndex(), 32767).getTypedObj2<PoolTestOwner>(), &world);

  const int live = PoolTestThing::mTypeInfo.getLiveInstances();
  EXPECT_EQ(pool.CreateGameObject("PoolTestThing"), nullptr);
  EXPECT_EQ(PoolTestThing::mTypeInfo.getLiveInstances(), live) << "the refused object is deleted";
  // The size counts table entries, including the empty owner slot, so it is one more than the
  // number of objects.
  EXPECT_EQ(pool.size(), 65535u) << "and not left in the table";
  // This object lives on the stack; a refused add must leave its id unset and not take it over.
  PoolTestThing spare;
  EXPECT_EQ(pool.add(&spare).mSlot, XObjectID::kInvalidSlot);
  EXPECT_EQ(spare.getObjID().mSlot, XObjectID::kInvalidSlot);
}

TEST_F(XObjectPoolTest, ScriptsReachObjectsAndIds) {
  XObjectPool pool;
  XObject* object = pool.CreateGameObject("PoolTestChild");
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::set<XObject*>(L, "thing", object);
  // runLua returns the error text, so an empty result means that every assert in the chunk held.
  EXPECT_EQ(runLua("local id = thing:getObjID()\n"
                   "assert(isObjectIDValid(id))\n"
                   "assert(isObjectIDEqual(id, id))\n"
                   "assert(id:getObj(true):isKindOfByName('PoolTestThing'))\n"
                   "assert(not thing:isChildOfByName('PoolTestChild'))\n"
                   "assert(thing:isKindOfByObj(id:getObj2()))\n"
                   "thing:setValid(false)\n"
                   "assert(id:getObj(true) == nil)\n"
                   "assert(not isObjectIDValid(nil))\n"),
            "");
  EXPECT_FALSE(object->isValid());
  // Called with a dot, the method receives no object as its first argument, and the binding must
  // report that as a script error.
  EXPECT_NE(runLua("thing.isValid()").find("no class at first argument. (forgot ':' expression ?)"), std::string::npos);
  // The Lua state outlives this test's pool, so the global is cleared before the pool goes and
  // leaves it pointing at a dead object.
  lua_tinker::set<XObject*>(L, "thing", nullptr);
}

}  // namespace
