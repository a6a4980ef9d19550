/*
 * Pins the byte format that messages are written in and read back from. Values go one after
 * another into a fixed-size buffer, and the position advances by the size of each. The shells work
 * on a buffer the caller owns, while FXDataStream carries its own, and both must produce the same
 * bytes. Plain values carry no type mark, so a reader has to take them in the order and with the
 * types they were written. Going past the end stops the program.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MessageService/FXDataStream.h"
#include "MessageService/RDataStreamShell.h"
#include "MessageService/WDataStreamShell.h"

namespace {

std::vector<unsigned char> bytes(const unsigned char* data, int count) { return {data, data + count}; }

TEST(DataStream, StringRecordLayout) {
  unsigned char buffer[16] = {};
  WDataStreamShell out(buffer, sizeof(buffer));
  out << "abc";
  EXPECT_EQ(out.getCurPos(), 12);
  // Four tag bytes come first, then a little-endian length of 4 that includes the terminating
  // zero, then the text: 4 + 4 + 4 = 12.
  EXPECT_EQ(bytes(buffer, 12),
            std::vector<unsigned char>({0x30, 0x52, 0x54, 0x53, 0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00}));
  EXPECT_EQ(std::memcmp(buffer, "0RTS", 4), 0);

  FXDataStream<16> stream;
  stream << std::string("abc");
  EXPECT_EQ(stream.getCurPos(), 12);
  EXPECT_EQ(std::memcmp(stream.getBuffer(), buffer, 12), 0);

  // A null text is an empty string, never a read through null.
  unsigned char empty[9] = {};
  WDataStreamShell nullOut(empty, sizeof(empty));
  nullOut << static_cast<const char*>(nullptr);
  // The record is 4 + 4 + 1 bytes, and the length of 1 is the terminator alone.
  EXPECT_EQ(nullOut.getCurPos(), 9);
  EXPECT_EQ(empty[4], 1);
}

TEST(DataStream, ValuesRoundTripLittleEndianWithoutPadding) {
  FXDataStream<32> stream;
  stream << static_cast<unsigned char>(0xAB) << static_cast<short>(-2) << 0x01020304 << 1.5f << true;
  EXPECT_EQ(stream.getCurPos(), 1 + 2 + 4 + 4 + 1);
  EXPECT_EQ(bytes(stream.getBuffer(), 7), std::vector<unsigned char>({0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01}));

  RDataStreamShell in(stream.getBuffer(), stream.getSize());
  unsigned char c = 0;
  short s = 0;
  int i = 0;
  float f = 0;
  bool b = false;
  in >> c >> s >> i >> f >> b;
  EXPECT_EQ(c, 0xAB);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(i, 0x01020304);
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(b);
  EXPECT_EQ(in.getCurPos(), 12);

  // Copies carry the contents and the position.
  FXDataStream<32> copy = stream;
  EXPECT_EQ(copy.getCurPos(), 12);
  EXPECT_EQ(std::memcmp(copy.getBuffer(), stream.getBuffer(), 32), 0);
}

TEST(DataStream, OverflowAndBadPositionsStopTheProgram) {
  FXDataStream<16> stream;
  // Four ints fill the 16 bytes exactly, so the next one has no room.
  for (int i = 0; i < 4; ++i) stream << i;
  EXPECT_DEATH(stream << 4, "sizeof\\(v\\) <= MaxBufferSize - mCurPos");

  FXDataStream<16> text;
  text << 0;
  // 4 + 8 + 4 bytes fit; one more letter does not.
  text << "abc";
  EXPECT_EQ(text.getCurPos(), 16);
  FXDataStream<16> longer;
  longer << 0;
  // Five bytes of text and eight of header make 13, with 12 left.
  EXPECT_DEATH(longer << "abcd", "len <= MaxBufferSize - mCurPos");

  unsigned char buffer[2] = {};
  RDataStreamShell in(buffer, sizeof(buffer));
  int value = 0;
  EXPECT_DEATH(in >> value, "sizeof\\(v\\) <= MaxBufferSize - mCurPos");

  // A death test runs its statement in a child process, so this stream is unchanged by the failed
  // write above.
  stream.setCurPos(15);
  EXPECT_EQ(stream.getCurPos(), 15);
  EXPECT_DEATH(stream.setCurPos(16), "pos >= 0 && pos < MaxBufferSize");
  EXPECT_DEATH(stream.setCurPos(-1), "pos >= 0 && pos < MaxBufferSize");
}

}  // namespace
