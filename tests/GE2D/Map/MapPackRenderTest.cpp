// storyloom-tool map pack: a map made from pictures, loaded and drawn by the
// player's tile map.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "../../RenderSystem/ImageTestSupport.h"
#include "../../RenderSystem/RenderTestSupport.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/Map/XMap.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/TDepthGrid.h"
#include "MapFrame.h"

namespace {

typedef tMath::tAABB<float, 2> Box;

struct Colour {
  unsigned char r, g, b, a;
};
const Colour kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255}, kClear{0, 0, 0, 0};

// A picture of 16 x 16 cells, each one colour, given row by row.
std::string cells(unsigned columns, unsigned rows, std::initializer_list<Colour> colours) {
  std::string pixels;
  const Colour* c = colours.begin();
  for (unsigned y = 0; y < rows * 16; ++y)
    for (unsigned x = 0; x < columns * 16; ++x) {
      // A list of one colour fills the picture; otherwise it needs a colour for each cell. In a
      // picture 4 cells wide, pixel 40, 20 takes entry 1 * 4 + 2 = 6.
      const Colour p = colours.size() == 1 ? *c : c[(y / 16) * columns + x / 16];
      // The four values are added as a list of bytes, so a zero in them does not end the string.
      pixels += std::string{char(p.r), char(p.g), char(p.b), char(p.a)};
    }
  return imagetest::EncodePng(columns * 16, rows * 16, PNG_COLOR_TYPE_RGBA, 8, pixels);
}

// Holds the source pictures and one map. A test packs a description with the tool, loads the
// result into mMap and looks at pixels of the frame drawn.
class MapPackRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginTestFrame();
    RH_InitRenderSystem();
    // Row 0 is red, red, green, clear and row 1 is blue, red, green, green. The lamp has one white
    // cell, at column 1 of row 1, where the ground is red.
    mFolder.write("ground.png", cells(4, 2, {kRed, kRed, kGreen, kClear, kBlue, kRed, kGreen, kGreen}));
    mFolder.write("lamp.png", cells(4, 2, {kClear, kClear, kClear, kClear, kClear, kWhite, kClear, kClear}));
    mFolder.write("sky.png", cells(4, 2, {kMagenta}));
    mFolder.write("bricks.png", cells(2, 1, {kBlue, kYellow}));
  }
  // The texture path is shared by all maps, so it is put back for later tests. TearDown also runs
  // when an ASSERT has ended the test early.
  void TearDown() override { std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "Data/MapTextures"); }

  // Picture names and the texture folder in a description are relative to the folder of map.txt,
  // and the results land there too.
  ToolRun pack(const std::string& description) {
    mFolder.write("map.txt", description);
    return runTool("map pack " + (std::filesystem::path(mFolder.path()) / "map.txt").string() + " " +
                   (std::filesystem::path(mFolder.path()) / "yard.map").string());
  }
  // The tool wants a line for each of the six layers; a dash stands for a layer without a picture.
  // The extra text goes last, where the tests put their anim lines.
  static std::string layers(const char* extra = "") {
    return std::string(
               "layer 0 sky.png depth 60\nlayer 1 - depth 50\nlayer 2 ground.png depth 30 occluder\n"
               "layer 3 lamp.png depth 20 scroll 50 100\nlayer 4 - depth 10\nlayer 5 - depth 5\n") +
           extra;
  }
  void drawFrame(const Box& view) { drawMapFrame(mMap, view); }

  ScopedTempFolder mFolder;
  XMap mMap;
};

