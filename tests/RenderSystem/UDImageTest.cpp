/*
 * Checks reading and writing of UDI images: the texels, palette and mask that come back, the size
 * rule for each layout, and the refusal of damaged files. Most tests fill a UdiFields, turn it
 * into bytes with UdiBytes and load these from a file, and often from memory as well. The last
 * test goes the other way and reads back what SaveUDIFile wrote.
 */
#include "RenderSystem/UDImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "ImageTestSupport.h"
#include "RenderSystem/UserDefineImage.h"
#include "ScopedTempFolder.h"

using namespace imagetest;

namespace {

// The buffer starts at zlib's worst-case size; compress then sets `size` to the length really
// used. Without the final resize the stream would carry trailing zeros and the file sizes built
// from it would be too large.
std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  out.resize(size);
  return out;
}

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on. The sequence repeats only after 256 bytes,
// so data read from a slightly wrong offset does not compare equal.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
  return s;
}

class UdiReading : public ::testing::Test {
 protected:
  ScopedTempFolder dir;
  // Every load of a test goes into this one record, so a load has to replace whatever the one
  // before it left.
  BMPData record;

  // Overwrites the same file on each call and returns the loader's status: 0 for success, -2 for
  // the damaged files below.
  int LoadFile(const std::string& bytes) { return LoadUDIFile(dir.write("t.udi", bytes).c_str(), &record); }
};

TEST_F(UdiReading, RawVersionOneGivesTheTexelsAfterTheHeader) {
  UdiFields f;
  f.width = 64;
  f.height = 32;
  f.format = 3;
  f.bits = 16;
  // 64 x 32 texels of 2 bytes each are 4096 bytes.
  f.texels = Pattern(4096);
  const std::string bytes = UdiBytes(f);
  ASSERT_EQ(LoadFile(bytes), 0);
  EXPECT_EQ(record.width, 64u);
  EXPECT_EQ(record.height, 32u);
  EXPECT_EQ(record.pixelFormat, 3u);
  EXPECT_EQ(record.bitsPerPixel, 16u);
  EXPECT_EQ(record.paletteMode, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.pixels), 4096), f.texels);
  EXPECT_EQ(record.alphaMask, nullptr);
  EXPECT_EQ(record.maskSize, 0u);

  ASSERT_EQ(LoadUDIFromMemory(bytes.data(), bytes.size(), &record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.pixels), 4096), f.texels);
}

TEST_F(UdiReading, VersionTwoMaskPrecedesTexelsRawOrCompressed) {
  UdiFields f;
  f.version = 2;
  f.width = 80;
  f.height = 60;  // 4800 texels: a 600-byte mask, texels from 644
  f.format = 7;
  f.bits = 8;
  f.mask = Pattern(600);
  const std::string texels = Pattern(4800).substr(0, 4800);
  for (bool compressed : {false, true}) {
    f.compression = compressed ? 1 : 0;
    f.texels = compressed ? Deflate(texels) : texels;
    // This stays the inflated size in both rounds, while the length of f.texels changes with
    // compression.
    f.unpackedTexels = 4800;
    const std::string bytes = UdiBytes(f);
    // Checks the fixture before the loader: the texels must start right behind the mask, at 44 +
    // 600.
    EXPECT_EQ(bytes.substr(644, 4), f.texels.substr(0, 4));
    ASSERT_EQ(LoadFile(bytes), 0) << compressed;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.pixels), 4800), texels);
    ASSERT_EQ(record.maskSize, 600u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.alphaMask), 600), f.mask);
    ASSERT_EQ(LoadUDIFromMemory(bytes.data(), bytes.size(), &record), 0);
    EXPECT_EQ(record.maskSize, 600u);
  }
}

TEST_F(UdiReading, PalettedSizesFollowTheEntrySizeAndIndexWidth) {
  // Mode 1 has 16 palette entries and half a byte per texel: 16 * 2 + 16384 / 2. Mode 2 has 256
  // entries and a whole byte per texel: 256 * 2 + 16384. With 32-bit entries the palette grows to
  // 256 * 4 = 1024 bytes.
  EXPECT_EQ(UDImage::TexelDataSize(128, 128, 3, 16, 1), 32u + 8192u);
  EXPECT_EQ(UDImage::TexelDataSize(128, 128, 3, 16, 2), 512u + 16384u);
  EXPECT_EQ(UDImage::TexelDataSize(128, 128, 1, 32, 2), 1024u + 16384u);
  EXPECT_EQ(UDImage::TexelDataSize(64, 32, 3, 16, 0), 4096u);
  // Three half-byte indices fill one and a half bytes, rounded up to 2.
  EXPECT_EQ(UDImage::TexelDataSize(3, 1, 4, 16, 1), 32u + 2u) << "an odd texel count keeps its last nibble";
  // A size of 0 is the answer for a layout that is not accepted, here and in the next lines.
  EXPECT_EQ(UDImage::TexelDataSize(4, 4, 6, 24, 1), 0u) << "RGB palettes are not a layout";
  EXPECT_EQ(UDImage::TexelDataSize(4, 4, 3, 32, 0), 0u) << "depth must match the format";
  EXPECT_EQ(UDImage::TexelDataSize(4097, 1, 1, 32, 0), 0u);
}

