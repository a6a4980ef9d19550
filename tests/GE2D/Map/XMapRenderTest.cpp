/*
 * Checks how a map is drawn, scrolled, animated and refused, by rendering small built maps and
 * reading pixels back. MapBuilder turns tiles set by layer, column and row into the bytes of a map
 * file; the fixture writes them beside a small texture folder, loads them and draws, and Frame
 * samples the result. The texture path is a static of XMap, so the fixture points it at its
 * temporary folder before a load and resets it afterwards. Tiles cover 16 x 16 pixels: in an
 * unscrolled view column 2, row 1 spans x 32 to 47 and y 16 to 31. Some tests also read the depth
 * grid, where that tile's cell is rows[2][3], one further in both directions.
 */
#include "GE2D/Map/XMap.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/Map/XBackgroundMapData.h"
#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TDepthGrid.h"
#include "../../Base/ScopedTempFolder.h"
#include "../../RenderSystem/RenderTestSupport.h"
#include "MapFileWriter.h"
#include "MapFrame.h"

using namespace CompressedMap;
using Box = tMath::tAABB<float, 2>;

namespace {

struct Texel {
  uint8_t r, g, b, a;
};
const Texel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255},
    kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};

// A 32-bit TGA stored top row first.
std::string tga(unsigned width, unsigned height, Texel (*at)(unsigned x, unsigned y)) {
  ByteWriter w;
  // Type 2 is uncompressed true colour. The nine zeros cover the colour map fields and the origin,
  // and 0x28 means 8 alpha bits with the first row at the top; without that bit the picture would
  // be read upside down.
  w.u8(0).u8(0).u8(2).zeros(9).u16(uint16_t(width)).u16(uint16_t(height)).u8(32).u8(0x28);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      const Texel t = at(x, y);
      // TGA stores the channels as blue, green, red, alpha.
      w.u8(t.b).u8(t.g).u8(t.r).u8(t.a);
    }
  return w.bytes();
}

// Cell 0 in quarters: red, blue over white, magenta; cell 1 green.
Texel cellsTexel(unsigned x, unsigned y) {
  if (x >= 16) return kGreen;
  if (y < 8) return x < 8 ? kRed : kBlue;
  return x < 8 ? kWhite : kMagenta;
}
Texel clearTexel(unsigned, unsigned) { return kClear; }

// Builds a name list: four magic bytes, the number of names, then each name as its length, its
// characters and a closing zero that the length does not count. The magic can be replaced to make
// a broken list.
std::string textureList(const std::vector<std::string>& names, const char* magic = "LNTM") {
  ByteWriter w;
  w.text(std::string(magic, 4)).u32(uint32_t(names.size()));
  for (const std::string& n : names) w.u32(uint32_t(n.size())).text(n).u8(0);
  return w.bytes();
}

// Six layers over a 32 x 17 tile map: the background (full) and five
// standard layers of depths 10 to 50, each with its own run of blocks.
struct MapBuilder {
  // Only the animation records of this writer reach the result. bytes() fills a fresh writer, so
  // layers or tiles added here would be lost.
  MapFileWriter file;
  std::vector<std::vector<MapTile>> standard{5, std::vector<MapTile>(32 * 17)};
  std::vector<MapTile> background = std::vector<MapTile>(32 * 17);
  uint8_t folder = 3;
  // Horizontal and vertical scroll percentages of file layers 1 to 5. File layer 4 is the odd one,
  // following the camera at half speed sideways.
  uint8_t scroll[5][2] = {{100, 100}, {100, 100}, {100, 100}, {50, 100}, {100, 100}};

