/*
 * Feeds the picture loaders and writers tiny files built in memory and checks result codes, size
 * fields and the exact byte order that comes back. Each fixture test puts its bytes in a temporary
 * folder and hands the path to the code under test. LoadImageFromFile and the per-format file
 * loaders report success as 0 and failures as negative numbers, while the savers, the 8-bit
 * converter and ImageData's Create and Load report 1. Several tests reuse one BMPData across
 * loads, so they also see what a refused file does to the picture already held.
 */
#include "RenderSystem/ImageLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderSystem/ImageData.h"
#include "src/RenderSystem/PictureFiles.h"
#include "TempFolder.h"

using namespace PictureFiles;

namespace {

struct ImageFiles : ::testing::Test {
  TempFolder folder;
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteAll(folder / name, bytes);
    return folder / name;
  }
  // A 2 x 2 24-bit BMP, rows padded to 8 bytes.
  std::string Bmp24() { return Bmp(2, 2, 24, Bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})); }
};

TEST_F(ImageFiles, DispatchByExtensionInAnyCase) {
  BMPData out;
  // One raw pixel stored as 30, 20, 10. The loader reverses the bytes of a pixel, so pixels[0] is
  // the last one stored, 10.
  const std::string tga = Tga(2, 1, 1, 24, 0x20, Bytes({30, 20, 10}));
  for (const char* name : {"a.TGA", "b.Tga", "c.tga"}) {
    EXPECT_EQ(LoadImageFromFile(Write(name, tga).c_str(), &out), 0) << name;
    EXPECT_EQ(out.pixels[0], 10);
  }
  EXPECT_EQ(LoadImageFromFile(Write("d.BMP", Bmp24()).c_str(), &out), 0);
  EXPECT_EQ(LoadImageFromFile(Write("e.UDI", Udi(1, 1, 1, 32, 0, Bytes({1, 2, 3, 4}))).c_str(), &out), 0);

  struct Case {
    const char* name;
    int result;
  } cases[] = {{"x.jpg", -5}, {"x.png", -5}, {"x.ud", -4}, {"noextension", -4}, {"", -6}};
  // An empty name is passed as an empty path, without the folder in front, and gives the same -6
  // as a null output record.
  for (const Case& c : cases)
    EXPECT_EQ(LoadImageFromFile((c.name[0] ? (folder / c.name) : std::string()).c_str(), &out), c.result) << c.name;
  EXPECT_EQ(LoadImageFromFile("x.tga", nullptr), -6);
  // A missing file has no common code: it is -5 for BMP, -3 for TGA and -2 for UDI.
  EXPECT_EQ(LoadImageFromFile((folder / "missing.bmp").c_str(), &out), -5);
  EXPECT_EQ(LoadImageFromFile((folder / "missing.tga").c_str(), &out), -3);
  EXPECT_EQ(LoadImageFromFile((folder / "missing.udi").c_str(), &out), -2);
}

