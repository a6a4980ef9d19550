/*
 * Checks the file wrapper on scratch files: which modes write atomically, how numbers and strings
 * are laid out in bytes, and what reads give at the end or on a file that is not open. In the
 * modes "w", "wb" and "a" the target keeps its old content until close, which the destructor also
 * does, so several tests write inside a block and read the result after it.
 */
#include "Base/File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"

namespace {

// The mode is matched as a whole and by case: "ab" and "W" are refused though they resemble
// accepted modes.
TEST(WidgetFile, OnlyTheThreeWriteModesAreAtomic) {
  for (const char* mode : {"w", "wb", "a"}) EXPECT_EQ(File::isDeviceWrite(mode), 1) << mode;
  for (const char* mode : {"r", "rb", "w+", "wb+", "r+", "a+", "ab", "W", ""})
    EXPECT_EQ(File::isDeviceWrite(mode), 0) << mode;
}

TEST(WidgetFile, AtomicWriteReplacesTheFileOnlyAtClose) {
  TempFolder dir;
  const std::string path = dir / "index.bin";
  WriteAll(path, "old");
  {
    File file(path.c_str(), "wb");
    ASSERT_TRUE(file.isOpened());
    file.writeUInt(0x01020304);
    EXPECT_EQ(ReadAll(path), "old");
  }
  EXPECT_EQ(ReadAll(path), std::string("\x04\x03\x02\x01", 4));
}

TEST(WidgetFile, AppendModeKeepsTheOldContent) {
  TempFolder dir;
  const std::string path = dir / "list.txt";
  WriteAll(path, "ab");
  {
    File file(path.c_str(), "a");
    file.write("cd", 1, 2);
    EXPECT_EQ(ReadAll(path), "ab");
  }
  EXPECT_EQ(ReadAll(path), "abcd");
}

TEST(WidgetFile, UpdateModesOpenTheFileItself) {
  TempFolder dir;
  const std::string path = dir / "plain.bin";
  WriteAll(path, "xyz");
  File file(path.c_str(), "r+");
  ASSERT_TRUE(file.isOpened());
  file.write("Q", 1, 1);
  // The byte may still sit in the stream's buffer, so it is flushed before the file is read by
  // another way.
  fflush(file.handle());
  EXPECT_EQ(ReadAll(path), "Qyz");
}

TEST(WidgetFile, TypedReadsAreLittleEndianAndZeroPastTheEnd) {
  TempFolder dir;
  const std::string path = dir / "values.bin";
  const float half = 0.5f;
  // Laid out for the reads below: four bytes for -2, two for 0x1234, one for -1, then the float in
  // the host's byte order, 11 in all.
  std::string bytes("\xfe\xff\xff\xff\x34\x12\xff", 7);
  bytes.append(reinterpret_cast<const char*>(&half), 4);
  WriteAll(path, bytes);
  File file(path.c_str(), "rb");
  EXPECT_EQ(file.getFileSize(), 11);
  EXPECT_EQ(file.readInt(), -2);
  EXPECT_EQ(file.tell(), 4);
  EXPECT_EQ(file.readUShort(), 0x1234);
  EXPECT_EQ(file.readChar(), -1);
  EXPECT_EQ(file.readFloat(), 0.5f);
  EXPECT_EQ(file.readUInt(), 0u);
  EXPECT_EQ(file.readUChar(), 0);
  EXPECT_EQ(file.readFloat(), 0.0f);
}

TEST(WidgetFile, GetFileSizeKeepsThePosition) {
  TempFolder dir;
  const std::string path = dir / "sized.bin";
  WriteAll(path, "0123456789");
  File file(path.c_str(), "rb");
  file.seek(3, SEEK_SET);
  EXPECT_EQ(file.getFileSize(), 10);
  EXPECT_EQ(file.readUChar(), '3');
  File closed;
  EXPECT_EQ(closed.getFileSize(), 0);
}

TEST(WidgetFile, EmptyStringIsFourBytesAndReadsBackEmpty) {
  TempFolder dir;
  const std::string path = dir / "strings.bin";
  {
    File file(path.c_str(), "wb");
    file.writeString("");
    file.writeString("Larkspur");
  }
  // Each string is a four-byte length and its characters with no terminator: 4 for the empty one,
  // 4 + 8 for the other.
  EXPECT_EQ(ReadAll(path).size(), 4u + 4u + 8u);
  File file(path.c_str(), "rb");
  EXPECT_EQ(file.readString(), "");
  EXPECT_EQ(file.readString(), "Larkspur");
  EXPECT_EQ(file.readString(), "");
}

// The first literal is split before abc because those letters would otherwise be read as part of
// the hex escape.
TEST(WidgetFile, ReadStringStopsAtTheEndOfTheFileAndAtAZeroByte) {
  TempFolder dir;
  const std::string path = dir / "damaged.bin";
  // A length of 4 GiB - 1 over three bytes of text, then a text with a zero inside.
  WriteAll(path, std::string("\xff\xff\xff\xff"
                             "abc",
                             7));
  {
    File file(path.c_str(), "rb");
    EXPECT_EQ(file.readString(), "abc");
    EXPECT_TRUE(file.eof());
  }
  WriteAll(path, std::string("\x05\0\0\0"
                             "ab\0cd",
                             9));
  File file(path.c_str(), "rb");
  EXPECT_EQ(file.readString(), "ab");
}

TEST(WidgetFile, ReadFile2BufTakesTheRestAndReleaseClears) {
  TempFolder dir;
  const std::string path = dir / "whole.bin";
  WriteAll(path, "header:body");
  File file(path.c_str(), "rb");
  // Skips the seven characters of "header:", so the buffer gets just the four that follow.
  file.seek(7, SEEK_SET);
  File::FBuffer buf;
  ASSERT_EQ(file.readFile2Buf(&buf), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data), buf.size), "body");
  File::releaseFileBuf(&buf);
  EXPECT_EQ(buf.data, nullptr);
  EXPECT_EQ(buf.size, 0u);
  EXPECT_EQ(file.readFile2Buf(&buf), 0);  // nothing left
  EXPECT_EQ(buf.data, nullptr);
}

TEST(WidgetFile, FailedOpenAndClosingTwiceAreHarmless) {
  TempFolder dir;
  File missing;
  EXPECT_EQ(missing.open((dir / "none/x.bin").c_str(), "rb"), 0);
  EXPECT_FALSE(missing.isOpened());
  File::FBuffer buf;
  EXPECT_EQ(missing.readFile2Buf(&buf), 0);
  EXPECT_EQ(missing.readString(), "");
  missing.close();
  missing.close();
  File written((dir / "a.bin").c_str(), "wb");
  // Nothing was written, yet closing has to leave the file in place; the second close and the
  // destructor must then do no harm.
  written.close();
  written.close();
  struct stat info;
  EXPECT_EQ(stat((dir / "a.bin").c_str(), &info), 0);
}

}  // namespace
