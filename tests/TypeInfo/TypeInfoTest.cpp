/*
 * Checks the runtime class registry: how class records are registered, linked into a tree,
 * numbered, and used to test kinds and create objects by name. A class gets its record from
 * TypeInfoSupport, while tests add short-lived records by constructing TypeInfo on the stack; both
 * land in the process-wide TypeInfoManager. Constructing a TypeInfoInit then links children to
 * their bases, numbers the tree depth first and runs the hooks, so records have to exist before
 * it. The child links stay in long-lived records until TypeInfoInit::Clear, which each test that
 * numbers the tree has to reach.
 */
#include "TypeInfo/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "TypeInfo/BaseObject.h"
#include "TypeInfo/TypeInfoInit.h"
#include "TypeInfo/TypeInfoManager.h"
#include "TypeInfo/TypeInfoSupport.h"

// Registered classes live at global scope so that their compiler type names
// are plain ("17RegistryTestShape").
std::vector<std::string> gHookOrder;

// The template arguments are the class itself, its base in the registry and a tag saying whether
// it can be created. The class must name itself correctly, since its record and live count belong
// to that first argument.
class RegistryTestShape : public TypeInfoSupport<RegistryTestShape, BaseObject, Tag_Concrete_Class> {
 public:
  // Noting the name in gHookOrder lets a test see both that the hook ran and when.
  static void InitializeHook() { gHookOrder.push_back("RegistryTestShape"); }
};

// Inherits from RegistryTestShape through the support template, so constructing a circle also
// counts as a live shape and a live BaseObject.
class RegistryTestCircle : public TypeInfoSupport<RegistryTestCircle, RegistryTestShape, Tag_Concrete_Class> {
 public:
  static void InitializeHook() { gHookOrder.push_back("RegistryTestCircle"); }
};

// The pure virtual function means that no object can be made, so the record has to refuse creation
// while still being found by name.
class RegistryTestAbstract : public TypeInfoSupport<RegistryTestAbstract, BaseObject, Tag_Abstract_Class> {
 public:
  virtual void draw() = 0;
};

// Made only by name: the explicit instantiation registers it.
class RegistryTestByName : public TypeInfoSupport<RegistryTestByName, BaseObject, Tag_Concrete_Class> {};
template class TypeInfoSupport<RegistryTestByName, BaseObject, Tag_Concrete_Class>;
// A static member of a class template is only defined when something uses it. The tests reach this
// class through its name string alone, so without this line there would be no record to find.
template class TypeInfoSupport<RegistryTestAbstract, BaseObject, Tag_Abstract_Class>;

