/*
 * Draws the fixture's level and reads pixels back to check depth order, the camera on a moved
 * player, and outline mode. Each frame updates the world before it renders, so a posted message
 * takes effect in the next frame's update.
 */
#include <gtest/gtest.h>

#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2DWorldFixture.h"
#include "RenderTestSupport.h"

namespace {

class GameWorldRenderTest : public WorldFixture {
 protected:
  void frame(float dt = 0.016f) {
    beginTestFrame();
    mWorld->update(dt);
    mWorld->render();
  }
};

TEST_F(GameWorldRenderTest, OverlappingEntitiesShowTheNearest) {
  loadLevel();
  XCamera& camera = *mWorld->getCameraPtr();
  camera.setStaticMode();
  // Half of the 480 by 272 view.
  camera.s_setCameraPosition(240, 136);
  frame();
  frame();
  const Frame shot;
  EXPECT_RGB(shot, 240, 136, 0, 255, 0);  // green, depth 1, over blue (3) and red (5)
  EXPECT_RGB(shot, 60, 200, 255, 0, 0);   // the player
  EXPECT_RGB(shot, 240, 100, 0, 0, 0);    // nothing above the three
}

TEST_F(GameWorldRenderTest, ThePlayerMovedBySetPositionIsDrawnAtTheScreenCentre) {
  loadLevel();
  frame();
  XEntity* player = entity(4);
  XGameMsg* msg = nullptr;
  ASSERT_TRUE(mWorld->postMessage(&msg, 0));
  // Filling the slot after posting is fine, because delivery waits for the update in the next
  // frame.
  msg->mType = XGM_SetPosition;
  msg->mReceiver = player->getObjID();
  msg->write(1000);
  msg->write(300);
  frame();
  frame();
  const Frame shot;
  EXPECT_RGB(shot, 240, 136, 255, 0, 0);
  EXPECT_RGB(shot, 240 + 40, 136, 0, 0, 0);
}

TEST_F(GameWorldRenderTest, OutlineModeDrawsTheOutlineFrameOverTheSprite) {
  loadLevel();
  XCamera& camera = *mWorld->getCameraPtr();
  camera.setStaticMode();
  camera.s_setCameraPosition(240, 136);
  XEntity* blue = entity(3);
  // With these two hidden, the probed pixels show the blue sprite alone.
  entity(1)->setShow(false);
  entity(2)->setShow(false);
  frame();
  {
    const Frame plain;
    EXPECT_RGB(plain, 240 - 13, 136, 0, 0, 255);
    EXPECT_RGB(plain, 240, 136, 0, 0, 255);
  }
  ASSERT_TRUE(blue->setRenderMode(XEntity::kOutlineRenderMode, 10000));
  frame();
  const Frame outlined;
  const Rgba ring = outlined.at(240 - 13, 136);
  // Plain blue has no red or green, so values above 40 must come from the ring.
  EXPECT_GT(ring.r, 40) << "the ring lies over the blue";
  EXPECT_GT(ring.g, 40);
  EXPECT_RGB(outlined, 240, 136, 0, 0, 255);
}

}  // namespace
