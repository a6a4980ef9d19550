/*
 * Checks the message payload as raw bytes. Writes append at a cursor that getCurPos reports, while
 * reads take an explicit byte offset. The payload holds 64 bytes, and a write that would pass its
 * end is refused whole, with the cursor left where it was.
 */
#include "GE2D/GameMessage/XGameMsg.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Math/float/tVector.h"

namespace {

TEST(XGameMsg, AFreshMessageNamesNoObjectAndHasNoType) {
  const XGameMsg msg;
  EXPECT_EQ(msg.mData.getCurPos(), 0);
  EXPECT_EQ(msg.mSender.mPoolIndex, -1);
  EXPECT_EQ(msg.mSender.mSlot, 0xFFFF);
  EXPECT_EQ(msg.mReceiver.mPoolIndex, -1);
  EXPECT_EQ(msg.mReceiver.mSlot, 0xFFFF);
  EXPECT_EQ(msg.mType, 0u);
}

TEST(XGameMsg, ValuesAreWrittenInOrderAsLittleEndianWords) {
  XGameMsg msg;
  const XObjectID character = {3, 17};
  ASSERT_TRUE(msg.write(1.5f));
  ASSERT_TRUE(msg.write(-2.0f));
  ASSERT_TRUE(msg.write(character));
  ASSERT_TRUE(msg.write(0x01020304));
  ASSERT_TRUE(msg.write(tMath::tVector<float, 2>(7, 8)));
  // 4 + 4 for the floats, 4 for the id, 4 for the int and 8 for the vector make 24, with no
  // padding between them.
  EXPECT_EQ(msg.mData.getCurPos(), 24);
  EXPECT_EQ(msg.read<float>(0), 1.5f);
  EXPECT_EQ(msg.read<float>(4), -2.0f);
  const XObjectID back = msg.read<XObjectID>(8);
  EXPECT_EQ(back.mPoolIndex, 3);
  EXPECT_EQ(back.mSlot, 17);
  const unsigned char* bytes = msg.mData.getBuffer();
  EXPECT_EQ(bytes[12], 0x04);
  EXPECT_EQ(bytes[15], 0x01);
  EXPECT_EQ(msg.read<float>(16), 7);
  EXPECT_EQ(msg.read<float>(20), 8);
  EXPECT_EQ(msg.read<int>(64), 0) << "beyond the payload";
  // Offset 62 lies inside the 64 bytes, but an int there would need bytes 62 to 65, so the read
  // yields 0.
  EXPECT_EQ(msg.read<int>(62), 0);
  EXPECT_EQ(msg.read<int>(-4), 0);
}

TEST(XGameMsg, StringsCarryAFlagAndALengthWithTheZero) {
  XGameMsg msg;
  ASSERT_TRUE(msg.write(12));
  ASSERT_TRUE(msg.write(0));
  // The string starts at 8: flag in 8 to 11, length in 12 to 15, then seven bytes with the zero,
  // so the cursor ends at 23.
  ASSERT_TRUE(msg.writeString("Level2"));
  const unsigned char* bytes = msg.mData.getBuffer();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 8), 4), "0RTS");
  EXPECT_EQ(msg.read<unsigned>(12), 7u);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 16), "Level2");
  EXPECT_EQ(msg.mData.getCurPos(), 23);
  EXPECT_EQ(msg.readString(8), "Level2");
  EXPECT_EQ(msg.readString(0), "") << "no string there";
}

TEST(XGameMsg, WhatDoesNotFitIsRefusedAndNothingIsWritten) {
  // With the position at p a string of at most 56 - p bytes with its zero fits.
  for (int p : {0, 8, 40, 55}) {
    XGameMsg msg;
    msg.mData.setCurPos(p);
    // At p = 40 this is 15 characters: 40 + 8 for flag and length + 15 + 1 for the zero = 64. At p
    // = 55 it is the empty string.
    const std::string longest(55 - p, 'x');
    EXPECT_FALSE(msg.writeString((longest + "y").c_str())) << p;
    EXPECT_EQ(msg.mData.getCurPos(), p);
    EXPECT_TRUE(msg.writeString(longest.c_str())) << p;
    EXPECT_EQ(msg.mData.getCurPos(), 64);
  }
  XGameMsg full;
  full.mData.setCurPos(60);
  EXPECT_TRUE(full.write(1));
  EXPECT_FALSE(full.write(2));
  EXPECT_FALSE(full.writeString(""));
  EXPECT_EQ(full.mData.getCurPos(), 64);
  XGameMsg almost;
  almost.mData.setCurPos(57);
  EXPECT_FALSE(almost.writeString("")) << "no room for the flag, the length and the zero";
}

TEST(XGameMsg, AStringWithALengthPastThePayloadReadsAsEmpty) {
  XGameMsg msg;
  ASSERT_TRUE(msg.write(STRING_FLAG));
  // The flag matches, but 200 bytes cannot lie in a 64-byte payload, so the length has to be
  // checked before the text is read.
  ASSERT_TRUE(msg.write(200u));
  EXPECT_EQ(msg.readString(0), "");
}

}  // namespace