namespace {

BaseObject* createNothing() { return nullptr; }
// Stands in as the creator of a record for another class, to provoke the mismatch check in
// creation.
BaseObject* createShapeInstead() { return new RegistryTestShape; }
void noHook() {}

const TypeInfo& shapeInfo() { return RegistryTestShape::TypeInfoSupport::mTypeInfo; }
// TypeInfoSupport here is the name inherited from the nearest base, so a circle yields its own
// record and not the one of RegistryTestShape further up.
const TypeInfo& circleInfo() { return RegistryTestCircle::TypeInfoSupport::mTypeInfo; }

TEST(TypeInfoRegistration, NamesAreStoredFromTheirFirstLetter) {
  EXPECT_STREQ(shapeInfo().getName().c_str(), "RegistryTestShape");
  EXPECT_EQ(name2TypeInfo("RegistryTestShape"), &shapeInfo());
  // The 17 is the length of the name, which the compiler puts in front. It is cut off before
  // storing, so the raw form finds nothing.
  EXPECT_EQ(name2TypeInfo("17RegistryTestShape"), nullptr);
  EXPECT_EQ(name2TypeInfo("NoSuchClass"), nullptr);
  EXPECT_EQ(name2TypeInfo("BaseObject"), &BaseObject::mTypeInfo);
  EXPECT_EQ(TypeInfoManager::instance().getTypeInfo(circleInfo().getId()), &circleInfo());
  EXPECT_EQ(TypeInfoManager::instance().getTypeInfo(-1), &BaseObject::mTypeInfo);

  EXPECT_EQ(shapeInfo().getBase(), &BaseObject::mTypeInfo);
  EXPECT_EQ(circleInfo().getBase(), &shapeInfo());
  EXPECT_EQ(circleInfo().getSize(), sizeof(RegistryTestCircle));
  // BaseObject is the root: it ends each chain of bases and has no creator.
  EXPECT_EQ(BaseObject::mTypeInfo.getBase(), nullptr);
  EXPECT_EQ(BaseObject::mTypeInfo.getCreator(), nullptr);
}

TEST(TypeInfoRegistration, AutomaticIdsCountEveryRecordBefore) {
  // Id 0 asks for an automatic id; any other number is taken as given.
  TypeInfo automatic(0, "RegistryTestAutomatic", &BaseObject::mTypeInfo, nullptr, 4, &noHook);
  TypeInfo explicitRecord(1 << 21, "RegistryTestExplicit", &BaseObject::mTypeInfo, nullptr, 4, &noHook);
  TypeInfo automatic2(0, "RegistryTestAutomatic2", &BaseObject::mTypeInfo, nullptr, 4, &noHook);
  EXPECT_GT(automatic.getId(), 0);
  EXPECT_EQ(explicitRecord.getId(), 1 << 21);
  // The explicit record took a count too.
  EXPECT_EQ(automatic2.getId(), automatic.getId() + 2);
  EXPECT_EQ(name2TypeInfo("RegistryTestAutomatic"), &automatic);

  {
    // The later registration of a name wins; removing it leaves nothing dangling.
    TypeInfo again(0, "RegistryTestAutomatic", &BaseObject::mTypeInfo, nullptr, 4, &noHook);
    EXPECT_EQ(name2TypeInfo("RegistryTestAutomatic"), &again);
  }
  // The first record is still alive, but its name entry was replaced and is not brought back; only
  // the lookup by id still finds it.
  EXPECT_EQ(name2TypeInfo("RegistryTestAutomatic"), nullptr);
  EXPECT_EQ(TypeInfoManager::instance().getTypeInfo(automatic.getId()), &automatic);
}

TEST(TypeInfoRegistration, NullRecordStopsTheProgram) {
  // The call runs in a child process, and its error output has to contain the given text.
  EXPECT_DEATH(TypeInfoManager::instance().addClassObject(nullptr), "addpTypeInfo");
}

class TypeInfoNumbering : public ::testing::Test {
 protected:
  // Each TypeInfoInit runs the hooks again, so names left by an earlier test would spoil the
  // counts.
  void SetUp() override { gHookOrder.clear(); }
  // Child links live in static records that outlast the test, so they are dropped before the next
  // one.
  void TearDown() override { TypeInfoInit::Clear(); }
};

TEST_F(TypeInfoNumbering, DepthFirstNumbersMakeKindTestsIntervals) {
  TypeInfoInit init;
  const TypeInfo& base = BaseObject::mTypeInfo;
  EXPECT_EQ(base.getFirstNumber(), 0);
  EXPECT_EQ(base.getEndNumber(), static_cast<int>(TypeInfoManager::instance().getRecordsById().size()));
  // Numbers form half-open intervals. If the shape gets 5, it spans 5 to 7 and the circle 6 to 7;
  // the circle is a shape because 6 lies within 5 to 7, while 5 lies outside 6 to 7.
  EXPECT_EQ(circleInfo().getFirstNumber(), shapeInfo().getFirstNumber() + 1);
  EXPECT_EQ(circleInfo().getEndNumber(), shapeInfo().getEndNumber());
  EXPECT_EQ(shapeInfo().getEndNumber(), shapeInfo().getFirstNumber() + 2);

  RegistryTestShape shape;
  RegistryTestCircle circle;
  EXPECT_TRUE(circle.isKindOf(&shapeInfo()));
  EXPECT_TRUE(circle.isKindOf(&base));
  EXPECT_TRUE(circle.isKindOf(&circleInfo()));
  EXPECT_FALSE(shape.isKindOf(&circleInfo()));
  EXPECT_FALSE(shape.isKindOf(nullptr));
  EXPECT_TRUE(circleInfo().isStrictDescendantOf(&shapeInfo()));
  EXPECT_FALSE(shapeInfo().isStrictDescendantOf(&shapeInfo()));

  // Base classes' hooks run before their subclasses'.
  ASSERT_EQ(gHookOrder.size(), 2u);
  EXPECT_EQ(gHookOrder[0], "RegistryTestShape");
  EXPECT_EQ(gHookOrder[1], "RegistryTestCircle");
}

TEST_F(TypeInfoNumbering, SiblingsFollowAscendingIdsAndRelinkingIsStable) {
  const int high = 1 << 20;
  // x is registered first but has the higher id, so only sorting by id can put y before it.
  TypeInfo x(high + 1, "RegistryTestX", &shapeInfo(), nullptr, 4, &noHook);
  TypeInfo y(high, "RegistryTestY", &shapeInfo(), nullptr, 4, &noHook);
  for (int run = 0; run < 2; ++run) {
    TypeInfoInit init;
    // The second run must find three children again; links that were appended and not rebuilt
    // would make six.
    ASSERT_EQ(shapeInfo().getChildren().size(), 3u);
    EXPECT_EQ(shapeInfo().getChildren()[0], &circleInfo());
    EXPECT_EQ(shapeInfo().getChildren()[1], &y);
    EXPECT_EQ(shapeInfo().getChildren()[2], &x);
    EXPECT_LT(y.getFirstNumber(), x.getFirstNumber());
    EXPECT_EQ(shapeInfo().getEndNumber(), x.getEndNumber());
  }
  // Called while x and y still exist, because the static shape record would otherwise keep
  // pointers to them after they are gone.
  TypeInfoInit::Clear();
  EXPECT_TRUE(shapeInfo().getChildren().empty());
  EXPECT_NE(x.getFirstNumber(), 0);  // numbers outlive Clear
}

TEST_F(TypeInfoNumbering, RecordOutsideTheTreeIsNeverNumbered) {
  gHookOrder.clear();
  TypeInfo orphan(0, "RegistryTestOrphan", nullptr, nullptr, 4, [] { gHookOrder.push_back("orphan"); });
  TypeInfoInit init;
  // First and end both 0 make an empty interval, so the orphan covers no class, although
  // BaseObject also starts at 0.
  EXPECT_EQ(orphan.getFirstNumber(), 0);
  EXPECT_EQ(orphan.getEndNumber(), 0);
  EXPECT_EQ(std::count(gHookOrder.begin(), gHookOrder.end(), "orphan"), 0);
}

TEST(TypeInfoCreation, ObjectsByNameAndLiveCounts) {
  // Counts are compared with their values at the start, so objects alive elsewhere do not matter.
  const int shapes = shapeInfo().getLiveInstances();
  const int circles = circleInfo().getLiveInstances();
  const int bases = BaseObject::mTypeInfo.getLiveInstances();

  BaseObject* object = createObject("RegistryTestCircle");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getTypeInfo(), &circleInfo());
  EXPECT_NE(dynamic_cast<RegistryTestCircle*>(object), nullptr);
  EXPECT_EQ(circleInfo().getLiveInstances(), circles + 1);
  EXPECT_EQ(shapeInfo().getLiveInstances(), shapes + 1);
  EXPECT_EQ(BaseObject::mTypeInfo.getLiveInstances(), bases + 1);
  {
    RegistryTestCircle copy(*static_cast<RegistryTestCircle*>(object));
    // A copy has to be counted like any other construction, or its destruction would take the
    // count too low.
    EXPECT_EQ(circleInfo().getLiveInstances(), circles + 2);
  }
  delete object;
  EXPECT_EQ(circleInfo().getLiveInstances(), circles);
  EXPECT_EQ(shapeInfo().getLiveInstances(), shapes);
  EXPECT_EQ(BaseObject::mTypeInfo.getLiveInstances(), bases);

