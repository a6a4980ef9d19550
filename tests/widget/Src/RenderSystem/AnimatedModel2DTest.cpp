/*
 * Checks the sprite model and its lit variant against a small sprite called "hero", which the
 * fixture writes to files before each test. Models load it through the shared data manager, which
 * counts holders; startAnimation picks an action, update brings the current frame up to date, and
 * boxes and rectangles are read after that. The expected rectangles derive from the cells, box and
 * offsets written in SetUp, so a change there moves them.
 */
#include "RenderSystem/AnimatedModel2D.h"

#include <gtest/gtest.h>

#include "RenderSystem/AnimatedModel2DLit.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "SpriteFileWriter.h"
#include "SpriteFolderFixture.h"

namespace sfw = SpriteFileWriter;

namespace {

// "hero": idle (loop) with box 0 and offsets (2, 3); walk (once) on image 0,
// run on image 1; a 64 x 48 image filling columns 0..3 and rows 0..2 and one
// filling only columns 1..2.
class AnimatedModel2DTest : public SpriteFolderFixture {
 protected:
  void SetUp() override {
    SpriteFolderFixture::SetUp();
    sfw::Key idle;
    idle.x = 2;
    idle.y = 3;
    idle.boxes[0] = 0;
    sfw::Key walk;
    walk.image = 0;
    sfw::Key run;
    run.image = 1;
    std::vector<sfw::Cell> full, middle;
    for (uint8_t row = 0; row < 3; ++row) {
      for (uint8_t column = 0; column < 4; ++column) full.push_back({0, 0, 0, column, row});
      for (uint8_t column = 1; column < 3; ++column) middle.push_back({0, 0, 0, column, row});
    }
    // The one box in the table is (-10, -20) to (4, 0), which idle names as box 0. The number
    // after the play mode is the action's time, 2.0 for walk.
    writeSprite("hero", sfw::Tal({{64, 48, full}, {64, 48, middle}}, 1),
                sfw::Anim({{"idle", 1, 1.0f, {idle, idle}}, {"walk", 0, 2.0f, {walk, walk}}, {"run", 2, 1.0f, {run}}},
                          "body", {{-10, -20, 4, 0}}));
    AnimatedSpriteDataManager::sCreate();
  }
};

void ExpectBox(const Math3D::Aabb2D& box, float x0, float y0, float x1, float y1) {
  EXPECT_FLOAT_EQ(box.minX, x0);
  EXPECT_FLOAT_EQ(box.minY, y0);
  EXPECT_FLOAT_EQ(box.maxX, x1);
  EXPECT_FLOAT_EQ(box.maxY, y1);
}

TEST_F(AnimatedModel2DTest, BoxesFollowOffsetsMirrorAndPosition) {
  AnimatedModel2D sprite;
  ASSERT_EQ(sprite.load("hero"), 1);
  ASSERT_EQ(sprite.startAnimation(0, 0), 1);
  sprite.update(0.0f, false);
  Math3D::Aabb2D box;
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  // Box plus offsets (2, 3): -10 + 2 = -8, -20 + 3 = -17, 4 + 2 = 6, 0 + 3 = 3. The box's own
  // offsets are the distance from its left and top edge to the origin, 8 and 17.
  ExpectBox(box, -8, -17, 6, 3);
  EXPECT_FLOAT_EQ(box.offsetX, 8);
  EXPECT_FLOAT_EQ(box.offsetY, 17);
  sprite.changeDirection(static_cast<eDirection>(4));
  EXPECT_EQ(sprite.mMirrored, 0u);
  sprite.changeDirection(static_cast<eDirection>(2));
  EXPECT_EQ(sprite.mMirrored, 1u);
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  // Mirroring negates and swaps the x range, so -8 to 6 becomes -6 to 8; y stays. Adding the
  // position (100, 50) then gives 94, 33, 108, 53.
  ExpectBox(box, -6, -17, 8, 3);
  EXPECT_FLOAT_EQ(box.offsetX, 6);
  EXPECT_FLOAT_EQ(box.offsetY, 17);
  sprite.mPosition = Math3D::vec3(100, 50, 0);
  sprite.getCurrentBoxNoAlign(box, eKeyFrameBox0, 1);
  ExpectBox(box, 94, 33, 108, 53);
  EXPECT_EQ(sprite.getCurrentCollisionBox(box), 1);
  ExpectBox(box, 94, 33, 108, 53);
  // A keyframe without box: zero size at its offsets, never a table entry.
  sprite.startAnimation(1, 0);
  sprite.update(0.0f, false);
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  ExpectBox(box, 0, 0, 0, 0);
  // Asks for a frame of idle while walk is current, so idle's box comes back, still mirrored and
  // moved by the position.
  EXPECT_EQ(sprite.getFrameBoxNoAlign(box, static_cast<eImageLayerDefine>(0), 0, 0, eKeyFrameBox0), 1);
  ExpectBox(box, 94, 33, 108, 53);
}

TEST_F(AnimatedModel2DTest, StartingAndSwitchingActions) {
  AnimatedModel2D sprite;
  ASSERT_EQ(sprite.load("hero"), 1);
  ASSERT_EQ(sprite.startAnimation(0, 0), 1);
  sprite.update(0.5f, false);
  // With 0 as second argument a running action is left alone and the call returns 0; with 1 it
  // starts again from time 0.
  EXPECT_EQ(sprite.startAnimation(0, 0), 0);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.5f);
  EXPECT_EQ(sprite.startAnimation(0, 1), 1);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.0f);
  EXPECT_EQ(sprite.startAnimation(static_cast<unsigned>(-1), 1), 0);
  EXPECT_EQ(sprite.startAnimation(3, 1), 0);
  EXPECT_EQ(sprite.startAnimationByName("fly"), 0);
  EXPECT_EQ(sprite.startAnimationByName("run"), 1);
  EXPECT_EQ(sprite.getCurrentAnimationID(), 2);

  sprite.startAnimation(0, 0);
  sprite.update(0.5f, false);
  // Unlike a forced start, a switch keeps the time and the play mode of the action it leaves, so
  // walk goes on at 0.5.
  EXPECT_EQ(sprite.switchToAction(1), 1);
  EXPECT_EQ(sprite.getCurrentAnimationID(), 1);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.5f);
  EXPECT_EQ(sprite.mController->mTrack.mPlayMode, 1);  // idle's loop mode stays
  EXPECT_EQ(sprite.switchToAction(7), 0);
  EXPECT_TRUE(sprite.isPlaying());
  EXPECT_FLOAT_EQ(sprite.getActionTime(1), 2.0f);
  EXPECT_FLOAT_EQ(sprite.getActionTime(5), 0.0f);
  sprite.stop();
  EXPECT_FALSE(sprite.isPlaying());
  EXPECT_EQ(sprite.getCurrentAnimationID(), -1);
}

