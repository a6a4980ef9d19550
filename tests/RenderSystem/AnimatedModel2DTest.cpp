/*
 * Follows a sprite model from its files to the pixels it draws. The fixture writes a small sprite
 * to disk, each test loads it by name into a model, starts an action and advances it with update,
 * and then reads the chosen frame, its boxes or the rendered picture. Expected coordinates are
 * worked out by hand from the position, key offset, depth offset and mirroring. The last test
 * covers ownership: models of one sprite share its data, which the manager drops once the last of
 * them releases it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimatedModel2DLit.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"
#include "RenderTestSupport.h"
#include "SpriteTestSupport.h"

using namespace anim2d;
using namespace spritetest;

namespace {

// Copies the track's action number at the moment of the call, so a test can tell whether an event
// was raised before or after the track changed action.
class Events : public AnimationPlaybackEventHandler {
 public:
  std::vector<std::pair<int, int>> seen;  // event, track action
  int HandleAnimationCallback(eAnimationPlaybackEvent event, AnimationTrack const& track) override {
    seen.emplace_back(event, track.mAction);
    return 0;
  }
};

// Sprite "fox": image 0 is one red 16 x 16 cell, image 1 one green cell,
// image 2 a 32 x 16 image with a blue cell in column 0. Action "blink" loops
// image 0 from 0 and image 1 from 0.5; action "side" shows image 2 with x
// offset 5 and box 0 (12, 0, 30, 10).
class SpriteInstance : public ::testing::Test {
 protected:
  SpriteFolder sprites;

  void SetUp() override {
    beginTestFrame();
    AnimFile file;
    Key red, green, end, side;
    red.image = 0;
    green.time = 0.5f;
    green.image = 1;
    // The key search does not select the last of several keys, so this one repeats image 1 behind
    // the green key. Without it green would be last and would never be shown.
    end.time = 1.0f;
    end.image = 1;
    side.image = 2;
    side.x = 5;
    side.boxes[0] = 0;
    file.actions.push_back({"blink", kPlayLoop, 1.5f, {red, green, end}});
    file.actions.push_back({"side", kPlayOnce, 1.0f, {side}});
    file.layers = {"body"};
    file.boxes = {{12, 0, 30, 10}};
    sprites.write("fox", ".anim", file.bytes());
    // A cell is given as page, page column, page row, column and row. The three images differ in
    // page column, which picks one of the three colours written to page 0 below.
    sprites.write("fox", "_body.tal",
                  atlasV2({{16, 16, {{0, 0, 0, 0, 0}}}, {16, 16, {{0, 1, 0, 0, 0}}}, {32, 16, {{0, 2, 0, 0, 0}}}}));
    writePage(sprites.path("fox", "_body_page0.udi"), 3, 1, {0xFF0000, 0x00FF00, 0x0000FF});
  }
};

TEST_F(SpriteInstance, PlaysItsActionsAndSwitchesWhilePlaying) {
  AnimatedModel2D model;
  ASSERT_EQ(model.load("fox"), 1);
  // A loaded model counts as playing although no action is selected, which 255 stands for; the
  // first update ends that state.
  EXPECT_TRUE(model.isPlaying());
  EXPECT_EQ(model.getCurrentAnimationID(), 255u);
  model.update(0.1f);
  EXPECT_FALSE(model.isPlaying());

  Events events;
  model.setAnimationPlaybackEventHandler(&events);
  EXPECT_EQ(model.startAnimationByName("blink"), 1);
  EXPECT_EQ(model.startAnimation(0, 0, 0), 0);  // already playing
  EXPECT_EQ(model.startAnimation(2, 1, 0), 0);  // no such action
  model.update(0.75f);
  EXPECT_EQ(model.mFrame.mImage, 1);

  // Drops the events of blink's own start, so only those of the switch are compared. Both of these
  // carry action 0: they are raised while the track still holds the old action.
  events.seen.clear();
  ASSERT_EQ(model.startAnimation(1, 0, 1), 1);
  EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}}));
  EXPECT_FLOAT_EQ(model.getController()->mTrack.mTime, 0.75f);  // kept
  EXPECT_EQ(model.getCurrentAnimationID(), 1u);
  model.update(0.1f);
  EXPECT_TRUE(model.isPlaying());
  // The time goes from 0.75 to 0.85, still inside the length of 1, and then to 1.05, which ends
  // the action.
  model.update(0.2f);
  EXPECT_FALSE(model.isPlaying());  // a once action of length 1 from 0.75
  EXPECT_EQ(model.getCurrentAnimationID(), 255u);
  EXPECT_FLOAT_EQ(model.getActionTime(0), 1.5f);
  EXPECT_FLOAT_EQ(model.getActionTime(2), 0.0f);
}

TEST_F(SpriteInstance, BoxesMirrorAndAlign) {
  AnimatedModel2D model;
  ASSERT_EQ(model.load("fox"), 1);
  model.startAnimation(1, 0, 0);
  model.update(0.0f);
  model.mPosition = tMath::tVector<float, 3>(100, 50, 0);

  AnimBox box;
  model.getCurrentBoxNoAlign(box, eKeyFrameBoxCollision, 0);
  EXPECT_FLOAT_EQ(box.mMinX, 117);  // 100 + 5 + 12
  EXPECT_FLOAT_EQ(box.mMaxX, 135);
  // The anchor is the box's left edge relative to the position, negated: 100 - 117 = -17. In the
  // mirrored case below the left edge is -35, and the anchor becomes 35.
  EXPECT_FLOAT_EQ(box.mAnchorX, -17);

  model.mLastCollisionBox.mMinX = 10;
  model.mAlignFlags = kAlignKeepLeft;
  EXPECT_EQ(model.getCurrentLocalCollisionBox(box), 1);
  EXPECT_FLOAT_EQ(box.mMinX, 10);  // 17 .. 35 keeps its width from 10
  EXPECT_FLOAT_EQ(box.mMaxX, 28);

  model.mAlignFlags = 0;
  model.mSpriteDirection = eDirection(1);
  model.changeDirection(eDirection(2));
  EXPECT_EQ(model.mFlip, 1);
  model.getCurrentLocalBoxNoAlign(box, eKeyFrameBoxCollision);
  // Mirroring negates both edges and swaps them, so 17 .. 35 becomes -35 .. -17 and the minimum
  // stays below the maximum.
  EXPECT_FLOAT_EQ(box.mMinX, -35);
  EXPECT_FLOAT_EQ(box.mMaxX, -17);
  EXPECT_FLOAT_EQ(box.mAnchorX, 35);

  // Mirrored at x 100 with offset 5: the 32-wide image's column-0 cell starts at 95.
  AnimBox rect;
  ASSERT_EQ(model.getCurrentRenderRect(rect), 1);
  // The offset is mirrored too, which centres the image at 100 - 5 = 95 and lets it span 79 ..
  // 111. Column 0, normally the left half, lands in the right half. Vertically the 16 high image
  // starts at 50 - 8 = 42.
  EXPECT_FLOAT_EQ(rect.mMinX, 95);
  EXPECT_FLOAT_EQ(rect.mMaxX, 111);
  EXPECT_FLOAT_EQ(rect.mMinY, 42);

  EXPECT_EQ(model.getBox(box, 1, 0, 0, eKeyFrameBoxCollision), 1);
  // Asking for a box by action and key ignores the model's current flip: this is the unmirrored
  // edge, 100 + 5 + 12.
  EXPECT_FLOAT_EQ(box.mMinX, 117);
  EXPECT_TRUE(model.layerExistNow(eImageLayer0));
  EXPECT_FALSE(model.layerExistNow(eImageLayerDefine(1)));
}

TEST_F(SpriteInstance, DrawsItsFrameAtTheKeyTimesWithFacingAndDepth) {
  AnimatedModel2D model;
  ASSERT_EQ(model.load("fox"), 1);
  model.mPosition = tMath::tVector<float, 3>(100, 50, 10);
  // The ratio is multiplied by the depth of 10, which shifts the drawing by (5, -2.5) from (100,
  // 50).
  model.setZOffsetRatio(tMath::tVector<float, 2>(0.5f, -0.25f));
  EXPECT_EQ(model.mZOffsetOn, 1);
  model.startAnimation(0, 0, 0);

  // (105, 47.5) truncated to (105, 47); the 16 x 16 image centred there.
  model.update(0.25f);
  model.render(eImageLayer0, 255, 0);
  {
    Frame frame;
    // Both corners of the square are tested along with their outer neighbours: 105 - 8 = 97 to 112
    // across and 47 - 8 = 39 to 54 down. A shift by a single pixel fails at least one of the
    // checks.
    EXPECT_RGB(frame, 97, 39, 255, 0, 0);
    EXPECT_RGB(frame, 112, 54, 255, 0, 0);
    EXPECT_RGB(frame, 96, 39, 0, 0, 0);
    EXPECT_RGB(frame, 97, 38, 0, 0, 0);
    EXPECT_RGB(frame, 113, 54, 0, 0, 0);
  }
  beginTestFrame();
  model.update(0.5f);  // 0.75: the key from 0.5
  model.render(eImageLayer0, 255, 0);
  {
    Frame frame;
    EXPECT_RGB(frame, 104, 46, 0, 255, 0);
  }

  // The mirrored side image, its cell at 95 .. 110 without depth offset.
  beginTestFrame();
  model.setZOffsetRatio(tMath::tVector<float, 2>(0, 0));
  EXPECT_EQ(model.mZOffsetOn, 0);
  model.mSpriteDirection = eDirection(1);
  model.changeDirection(eDirection(3));
  model.startAnimation(1, 0, 0);
  model.update(0.0f);
  model.render(eImageLayer0, 255, 0);
  {
    Frame frame;
    EXPECT_RGB(frame, 95, 50, 0, 0, 255);
    EXPECT_RGB(frame, 110, 50, 0, 0, 255);
    EXPECT_RGB(frame, 94, 50, 0, 0, 0);
    EXPECT_RGB(frame, 111, 50, 0, 0, 0);
  }
  beginTestFrame();
  model.mVisible = 0;
  model.render(eImageLayer0, 255, 0);
  {
    Frame frame;
    EXPECT_RGB(frame, 100, 50, 0, 0, 0);
  }
}

TEST_F(SpriteInstance, APositionBeyondTheIntRangeOrNaNDrawsNothing) {
  AnimatedModel2D model;
  ASSERT_EQ(model.load("fox"), 1);
  model.startAnimation(0, 0, 0);
  model.update(0.25f);
  // These values do not fit an int, whose largest value is 2147483647, and converting them or a
  // NaN to int is undefined in C++. They must be sorted out while the position is still a float.
  const float far[][2] = {{3.5e14f, 50}, {100, -3.5e14f}, {std::nanf(""), 50}, {100, 2.2e9f}};
  for (const auto& at : far) {
    beginTestFrame();
    model.mPosition = tMath::tVector<float, 3>(at[0], at[1], 0);
    model.render(eImageLayer0, 255, 0);
    Frame frame;
    // Steps of 8 cannot miss a 16 x 16 image lying inside the 480 x 272 screen. The red channel is
    // enough because image 0 is red.
    for (int x = 0; x < 480; x += 8)
      for (int y = 0; y < 272; y += 8)
        ASSERT_EQ(frame.at(x, y).r, 0) << at[0] << ", " << at[1] << ": " << x << ", " << y;
  }
  beginTestFrame();
  model.mPosition = tMath::tVector<float, 3>(100, 50, 0);
  // The same model draws again at an ordinary position, so the empty frames came from the
  // positions and not from a model that had stopped drawing.
  model.render(eImageLayer0, 255, 0);
  Frame frame;
  EXPECT_RGB(frame, 100, 50, 255, 0, 0);
}

TEST_F(SpriteInstance, AnImageOfMoreCellsThanABatchDrawsWhole) {
  std::vector<Cell> cells;
  // 128 x 128 cells of 16 pixels fill the 2048 x 2048 image, 16384 cells in all. The atlas is
  // replaced before the model loads, so the load picks up this one.
  for (int row = 0; row < 128; ++row)
    for (int column = 0; column < 128; ++column) cells.push_back({0, 1, 0, column, row});
  sprites.write("fox", "_body.tal", atlasV2({{2048, 2048, cells}}));
  AnimatedModel2D model;
  ASSERT_EQ(model.load("fox"), 1);
  // The image's centre at (1024, 1024) puts cell (0, 0) at the origin.
  model.mPosition = tMath::tVector<float, 3>(1024, 1024, 0);
  model.display(0, 0, model.mPosition, eImageLayer0);
  Frame frame;
  EXPECT_RGB(frame, 0, 0, 0, 255, 0);
  // This pixel lies in column 470 / 16 = 29 and row 260 / 16 = 16, which is cell 16 * 128 + 29 =
  // 2077 in the order written.
  EXPECT_RGB(frame, 470, 260, 0, 255, 0);
}

TEST_F(SpriteInstance, InstancesShareTheirSpriteByReference) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::instance();
  AnimatedModel2D first;
  ASSERT_EQ(first.load("fox"), 1);
  const int id = manager.findID("fox");
  AnimatedModel2D second;
  EXPECT_FALSE(second.loadFromID(id + 5));
  EXPECT_EQ(second.getSpriteData(), nullptr);
  ASSERT_TRUE(second.loadFromID(id));
  EXPECT_EQ(first.getSpriteData()->getRefCount(), 2);

  AnimatedModel2DLit lit;
  ASSERT_EQ(lit.load("fox"), 1);
  EXPECT_EQ(first.getSpriteData()->getRefCount(), 3);
  EXPECT_EQ(lit.startAnimation(0, 0), 1);
  EXPECT_EQ(lit.getCurrentAnimationID(), 0u);
  lit.update(0.75f);
  EXPECT_EQ(lit.mFrame.mImage, 1);

  ErrorTraceCapture errors;
  AnimatedModel2D copy;
  copy.mVisible = 0;
  EXPECT_EQ(copy.loadFrom(first), 1);
  // Copying from another model works but is traced as an error. The copy adds a reference to the
  // same data and keeps its own visibility, set to 0 beforehand.
  EXPECT_EQ(errors.count("You call AnimatedModel2D::clone !"), 1);
  EXPECT_EQ(copy.mVisible, 0);
  EXPECT_EQ(first.getSpriteData()->getRefCount(), 4);

  copy.release();
  second.release();
  lit.release();
  EXPECT_EQ(first.getSpriteData()->getRefCount(), 1);
  first.release();
  EXPECT_EQ(manager.findSprite(id), nullptr);
}

}  // namespace