TEST_F(MapPackRenderTest, APackedMapDrawsThePicturesColoursAndItsParallax) {
  const ToolRun run = pack("textures tex 5\ntexture bricks.png\n" + layers("anim 1 scroll-u 0.5\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "layers 6 textures 2 tiles 16\n") << "bricks, and one made for the other cells";
  // The tool wrote the textures below tex, so the map has to be sent there in place of its usual
  // folder.
  std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "%s",
                (std::filesystem::path(mFolder.path()) / "tex").c_str());
  ASSERT_EQ(mMap.loadMapFile((std::filesystem::path(mFolder.path()) / "yard.map").c_str()), 1);

  drawFrame(Box(0, 0, 480, 272));
  {
    const Frame frame;
    EXPECT_RGB(frame, 8, 8, 255, 0, 0);
    EXPECT_RGB(frame, 40, 8, 0, 255, 0);
    // A clear cell shows the background.
    EXPECT_RGB(frame, 56, 8, 255, 0, 255);
    // The authored brick.
    EXPECT_RGB(frame, 8, 24, 0, 0, 255);
    // The nearer layer.
    EXPECT_RGB(frame, 24, 24, 255, 255, 255);
  }
  // The view starts 32 further right. Screen x 8 now shows ground x 40, the green column 2. The
  // lamp layer scrolls at half speed and moves by 16, which brings its white cell from x 16 to x
  // 0. With the lamp gone from x 24, the ground at x 56 shows: column 3 of row 1, green.
  drawFrame(Box(32, 0, 512, 272));
  {
    const Frame frame;
    // The ground moved with the camera,
    EXPECT_RGB(frame, 8, 8, 0, 255, 0);
    // the 50 % layer half as far.
    EXPECT_RGB(frame, 8, 24, 255, 255, 255);
    EXPECT_RGB(frame, 24, 24, 0, 255, 0);
  }

  const std::string root = (std::filesystem::path(mFolder.path()) / "tex").string();
  const ToolRun info =
      runTool("map info " + (std::filesystem::path(mFolder.path()) / "yard.map").string() + " " + root);
  EXPECT_EQ(info.status, 0) << info.err;
  // Layer 0 keeps the 4 x 2 cells of its picture, while the standard layers are 16 wide even where
  // the picture is narrower or absent. Texture 1 is the one named in the description and carries
  // the animation; texture 2 was made by the tool.
  EXPECT_EQ(info.out,
            "layer 0 full 4 x 2 depth 60 scroll 100 100 folder 05\n"
            "layer 1 standard 16 x 2 depth 50 scroll 100 100 folder 05\n"
            "layer 2 standard 16 x 2 depth 30 scroll 100 100 folder 05\n"
            "layer 3 standard 16 x 2 depth 20 scroll 50 100 folder 05\n"
            "layer 4 standard 16 x 2 depth 10 scroll 100 100 folder 05\n"
            "layer 5 standard 16 x 2 depth 5 scroll 100 100 folder 05\n"
            "texture 1 " +
                root +
                "/05/bricks.tga\n"
                "anim 1 scroll-u 0.50\n"
                "texture 2 " +
                root + "/05/tiles2.tga\n");
}

TEST_F(MapPackRenderTest, PicturesThePlayerCannotHoldWriteNothing) {
  mFolder.write("odd.png", imagetest::EncodePng(20, 16, PNG_COLOR_TYPE_RGBA, 8, std::string(20 * 16 * 4, '\x7f')));
  // 17 by 16 cells are 272 tiles, 16 more than a texture can hold.
  mFolder.write("huge.png", cells(17, 16, {kYellow}));
  std::string hundred;
  // Runs to 100 inclusive, which makes 101 textures, one over the limit.
  for (int i = 0; i <= 100; ++i) {
    mFolder.write("t" + std::to_string(i) + ".png", cells(1, 1, {kRed}));
    hundred += "texture t" + std::to_string(i) + ".png\n";
  }
  struct Case {
    std::string description;
    const char* said;
  } const cases[] = {
      {"textures tex 5\ntexture odd.png\n" + layers(), "20 x 16 is not a whole number of 16 x 16 tiles"},
      {"textures tex 5\ntexture huge.png\n" + layers(), "272 tiles, a texture holds at most 256"},
      {"textures tex 5\n" + hundred + layers(), "more than 100 textures"},
      {"textures tex 5\n" + layers("anim 3 frames 2 0.1\n"), "anim 3 names textures past the 1 of the map"},
      {"textures tex 100\n" + layers(), "not a line of a map description"},
      {"textures tex 5\nlayer 2 ground.png depth 3\nlayer 2 - depth 3\n", "layer 2 given twice"},
      {"textures tex 5\nlayer 0 sky.png depth 60\n", "no line for layer 1"},
  };
  // The cases share one folder, so the two checks at the end also rely on the earlier cases having
  // left nothing. Neither the map nor the texture folder may appear, which means the whole
  // description has to be checked before the first write.
  for (const Case& c : cases) {
    const ToolRun run = pack(c.description);
    EXPECT_EQ(run.status, 1) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mFolder.path()) / "yard.map"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mFolder.path()) / "tex"));
  }
}

}  // namespace
