// A touch's point in its message: packed as the host sends it and read back
// with its sign, on and off the screen.
#include "Base/InputMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(InputMessage, ATouchPointIsPackedAsTheHostSendsItAndReadBackWithItsSign) {
  struct Case {
    int x;
    int y;
    uint32_t b;
  } const cases[] = {
      {0, 0, 0x00000000u},   {100, 50, 0x00320064u}, {479, 271, 0x010F01DFu},
      {-1, 50, 0x0032FFFFu}, {-3, -7, 0xFFF9FFFDu},  {32767, -32768, 0x80007FFFu},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    InputMessage const touch = InputMessage::Touch(InputMessage::eTouchDragged, 0x10, InputMessage::Point{c.x, c.y});
    EXPECT_EQ(InputMessage::eTouchDragged, touch.type);
    EXPECT_EQ(0x10u, touch.a);
    EXPECT_EQ(c.b, touch.b);
    EXPECT_EQ(c.x, touch.TouchPoint().x);
    EXPECT_EQ(c.y, touch.TouchPoint().y);
  }
}

}  // namespace