TEST_F(ImageFiles, BmpHonoursOffsetAndPaddingAndRefusesOtherDepths) {
  BMPData out;
  // Pixel data 10 bytes after the headers, rows bottom first as stored; the
  // record holds the top row first.
  const std::string bmp = Bmp(2, 2, 24, Bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), 64);
  ASSERT_EQ(LoadImageFromFile(Write("p.bmp", bmp).c_str(), &out), 0);
  EXPECT_EQ(out.width, 2u);
  EXPECT_EQ(out.height, 2u);
  EXPECT_EQ(out.bitsPerPixel, 24u);
  // The stored rows are 1..6 and 7..12, each followed by two padding bytes. The second stored row
  // comes out first and each triple is reversed, so 7, 8, 9 becomes 9, 8, 7 and the padding is
  // gone.
  const unsigned char expected[] = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.pixels), 12),
            std::string(reinterpret_cast<const char*>(expected), 12));

  // At 32 bits all four bytes of a pixel are reversed: 10, 20, 30, 40 reads back as 40, 30, 20,
  // 10.
  const std::string bmp32 = Bmp(1, 1, 32, Bytes({10, 20, 30, 40}));
  ASSERT_EQ(LoadImageFromFile(Write("q.bmp", bmp32).c_str(), &out), 0);
  EXPECT_EQ(out.pixels[0], 40);
  EXPECT_EQ(out.pixels[1], 30);
  EXPECT_EQ(out.pixels[3], 10);

  // The address is compared after four refused loads, which shows that the buffer was neither
  // released nor replaced.
  unsigned char* kept = out.pixels;
  // 1078 is the 54 header bytes plus a palette of 256 entries of 4 bytes. The depth alone causes
  // the -2 here, since four one-byte pixels fill a row without padding.
  EXPECT_EQ(LoadImageFromFile(Write("8.bmp", Bmp(4, 1, 8, std::string(4, '\1'), 1078)).c_str(), &out), -2);
  EXPECT_EQ(LoadImageFromFile(Write("16.bmp", Bmp(2, 1, 16, std::string(4, '\1'))).c_str(), &out), -2);
  // A row of three 24-bit pixels is 9 bytes, padded to 12, so three rows need 36 bytes and the 20
  // given are too few.
  EXPECT_EQ(LoadImageFromFile(Write("short.bmp", Bmp(3, 3, 24, std::string(20, '\1'))).c_str(), &out), -5);
  EXPECT_EQ(LoadImageFromFile(Write("notbm.bmp", "XM" + Bmp24().substr(2)).c_str(), &out), -5);
  EXPECT_EQ(out.pixels, kept) << "a failed load keeps the old pixels";

  // Files of 8 bits go through a separate pair of calls: LoadBMPFile reads the file, then a
  // converter for its depth fills the BMPData. The first returns 0 on success, the converter 1.
  BMPFile file;
  ASSERT_EQ(
      LoadBMPFile(Write("8b.bmp", Bmp(2, 1, 8, Bytes({0, 1, 0, 0}), 1078, Bytes({9, 8, 7, 0, 3, 2, 1, 0}))).c_str(),
                  &file),
      0);
  BMPData rgb;
  ASSERT_EQ(LoadBMPDataBit8_To_24(&file, &rgb), 1);
  // Index 0 picks the entry 9, 8, 7 and index 1 the entry 3, 2, 1. Reversed, they give 7, 8, 9, 1,
  // 2, 3, so byte 0 is 7 and byte 5 is 3.
  EXPECT_EQ(rgb.pixels[0], 7);
  EXPECT_EQ(rgb.pixels[5], 3);
  EXPECT_EQ(LoadBMPDataBit24(&file, &rgb), 0) << "another depth";
}

TEST_F(ImageFiles, TgaPixelOrderRowsAndRunLengthBounds) {
  BMPData out;
  // 1 x 2, 32-bit, bottom-left origin: the file's first pixel is the last row.
  const std::string tga = Tga(2, 1, 2, 32, 0x08, Bytes({10, 20, 30, 40, 1, 2, 3, 4}));
  ASSERT_EQ(LoadTGAFile(Write("a.tga", tga).c_str(), &out), 0);
  EXPECT_EQ(std::vector<int>(out.pixels, out.pixels + 8), (std::vector<int>{4, 3, 2, 1, 40, 30, 20, 10}));
  ASSERT_EQ(LoadTGAFile(Write("b.tga", Tga(2, 1, 2, 32, 0x28, Bytes({10, 20, 30, 40, 1, 2, 3, 4}))).c_str(), &out), 0);
  EXPECT_EQ(out.pixels[0], 40) << "descriptor bit 5: top row first";

  // Run-length: a run of 2 then one literal fills a 3 x 1 picture.
  const std::string rle = Tga(10, 3, 1, 24, 0x20, Bytes({0x81, 1, 2, 3, 0x00, 4, 5, 6}));
  ASSERT_EQ(LoadTGAFile(Write("c.tga", rle).c_str(), &out), 0);
  EXPECT_EQ(std::vector<int>(out.pixels, out.pixels + 9), (std::vector<int>{3, 2, 1, 3, 2, 1, 6, 5, 4}));
  // A literal of one pixel followed by 0x82, a run of 2 + 1 = 3, makes four pixels for a picture
  // of three.
  EXPECT_EQ(LoadTGAFile(Write("d.tga", Tga(10, 3, 1, 24, 0x20, Bytes({0x00, 1, 2, 3, 0x82, 4, 5, 6}))).c_str(), &out),
            -2)
      << "one pixel too many";
  // This error is found only while unpacking, when the old pixels are already gone, so the record
  // ends up with none.
  EXPECT_EQ(out.pixels, nullptr);

  ASSERT_EQ(LoadTGAFile(Write("e.tga", tga).c_str(), &out), 0);
  unsigned char* kept = out.pixels;
  // These can be judged from the header and the data length alone. The second needs 2 x 3 = 6
  // bytes and has 5; the last is cut to 17 bytes, one less than the TGA header.
  struct Case {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"no template", Tga(3, 1, 1, 8, 0, Bytes({1}))},
      {"raw short by a byte", Tga(2, 2, 1, 24, 0, Bytes({1, 2, 3, 4, 5}))},
      {"run-length of 16 bits", Tga(10, 1, 1, 16, 0, Bytes({0x80, 1, 2}))},
      {"zero width", Tga(2, 0, 1, 24, 0, "")},
      {"header only", Tga(2, 1, 1, 24, 0, "").substr(0, 17)},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(LoadTGAFromMemory(c.bytes.data(), c.bytes.size(), &out), -2) << c.what;
  }
  EXPECT_EQ(out.pixels, kept) << "refused before the pixels are replaced";
  // The packet byte 0x02 announces three literal pixels, 9 bytes, but only 3 follow. The header is
  // acceptable, so the failure comes during unpacking and the pixels are lost.
  const std::string cut = Tga(10, 3, 1, 24, 0, Bytes({0x02, 1, 2, 3}));
  EXPECT_EQ(LoadTGAFromMemory(cut.data(), cut.size(), &out), -2);
  EXPECT_EQ(out.pixels, nullptr);
  EXPECT_EQ(LoadTGAFile((folder / "none.tga").c_str(), &out), -3);
  EXPECT_EQ(LoadTGAFile(Write("empty.tga", "").c_str(), &out), -2);
}