  std::string bytes() {
    MapFileWriter m;
    m.layers.push_back(descOf(eArrangeFull, 32, 17, 0, 0, 60));
    m.tiles = background;
    for (int i = 0; i < 5; ++i) {
      XLayerDesc d =
          descOf(eArrangeStandard, 32, 17, uint32_t(m.index.size()), uint32_t(m.tiles.size()), int16_t(10 * (i + 1)));
      d.scrollPercentX = scroll[i][0];
      d.scrollPercentY = scroll[i][1];
      // The folder goes into file layer 2 alone, since that is the layer the map takes its texture
      // folder from.
      d.textureFolder = i == 1 ? folder : 0;
      m.layers.push_back(d);
      // Block numbers restart at 0 for each layer because they count from its own tile position. A
      // layer has 32 * 17 / 16 = 34 blocks, so file layer 1 starts at index entry 0 and tile 544,
      // and layer 2 at entry 34 and tile 1088.
      uint16_t stored = 0;
      for (unsigned k = 0; k < 32 * 17 / 16; ++k) {
        m.index.push_back(stored++);
        // Empty blocks are stored too, so a tile may be set anywhere without touching the index.
        for (unsigned t = 0; t < 16; ++t) m.tiles.push_back(standard[i][16 * k + t]);
      }
    }
    m.anims = file.anims;
    return m.file();
  }
  // Layer 0 is the background and 1 to 5 are the standard layers, the same numbers as in the file
  // and in mLayers. Set tiles before bytes() is called, as the result is a copy.
  MapTile& at(int layer, int column, int row) {
    return layer == 0 ? background[row * 32 + column] : standard[layer - 1][row * 32 + column];
  }
};

class XMapRenderTest : public ::testing::Test {
 protected:
  // The frame is begun before the render system is set up, and the texture path is set before a
  // test can load a map. The list names a third picture that is never written, which gives the
  // tests a texture slot that stays empty.
  void SetUp() override {
    beginTestFrame();
    RH_InitRenderSystem();
    std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "%s", (mFolder / "tex").c_str());
    mFolder.write("tex/03/cells.tga", tga(32, 16, cellsTexel));
    mFolder.write("tex/03/clear.tga", tga(16, 16, clearTexel));
    mFolder.write("tex/03/MapTextureNameList.mtext", textureList({"cells.udi", "clear.udi", "absent.udi"}));
  }
  // The path would otherwise go on naming this test's temporary folder in whatever runs next in
  // the process.
  void TearDown() override { std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "Data/MapTextures"); }

  int load(MapBuilder& builder) { return mMap.loadMapFile(mFolder.write("level.map", builder.bytes()).c_str()); }

  void drawFrame(const Box& view) { drawMapFrame(mMap, view); }

  ScopedTempFolder mFolder;
  XMap mMap;
  const Box kScreen{0, 0, 480, 272};
};

}  // namespace

TEST_F(XMapRenderTest, TilesDrawTheirCellMirroredAsFlagged) {
  MapBuilder b;
  // Texture numbers start at 1 for the first name in the list, while 0 means no texture. Three
  // names therefore give four entries in mTextures.
  b.at(1, 2, 1) = tileOf(0, 1);
  b.at(1, 4, 1) = tileOf(1, 1);
  b.at(2, 6, 1) = tileOf(0, 1, MapTile::kMirrorH);
  b.at(3, 8, 1) = tileOf(0, 1, MapTile::kMirrorH | MapTile::kMirrorV);
  b.at(0, 10, 1) = tileOf(0, 1, MapTile::kMirrorV);
  b.at(4, 12, 1) = tileOf(0, 3);  // a texture that did not load
  b.at(5, 14, 1) = tileOf(0, 9);  // past the list
  ASSERT_EQ(load(b), 1);
  ASSERT_EQ(mMap.mTextures.size(), 4u);
  EXPECT_EQ(mMap.mTextures[3].mTexture, nullptr);
  drawFrame(kScreen);
  Frame frame;
  // Pixel (36, 19) is 4 right and 3 down in the tile at (32, 16), in the red quarter. The other
  // samples work the same way: (99, 19) is 3 right in a mirrored tile, so it shows column 15 - 3 =
  // 12, which is blue.
  EXPECT_RGB(frame, 36, 19, 255, 0, 0);
  EXPECT_RGB(frame, 43, 19, 0, 0, 255);
  EXPECT_RGB(frame, 36, 28, 255, 255, 255);
  EXPECT_RGB(frame, 72, 24, 0, 255, 0);  // tile 1 is the texture's second cell
  EXPECT_RGB(frame, 99, 19, 0, 0, 255);  // mirrored horizontally
  EXPECT_RGB(frame, 108, 19, 255, 0, 0);
  EXPECT_RGB(frame, 131, 19, 255, 0, 255);    // mirrored both ways
  EXPECT_RGB(frame, 164, 19, 255, 255, 255);  // background mirrored vertically
  EXPECT_RGB(frame, 196, 24, 0, 0, 0);
  EXPECT_RGB(frame, 228, 24, 0, 0, 0);
  EXPECT_RGB(frame, 20, 24, 0, 0, 0);
}

