/*
 * Checks where a camera ends up after updates under each mode, lock, limit and terrain shape, and
 * when driven from Lua. A test sets a position and a focus, calls update with a fixed time step,
 * then compares the destination, which is where the camera is heading, and the position, which
 * trails behind it. The expected numbers rest on a view of 480 by 272 around the position, so the
 * edges lie 240 and 136 away. The configuration is global and is read while a camera is built, so
 * it has to be loaded before the camera is declared.
 */
#include "GE2D/XCamera.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "../Base/ScopedTempFolder.h"
#include "../ConfigSystem/ConfigTestFiles.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/Map/GeoShape.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2DTestSupport.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

using Vec2 = tMath::tVector<float, 2>;
using Box = tMath::tAABB<float, 2>;
namespace X = ConfigXml;

const float kFrame = 0.1f;

// A camera resting at (x, y) with its focus there.
void placeAt(XCamera& camera, int x, int y) {
  camera.s_setCameraPosition(x, y);
  camera.s_setTargetPosition(x, y);
}

class XCameraTest : public ::testing::Test {
 protected:
  // gConfigFile is shared by the whole test program; without the release and the reset path, the
  // mode or offset of one test would reach cameras built in the next.
  void TearDown() override {
    gConfigFile.release();
    gConfigFile.setCurrentPath("");
  }
  // Loads a configuration whose "Game" node holds the properties.
  void configure(const std::string& properties) {
    // The old document goes first because a test may configure several times. The function must
    // stay void, since ASSERT_TRUE leaves it with a plain return.
    gConfigFile.release();
    ASSERT_TRUE(
        gConfigFile.load(mFolder.write("game.xml", X::document(X::node("Game", X::properties(properties)))).c_str()));
    gConfigFile.setCurrentPath("Game");
  }
  ScopedTempFolder mFolder;
};

// A value outside 0 to 3, such as 7 or -1, is not moved to the nearest mode but gives the follow
// mode, the same as no configuration.
TEST_F(XCameraTest, TheModeComesFromTheConfigurationWhenItIsOneOfTheFour) {
  {
    XCamera camera;
    EXPECT_EQ(camera.getMode(), XCamera::eFollow) << "no configuration";
  }
  struct Case {
    const char* value;
    XCamera::eCameraMode mode;
  } const cases[] = {{"3", XCamera::eStatic},
                     {"2", XCamera::eNavigate},
                     {"7", XCamera::eFollow},
                     {"-1", XCamera::eFollow},
                     {"1", XCamera::eCentred}};
  for (const Case& c : cases) {
    configure(X::property("CameraMode", "int", std::string("value=\"") + c.value + "\""));
    XCamera camera;
    EXPECT_EQ(camera.getMode(), c.mode) << c.value;
  }
}

TEST_F(XCameraTest, CentredModeSitsOnTheFocusPlusItsConfiguredOffset) {
  configure(X::property("CameraMode", "int", "value=\"1\"") +
            X::property("Camera_X_Offset", "vector3", "v0=\"30\" v1=\"7\" v2=\"9\""));
  XCamera camera;
  camera.s_setTargetPosition(500, 200);
  camera.update(kFrame);
  // Mode 1 skips the gradual approach: one update puts the camera on 500 + 30 = 530. Only the
  // first number of the offset counts, since y stays 200 although v1 is 7.
  EXPECT_EQ(camera.getPosition(), Vec2(530, 200));
  camera.playerCenter(0);
  EXPECT_EQ(camera.getPosition(), Vec2(530, 200));

  configure(X::property("CameraMode", "int", "value=\"0\"") +
            X::property("Camera_X_Offset", "vector3", "v0=\"30\" v1=\"7\" v2=\"9\""));
  XCamera follower;
  follower.s_setTargetPosition(500, 200);
  follower.playerCenter(0);
  EXPECT_EQ(follower.getPosition(), Vec2(500, 200)) << "the offset is read for mode 1 only";
}

