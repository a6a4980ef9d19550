// The page elements as the engine module registers them: every class in its
// row of the class table on its base, sorted property tables, refused
// values, and messages a class does not list reaching its base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace {

class RegistrationGlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Xui::XuiInstallElementLibrary();
    ASSERT_EQ(XuiInit(nullptr), 0);
    ASSERT_EQ(IStage::ISRegisterClassTable(), 0);
  }
  void TearDown() override {
    for (_XUIOBJ* h : mMade) XuiDestroyObject(h);
    Xui::XuiDestroyObjectInQueue();
    IStage::ISUnregisterClassTable();
    XuiUninit();
  }
  _XUIOBJ* Make(char const* cls) {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject(cls, &h), 0) << cls;
    if (h) mMade.push_back(h);
    return h;
  }
  // Sets a property on the first level of h that has it.
  static std::int32_t Set(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
    for (_XUIOBJ* level = XuiGetOuter(h); level;) {
      std::uint32_t id = 0;
      if (XuiObjectGetPropertyId(level, name, &id) >= 0) return XuiObjectSetProperty(level, id, 0, &v);
      _XUIOBJ* base = nullptr;
      XuiGetBaseObject(level, &base);
      level = base;
    }
    ADD_FAILURE() << "no property " << name;
    return 0;
  }
  std::vector<_XUIOBJ*> mMade;
};

int RowIndex(char const* name) {
  Xui::XuiBuiltInClass const* rows = IStage::ISClassTable();
  for (std::size_t i = 0; i < IStage::kISClassCount; ++i)
    if (std::strcmp(rows[i].mName, name) == 0) return static_cast<int>(i);
  return -1;
}

// The page-element classes of the book in the module's registration order,
// each on its base; `built` when its glue is linked in.
struct ClassRow {
  char const* name;
  char const* base;
  bool built;
};
ClassRow const kPageClasses[] = {
    {"ISBaseScene", "XuiScene", true},
    {"ISScene", "ISBaseScene", true},
    {"ISCamera", "XuiControl", true},
    {"ISMediaText", "XuiLabel", true},
    {"ISActiveText", "XuiLabel", true},
    {"ISTouchAnimation", "XuiButton", true},
    {"ISAnimation", "XuiControl", true},
    {"ISDragableImage", "XuiDragableItem", true},
    {"ISDragableContainer", "XuiDragableContainer", true},
    {"ISCircleSlider", "XuiSlider", true},
    {"ISSFXControl", "XuiControl", true},
    {"ISAutoButton", "XuiButton", true},
    {"ISButton", "XuiButton", true},
    {"ISDynamicVisualScene", "XuiScene", true},
    {"ISAutoNavigateScene", "XuiScene", true},
    {"ISRootPopupScene", "XuiScene", true},
    {"ISMessageBox", "XuiMessageBox", true},
    {"ISActivityMessageBox", "XuiMessageBox", true},
    {"ISShakeAndDrag", "XuiMessageBox", true},
    {"ISRewardPage", "ISMessageBox", true},
    {"ISShakeHint", "ISMessageBox", true},
    {"ISRewardScene", "ISScene", true},
    {"ISGlossaryManager", "ISScene", true},
    {"ISSortedRenderGroup", "XuiRadioGroup", true},
    {"ISAccelerometer", "XuiControl", true},
    {"ISCollisionData", "XuiElement", true},
    {"ISCharacter", "ISTouchAnimation", true},
    {"ISSoundSequence", "XuiSoundXAudio", true},
};

TEST_F(RegistrationGlueTest, EveryPageElementClassStandsInItsRowOnItsBaseInRegistrationOrder) {
  int previous = -1;
  for (ClassRow const& c : kPageClasses) {
    SCOPED_TRACE(c.name);
    int const index = RowIndex(c.name);
    ASSERT_GE(index, 0);
    EXPECT_GT(index, previous);
    previous = index;
    EXPECT_STREQ(IStage::ISClassTable()[index].mBaseName, c.base);
    _XUICLASS* cls = XuiFindClass(c.name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(XuiClassDerivesFrom(cls, XuiFindClass(c.base)), 1);
    if (c.built) {
      EXPECT_FALSE(IStage::ISIsClassPlaceholder(c.name));
    }
  }
}

TEST_F(RegistrationGlueTest, PropertyTablesAreSortedByNameAndTheSameEachTime) {
  struct Table {
    char const* cls;
    std::vector<std::string> names;
  };
  Table const tables[] = {
      {"ISMediaText", {"CanBeDraged", "Level", "PageID", "Play", "XSpace", "YSpace"}},
      {"ISActiveText", {"CanBeDraged"}},
      {"ISAnimation", {"AnimationName", "Loop"}},
      {"ISAccelerometer", {"State"}},
      {"ISCollisionData", {"GeometryType"}},
      {"ISCharacter", {"Dragable"}},
      {"ISCamera", {"FarZ", "NearZ", "Perspective"}},
  };
  for (Table const& t : tables) {
    SCOPED_TRACE(t.cls);
    auto const getTable = IStage::ISFindClassRow(t.cls)->mGetPropDef;
    ASSERT_NE(getTable, nullptr);
    unsigned long count = 0, again = 0;
    XUIElementPropDef const* rows = getTable(&count);
    EXPECT_EQ(getTable(&again), rows);
    ASSERT_EQ(count, t.names.size());
    ASSERT_EQ(again, count);
    for (unsigned long i = 0; i < count; ++i) {
      EXPECT_EQ(rows[i].mName, t.names[i]);
      EXPECT_EQ(rows[i].mIndex, i);
    }
  }
}

TEST_F(RegistrationGlueTest, AValueOfAnotherTypeThanTheRowIsRefused) {
  XUIElementPropVal number;
  XUIElementPropVal_ConstructFromInt(&number, 1);
  XUIElementPropVal flag;
  XUIElementPropVal_Construct(&flag);
  XUIElementPropVal_SetBool(&flag, 1);
  EXPECT_EQ(Set(Make("ISCharacter"), "Dragable", number), static_cast<std::int32_t>(0x80300008u));
  EXPECT_EQ(Set(Make("ISAccelerometer"), "State", flag), static_cast<std::int32_t>(0x80300008u));
  EXPECT_EQ(Set(Make("ISMediaText"), "CanBeDraged", number), static_cast<std::int32_t>(0x80300008u));
}

TEST_F(RegistrationGlueTest, MessagesAClassDoesNotListReachItsBase) {
  // The accelerometer lists no enable message: its control level takes it.
  _XUIOBJ* a = Make("ISAccelerometer");
  XUIMessage m;
  XUIMessageEnableState state;
  XuiMessageEnableState(&m, &state, XM_SET_ENABLE_STATE, 0);
  XuiSendMessage(a, &m);
  EXPECT_EQ(XuiControlIsEnabled(a), 0);
  // Nor does the word-order popup list bounds.
  _XUIOBJ* p = Make("ISShakeAndDrag");
  EXPECT_EQ(XuiElementSetBounds(p, 30, 20), 0);
  float w = 0, h = 0;
  EXPECT_EQ(XuiElementGetBounds(p, &w, &h), 0);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);
}

}  // namespace