// The game's textures sample their nearest texel and its camera stops
// anywhere between pixels: under every such view a row of tiles of cell 1
// (green) shows only green, never a column of cell 0 beside it in the
// texture, and a row of cell 0 never cell 1's green.
TEST_F(XMapRenderTest, AViewBetweenPixelsDrawsEachTileFromItsOwnCellOnly) {
  GLTextureManager& textures = gxGetTextureManager();
  const GLTexture::TextureParam kept = textures.GetDefaultParam();
  // Textures take the default parameters when they are loaded, so the nearest sampling is set
  // before the map's load and the old default is put back right after it.
  textures.SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
  MapBuilder b;
  for (int column = 2; column < 12; ++column) b.at(1, column, 2) = tileOf(1, 1), b.at(1, column, 4) = tileOf(0, 1);
  ASSERT_EQ(load(b), 1);
  textures.SetDefaultParam(kept);
  // Eighths are exact both in float and in 16.16 fixed point, so each offset reaches the
  // projection unrounded.
  for (const float dx : {0.25f, 0.5f, 0.75f, 0.125f, 0.375f, 0.625f, 0.875f}) {
    const Box view(dx, 0.5f, 480 + dx, 272.5f);
    beginTestFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The bottom is given as max.y and the top as min.y, so y grows downward as in the tile map.
    glOrthox(tMath::FloatToGLFixed(view.min.x), tMath::FloatToGLFixed(view.max.x), tMath::FloatToGLFixed(view.max.y),
             tMath::FloatToGLFixed(view.min.y), tMath::FloatToGLFixed(-1), tMath::FloatToGLFixed(1));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawMapLayers(mMap, view, view);
    Frame frame;
    const auto green = [&](int x, int y) {
      const Rgba p = frame.at(x, y);
      return p.r < 3 && p.g > 252 && p.b < 3;
    };
    int notGreen = 0, green0 = 0;
    // The tiles span x 32 to 192 and the view moves them by less than one pixel. Starting at 34
    // and stopping before 190 keeps the samples inside the row at every offset, so a wrong colour
    // can come only from the texture lookup.
    for (int x = 34; x < 190; ++x) {
      for (int y = 34; y < 46; ++y) notGreen += !green(x, y);
      for (int y = 66; y < 78; ++y) green0 += green(x, y);
    }
    EXPECT_EQ(0, notGreen) << "cell 1's row at " << dx;
    EXPECT_EQ(0, green0) << "cell 0's row at " << dx;
  }
}