TEST_F(AnimatedModel2DTest, RenderRectangleOfTheCells) {
  for (bool lit : {false, true}) {
    SCOPED_TRACE(lit ? "lit" : "full");
    AnimatedModel2D full;
    AnimatedModel2DLit light;
    ASSERT_EQ(lit ? light.load("hero") : full.load("hero"), 1);
    for (unsigned action : {1u, 2u}) {
      for (int facing : {4, 1}) {
        Math3D::Aabb2D box;
        if (lit) {
          light.startAnimation(action, 1);
          light.update(0.0f);
          light.changeDirection(static_cast<eDirection>(facing));
          light.mPosition = Math3D::vec3(100, 100, 0);
          ASSERT_EQ(light.getCurrentRenderRect(box), 1);
        } else {
          full.startAnimation(action, 1);
          full.update(0.0f, false);
          full.changeDirection(static_cast<eDirection>(facing));
          full.mPosition = Math3D::vec3(100, 100, 0);
          ASSERT_EQ(full.getCurrentRenderRect(box), 1);
        }
        // The 64 x 48 image is centred on (100, 100): 100 - 32 = 68 and 100 - 24 = 76. Run shows
        // only columns 1 and 2 of 16 wide cells, so x goes from 68 + 16 = 84 to 68 + 48 = 116.
        // Both pictures are symmetric, so each facing gives the same rectangle.
        if (action == 1)
          ExpectBox(box, 68, 76, 132, 124);
        else
          ExpectBox(box, 84, 76, 116, 124);
      }
    }
  }
}

TEST_F(AnimatedModel2DTest, HoldersByIdAndByNameReleaseInBalance) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  AnimatedModel2D byName;
  AnimatedModel2D byID;
  AnimatedModel2DLit light;
  ASSERT_EQ(byName.load("hero"), 1);
  const unsigned id = manager.getID("hero");
  ASSERT_EQ(byID.loadFromID(id), 1);
  ASSERT_EQ(light.loadFromID(id), 1);
  EXPECT_EQ(manager.getSpriteData(id)->mRefCount, 3u);
  byName.release();
  byID.release();
  // One holder is left, so the data has to stay; the last release drops it, and the id then no
  // longer loads.
  ASSERT_NE(manager.getSpriteData(id), nullptr);
  EXPECT_EQ(light.mSpriteData, manager.getSpriteData(id));
  light.release();
  EXPECT_EQ(manager.getSpriteData(id), nullptr);
  EXPECT_EQ(byID.loadFromID(id), 0);
  EXPECT_EQ(byID.load("nobody"), 0);
}

TEST_F(AnimatedModel2DTest, LightUpdateKeepsTheFrameOfADisabledTrack) {
  AnimatedModel2DLit light;
  ASSERT_EQ(light.load("hero"), 1);
  light.startAnimation(1, 0);
  light.update(0.0f);
  // 77 is a marker that no keyframe holds, so it survives only if update leaves the frame alone.
  light.mFrame.mOffsetX = 77;
  light.stop();
  light.update(0.1f);
  EXPECT_EQ(light.mFrame.mOffsetX, 77);
  AnimatedModel2D full;
  ASSERT_EQ(full.load("hero"), 1);
  // The plain model has no action started here, and its update overwrites the marker with 0.
  full.update(0.1f, false);
  full.mFrame.mOffsetX = 77;
  full.update(0.1f, false);
  EXPECT_EQ(full.mFrame.mOffsetX, 0);
}

}  // namespace
