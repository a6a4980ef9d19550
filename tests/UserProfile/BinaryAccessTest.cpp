#include <gtest/gtest.h>

#include <string>

#include "UserProfile/ISerializable.h"

namespace {

TEST(DataWriter, GrowsInSteps) {
  BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512> writer;
  EXPECT_EQ(512u, writer.GetBuffer().size());
  for (int i = 0; i < 127; ++i) writer.Write(0xFFFFFFFFu);
  EXPECT_EQ(508u, writer.GetPosition());
  writer.Write(0x04030201u);
  EXPECT_EQ(512u, writer.GetBuffer().size());
  EXPECT_EQ(1, writer.GetBuffer()[508]);
  EXPECT_EQ(4, writer.GetBuffer()[511]);
  writer.Write(7);
  ASSERT_EQ(1024u, writer.GetBuffer().size());
  EXPECT_EQ(7, writer.GetBuffer()[512]);
  for (std::size_t i = 516; i < 1024; ++i) ASSERT_EQ(0, writer.GetBuffer()[i]) << i;
  writer.UpdateBufferSize(508);  // 516 + 508 = 1024: fits
  EXPECT_EQ(1024u, writer.GetBuffer().size());
  writer.UpdateBufferSize(509);
  EXPECT_EQ(1536u, writer.GetBuffer().size());
}

TEST(DataWriter, WritesItemsAndPaddedTexts) {
  BinaryAccess::SaveWriter writer;
  writer.Write(-2);
  writer.Write(1.0f);
  writer.Write(true);
  writer.Write(std::string("abcde"));
  const std::string bytes(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition());
  EXPECT_EQ(std::string("\xFE\xFF\xFF\xFF\x00\x00\x80\x3F\x01\x00\x00\x00\x05\x00\x00\x00"
                        "abcde\x00\x00\x00",
                        24),
            bytes);
}

TEST(DataReader, ReadsOnlyWholeItems) {
  BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512> writer;
  writer.Write(0x11223344u);
  writer.Write(std::string("hi"));
  writer.Write(std::string("longer"));
  std::vector<unsigned char> bytes(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition());
  bytes.resize(bytes.size() - 1);  // cut the last text's padding

  BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4> reader(bytes);
  std::uint32_t word = 0;
  EXPECT_TRUE(reader.Read(word));
  EXPECT_EQ(0x11223344u, word);
  std::string text = "keep";
  EXPECT_TRUE(reader.Read(text));
  EXPECT_EQ("hi", text);
  const std::uint32_t before = reader.GetPosition();
  EXPECT_FALSE(reader.Read(text));
  EXPECT_EQ("hi", text);
  EXPECT_EQ(before, reader.GetPosition());

  // Three bytes left are no item: the target and the position stay.
  BinaryAccess::LoadReader shortReader(std::vector<unsigned char>{1, 2, 3});
  int number = 42;
  EXPECT_FALSE(shortReader.Read(number));
  EXPECT_EQ(42, number);
  EXPECT_EQ(0u, shortReader.GetPosition());
  // A length beyond the buffer is refused without reading.
  BinaryAccess::LoadReader hugeText(std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  EXPECT_FALSE(hugeText.Read(text));
  EXPECT_EQ(0u, hugeText.GetPosition());
}

}  // namespace