// A camera carried beyond the int range, or to NaN, draws no tile and fills
// no depth cell; the same map on the screen's view draws again.
TEST_F(XMapRenderTest, AViewBeyondTheIntRangeOrNaNDrawsNothing) {
  MapBuilder b;
  b.at(1, 2, 1) = tileOf(0, 1, MapTile::kOpaque);
  ASSERT_EQ(load(b), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // At 1e28 a float cannot hold a difference of 480, so both sides of the box are the same number;
  // 3e9 is above the largest int, 2147483647. Turning such values into tile columns without a
  // check would be undefined.
  for (const Box& view : {Box(-1e28f, 0, -1e28f, 272), Box(3e9f, 0, 3e9f, 272), Box(0, 0, nan, 272)}) {
    // The screen's projection: the view's own would not fit an int.
    beginTestFrame();
    RH_Set2DMode(0, 0, 480, 272);
    drawMapLayers(mMap, view, kScreen);
    Frame frame;
    EXPECT_RGB(frame, 36, 19, 0, 0, 0);
    // 1000 is the value of a depth cell that nothing has filled. The tile is flagged opaque, so
    // had it been handled, the cell would hold its layer's depth of 10.
    EXPECT_EQ(TDepthBuf.rows[2][3], 1000);
  }
  drawFrame(kScreen);
  Frame frame;
  EXPECT_RGB(frame, 36, 19, 255, 0, 0);
  EXPECT_EQ(TDepthBuf.rows[2][3], 10) << "the tile's cell";
}

TEST_F(XMapRenderTest, TilesHiddenByNearerOpaqueCellsAreNotDrawnExceptAtTheScreenEdge) {
  MapBuilder b;
  // Nearer layer 1: clear texels but opaque in the depth grid, around
  // (11, 6) and along the left edge around (0, 6).
  for (int column : {0, 1, 10, 11, 12})
    for (int row = 5; row <= 7; ++row) b.at(1, column, row) = tileOf(0, 2, MapTile::kOpaque);
  // Three equal green tiles on a farther layer: one with all its surroundings covered, one at the
  // screen's left edge and one in the open. The cover is transparent, so green would show through
  // if the first were drawn.
  b.at(3, 11, 6) = tileOf(1, 1);
  b.at(3, 0, 6) = tileOf(1, 1);
  b.at(3, 20, 6) = tileOf(1, 1);
  ASSERT_EQ(load(b), 1);
  drawFrame(kScreen);
  Frame frame;
  // A tile is skipped when its own cell and the cells left, right, above and below it all hold a
  // nearer depth. Columns 10 to 12 and rows 5 to 7 provide all five for (11, 6), but nothing can
  // fill the cell left of column 0.
  EXPECT_RGB(frame, 184, 104, 0, 0, 0);  // own cell and four neighbours covered
  EXPECT_RGB(frame, 8, 104, 0, 255, 0);  // the left neighbour of the first cell does not count
  EXPECT_RGB(frame, 328, 104, 0, 255, 0);
  EXPECT_EQ(TDepthBuf.rows[7][12], 10) << "cell (11, 6) holds the nearer depth";
  EXPECT_EQ(TDepthBuf.rows[7][21], 1000) << "a tile without the opaque flag writes nothing";
}

TEST_F(XMapRenderTest, LayersScrollByTheirFactorsAndLockAfterStop) {
  MapBuilder b;
  b.at(5, 20, 2) = tileOf(1, 1);  // fixed layer, depth 50
  b.at(4, 22, 4) = tileOf(1, 1);  // half horizontal speed, depth 40
  ASSERT_EQ(load(b), 1);
  EXPECT_EQ(mMap.mLayers[4]->mParallax, 1);
  EXPECT_FLOAT_EQ(mMap.mLayers[4]->mScrollFactor.x, 0.5f);
  EXPECT_EQ(mMap.mLayers[5]->mParallax, 0);
  // The first frame gives the layers their starting view and switches the map to parallax. Later
  // frames move each layer from there by the camera's step times its factor.
  drawFrame(kScreen);
  EXPECT_EQ(mMap.mScrollMode, XMap::kScrollParallax);

  const Box moved(32, 0, 512, 272);
  drawFrame(moved);
  // The camera moved 32 to the right: layer 4 follows by 32 * 0.5 = 16, and layer 5 by the full
  // 32.
  EXPECT_FLOAT_EQ(mMap.mLayers[4]->mView.min.x, 16);
  EXPECT_FLOAT_EQ(mMap.mLayers[5]->mView.min.x, 32);
  {
    Frame frame;
    EXPECT_RGB(frame, 320 - 32 + 8, 40, 0, 255, 0);  // the fixed layer moved with the camera
    EXPECT_RGB(frame, 352 - 16 + 8, 72, 0, 255, 0);  // the slow layer moved half as far
    // This is where layer 4's tile would be had it moved the full 32 pixels; at half speed it
    // starts at x = 336, so x = 324 is empty.
    EXPECT_RGB(frame, 352 - 32 + 4, 72, 0, 0, 0);
  }
  mMap.setScrollMode(XMap::kScrollLocked);
  drawFrame(Box(64, 0, 544, 272));
  drawFrame(Box(96, 0, 576, 272));
  EXPECT_FLOAT_EQ(mMap.mLayers[4]->mView.min.x, 96) << "locked: every layer on the camera's view";
  EXPECT_EQ(mMap.mScrollMode, XMap::kScrollLocked);
  {
    Frame frame;
    EXPECT_RGB(frame, 352 - 96 + 8, 72, 0, 255, 0);
  }
  mMap.setScrollMode(XMap::kScrollResync);
  drawFrame(Box(128, 0, 608, 272));
  drawFrame(Box(160, 0, 640, 272));
  // The frame at 128 puts the layer back on the camera, and the step to 160 adds 32 * 0.5 = 16,
  // which gives 144.
  EXPECT_FLOAT_EQ(mMap.mLayers[4]->mView.min.x, 144) << "restarted from the camera's view";
}

TEST_F(XMapRenderTest, LayerDepthsAndParameters) {
  MapBuilder b;
  ASSERT_EQ(load(b), 1);
  for (int i = 0; i < 6; ++i) {
    const XRenderParams params = mMap.mLayers[i]->getRenderParams();
    EXPECT_EQ(params.mVisible, 1);
    EXPECT_EQ(params.mDepth, i == 0 ? 60 : 10 * i) << i;
    // The box spans the whole float range, so a test of it against the view cannot drop a layer;
    // which tiles are visible is settled while drawing.
    EXPECT_EQ(params.mBox.min.x, -FLT_MAX);
    EXPECT_EQ(params.mBox.max.y, FLT_MAX);
  }
  XRenderAbleController collector;
  mMap.getRenderAble(collector);
  ASSERT_EQ(collector.mItems.size(), 6u);
  EXPECT_EQ(collector.mItems[0], mMap.mLayers[0]);
}

TEST_F(XMapRenderTest, MissingOrBrokenTextureListsLoadTheMapAndDrawNothing) {
  MapBuilder b;
  b.at(1, 2, 1) = tileOf(0, 1);
  // Folder 4 has no name list. The map still loads and its tiles are kept, but without textures
  // they draw nothing.
  b.folder = 4;
  testing::internal::CaptureStdout();
  ASSERT_EQ(load(b), 1);
  const std::string traced = testing::internal::GetCapturedStdout();
  EXPECT_NE(traced.find("No texture name list file found!"), std::string::npos);
  EXPECT_NE(traced.find("Load map texture failed"), std::string::npos);
  drawFrame(kScreen);
  {
    Frame frame;
    EXPECT_RGB(frame, 36, 19, 0, 0, 0);
  }

  const struct {
    const char* what;
    std::string list;
  } broken[] = {
      {"no names", textureList({})},
      {"another magic", textureList({"cells.udi"}, "MTNL")},
      {"a name too long", textureList({std::string(32, 'n') + ".udi"})},
      {"a name too short", textureList({"abc"})},
      {"cut short", textureList({"cells.udi"}).substr(0, 14)},
      {"too many names",
       [] {
         std::string list = textureList({"cells.udi"});
         // Byte 4 is the low byte of the count, so the list claims 101 names while holding one.
         list[4] = char(101);
         return list;
       }()},
  };
  for (const auto& c : broken) {
    mFolder.write("tex/05/MapTextureNameList.mtext", c.list);
    EXPECT_EQ(mMap.loadSourceRes(5), 0) << c.what;
    // Entry 0, the one for no texture, is always left, so a failed load shrinks the list to 1 and
    // not to 0.
    EXPECT_EQ(mMap.mTextures.size(), 1u) << c.what;
  }
}

// The launcher decodes a map's pictures while its game's intro shows: the
// files listed are those the map's load takes.
TEST_F(XMapRenderTest, AMapsTextureFilesAreTheOnesItsLoadTakes) {
  MapBuilder b;
  const std::string map = mFolder.write("level.map", b.bytes());
  const std::string tex = mFolder / "tex";
  const std::vector<std::string> files = XMap::textureFiles(map.c_str(), tex.c_str());
  // The names end in .udi in the list but the files are .tga. The absent picture is listed too:
  // the list follows the names and does not look for the files.
  ASSERT_EQ(files, (std::vector<std::string>{tex + "/03/cells.tga", tex + "/03/clear.tga", tex + "/03/absent.tga"}));
  ASSERT_EQ(load(b), 1);
  ASSERT_EQ(mMap.mTextures.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_NE(mMap.mTextures[i + 1].mTexture, nullptr) << files[i];
    // File i belongs to texture i + 1, because slot 0 is taken by no texture.
    EXPECT_EQ(mMap.mTextures[i + 1].mTexture->FilePath(), files[i]);
  }
  b.folder = 4;
  EXPECT_TRUE(XMap::textureFiles(mFolder.write("nolist.map", b.bytes()).c_str(), tex.c_str()).empty());
  EXPECT_TRUE(XMap::textureFiles((mFolder / "absent.map").c_str(), tex.c_str()).empty());
}

TEST_F(XMapRenderTest, MapsWithoutTheirLayersAreRefused) {
  MapFileWriter twoLayers;
  // These two layers are consistent in themselves: the full one takes tiles 0 to 15 and the
  // standard one block 0 from tile 16. The refusal is due to the layers that are not there.
  twoLayers.layers.push_back(descOf(eArrangeFull, 16, 1, 0, 0));
  twoLayers.layers.push_back(descOf(eArrangeStandard, 16, 1, 0, 16));
  twoLayers.index = {0};
  twoLayers.tiles.resize(32);
  EXPECT_EQ(mMap.loadMapFile(mFolder.write("two.map", twoLayers.file()).c_str()), 0) << "no file layer 2";
  EXPECT_EQ(mMap.loadMapFile((mFolder / "absent.map").c_str()), 0);

  MapBuilder b;
  ASSERT_EQ(load(b), 1);
  // The background in the standard arrangement cannot bind.
  MapFileWriter swapped;
  swapped.layers.push_back(descOf(eArrangeStandard, 16, 1, 0, 0));
  // All six layers share one index entry and one block, and file layer 2 names a folder whose
  // textures load, so the background's arrangement is the one thing left to refuse.
  for (int i = 0; i < 5; ++i) swapped.layers.push_back(descOf(eArrangeStandard, 16, 1, 0, 0));
  swapped.layers[2].textureFolder = 3;
  swapped.index = {0};
  swapped.tiles.resize(16);
  EXPECT_EQ(mMap.loadMapFile(mFolder.write("swapped.map", swapped.file()).c_str()), 0);
}

TEST_F(XMapRenderTest, TextureAnimationsFlipFramesAndScroll) {
  MapBuilder b;
  // Of 0x203 the low byte, 3, is the number of frames, so texture 1 runs through textures 1, 2 and
  // 3.
  b.file.anims.push_back({1, GLTextureEx::kAnimFrames, 0x203, 0.5f, 0.1f});
  b.file.anims.push_back({2, GLTextureEx::kAnimScrollU, 1, 0.5f, 0.2f});
  b.file.anims.push_back({40, GLTextureEx::kAnimFrames, 2, 0.5f, 0.2f});  // past the list: ignored
  ASSERT_EQ(load(b), 1);
  ASSERT_EQ(mMap.mTextures.size(), 4u);
  EXPECT_EQ(mMap.mCompressedMap.getTexAnimCount(), 0u) << "the records are taken over";
  EXPECT_EQ(mMap.mTextures[1].mFrameCount, 3);
  EXPECT_EQ(mMap.mTextures[1].mFrameTime, 0.1f);
  EXPECT_EQ(mMap.mTextures[3].mAnimFlags, GLTextureEx::kAnimNone);

  mMap.update(0.25f);
  // The frame follows from the total time: 0.25 / 0.1 gives step 2, hence 1 + 2 = 3. At 0.45 s it
  // is step 4, which is 1 after wrapping at 3 frames, hence 2.
  EXPECT_EQ(mMap.mTextures[1].mCurFrame, 3) << "two places after its own";
  EXPECT_FLOAT_EQ(mMap.mTextures[2].mScrollOffset, 0.125f);
  mMap.update(0.2f);
  EXPECT_EQ(mMap.mTextures[1].mCurFrame, 2) << "after 0.45 s one place after";
  mMap.update(1.8f);
  // 2.25 s in all at 0.5 per second is 1.125, and the whole part is dropped.
  EXPECT_NEAR(mMap.mTextures[2].mScrollOffset, 0.125f, 1e-4) << "wraps every 2 seconds";
  EXPECT_EQ(mMap.mTextures[0].mCurFrame, 0);

  // Frames running past the list, and a frame time of 0, stay inside it.
  mMap.mTextures[2].mAnimFlags = GLTextureEx::kAnimFrames;
  // 200 frames from texture 2 would run far past the four entries, so the frame has to stay within
  // 2 and 3. A frame time of 0 must not be divided by and leaves the texture on its own frame.
  mMap.mTextures[2].mFrameCount = 200;
  mMap.mTextures[2].mFrameTime = 0.1f;
  mMap.mTextures[3].mAnimFlags = GLTextureEx::kAnimFrames;
  mMap.mTextures[3].mFrameTime = 0;
  for (int i = 0; i < 30; ++i) {
    mMap.update(0.05f);
    EXPECT_GE(mMap.mTextures[2].mCurFrame, 2);
    EXPECT_LE(mMap.mTextures[2].mCurFrame, 3);
    EXPECT_EQ(mMap.mTextures[3].mCurFrame, 3);
  }
}

TEST_F(XMapRenderTest, ASingleTileIsRefusedOutsideTheList) {
  MapBuilder b;
  ASSERT_EQ(load(b), 1);
  beginTestFrame();
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  // Single tiles go through the shared batcher, so the calls stand between begin and end, and the
  // pixels are read after end.
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  mMap.renderMapTile(0, 0, 1, 1, 0, 0);
  mMap.renderMapTile(32, 0, 1, 0, 1, 0);
  mMap.renderMapTile(64, 0, 3, 0, 0, 0);
  mMap.renderMapTile(96, 0, 7, 0, 0, 0);
  // Tile numbers fit a byte in the map. If 256 were cut to a byte it would become tile 0 and show
  // colour here.
  mMap.renderMapTile(128, 0, 1, 256, 0, 0);
  batcher.end();
  Frame frame;
  EXPECT_RGB(frame, 8, 8, 0, 255, 0);
  EXPECT_RGB(frame, 36, 4, 0, 0, 255);
  EXPECT_RGB(frame, 72, 8, 0, 0, 0);
  EXPECT_RGB(frame, 104, 8, 0, 0, 0);
  EXPECT_RGB(frame, 136, 8, 0, 0, 0);
}
