#include <gtest/gtest.h>

#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2DContactFixture.h"

namespace {

typedef tMath::tAABB<float, 2> Box;
typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;

const float kFrame = 1.0f / 60;
const std::string kFloor =
    "<Terrain shapeType=\"Rectangle\" usage=\"Terrain\" x1=\"0\" y1=\"240\" x2=\"960\" y2=\"272\"/>";

// Layers z 3, 2, 1 and 0 (indexes 0 to 3); the entity stands on the floor at
// y 240 at x 100.
class LayerSwitchTest : public ContactWorld {
 protected:
  XEntity* entityOn(float z) {
    XEntity* entity = add<XEntity>("XEntity", "red", 100, 224, z);
    // A frame gives the obstacle test its step length.
    entity->update(kFrame);
    return entity;
  }
  int reason(XEntity* entity, int to) {
    LayerSwitchInfo info = eLSI_Switchable;
    entity->getLayerSwitchInfo(entity->getLayerIndex(), to, &info);
    return info;
  }
};

TEST_F(LayerSwitchTest, TheTerrainTestComparesTheFloorsUnderTheBoxOnBothLayers) {
  // A top at 100 on z 1; on z 0 a segment falling from 100 to 99 over 100:
  // under a box ending at x 99 it is 0.99 higher, at x 100 a whole unit.
  makeWorld(group(1, rect(0, 100, 300, 120)) + group(0, segment(0, 100, 100, 99)) + group(2, ""));
  XEntity* entity = add<XEntity>("XEntity", "red", 400, 20, 1);
  ASSERT_EQ(entity->getLayerCount(), 3u);
  struct Case {
    int from, to;
    Box box;
    int switchable;
    LayerSwitchInfo reason;
  };
  const Case cases[] = {
      {1, 2, Box(67, 67.5f, 99, 99.5f), 1, eLSI_Switchable}, {1, 2, Box(68, 67.5f, 100, 99.5f), 0, eLSI_HeightStep},
      {1, 0, Box(67, 67.5f, 99, 99.5f), 0, eLSI_NoTerrain},  {1, -1, Box(67, 67.5f, 99, 99.5f), 0, eLSI_NoLayer},
      {1, 3, Box(67, 67.5f, 99, 99.5f), 0, eLSI_NoLayer},
  };
  for (const Case& c : cases) {
    LayerSwitchInfo info = eLSI_Blocked;
    EXPECT_EQ(entity->getTerrainLayerSwitchable(c.from, c.to, c.box, Vec2(0, 0), &info), c.switchable) << c.to;
    EXPECT_EQ(info, c.reason) << c.to << " " << c.box.max.x;
  }
}

TEST_F(LayerSwitchTest, ReasonsAndTheSearchPastLayersWithoutTerrain) {
  // z 3 is 10 higher, z 1 has no floor under x 100.
  makeWorld(group(3, rect(0, 230, 960, 272)) + group(2, kFloor) + group(1, rect(600, 240, 960, 272)) +
            group(0, kFloor));
  XEntity* entity = entityOn(0);
  ASSERT_EQ(entity->getLayerIndex(), 3);
  EXPECT_EQ(reason(entity, -1), eLSI_NoLayer);
  EXPECT_EQ(reason(entity, 4), eLSI_NoLayer);
  EXPECT_EQ(reason(entity, 2), eLSI_NoTerrain);
  EXPECT_EQ(reason(entity, 1), eLSI_Switchable);
  EXPECT_EQ(reason(entity, 0), eLSI_HeightStep);
  EXPECT_EQ(entity->switchToLayer(3, 3, eSwitchByTime, 0, 0), 0) << "the same layer";
  EXPECT_EQ(entity->switchToLayer(3, 4, eSwitchByTime, 0, 1), 0) << "past the count";
  EXPECT_EQ(entity->switchToLayer(3, 2, eSwitchByTime, 0, 1), 0) << "no floor there";

  EXPECT_EQ(entity->switchToBackLayer(3, eSwitchByTime, 0), 1) << "past layer 2";
  EXPECT_EQ(entity->getLayerIndex(), 1);
  entity->update(kFrame);
  EXPECT_EQ(entity->switchToBackLayer(1, eSwitchByTime, 0), 0) << "a step ends the search";
  EXPECT_EQ(entity->switchToPreLayer(1, eSwitchByTime, 0), 1);
  EXPECT_EQ(entity->getLayerIndex(), 3);
  entity->update(kFrame);
  EXPECT_EQ(entity->switchToPreLayer(3, eSwitchByTime, 0), 0) << "no layer in front";
}

TEST_F(LayerSwitchTest, ObstaclesOnTheWayRefuseTheSwitch) {
  // An all-layer barrier overlapping the entity blocks every target; a crate
  // only its own layer.
  makeWorld(group(3, kFloor) + group(2, kFloor) + group(1, kFloor) + group(0, kFloor));
  XEntity* entity = entityOn(0);
  add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 110, 224, 2);
  for (int to : {0, 1, 2}) EXPECT_EQ(reason(entity, to), eLSI_Blocked) << to;

