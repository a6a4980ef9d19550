#include <gtest/gtest.h>

#include <cfloat>

#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2DContactFixture.h"

namespace {

typedef tMath::tAABB<float, 2> Box;
typedef tMath::tVector<float, 2> Vec2;

class TerrainContactTest : public ContactWorld {
 protected:
  // An entity far from the shapes that asks on layer `layer`'s behalf.
  XEntity* asker(float z = 0) { return add<XEntity>("XEntity", "red", 400, 20, z); }
};

TEST_F(TerrainContactTest, ABoxStandsOnABandOneUnitThickAtATopAndOnASegmentThroughIt) {
  makeWorld(group(0, rect(0, 100, 200, 120) + segment(300, 150, 400, 100)));
  XEntity* entity = asker();
  struct Case {
    Box box;
    bool grounded;
  };
  const Case cases[] = {
      {Box(50, 60, 80, 99.5f), true},                                          // 0.5 above the top
      {Box(50, 60, 80, 98.5f), false},                                         // 1.5 above
      {Box(50, 90, 80, 100.5f), true},                                         // sunk half a unit
      {Box(50, 102, 80, 110), false},                                          // inside, below the band
      {Box(200, 60, 230, 100), true},                                          // touching the right end
      {Box(200.5f, 60, 230, 100), false}, {Box(340, 100, 360, 124.5f), true},  // across the slope
      {Box(340, 80, 360, 98), false},                                          // above it
  };
  for (const Case& c : cases)
    EXPECT_EQ(entity->onGroundTest(c.box, 0, nullptr), c.grounded) << c.box.min.x << " " << c.box.max.y;
}

TEST_F(TerrainContactTest, TheFloorIsTheHighestTopOrSegmentUnderTheBox) {
  const float kDiagonal = 0.894427f, kHalf = 0.447214f;
  struct Case {
    const char* what;
    std::string shapes;
    Box box;
    float height;
    Vec2 direction;
  };
  const Case cases[] = {
      {"a rectangle's top", rect(0, 100, 200, 120, "Solid"), Box(50, 70, 80, 99.5f), 100, Vec2(1, 0)},
      {"a flat segment drawn left to right", segment(0, 100, 200, 100), Box(50, 70, 80, 95), 100, Vec2(-1, 0)},
      // Past the end of a rising slope the right side is above everything:
      // the floor is the segment's higher end.
      {"across a rising slope's end", segment(0, 100, 100, 50), Box(90, 20, 122, 52), 50, Vec2(1, 0)},
      // Past the end of a falling slope it is below everything.
      {"across a falling slope's end", segment(0, 50, 100, 100), Box(90, 56, 122, 88), 95, Vec2(-kDiagonal, -kHalf)},
      // From the side 2 deep, from above 3 deep: a wall, no floor.
      {"a side contact a unit deeper vertically", rect(100, 100, 200, 200), Box(90, 80, 102, 102), FLT_MAX,
       Vec2(0, -1)},
      {"less deep from above", rect(100, 100, 200, 200), Box(90, 80, 102, 101.5f), 100, Vec2(1, 0)},
      {"nothing", rect(500, 100, 600, 120), Box(50, 70, 80, 95), FLT_MAX, Vec2(1, 0)},
  };
  for (const Case& c : cases) {
    makeWorld(group(0, c.shapes));
    TerrainInfo floor;
    asker()->getFloorInfo(c.box, 0, nullptr, nullptr, &floor);
    EXPECT_FLOAT_EQ(floor.mFloorHeight, c.height) << c.what;
    EXPECT_NEAR(floor.mDirection.x, c.direction.x, 1e-5) << c.what;
    EXPECT_NEAR(floor.mDirection.y, c.direction.y, 1e-5) << c.what;
  }
  makeWorld(group(0, rect(0, 100, 200, 120, "Solid")));
  TerrainInfo floor;
  asker()->getFloorInfo(Box(50, 70, 80, 99.5f), 0, nullptr, nullptr, &floor);
  EXPECT_EQ(floor.mAttribute, 3) << "the shape's attribute";
}

TEST_F(TerrainContactTest, TheWallQueryEndsAtTheFirstShapeInContactEvenAtAnEdge) {
  // The box grown by a unit is (49, 49)-(71, 71): the first rectangle only
  // touches it, the second reaches into it.
  const Box box(50, 50, 70, 70);
  struct Case {
    const char* what;
    std::string shapes;
    Vec2 direction;
  };
  const Case cases[] = {
      {"reaching in", rect(60, 0, 65, 100), Vec2(0, 1)},
      {"touching first", rect(71, 0, 100, 100) + rect(60, 0, 65, 100), Vec2(1, 0)},
      {"a segment through it", segment(60, 0, 65, 100), Vec2(0, 1)},
      {"nothing near", rect(200, 0, 300, 100), Vec2(1, 0)},
  };
  for (const Case& c : cases) {
    makeWorld(group(0, c.shapes));
    TerrainInfo wall;
    wall.mDirection = Vec2(1, 0);
    Vec2 motion(0, 0);
    asker()->getWallInfo(box, 0, motion, &wall);
    EXPECT_EQ(wall.mDirection.x, c.direction.x) << c.what;
    EXPECT_EQ(wall.mDirection.y, c.direction.y) << c.what;
  }
}

TEST_F(TerrainContactTest, AnAllLayerObstacleOneLayerBehindGroundsAndStopsWhereItIsProjected) {
  // Layers z 1 and 0; a unit of depth is 10 to the right on the screen.
  makeWorld(group(1, "") + group(0, rect(0, 260, 2, 262)), 10);
  XEntity* entity = asker(0);
  ASSERT_EQ(entity->getLayerIndex(), 1);
  // Its box (184, 134)-(216, 166) is seen at (194, 134)-(226, 166) from depth 0.
  add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 200, 150, 1);
  TerrainInfo wall;
  wall.mDirection = Vec2(1, 0);
  Vec2 motion(0, 0);
  EXPECT_TRUE(entity->onGroundTest(Box(218, 100, 238, 133.5f), 1, nullptr)) << "beyond its own box, on the shifted one";
  EXPECT_FALSE(entity->onGroundTest(Box(228, 100, 248, 133.5f), 1, nullptr));
  entity->getWallInfo(Box(222, 140, 242, 160), 1, motion, &wall);
  EXPECT_EQ(wall.mDirection.y, 1) << "stopped";