TEST_F(ImageFiles, UdiRawZlibPaletteAndRefusals) {
  BMPData out;
  const std::string rgba = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
  // The same picture is stored raw and compressed and must load alike. UDI bytes keep their stored
  // order, so the last one, 8, stays at index 7.
  for (bool zlib : {false, true}) {
    ASSERT_EQ(LoadUDIFile(Write("a.udi", Udi(2, 1, 1, 32, 0, rgba, zlib)).c_str(), &out), 0);
    EXPECT_EQ(out.width, 2u);
    EXPECT_EQ(out.pixelFormat, 1u);
    EXPECT_EQ(out.pixels[7], 8);
  }
  // Palette kind 1: 16 entries of 2 bytes, then 3 indices in 2 bytes.
  const std::string palette16 = std::string(32, '\7') + Bytes({0x12, 0x30});
  ASSERT_EQ(LoadUDIFile(Write("p.udi", Udi(3, 1, 3, 16, 1, palette16)).c_str(), &out), 0);
  EXPECT_EQ(out.paletteKind, 1u);
  // The palette stays in front of the indices in pixels: 32 bytes of palette, then 0x12 at 32 and
  // 0x30 at 33.
  EXPECT_EQ(out.pixels[33], 0x30);

  // Each string damages one header field of a good file. The unpacked size is at byte 8, the file
  // size at 12 and the compression kind at 20; both sizes count the 36-byte header.
  std::string offByOne = Udi(2, 1, 1, 32, 0, rgba);
  offByOne[12] = static_cast<char>(offByOne[12] + 1);
  std::string badInflate = Udi(2, 1, 1, 32, 0, rgba, true);
  badInflate[8] = static_cast<char>(badInflate[8] + 1);
  std::string unpackedSmall = Udi(2, 1, 1, 32, 0, rgba);
  // The picture needs 2 x 4 = 8 bytes, so a correct unpacked size is 44; 40 leaves room for one
  // pixel only.
  unpackedSmall[8] = 36 + 4;
  std::string badTag = Udi(2, 1, 1, 32, 0, rgba);
  badTag[0] = 'X';
  std::string badCompression = Udi(2, 1, 1, 32, 0, rgba);
  badCompression[20] = 2;
  struct Case {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"file size off by one", offByOne},
      {"inflates to another length", badInflate},
      {"unpacked size below the picture", unpackedSmall},
      {"tag", badTag},
      {"compression 2", badCompression},
      {"raw data short", Udi(2, 2, 1, 32, 0, rgba)},
      {"depth of the format", Udi(2, 1, 1, 8, 0, rgba)},
      {"unknown format", Udi(2, 1, 6, 16, 0, rgba)},
      {"palette kind 3", Udi(2, 1, 1, 32, 3, std::string(2000, '\0'))},
      {"palette short", Udi(2, 1, 1, 32, 2, std::string(1025, '\0'))},
      {"three bytes", "UDI"},
  };
  // The pixels of the palette picture loaded above must survive every refusal below.
  unsigned char* kept = out.pixels;
  for (const Case& c : refused) EXPECT_EQ(LoadUDIFile(Write("r.udi", c.bytes).c_str(), &out), -2) << c.what;
  EXPECT_EQ(out.pixels, kept);
}