  makeWorld(group(3, kFloor) + group(2, kFloor) + group(1, kFloor) + group(0, kFloor));
  entity = entityOn(3);
  add<BlockObject>("BlockObject", "crate", 110, 224, 2);
  EXPECT_EQ(reason(entity, 1), eLSI_Blocked);
  EXPECT_EQ(reason(entity, 2), eLSI_Switchable);
  // 0 to 3 over the blocked layer 1: only directly.
  EXPECT_EQ(entity->switchToLayer(0, 3, eSwitchByTime, 0, 0), 0);
  EXPECT_EQ(entity->getLayerIndex(), 0);
  EXPECT_EQ(entity->switchToLayer(0, 3, eSwitchByTime, 0, 1), 1);
  EXPECT_EQ(entity->getLayerIndex(), 3);

  // A layer without a floor may be crossed.
  makeWorld(group(3, kFloor) + group(2, "") + group(1, kFloor) + group(0, kFloor));
  entity = entityOn(3);
  EXPECT_EQ(entity->switchToLayer(0, 3, eSwitchByTime, 0, 0), 1);
}

TEST_F(LayerSwitchTest, TheDepthFollowsBySpeedOrTimeAndABusySwitcherRefusesEverything) {
  makeWorld(group(3, kFloor) + group(2, kFloor) + group(1, kFloor) + group(0, kFloor));
  XEntity* entity = entityOn(0);
  EXPECT_EQ(entity->switchToLayer(3, 1, eSwitchByTime, 0, 0), 1);
  EXPECT_EQ(entity->getLayerIndex(), 1) << "at once";
  EXPECT_FLOAT_EQ(entity->getLayerSwitcher().getCurrent(), 0) << "the depth follows";
  entity->update(kFrame);
  EXPECT_FLOAT_EQ(entity->getLayerSwitcher().getCurrent(), 2) << "by time 0: at the next update";

  // Back to z 0 at 4 a second: half a second.
  EXPECT_EQ(entity->switchToLayer(1, 3, eSwitchByVelocity, 4, 0), 1);
  for (int frame = 0; frame < 15; ++frame) entity->update(kFrame);
  EXPECT_NEAR(entity->getLayerSwitcher().getCurrent(), 1, 1e-4);
  EXPECT_EQ(entity->switchToLayer(3, 2, eSwitchByTime, 0, 1), 0);
  EXPECT_EQ(entity->switchToPreLayer(3, eSwitchByTime, 0), 0);
  EXPECT_EQ(entity->switchToBackLayer(3, eSwitchByTime, 0), 0);
  for (int frame = 0; frame < 16; ++frame) entity->update(kFrame);
  EXPECT_FLOAT_EQ(entity->getLayerSwitcher().getCurrent(), 0) << "exactly on the target";
  EXPECT_FALSE(entity->getLayerSwitcher().isSwitching());

  // A start the switcher refuses changes no layer.
  EXPECT_EQ(entity->switchToLayer(3, 2, eSwitchByVelocity, 0, 0), 0);
  EXPECT_EQ(entity->switchToLayer(3, 2, eSwitchByTime, -1, 0), 0);
  EXPECT_EQ(entity->getLayerIndex(), 3);
}

}  // namespace