// An update works in two stages. The destination steps at most 64 pixels towards the focus,
// counted from the last destination and not from the position, so it reads 64, 128, 200. The
// position then follows at three times the remaining distance per second.
TEST_F(XCameraTest, FollowingHeads64PixelsAnUpdateAndLandsOnWholePixels) {
  XCamera camera;
  placeAt(camera, 0, 0);
  camera.s_setTargetPosition(200, 0);
  camera.update(kFrame);
  EXPECT_EQ(camera.getDestination(), Vec2(64, 0));
  EXPECT_EQ(camera.getPosition(), Vec2(20, 0)) << "3 x 64 px/s for 0.1 s is 19.2, rounded up";
  // The velocity is measured from destination to position, hence the minus sign on a camera moving
  // right: 3 x (0 - 64).
  EXPECT_FLOAT_EQ(camera.getVelocity().x, -192);
  camera.update(kFrame);
  EXPECT_EQ(camera.getDestination(), Vec2(128, 0));
  // The remaining distance is 128 - 20 = 108, so the move is 108 x 3 x 0.1 = 32.4, and 52.4 is
  // rounded up to 53.
  EXPECT_EQ(camera.getPosition(), Vec2(53, 0)) << "20 + 32.4";
  for (int i = 0; i < 100; ++i) camera.update(kFrame);
  EXPECT_EQ(camera.getDestination(), Vec2(200, 0));
  EXPECT_NEAR(camera.getPosition().x, 200, 4.5f) << "settled within the dead zone";
}

TEST_F(XCameraTest, TheDeadZoneHoldsOnlyACameraThatWasStill) {
  XCamera still;
  placeAt(still, 0, 0);
  still.s_setTargetPosition(4, 0);
  still.update(kFrame);
  EXPECT_EQ(still.getPosition(), Vec2(0, 0)) << "4 px away: 16 < 20";

  XCamera moving;
  placeAt(moving, 0, 0);
  moving.s_setTargetPosition(100, 100);
  moving.update(kFrame);
  ASSERT_EQ(moving.getPosition(), Vec2(20, 20));
  ASSERT_TRUE(moving.hasMovedFromLastFrame());
  moving.s_setTargetPosition(22, 22);
  moving.update(kFrame);
  // The distance is short again, 2 in each coordinate with squares adding up to 8, and would hold
  // a camera that had been still. This one moves 2 x 3 x 0.1 = 0.6, and 20.6 is rounded up to 21.
  EXPECT_EQ(moving.getPosition(), Vec2(21, 21)) << "moved in both coordinates last update: no dead zone";
}

TEST_F(XCameraTest, ALeftLockHoldsTheViewsLeftEdgeAndOnlyMovesRight) {
  XCamera camera;
  placeAt(camera, 1100, 0);
  // The lock names the left edge of the view, so the smallest centre it permits is 1000 + 240 =
  // 1240. The camera starts at 1100, already past the wall, and must be pushed right although its
  // focus lies at 900.
  camera.lockLeft(1000, 0);
  camera.s_setTargetPosition(900, 0);
  for (int i = 0; i < 50; ++i) camera.update(0.033f);
  EXPECT_EQ(camera.getDestination().x, 1240) << "its left edge at the wall";
  EXPECT_GE(camera.getPosition().x, 1236);
  EXPECT_LE(camera.getPosition().x, 1240);

  camera.lockLeft(900, 0);
  camera.update(0.033f);
  EXPECT_EQ(camera.getDestination().x, 1240) << "a lock never moves left";
  camera.lockLeft(1100, 0);
  camera.update(0.033f);
  EXPECT_EQ(camera.getDestination().x, 1340);
  camera.unLockLeft();
  EXPECT_FALSE(camera.isLocked());
}

TEST_F(XCameraTest, ALockReachesHalfTheScreenWidthUpAndDown) {
  // The view spans y -136 to 136; the wall holds when its point lies within
  // 240 of that span (strictly, above it).
  struct Case {
    int lockY;
    bool held;
  } const cases[] = {{0, true}, {375, true}, {376, false}, {-376, true}, {-377, false}, {1000, false}};
  for (const Case& c : cases) {
    XCamera camera;
    placeAt(camera, 1100, 0);
    camera.lockLeft(1000, c.lockY);
    camera.s_setTargetPosition(900, 0);
    camera.update(kFrame);
    // Without the lock the destination is one step of 64 from 1100 towards 900, which is 1036. The
    // bounds are 136 + 240 = 376, where the wall no longer holds, and -136 - 240 = -376, where it
    // still does.
    EXPECT_EQ(camera.getDestination().x, c.held ? 1240 : 1036) << c.lockY;
  }
  XCamera right;
  placeAt(right, 1000, 0);
  right.lockRight(1200, 0);
  right.lockRight(1300, 0);
  right.s_setTargetPosition(1300, 0);
  right.update(kFrame);
  // The step to 1064 would put the right edge at 1304, 104 past the lock, so the destination goes
  // back to 960.
  EXPECT_EQ(right.getDestination().x, 960) << "the right edge held at 1200; the lock never moved right";
  EXPECT_TRUE(right.isRightLocked());
}