TEST_F(UdiReading, CorruptFilesFailCleanly) {
  UdiFields good;
  good.width = 4;
  good.height = 2;
  good.format = 1;
  good.bits = 32;
  good.texels = Pattern(32);
  // Copies the good image, applies one change and serialises the result, so that each case differs
  // from a loadable file only in what its label names.
  auto with = [&](auto change) {
    UdiFields f = good;
    change(f);
    return UdiBytes(f);
  };
  std::string wrongTag = UdiBytes(good);
  // Byte 3 directly follows the three letters of the tag and is zero in a good file.
  wrongTag[3] = 1;
  std::string badStream = with([](UdiFields& f) {
    f.compression = 1;
    f.texels = Deflate(Pattern(32));
    f.unpackedTexels = 32;
  });
  // The length of the file does not change, so its size field still matches and the failure has to
  // come from inflating.
  badStream[40] ^= 0x33;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"file size field one short", with([](UdiFields& f) { f.fileSizeDelta = -1; })},
      {"file size field one long", with([](UdiFields& f) { f.fileSizeDelta = 1; })},
      {"tag UDI and a non-zero byte", wrongTag},
      {"truncated header", UdiBytes(good).substr(0, 20)},
      {"three bytes", "UDI"},
      {"unpacked size below the data start", with([](UdiFields& f) { f.unpackedDelta = -40; })},
      {"unpacked size far beyond the image", with([](UdiFields& f) { f.unpackedDelta = 0x7FFFFFF0; })},
      {"texels shorter than the image", with([](UdiFields& f) { f.texels.resize(31); })},
      {"huge dimensions", with([](UdiFields& f) { f.width = f.height = 65535; })},
      {"zero width", with([](UdiFields& f) { f.width = 0; })},
      {"depth not the format's", with([](UdiFields& f) { f.bits = 16; })},
      {"unknown format", with([](UdiFields& f) { f.format = 8; })},
      {"unknown palette mode", with([](UdiFields& f) { f.palette = 3; })},
      {"unknown compression", with([](UdiFields& f) { f.compression = 2; })},
      {"corrupt zlib stream", badStream},
      {"inflated length differs", with([](UdiFields& f) {
         // The stream itself is valid but inflates to 33 bytes, where the header announces 32 and
         // the 4 x 2 image at 4 bytes per texel needs 32.
         f.compression = 1;
         f.texels = Deflate(Pattern(33));
         f.unpackedTexels = 32;
       })},
      {"mask size beyond the file", with([](UdiFields& f) {
         f.version = 2;
         // One byte is the right mask for 4 x 2 texels, so only the announced size is wrong.
         f.mask = "\xFF";
         f.maskSizeDelta = 1000;
       })},
      {"mask smaller than the image", with([](UdiFields& f) {
         f.version = 2;
         // 8 x 4 texels need 32 bits, or 4 mask bytes, and only 3 are given. The 128 texel bytes
         // do fit the new size, which leaves the mask as the one fault.
         f.width = 8;
         f.height = 4;
         f.texels = Pattern(128);
         f.mask = "\xFF\xFF\xFF";
       })},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadFile(c.bytes), -2) << c.what;
    // In memory the data may be longer than the file it holds.
    if (std::string(c.what) != "file size field one short") {
      EXPECT_EQ(LoadUDIFromMemory(c.bytes.data(), c.bytes.size(), &record), -2) << c.what;
    }
  }
  UDImage::UserDefineImage image;
  EXPECT_FALSE(image.Load((dir / "missing.udi").c_str()));
  EXPECT_EQ(image.Data(), nullptr);
}

TEST_F(UdiReading, WriterOutputReadsBackInEveryLayout) {
  struct Case {
    unsigned format, bits, palette;
    bool mask, zlib;
  } cases[] = {{0, 32, 0, false, false},
               {0, 24, 0, true, true},
               {4, 16, 1, true, false},
               {1, 32, 2, false, true},
               {7, 8, 0, true, true}};
  for (const Case& c : cases) {
    BMPData image;
    // 5 x 3 gives an odd number of texels, so the half-byte indices of palette mode 1 do not fill
    // their last byte: 15 texels take 8 bytes after the palette.
    const std::size_t size = StartRecord(image, 5, 3, c.format, c.bits, c.palette);
    ASSERT_NE(size, 0u);
    const std::string texels = Pattern(size);
    std::memcpy(image.pixels, texels.data(), size);
    if (c.mask) {
      // 15 texels at one bit each round up to 2 bytes.
      image.maskSize = 2;
      image.alphaMask = new unsigned char[2]{0xA5, 0x80};
    }
    const std::string path = dir / "w.udi";
    ASSERT_EQ(UDImage::SaveUDIFile(path.c_str(), image, c.zlib), 0);
    ASSERT_EQ(LoadUDIFile(path.c_str(), &record), 0) << c.format << "/" << c.palette;
    EXPECT_EQ(record.pixelFormat, c.format);
    EXPECT_EQ(record.bitsPerPixel, c.bits);
    EXPECT_EQ(record.paletteMode, c.palette);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.pixels), size), texels);
    // The record still holds the previous case's mask when the unmasked fourth case is loaded, so
    // the expected 0 also shows that an old mask is dropped.
    EXPECT_EQ(record.maskSize, c.mask ? 2u : 0u);
    if (c.mask) {
      EXPECT_EQ(record.alphaMask[0], 0xA5);
    }
  }
}

}  // namespace
