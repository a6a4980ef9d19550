// The engine's class table: 48 rows in order, placeholders on their bases,
// glue put into a row, registration and release.
#include "IStage/Core/IStageClassTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiElementFunctions.h"

namespace {

int gCameraMessages = 0;

struct TestCamera : XuiObjectImplBase<TestCamera> {
  static std::int32_t DispatchMessage(TestCamera*, XUIMessage*) {
    ++gCameraMessages;
    return 0;
  }
};

class ClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Xui::XuiInstallElementLibrary();
    XuiInit(nullptr);
  }
  void TearDown() override {
    IStage::ISUnregisterClassTable();
    IStage::ISRestoreClassPlaceholders();
    XuiUninit();
  }
};

TEST_F(ClassTableTest, RowsStandInRegistrationOrderOnTheirBases) {
  Xui::XuiBuiltInClass const* rows = IStage::ISClassTable();
  struct {
    std::size_t index;
    char const* name;
    char const* base;
  } const expected[] = {
      {0, "ISBaseScene", "XuiScene"},          {1, "ISScene", "ISBaseScene"},
      {3, "ISMediaText", "XuiLabel"},          {13, "ISDynamicVisualScene", "XuiScene"},
      {16, "ISRootPopupScene", "XuiScene"},    {20, "ISRewardPage", "ISMessageBox"},
      {27, "ISGlossaryManager", "ISScene"},    {41, "CatchObjectHUD", "MiniGameHUD"},
      {45, "ISCharacter", "ISTouchAnimation"}, {47, "ISSoundSequence", "XuiSoundXAudio"},
  };
  for (auto const& row : expected) {
    EXPECT_STREQ(row.name, rows[row.index].mName);
    EXPECT_STREQ(row.base, rows[row.index].mBaseName);
  }
  // Every base stands before the rows built on it.
  for (std::size_t i = 0; i < IStage::kISClassCount; ++i) {
    EXPECT_TRUE(IStage::ISIsClassPlaceholder(rows[i].mName)) << rows[i].mName;
    for (std::size_t j = i; j < IStage::kISClassCount; ++j)
      EXPECT_STRNE(rows[i].mBaseName, rows[j].mName) << rows[i].mName;
  }
}

TEST_F(ClassTableTest, PlaceholdersRegisterAndBehaveAsTheirBase) {
  ASSERT_EQ(0, IStage::ISRegisterClassTable());
  _XUICLASS* collision = XuiFindClass("ISCollisionData");
  ASSERT_NE(nullptr, collision);
  EXPECT_EQ(1, XuiClassDerivesFrom(collision, XuiFindClass("XuiElement")));
  EXPECT_EQ(collision, *IStage::ISFindClassRow("ISCollisionData")->mClassHandle);
  _XUIOBJ* object = nullptr;
  ASSERT_EQ(0, XuiCreateObject("ISCollisionData", &object));
  EXPECT_EQ(0, XuiElementSetBounds(object, 20, 10));
  float width = 0, height = 0;
  EXPECT_EQ(0, XuiElementGetBounds(object, &width, &height));
  EXPECT_EQ(20, width);
  XuiDestroyObject(object);
  Xui::XuiDestroyObjectInQueue();
  // The sound sequence stands on the sound element.
  EXPECT_EQ(1, XuiClassDerivesFrom(XuiFindClass("ISSoundSequence"), XuiFindClass("XuiSound")));
}

TEST_F(ClassTableTest, GlueGoesIntoItsRowOnly) {
  EXPECT_FALSE(IStage::ISSetClassGlue(TestCamera::BuiltInClass("ISNoSuchClass", "XuiControl")));
  EXPECT_FALSE(IStage::ISSetClassGlue(TestCamera::BuiltInClass("ISCamera", "XuiElement")));
  ASSERT_TRUE(IStage::ISSetClassGlue(TestCamera::BuiltInClass("ISCamera", "XuiControl")));
  EXPECT_FALSE(IStage::ISIsClassPlaceholder("ISCamera"));

  ASSERT_EQ(0, IStage::ISRegisterClassTable());
  EXPECT_FALSE(IStage::ISSetClassGlue(TestCamera::BuiltInClass("ISCamera", "XuiControl")));  // while registered
  EXPECT_EQ(XuiFindClass("ISCamera"), TestCamera::s_hClass);
  _XUIOBJ* camera = nullptr;
  ASSERT_EQ(0, XuiCreateObject("ISCamera", &camera));
  gCameraMessages = 0;
  float width = 0, height = 0;
  EXPECT_EQ(0, XuiElementGetBounds(camera, &width, &height));  // the control level still answers
  XUIMessage message;
  XuiMessage(&message, XM_GET_BOUNDS);
  XuiSendMessage(camera, &message);
  EXPECT_GT(gCameraMessages, 0);
  XuiDestroyObject(camera);
  Xui::XuiDestroyObjectInQueue();

  IStage::ISUnregisterClassTable();
  EXPECT_EQ(nullptr, TestCamera::s_hClass);
  EXPECT_EQ(nullptr, XuiFindClass("ISCamera"));
  IStage::ISRestoreClassPlaceholders();
  EXPECT_TRUE(IStage::ISIsClassPlaceholder("ISCamera"));
}

TEST_F(ClassTableTest, ARowThatFailsIsSkippedAndNotReleasedForItsOwner) {
  // Somebody else already has the name: that row fails, the others register.
  XUIClass const record = TestCamera::ClassRecord("ISAnimation", "XuiControl");
  _XUICLASS* foreign = nullptr;
  ASSERT_EQ(0, XuiRegisterClass(&record, &foreign));
  ASSERT_EQ(0, IStage::ISRegisterClassTable());
  EXPECT_EQ(nullptr, *IStage::ISFindClassRow("ISAnimation")->mClassHandle);
  EXPECT_NE(nullptr, XuiFindClass("ISAccelerometer"));
  IStage::ISUnregisterClassTable();
  EXPECT_EQ(foreign, XuiFindClass("ISAnimation"));
  EXPECT_EQ(nullptr, XuiFindClass("ISAccelerometer"));
  XuiUnregisterClass("ISAnimation");
}

}  // namespace
