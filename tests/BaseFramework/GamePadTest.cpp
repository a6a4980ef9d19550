/*
 * Feeds raw key masks into the pad and checks the pressed and released edges that come from
 * comparing each update's mask with that of the update before.
 */
#include <gtest/gtest.h>

#include "BaseFramework/GamePad.h"

TEST(GamePad, EdgesFollowTheRawMaskFrameByFrame) {
  GamePad pad;
  pad.setKeyValue(0b001);
  pad.update();
  EXPECT_EQ(pad.getPressed(), 0b001u);
  // Bit 0 stays down and bit 2 is new, so only 0b100 counts as pressed.
  pad.setKeyValue(0b101);
  pad.update();
  EXPECT_EQ(pad.getPressed(), 0b100u);
  EXPECT_EQ(pad.getReleased(), 0u);
  EXPECT_EQ(pad.getCurrent(), 0b101u);
  EXPECT_EQ(pad.getPrevious(), 0b001u);
  EXPECT_EQ(pad.getPrevPressed(), 0b001u);

  pad.setKeyValue(0b100);
  pad.update();
  EXPECT_EQ(pad.getReleased(), 0b001u);
  EXPECT_EQ(pad.getPressed(), 0u);

  // Down and up again between two updates: never seen.
  pad.setKeyValue(0b110);
  pad.setKeyValue(0b100);
  pad.update();
  EXPECT_EQ(pad.getPressed(), 0u);

  pad.reset();
  EXPECT_EQ(pad.getCurrent(), 0u);
  EXPECT_EQ(pad.getRaw(), 0b100u) << "reset keeps the platform's last mask";
}