TEST_F(XCameraTest, TheCurrentEdgesBecomeLocks) {
  XCamera camera;
  // Screens are counted from 0: column 2 has its centre at 2 x 480 + 240 = 1200 and row 1 at 272 +
  // 136 = 408.
  camera.setToScreen(2, 1);
  EXPECT_EQ(camera.getPosition(), Vec2(1200, 408));
  Box view;
  camera.getViewFrustum(view);
  EXPECT_EQ(view.min, Vec2(960, 272));
  EXPECT_EQ(view.max, Vec2(1440, 544));
  camera.lockCurrentLeftEdge();
  camera.lockCurrentRightEdge();
  camera.s_setTargetPosition(0, 408);
  camera.update(kFrame);
  EXPECT_EQ(camera.getDestination().x, 1200) << "held between its own edges";
  camera.s_setTargetPosition(3000, 408);
  camera.update(kFrame);
  EXPECT_EQ(camera.getDestination().x, 1200);
}

TEST_F(XCameraTest, LimitsKeepTheViewInsideAndBothApplyWhenNarrower) {
  XCamera camera;
  camera.setLimits(Vec2(0, 0), Vec2(10000, 10000));
  placeAt(camera, 100, 100);
  camera.update(kFrame);
  EXPECT_EQ(camera.getDestination(), Vec2(240, 136));
  // The limit moves the position itself at once; the gradual approach would cover only 0.3 of the
  // 140 pixels and stop at 142.
  EXPECT_EQ(camera.getPosition(), Vec2(240, 136));

  XCamera narrow;
  narrow.setLimits(Vec2(0, 0), Vec2(100, 100));
  placeAt(narrow, 20, 20);
  narrow.update(kFrame);
  // x: +220 for the left limit, then -160 for the right one, both measured
  // on the view before either correction.
  EXPECT_EQ(narrow.getDestination(), Vec2(80, 80));
}

TEST_F(XCameraTest, NavigateLastsOneUpdateAndStaticStays) {
  XCamera camera;
  placeAt(camera, 50, 60);
  camera.s_setTargetPosition(500, 500);
  camera.setNavigateMode();
  EXPECT_TRUE(camera.isInNav());
  // The focus at (500, 500) is ignored for this one update, and the destination is set to where
  // the camera stands. The mode then falls back to follow without a call to endNav.
  camera.update(kFrame);
  EXPECT_EQ(camera.getMode(), XCamera::eFollow);
  EXPECT_EQ(camera.getDestination(), Vec2(50, 60));
  EXPECT_EQ(camera.getPosition(), Vec2(50, 60));

  camera.setStaticMode();
  camera.update(kFrame);
  EXPECT_EQ(camera.getPosition(), Vec2(50, 60));
  camera.setNavigateMode();
  camera.endNav();
  EXPECT_EQ(camera.getMode(), XCamera::eFollow);
}

TEST_F(XCameraTest, PositionQueriesTruncateAndMovementNeedsBothCoordinates) {
  XCamera camera;
  camera.setViewParams(10.9f, -10.9f, 200, 100);
  EXPECT_EQ(camera.getPosX(), 10);
  EXPECT_EQ(camera.getPosY(), -10);
  Box view;
  camera.setViewParams(100, 50, 200, 100);
  camera.getViewFrustum(view);
  EXPECT_EQ(view.min, Vec2(0, 0));
  EXPECT_EQ(view.max, Vec2(200, 100));

  camera.s_setCameraPosition(0, 0);
  EXPECT_FALSE(camera.hasMovedFromLastFrame());
  camera.setViewParams(5, 0, 480, 272);
  EXPECT_FALSE(camera.hasMovedFromLastFrame()) << "one coordinate alone";
  // The previous position is still the (0, 0) that s_setCameraPosition left; setViewParams moves
  // only the current one. Otherwise this step, which changes y alone from (5, 0), would not count
  // as movement.
  camera.setViewParams(5, 5, 480, 272);
  EXPECT_TRUE(camera.hasMovedFromLastFrame());
}

Terrain2D::GeoShape* cameraShape(Terrain2D::eGeoShapeType type, std::uint8_t kind, Vec2 a, Vec2 b) {
  Terrain2D::GeoShape* shape = Terrain2D::createShape(type);
  Vec2 points[2] = {a, b};
  shape->setData(points);
  shape->usage = Terrain2D::eGU_Camera;
  // The attribute picks the edge the shape acts on. The solid case below has the camera usage but
  // no edge to act on, and pushes nothing.
  shape->attribute = kind;
  return shape;
}