  BaseObject* byName = createObject("RegistryTestByName");
  ASSERT_NE(byName, nullptr);
  EXPECT_STREQ(byName->getTypeInfo()->getName().c_str(), "RegistryTestByName");
  delete byName;
}

TEST(TypeInfoCreation, RefusedCreations) {
  EXPECT_EQ(createObject("NoSuchClass"), nullptr);
  const TypeInfo* abstract = name2TypeInfo("RegistryTestAbstract");
  ASSERT_NE(abstract, nullptr);
  // The record exists, so the refusal comes from creation and not from the lookup.
  EXPECT_EQ(abstract->createObject(), nullptr);
  EXPECT_EQ(createObject("RegistryTestAbstract"), nullptr);
  EXPECT_EQ(createObject("BaseObject"), nullptr);

  const int shapes = shapeInfo().getLiveInstances();
  // A creator that makes another class than its record's is refused by name.
  TypeInfo wrong(0, "RegistryTestWrongCreator", &BaseObject::mTypeInfo, &createShapeInstead, 4, &noHook);
  EXPECT_EQ(createObject("RegistryTestWrongCreator"), nullptr);
  // The unwanted shape was built before the mismatch showed; the unchanged count proves it was
  // also deleted.
  EXPECT_EQ(shapeInfo().getLiveInstances(), shapes);
  TypeInfo none(0, "RegistryTestNoObject", &BaseObject::mTypeInfo, &createNothing, 4, &noHook);
  EXPECT_EQ(createObject("RegistryTestNoObject"), nullptr);
}

TEST(TypeInfoCreation, InitRunsOnceThroughItsSingleton) {
  typedef Singleton<TypeInfoInit, Tag_Singleton_Auto> Init;
  TypeInfoInit& first = Init::instance();
  EXPECT_EQ(&first, &Init::instance());
  EXPECT_EQ(BaseObject::mTypeInfo.getFirstNumber(), 0);
  EXPECT_GT(BaseObject::mTypeInfo.getEndNumber(), circleInfo().getFirstNumber());
  // This test has no fixture to clear the links for it.
  TypeInfoInit::Clear();
}

}  // namespace
