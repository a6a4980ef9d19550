/*
 * Checks how a YGUIRawImage gets its pixels and hands them out as RGBA. The file tests build small
 * pictures byte by byte, write them to a temporary folder and load them by name, by path or
 * through a tile description. The stretching test passes arrays to SetImage() and reads what
 * GetRenderBuffer() returns. Few pixels or solid colours keep the expected values easy to work out
 * by hand.
 */
#include "YGUI/YGUIRawImage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "src/RenderSystem/PictureFiles.h"
#include "TempFolder.h"

using namespace PictureFiles;

namespace {

std::vector<int> Rgba(const unsigned char* p) { return {p[0], p[1], p[2], p[3]}; }

// A raw 32-bit TGA, top row first, every pixel B, G, R, A = b, g, r, a.
std::string SolidTga(unsigned w, unsigned h, int b, int g, int r, int a) {
  std::string data;
  for (unsigned i = 0; i < w * h; ++i) data += Bytes({b, g, r, a});
  return Tga(2, w, h, 32, 0x20, data);
}

// Builds a tile description: a header of four 32-bit values, then 16 bytes for each tile, its x
// and y first. The tile count therefore lies at byte 12, and a description with one tile has 32
// bytes.
std::string Np2t(int width, int height, const std::vector<std::pair<int, int>>& tiles) {
  std::string s;
  U32(s, 0x4E503254);
  U32(s, static_cast<unsigned>(width));
  U32(s, static_cast<unsigned>(height));
  U32(s, static_cast<unsigned>(tiles.size()));
  for (const auto& t : tiles) {
    U32(s, static_cast<unsigned>(t.first));
    U32(s, static_cast<unsigned>(t.second));
    U32(s, 0);
    U32(s, 0);
  }
  return s;
}

struct YGUIRawImageFiles : ::testing::Test {
  TempFolder temp;
  std::string folder = temp.Path() + "/";
};

TEST_F(YGUIRawImageFiles, LooksUpTheBaseNameAsUdiTgaThenBmp) {
  // The files are added from the last choice to the first, .bmp, .tga, .udi, and each new one wins
  // over those already there. Widths of 1, 2 and 3 tell which was read. "button.on.png" is cut at
  // its first dot.
  YGUIRawImage image;
  image.LoadImage("button.on.png", folder);
  EXPECT_EQ(image.GetPixels(), nullptr) << "found under no name: empty";
  EXPECT_EQ(image.GetWidth(), 0);

  WriteAll(folder + "button.bmp", Bmp(1, 1, 24, Bytes({30, 20, 10, 0})));
  image.LoadImage("button.on.png", folder);
  ASSERT_EQ(image.GetWidth(), 1);
  EXPECT_EQ(Rgba(image.GetPixels()), (std::vector<int>{10, 20, 30, 255}));

  WriteAll(folder + "button.tga", SolidTga(2, 1, 3, 2, 1, 40));
  image.LoadImage("button.on.png", folder);
  ASSERT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(Rgba(image.GetPixels()), (std::vector<int>{1, 2, 3, 40})) << "A, R, G, B becomes R, G, B, A";

  WriteAll(folder + "button.udi", Udi(3, 1, 1, 32, 0, std::string(12, '\5')));
  image.LoadImage("button.on.png", folder);
  EXPECT_EQ(image.GetWidth(), 3);
  image.Release();
  EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST_F(YGUIRawImageFiles, ConvertsPackedAndPalettedUdiPixels) {
  // first is the expected first pixel. Narrow channels are shifted up with their low bits left at
  // zero: 31 x 8 = 248 for five bits, 63 x 4 = 252 for six, 1 x 16 = 16 for four. A set alpha bit
  // gives 255. A palette comes before the indices: 16 entries of 2 bytes take 32 bytes, 256
  // entries of 4 bytes take 1024.
  struct Case {
    const char* what;
    std::string udi;
    std::vector<int> first;
  } cases[] = {
      {"R5G6B5 0xFFFF", Udi(1, 1, 3, 16, 0, Bytes({0xFF, 0xFF})), {248, 252, 248, 255}},
      {"R4G4B4A4 0x1234", Udi(1, 1, 4, 16, 0, Bytes({0x34, 0x12})), {16, 32, 48, 64}},
      {"R5G5B5A1 0x8001", Udi(1, 1, 2, 16, 0, Bytes({0x01, 0x80})), {128, 0, 0, 255}},
      {"R8G8B8A8 copied", Udi(1, 1, 1, 32, 0, Bytes({1, 2, 3, 4}), true), {1, 2, 3, 4}},
      {"L8A8 has no conversion", Udi(1, 1, 5, 16, 0, Bytes({9, 9})), {0, 0, 0, 0}},
      {"16-entry palette of R4G4B4A4",
       Udi(2, 1, 4, 16, 1, std::string(2, '\0') + Bytes({0x34, 0x12}) + std::string(28, '\0') + Bytes({0x01})),
       {0, 0, 0, 0}},
      {"256-entry palette of RGBA",
       Udi(1, 1, 1, 32, 2, Bytes({0, 0, 0, 0, 7, 8, 9, 10}) + std::string(1016, '\0') + Bytes({1})),
       {7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    WriteAll(folder + "p.udi", c.udi);
    YGUIRawImage image;
    // L8A8 returns 1 as well: a format without a conversion gives blank pixels, not a failed load.
    ASSERT_EQ(image.LoadTexture(folder + "p.udi"), 1) << c.what;
    EXPECT_EQ(Rgba(image.GetPixels()), c.first) << c.what;
  }
  // The second pixel of the 16-entry picture takes the low nibble: entry 1.
  WriteAll(folder + "p.udi", cases[5].udi);
  YGUIRawImage paletted;
  ASSERT_EQ(paletted.LoadTexture(folder + "p.udi"), 1);
  EXPECT_EQ(Rgba(paletted.GetPixels() + 4), (std::vector<int>{16, 32, 48, 64}));
  EXPECT_EQ(paletted.LoadTexture(folder + "missing.udi"), 0);
  EXPECT_EQ(paletted.GetWidth(), 2) << "a failed load keeps the picture";
}

// Needs no files, and googletest does not let TEST and TEST_F share a suite name, hence the
// separate suite.
TEST(YGUIRawImage, StretchesByNearestNeighbourInFixedPoint) {
  YGUIRawImage image;
  EXPECT_EQ(image.GetRenderBuffer(4, 1, ESCALE_Stretch), nullptr) << "no pixels";
  unsigned char* two = new unsigned char[8]{10, 0, 0, 255, 20, 0, 0, 255};
  image.SetImage(two, 2, 1, EYIT_RGBA8888);
  const unsigned char* out = image.GetRenderBuffer(4, 1, ESCALE_Stretch);
  ASSERT_NE(out, nullptr);
  // Four columns from two advance by half a pixel: 0, 0.5, 1 and 1.5. The halves go up and the
  // last is held at pixel 1, giving 10, 20, 20, 20.
  EXPECT_EQ((std::vector<int>{out[0], out[4], out[8], out[12]}), (std::vector<int>{10, 20, 20, 20}));
  EXPECT_EQ(image.GetRenderBuffer(4, 1, static_cast<ESCALETYPE>(1)), nullptr);
  EXPECT_EQ(image.GetRenderBuffer(0, 1, ESCALE_Stretch), nullptr);

  unsigned char* four = new unsigned char[16]{10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0};
  image.SetImage(four, 4, 1, EYIT_RGBA8888);
  out = image.GetRenderBuffer(2, 1, ESCALE_Stretch);
  EXPECT_EQ((std::vector<int>{out[0], out[4]}), (std::vector<int>{10, 30}));

  // A render buffer grown for a wide request must still hold the picture's
  // own size afterwards.
  unsigned char* square = new unsigned char[10 * 10 * 4]();
  // Marks the last byte, 399. A request for 20 x 1 needs only 80 bytes but 10 x 10 needs 400, so a
  // buffer judged by its width alone would be too small for the second.
  square[10 * 10 * 4 - 1] = 99;
  image.SetImage(square, 10, 10, EYIT_RGBA8888);
  ASSERT_NE(image.GetRenderBuffer(20, 1, ESCALE_Stretch), nullptr);
  out = image.GetRenderBuffer(10, 10, ESCALE_Stretch);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out[10 * 10 * 4 - 1], 99);
  out = image.GetRenderBuffer(30, 30, ESCALE_Stretch);
  EXPECT_EQ(out[30 * 30 * 4 - 1], 99);
}

TEST_F(YGUIRawImageFiles, AssemblesTiledPictures) {
  const std::string tiles = folder + "NP2T_big/";
  mkdir(tiles.c_str(), 0755);
  // Tile 00 is cut to 200 rows, and tile 01 has only 300 - 256 = 44 columns left. Tile 03, 8 wide
  // at x = -5, would reach columns 0 to 2, yet pixel 0, 0 below keeps the colour of tile 00: the
  // tile is dropped whole.
  WriteAll(tiles + "big.np2t", Np2t(300, 200, {{0, 0}, {256, 0}, {0, 150}, {-5, 0}, {300, 0}}));
  WriteAll(tiles + "big_Tile00.tga", SolidTga(256, 256, 1, 2, 3, 255));
  WriteAll(tiles + "big_Tile01.tga", SolidTga(64, 8, 4, 5, 6, 255));
  // Tile 02 is missing: its area stays transparent black; 03 and 04 lie outside.
  WriteAll(tiles + "big_Tile03.tga", SolidTga(8, 8, 7, 7, 7, 255));
  WriteAll(tiles + "big_Tile04.tga", SolidTga(8, 8, 7, 7, 7, 255));

  YGUIRawImage image;
  image.LoadImage("big.png", folder);
  ASSERT_EQ(image.GetWidth(), 300);
  ASSERT_EQ(image.GetHeight(), 200);
  auto at = [&](int x, int y) { return Rgba(image.GetPixels() + (y * 300 + x) * 4); };
  EXPECT_EQ(at(0, 0), (std::vector<int>{3, 2, 1, 255}));
  EXPECT_EQ(at(255, 199), (std::vector<int>{3, 2, 1, 255})) << "256 columns of 200 rows";
  EXPECT_EQ(at(256, 0), (std::vector<int>{6, 5, 4, 255}));
  EXPECT_EQ(at(299, 7), (std::vector<int>{6, 5, 4, 255}));
  EXPECT_EQ(at(299, 8), (std::vector<int>{0, 0, 0, 0}));

  struct Case {
    // Each case spoils one part of a description. Cut at 20 bytes, the header promises a tile of
    // 16 bytes and only 4 follow.
    const char* what;
    std::string bytes;
  } refused[] = {
      {"magic", "X" + Np2t(4, 4, {}).substr(1)},
      {"tile count beyond the file", Np2t(4, 4, {{0, 0}}).substr(0, 20)},
      {"zero width", Np2t(0, 4, {})},
      {"negative count", Np2t(4, 4, {}).replace(12, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF}))},
      {"over-large side", Np2t(5000, 4, {})},
      {"header cut", Np2t(4, 4, {}).substr(0, 12)},
  };
  for (const Case& c : refused) {
    WriteAll(tiles + "big.np2t", c.bytes);
    EXPECT_EQ(image.IntegrateNp2Texture("big", folder), 0) << c.what;
  }
  EXPECT_EQ(image.IntegrateNp2Texture("none", folder), 0);

  // A base name so long that the tile names do not fit 127 characters.
  const std::string longName(120, 'n');
  const std::string description = Np2t(2, 2, {{0, 0}});
  // Passing the bytes directly needs no file of that name. 120 characters and "_Tile00.tga" make
  // 131, so the tile is left out, but the call still returns 1 with a blank picture.
  EXPECT_EQ(image.IntegrateNp2Description(reinterpret_cast<const unsigned char*>(description.data()),
                                          description.size(), longName, folder),
            1);
  EXPECT_EQ(Rgba(image.GetPixels()), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