TEST_F(XCameraTest, CameraShapesOfTheTerrainPushTheViewBack) {
  using namespace Terrain2D;
  // The camera rests at (1000, 500): its view spans x 760 to 1240, y 364 to 636.
  struct Case {
    const char* what;
    eGeoShapeType type;
    std::uint8_t kind;
    Vec2 a, b;
    Vec2 position;
  } const cases[] = {
      {"a box over the right edge pushes left", eGST_Rectangle, eGA_ForbidRight, Vec2(1200, 400), Vec2(1400, 600),
       Vec2(960, 500)},
      {"by whole pixels", eGST_Rectangle, eGA_ForbidRight, Vec2(1200.5f, 400), Vec2(1400, 600), Vec2(961, 500)},
      {"a box over the left edge pushes right", eGST_Rectangle, eGA_ForbidLeft, Vec2(600, 400), Vec2(800, 600),
       Vec2(1040, 500)},
      {"a box over the top pushes down", eGST_Rectangle, eGA_ForbidUp, Vec2(900, 300), Vec2(1100, 400),
       Vec2(1000, 536)},
      {"a box over the bottom pushes up", eGST_Rectangle, eGA_ForbidDown, Vec2(900, 600), Vec2(1100, 700),
       Vec2(1000, 464)},
      {"a solid box does not block the camera", eGST_Rectangle, eGA_Solid, Vec2(1200, 400), Vec2(1400, 600),
       Vec2(1000, 500)},
      {"a box below the view", eGST_Rectangle, eGA_ForbidRight, Vec2(1200, 700), Vec2(1400, 800), Vec2(1000, 500)},
      {"a wall inside the right edge", eGST_LineSegment, eGA_ForbidRight, Vec2(1200, 300), Vec2(1200, 700),
       Vec2(960, 500)},
      {"a floor inside the bottom edge", eGST_LineSegment, eGA_ForbidDown, Vec2(700, 600), Vec2(1300, 600),
       Vec2(1000, 464)},
  };
  for (const Case& c : cases) {
    TerrainManager terrain;
    terrain.mQuadTree.setShapeSlotCount(2);
    ASSERT_TRUE(terrain.mQuadTree.pushData(0, 0, cameraShape(c.type, c.kind, c.a, c.b)));
    terrain.mQuadTree.buildQuadTree();
    XCamera camera;
    camera.setTerrain(&terrain);
    placeAt(camera, 1000, 500);
    camera.update(kFrame);
    // The push is the overlap with its fraction dropped: 1240 - 1200 = 40 gives 960, while 1240 -
    // 1200.5 = 39.5 counts as 39 and gives 961.
    EXPECT_EQ(camera.getPosition(), c.position) << c.what;
    EXPECT_EQ(camera.getOutShape().min, Vec2(c.position.x - 272, c.position.y - 160)) << c.what;
  }
}

TEST_F(XCameraTest, ScriptsDriveTheCamera) {
  XCamera::InitializeHook();
  XCamera camera;
  lua_tinker::set<XCamera*>(ScriptManager::instance().getBaseState(), "camera", &camera);
  EXPECT_EQ(runLua("camera:setCameraPosition(10, 20)\n"
                   "assert(camera:getPosX() == 10 and camera:getPosY() == 20)\n"
                   "camera:setTargetPosition(30, 40)\n"
                   "camera:setStaticMode()\n"
                   "assert(camera:getMode() == 3)\n"
                   "camera:lockLeft(5, 0)\n"
                   "assert(camera:isLeftLocked() and camera:isLocked() and not camera:isRightLocked())\n"
                   "camera:unLock()\n"
                   "assert(not camera:isLocked())\n"
                   "camera:setNavigateMode()\n"
                   "assert(camera:isInNav())\n"
                   "camera:shake(3)\n"
                   "camera:setToScreen(1, 0)\n"),
            "");
  EXPECT_EQ(camera.getFocus(), Vec2(720, 136)) << "setToScreen puts the focus on the screen's centre";
  EXPECT_NE(runLua("camera.getPosX()").find("no class at first argument. (forgot ':' expression ?)"),
            std::string::npos);
  // The Lua state outlives this test while the camera is a local object, so the global must not
  // keep its address.
  lua_tinker::set<XCamera*>(ScriptManager::instance().getBaseState(), "camera", nullptr);
}

}  // namespace
