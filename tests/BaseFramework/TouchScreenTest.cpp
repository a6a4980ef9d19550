/*
 * Feeds touch samples to the touch screen and checks how hit, pressed, dragging and released
 * follow from a sample and the one before it. Report sets one sample and updates, so each call
 * stands for one frame.
 */
#include <gtest/gtest.h>

#include "BaseFramework/TouchScreen.h"

namespace {

void Report(TouchScreen& touch, int x, int y, bool pressed) {
  TPData data;
  data.x = x;
  data.y = y;
  data.pressed = pressed;
  touch.setTpData(data);
  touch.update();
}

TEST(TouchScreen, HitHoldDragAndRelease) {
  TouchScreen touch;
  Report(touch, 100, 50, true);
  // The first frame of a touch is only a hit; pressed starts with the second. Moving by a single
  // pixel, from 100 to 101, is already a drag.
  EXPECT_TRUE(touch.isPointerHit());
  EXPECT_FALSE(touch.isPointerPressed());
  Report(touch, 100, 50, true);
  EXPECT_TRUE(touch.isPointerPressed());
  EXPECT_FALSE(touch.isDragging());
  Report(touch, 101, 50, true);
  EXPECT_TRUE(touch.isDragging());
  EXPECT_EQ(touch.getOffset().x, 1);
  Report(touch, 101, 50, false);
  EXPECT_TRUE(touch.isPointerReleased());
}

TEST(TouchScreen, ScreenEdgesAreInclusiveAndOffScreenReleases) {
  TouchScreen touch;
  Report(touch, 480, 272, true);
  EXPECT_TRUE(touch.isValid());
  EXPECT_TRUE(touch.isPointerHit());
  Report(touch, 481, 100, true);  // slid off the right edge
  // The coordinate that is off the screen becomes -1, and the sample then counts as a release
  // although pressed was reported as true.
  EXPECT_EQ(touch.getPointerPosition().x, -1);
  EXPECT_FALSE(touch.isValid());
  EXPECT_TRUE(touch.isPointerReleased());
  Report(touch, 10, -1, true);
  EXPECT_EQ(touch.getPointerPosition().y, -1);
}

TEST(TouchScreen, HitInRectCountsOnlyNewTouchesInside) {
  // Given by its corners, which belong to it: x 20 is inside, while 9 and 21 are outside.
  const tMath::tAABB<int, 2> box(10, 10, 20, 20);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{20, 10, true}, {21, 10, false}, {10, 20, true}, {9, 15, false}};
  for (const Case& c : cases) {
    TouchScreen touch;
    Report(touch, c.x, c.y, true);
    EXPECT_EQ(touch.isPointerHitInRect(box), c.inside) << c.x << "," << c.y;
  }
  TouchScreen slid;
  Report(slid, 30, 15, true);
  Report(slid, 15, 15, true);
  EXPECT_FALSE(slid.isPointerHitInRect(box)) << "a touch that slid in is no hit";
}

}  // namespace