  // An ordinary obstacle there stands on layer 0 only.
  makeWorld(group(1, "") + group(0, rect(0, 260, 2, 262)), 10);
  entity = asker(0);
  add<BlockObject>("BlockObject", "crate", 200, 150, 1);
  EXPECT_FALSE(entity->onGroundTest(Box(190, 100, 210, 133.5f), 1, nullptr));
  EXPECT_TRUE(entity->onGroundTest(Box(190, 100, 210, 133.5f), 0, nullptr)) << "unshifted on its own layer";
  wall.mDirection = Vec2(1, 0);
  entity->getWallInfo(Box(200, 140, 220, 160), 1, motion, &wall);
  EXPECT_EQ(wall.mDirection.y, 0);
}

TEST_F(TerrainContactTest, APreviousFloorStaysUnlessTheTwoBendUpAlongTheMotion) {
  makeWorld(group(0, rect(0, 100, 300, 120)));
  XEntity* entity = asker();
  const Vec2 right(5, 0);
  struct Case {
    const char* what;
    Vec2 before;
    float height;
    Vec2 after;  // the previous record's direction afterwards
  };
  const Case cases[] = {
      // The previous direction turns against the motion, the sum of the y is 0.
      {"two flat floors", Vec2(1, 0), 120, Vec2(-1, 0)},
      {"down a slope onto the flat", Vec2(-0.8f, -0.6f), 100, Vec2(1, 0)},
  };
  for (const Case& c : cases) {
    TerrainInfo previous;
    previous.mAttribute = 7;
    previous.mFloorHeight = 120;
    previous.mDirection = c.before;
    previous.mReserved[0] = 5;
    TerrainInfo floor;
    entity->getFloorInfo(Box(50, 70, 80, 99.5f), 0, &right, &previous, &floor);
    EXPECT_FLOAT_EQ(floor.mFloorHeight, c.height) << c.what;
    EXPECT_FLOAT_EQ(previous.mDirection.x, c.after.x) << c.what;
    EXPECT_FLOAT_EQ(previous.mDirection.y, c.after.y) << c.what;
    EXPECT_EQ(floor.mReserved[0], 0) << c.what;
  }
}

}  // namespace