TEST_F(ImageFiles, WritersRoundTripAndRefuse) {
  BMPData image;
  image.width = 1;
  image.height = 2;
  image.bitsPerPixel = 24;
  image.pixels = new unsigned char[6]{1, 2, 3, 4, 5, 6};
  // The TGA writer takes 32-bit pictures only, and must refuse this 24-bit one before it creates
  // the file.
  EXPECT_EQ(SaveTGA32Data((folder / "no.tga").c_str(), &image), 0);
  EXPECT_NE(access((folder / "no.tga").c_str(), F_OK), 0) << "no file";

  ASSERT_EQ(SaveBMPData((folder / "rt.bmp").c_str(), &image), 1);
  EXPECT_EQ(ReadAll(folder / "rt.bmp").size(), 54u + 8u) << "rows padded to 4 bytes";
  BMPData back;
  ASSERT_EQ(LoadImageFromFile((folder / "rt.bmp").c_str(), &back), 0);
  // Equal bytes after the round trip show that the writer undoes both the loader's row order and
  // its reversal within a pixel.
  EXPECT_EQ(std::vector<int>(back.pixels, back.pixels + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  ImageData created;
  ASSERT_EQ(created.Create(2, 1, 32), 1);
  for (int i = 0; i < 8; ++i) created.mPixels[i] = static_cast<unsigned char>(10 + i);
  BMPData argb;
  argb.width = 2;
  argb.height = 1;
  argb.bitsPerPixel = 32;
  argb.pixels = new unsigned char[8];
  // The bytes are copied, so that the two records do not share one buffer.
  std::copy(created.mPixels, created.mPixels + 8, argb.pixels);
  ASSERT_EQ(SaveTGA32Data((folder / "rt.tga").c_str(), &argb), 1);
  const std::string tga = ReadAll(folder / "rt.tga");
  ASSERT_EQ(tga.size(), 18u + 8u);
  // Byte 17 is the descriptor, the last of the 18 header bytes: 0x20 for top row first plus 8 for
  // the alpha bits.
  EXPECT_EQ(static_cast<unsigned char>(tga[17]), 0x28);
  ASSERT_EQ(LoadTGAFile((folder / "rt.tga").c_str(), &back), 0);
  EXPECT_EQ(std::vector<int>(back.pixels, back.pixels + 8), std::vector<int>(argb.pixels, argb.pixels + 8));
  EXPECT_EQ(FlipBMPData(&back), 1);
}

TEST(ImageData, LoadCreateUnloadKeepStateOnFailure) {
  TempFolder folder;
  WriteAll(folder / "a.tga", Tga(2, 2, 1, 32, 0x20, Bytes({1, 2, 3, 4, 5, 6, 7, 8})));
  ImageData image;
  EXPECT_EQ(image.Create(0, 10, 32), 0);
  EXPECT_EQ(image.mLoaded, 0u);
  EXPECT_EQ(image.mPixels, nullptr);
  ASSERT_EQ(image.Load((folder / "a.tga").c_str()), 1);
  EXPECT_EQ(image.mName, folder / "a.tga");
  // Two pixels of 4 bytes make a row of 8, and with a single row the byte count is 8 as well.
  EXPECT_EQ(image.mBytesPerRow, 8u);
  EXPECT_EQ(image.mByteCount, 8u);
  EXPECT_EQ(image.mLoaded, 1u);
  EXPECT_EQ(image.Load((folder / "missing.tga").c_str()), 0);
  EXPECT_EQ(image.mWidth, 2u) << "a failed load changes nothing";
  EXPECT_EQ(image.mPixels[0], 4);
  ASSERT_EQ(image.Create(3, 2, 24), 1);
  EXPECT_EQ(image.mName, "noname");
  // Rows are packed without padding: 3 x 3 bytes x 2 rows is 18, where rows padded to 4 bytes
  // would make 24.
  EXPECT_EQ(image.mByteCount, 18u);
  image.Unload();
  EXPECT_EQ(image.mName, "");
  EXPECT_EQ(image.mWidth, 0u);
  EXPECT_EQ(image.mPixels, nullptr);
}

}  // namespace
