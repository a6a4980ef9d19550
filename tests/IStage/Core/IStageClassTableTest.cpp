// The engine's class table: classes added by their libraries in any order
// register bases first; a refused class stops the start with its line; a
// stand-in takes a class's place until put back.
#include "IStage/Core/IStageClassTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// All TestClass instantiations share this one counter, so it tells that some level was reached but
// not which.
int gMessages = 0;

// Classes of their own, each with a handle of its own.
template <int N>
struct TestClass : XuiObjectImplBase<TestClass<N>> {
  // Returns without setting bHandled, so the message is not marked as answered and the base class
  // can still answer it.
  static std::int32_t DispatchMessage(TestClass*, XUIMessage*) {
    ++gMessages;
    return 0;
  }
};
using Lamp = TestClass<0>;
using Beacon = TestClass<1>;
using StandIn = TestClass<2>;

class ClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The framework's own classes must be in place before a table registers, because the test
    // classes stand on XuiControl and XuiButton.
    Xui::XuiInstallElementLibrary();
    XuiInit(nullptr);
  }
  void TearDown() override {
    // The table is emptied while the framework is still up. After a test that unregistered for
    // itself this is a second call, with nothing left to remove.
    mTable.Unregister();
    XuiUninit();
  }
  IStage::IStageClassTable mTable;
};

TEST_F(ClassTableTest, ClassesAddedInAnyOrderRegisterEachBaseFirst) {
  // The class built on another comes first, as another library's
  // initializer may run first.
  mTable.Add(Beacon::BuiltInClass("TestBeacon", "TestLamp"));
  // TestBeacon names TestLamp as its base by string, so Register has to sort by these names:
  // TestLamp first, although it was added second.
  mTable.Add(Lamp::BuiltInClass("TestLamp", "XuiControl"));
  ASSERT_EQ(0, mTable.Register());
  ASSERT_NE(nullptr, Lamp::s_hClass);
  EXPECT_EQ(XuiFindClass("TestBeacon"), Beacon::s_hClass);
  // The chain has two steps, TestBeacon to TestLamp to XuiControl, so this also proves the base
  // link of TestLamp.
  EXPECT_EQ(1, XuiClassDerivesFrom(Beacon::s_hClass, XuiFindClass("XuiControl")));

  _XUIOBJ* beacon = nullptr;
  ASSERT_EQ(0, XuiCreateObject("TestBeacon", &beacon));
  float width = 0, height = 0;
  EXPECT_EQ(0, XuiElementGetBounds(beacon, &width, &height));  // the control level answers
  // Creating the object and asking for its bounds may already have raised the counter, so it
  // restarts just before the one send that is measured.
  gMessages = 0;
  XUIMessage message;
  XuiMessage(&message, XM_GET_BOUNDS);
  XuiSendMessage(beacon, &message);
  EXPECT_GT(gMessages, 0);
  XuiDestroyObject(beacon);
  // The destroy queue is emptied before Unregister, so that the beacon does not outlive its class.
  Xui::XuiDestroyObjectInQueue();

  mTable.Unregister();
  EXPECT_EQ(nullptr, Beacon::s_hClass);
  EXPECT_EQ(nullptr, XuiFindClass("TestLamp"));
}

TEST_F(ClassTableTest, ARefusedClassStopsTheStartWithItsLine) {
  struct Case {
    char const* what;
    std::function<void(IStage::IStageClassTable&)> add;
    char const* line;
  } const cases[] = {
      {"a name added twice",
       [](IStage::IStageClassTable& t) {
         t.Add(Lamp::BuiltInClass("TestLamp", "XuiControl"));
         // Same name but another base; the expected line gives both bases in the order they were
         // added.
         t.Add(StandIn::BuiltInClass("TestLamp", "XuiButton"));
       },
       "[IStageClassTable] element class registered twice: TestLamp (on XuiControl and on XuiButton)"},
      {"a base nobody registers",
       [](IStage::IStageClassTable& t) { t.Add(Lamp::BuiltInClass("TestLamp", "TestNoSuchBase")); },
       "[IStageClassTable] element class on an unknown base: TestLamp on TestNoSuchBase"},
      {"glue without its functions",
       [](IStage::IStageClassTable& t) {
         Xui::XuiBuiltInClass glue = Lamp::BuiltInClass("TestLamp", "XuiControl");
         // Only this local glue is changed: name and base stay valid, so the missing function is
         // the sole ground for refusal.
         glue.mCreateInstance = nullptr;
         t.Add(glue);
       },
       "[IStageClassTable] element class without its functions: TestLamp"},
      {"a name the framework has",
       [](IStage::IStageClassTable& t) { t.Add(Lamp::BuiltInClass("XuiButton", "XuiControl")); },
       "[IStageClassTable] element class name already taken: XuiButton"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // A table for each case, so a refused class does not carry over into the next one.
    IStage::IStageClassTable table;
    // A sound class goes in first, to show that a refusal also takes back its neighbours.
    table.Add(Beacon::BuiltInClass("TestBeacon", "XuiControl"));
    c.add(table);
    testing::internal::CaptureStderr();
    EXPECT_LT(table.Register(), 0);
    // The whole output is compared, so a second line or a missing line end fails as well.
    EXPECT_EQ(std::string("Storyloom: ") + c.line + "\n", testing::internal::GetCapturedStderr());
    // Nothing stays registered, the sound class no more than the refused one.
    EXPECT_EQ(nullptr, XuiFindClass("TestBeacon"));
    EXPECT_EQ(nullptr, Beacon::s_hClass);
    // The framework's XuiButton must survive the roll-back, above all in the last case, where the
    // refused class bore its name.
    EXPECT_NE(nullptr, XuiFindClass("XuiButton"));
  }
}

TEST_F(ClassTableTest, AStandInTakesAClassPlaceUntilPutBack) {
  mTable.Add(Lamp::BuiltInClass("TestLamp", "XuiControl"));
  EXPECT_FALSE(mTable.SetGlue(StandIn::BuiltInClass("TestLamp", "XuiElement")));  // another base
  ASSERT_TRUE(mTable.SetGlue(StandIn::BuiltInClass("TestLamp", "XuiControl")));
  ASSERT_TRUE(mTable.SetGlue(Beacon::BuiltInClass("TestBeacon", "XuiControl")));  // no library added it
  ASSERT_EQ(0, mTable.Register());
  // The same glue was accepted before Register; now the live class would no longer match its
  // entry, so it is refused.
  EXPECT_FALSE(mTable.SetGlue(StandIn::BuiltInClass("TestLamp", "XuiControl")));  // while registered
  EXPECT_EQ(XuiFindClass("TestLamp"), StandIn::s_hClass);
  EXPECT_EQ(nullptr, Lamp::s_hClass);
  mTable.Unregister();

  // Undoes both kinds of SetGlue: TestLamp gets back the glue its library added, and TestBeacon,
  // which had no earlier glue, loses its entry.
  mTable.RestoreGlue();
  EXPECT_EQ(nullptr, mTable.Find("TestBeacon"));
  ASSERT_EQ(0, mTable.Register());
  EXPECT_EQ(XuiFindClass("TestLamp"), Lamp::s_hClass);
  EXPECT_EQ(nullptr, StandIn::s_hClass);
}

}  // namespace
