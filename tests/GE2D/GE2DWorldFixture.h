#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "Base/Trace.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2DTestSupport.h"
#include "RenderSystem/RH.h"
#include "RenderTestSupport.h"

// The generated test title tests/GE2D/World (tools/samples/make-ge2d-world.sh),
// copied into a fresh working folder with a world ready for its level.
class WorldFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { numberClasses(); }
  void SetUp() override {
    std::filesystem::copy(GE2D_WORLD_FIXTURE, mFolder.path(), std::filesystem::copy_options::recursive);
    beginTestFrame();
    RH_InitRenderSystem();
    std::snprintf(XBaseGameWorld::mLevelFilePath, XBaseGameWorld::kPathSize, "Data/Levels");
    SCDataManager::instance().reset();
    mWorld.reset(new XBaseGameWorld);
  }
  void TearDown() override { mWorld.reset(); }

  // Level1 with its terrain, indexed; the trigger class it names is not
  // there, which the loader traces.
  void loadLevel(int zSort = 0) {
    mWorld.reset();
    mWorld.reset(new XBaseGameWorld);
    std::string text = ScopedTempFolder::read(mFolder / "Data/Levels/Level1.xml");
    text.replace(text.find("ZSortOn=\"0\""), 11, "ZSortOn=\"" + std::to_string(zSort) + "\"");
    mFolder.write("Data/Levels/Level1.xml", text);
    const unsigned saved = setTraceCategory(0);
    ASSERT_EQ(mWorld->loadTerrainFromXML("Level1.xml"), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(mWorld->loadEntityFromXML("Level1.xml"), 1);
    testing::internal::GetCapturedStdout();
    setTraceCategory(saved);
    mWorld->buildLevel();
  }
  XEntity* entity(int entityId) const { return mWorld->getObjectIDFromEntityID(entityId).getTypedObj2<XEntity>(); }
  // Routes a message through the world at once, as its frame delivers one.
  void sendNow(XObject* to, unsigned type, int word0 = 0, int word1 = 0) {
    XGameMsg msg;
    msg.mType = type;
    msg.mReceiver = to->getObjID();
    msg.write(word0);
    msg.write(word1);
    mWorld->messageHandle(msg);
  }

  ScopedTempFolder mFolder{true};
  std::unique_ptr<XBaseGameWorld> mWorld;
};
