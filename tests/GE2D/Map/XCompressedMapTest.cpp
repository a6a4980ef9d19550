/*
 * Checks the reading of packed map files and the conversion of single layers to and from their
 * packed forms. The loader tests build a small map in memory with MapFileWriter, write it to a
 * temporary folder and load it into the fixture's map object, so a second load in one test also
 * covers the replacing of the first. Good files are read back tile by tile, while files with one
 * thing damaged must leave the object empty. The compresser tests need no file: they pack a Layer
 * into buffers owned by the test, look at the index and tiles, then unpack and compare.
 */
#include "GE2D/Map/XCompressedMap.h"

#include <gtest/gtest.h>

#include <functional>

#include "GE2D/Map/XMapCompresser.h"
#include "../../Base/ScopedTempFolder.h"
#include "MapFileWriter.h"

using namespace CompressedMap;

namespace {

bool sameTile(const MapTile& a, const MapTile& b) {
  return a.tile == b.tile && a.texture == b.texture && a.flags == b.flags && a.extra == b.extra;
}

// Layer 0: full, 2 x 2 tiles at pool position 0. Layer 1: standard, 32 x 2,
// index from entry 1: row 0 holds block 0 then an empty block, row 1 an
// empty block then block 0 again. Its tiles start at pool position 4.
MapFileWriter twoLayerMap() {
  MapFileWriter m;
  m.layers.push_back(descOf(eArrangeFull, 2, 2, 0, 0, 7));
  m.layers.back().scrollPercentX = 50;
  m.layers.back().textureFolder = 3;
  m.layers.push_back(descOf(eArrangeStandard, 32, 2, 1, 4, -2));
  // Entry 0 is filler that belongs to no layer. Layer 1 has 32 / 16 = 2 entries per row, so its
  // four entries are 1 to 4. A block number counts from the layer's own tile position: block 0 is
  // pool tiles 4 to 19.
  m.index = {0xFFFF, 0, 0xFFFF, 0xFFFF, 0};
  for (int i = 0; i < 4; ++i) m.tiles.push_back(tileOf(uint8_t(i), 1));
  // The pool now holds 4 + 16 = 20 tiles and ends exactly with block 0, so a layer or block placed
  // any further overruns it.
  for (int i = 0; i < 16; ++i) m.tiles.push_back(tileOf(uint8_t(100 + i), 2, 0x20));
  m.anims.push_back({2, 8, 0x103, 0.5f, 0.25f});
  return m;
}

class CompressedMapTest : public ::testing::Test {
 protected:
  void load(const std::string& bytes) { mMap.load(mFolder.write("level.map", bytes).c_str()); }
  // Goes through every possible layer slot, not just the two used here, so a layer left over from
  // an earlier load is noticed.
  bool empty() const {
    for (unsigned i = 0; i < XCompressedMap::kMaxLayers; ++i)
      if (mMap.getLayerData(i)) return false;
    return mMap.mTileCount == 0 && mMap.mBlockIndexCount == 0 && mMap.getTexAnimCount() == 0;
  }
  // A valid map with no layers is empty as well but keeps its header, so the cleared length field
  // is what tells a refusal from it.
  bool refused() const { return empty() && mMap.mHeader[1] == 0; }
  ScopedTempFolder mFolder;
  XCompressedMap mMap;
};

}  // namespace

TEST_F(CompressedMapTest, LoadsLayersOfBothArrangementsAndTheAnimations) {
  load(twoLayerMap().file());
  auto* full = dynamic_cast<XOrigArrangeMapData*>(mMap.getLayerData(0));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->mDesc.scrollPercentX, 50);
  EXPECT_EQ(full->mDesc.textureFolder, 3);
  EXPECT_EQ(full->mDesc.depth, 7);
  MapTile row[3] = {tileOf(9, 9), tileOf(9, 9), tileOf(9, 9)};
  // Asks for three tiles from column 1, row 1. The layer is 2 wide, so one tile is copied, number
  // 1 * 2 + 1 = 3, and the rest of the buffer keeps its 9s.
  full->getData(row, 1, 1, 3);
  EXPECT_EQ(row[0].tile, 3) << "row 1, column 1";
  EXPECT_EQ(row[1].tile, 9) << "cut at the end of the row";
  full->getData(row, 0, 2, 1);
  EXPECT_EQ(row[0].tile, 3) << "nothing below the last row";

  auto* standard = dynamic_cast<XStandardArrangeCompressData*>(mMap.getLayerData(1));
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->mDesc.depth, -2);
  // The argument counts tiles row by row, and the result is the first tile of the block around it:
  // 5 / 16 gives entry 0, hence tile 100 and not 105. Likewise 20 falls in the empty second entry,
  // and 48 in the fourth, which names block 0 again.
  ASSERT_NE(standard->getDataBlock(5), nullptr);
  EXPECT_EQ(standard->getDataBlock(5)->tile, 100);
  EXPECT_EQ(standard->getDataBlock(20), nullptr) << "entry 0xFFFF";
  EXPECT_EQ(standard->getDataBlock(48), standard->getDataBlock(0)) << "two entries naming one block";
  EXPECT_EQ(standard->getDataBlock(64), nullptr) << "past the layer";
  EXPECT_EQ(standard->getDataBlock(-1), nullptr);

  MapTile blocks[48];
  // The 9s show that empty and outside blocks are overwritten with default tiles, unlike the full
  // layer's getData, which leaves what it cannot fill.
  for (MapTile& t : blocks) t = tileOf(9, 9);
  standard->getDataBlock(blocks, 0, 0, 3);
  EXPECT_EQ(blocks[15].tile, 115);
  EXPECT_TRUE(sameTile(blocks[16], MapTile())) << "empty block";
  EXPECT_TRUE(sameTile(blocks[47], MapTile())) << "outside the layer";
  EXPECT_EQ(mMap.getLayerData(2), nullptr);

  ASSERT_EQ(mMap.getTexAnimCount(), 1u);
  EXPECT_EQ(mMap.getTexAnims()[0].texture, 2u);
  EXPECT_EQ(mMap.getTexAnims()[0].flags, 8);
  EXPECT_EQ(mMap.getTexAnims()[0].frameCount & 0xFF, 3u);
  EXPECT_EQ(mMap.getTexAnims()[0].scrollSpeed, 0.5f);
  EXPECT_EQ(mMap.getTexAnims()[0].frameTime, 0.25f);

  MapFileWriter none;
  load(none.file());
  EXPECT_TRUE(empty()) << "zero layers load and a second load discards the first";
  EXPECT_NE(mMap.mHeader[1], 0u);
}

TEST_F(CompressedMapTest, BrokenFilesAreRefusedWhole) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  };
  const Case cases[] = {
      {"length field one byte off", [] { return twoLayerMap().file(0, 1); }},
      {"a file of 28 bytes", [] { return std::string(28, '\0'); }},
      {"a file of 3 bytes", [] { return std::string(3, '\1'); }},
      {"seven layers",
       [] {
         MapFileWriter m = twoLayerMap();
         m.layerCountOverride = 7;
         return m.file();
       }},
      {"an unknown arrangement",
       [] {
         MapFileWriter m = twoLayerMap();
         m.layers[1].arrangement = 2;
         return m.file();
       }},
      {"a full layer beyond the pool",
       [] {
         MapFileWriter m = twoLayerMap();
         // Tiles 18 to 21 are asked of a pool of 20.
         m.layers[0].tilePos = 18;
         return m.file();
       }},
      {"a block beyond the pool",
       [] {
         MapFileWriter m = twoLayerMap();
         // Block 1 would start at pool position 4 + 16 = 20, just past the last tile.
         m.index[4] = 1;
         return m.file();
       }},
      {"an index beyond the block index",
       [] {
         MapFileWriter m = twoLayerMap();
         // Entries 2 to 5 are asked of an index that has five, 0 to 4.
         m.layers[1].blockIndexPos = 2;
         return m.file();
       }},
      {"a standard width that is no multiple of 16",
       [] {
         MapFileWriter m = twoLayerMap();
         m.layers[1].width = 31;
         return m.file();
       }},
      {"a body shorter than announced", [] { return twoLayerMap().file(-8); }},
      {"a body announced far beyond the stream", [] { return twoLayerMap().file(0x7FFFFFFF); }},
      {"a stream that is no zlib stream",
       [] {
         std::string file = twoLayerMap().file();
         // Overwrites the compressed part alone. The 24 header bytes and the 4 closing bytes stay,
         // so the lengths still agree and the failure has to come from unpacking.
         for (size_t i = 24; i < file.size() - 4; ++i) file[i] = char(0x55);
         return file;
       }},
  };
  for (const Case& c : cases) {
    // A good map is loaded before each case, so a refusal has to clear existing layers and not
    // merely add none.
    load(twoLayerMap().file());
    ASSERT_NE(mMap.getLayerData(1), nullptr);
    load(c.bytes());
    EXPECT_TRUE(refused()) << c.what;
  }
  mMap.load((mFolder / "absent.map").c_str());
  EXPECT_TRUE(refused());
  mMap.load(nullptr);
  EXPECT_TRUE(refused());
}

TEST_F(CompressedMapTest, AnimationCountBeyondTheBodyIsRefused) {
  MapFileWriter m = twoLayerMap();
  std::string body = m.body();
  // Patch the record count (after the tables) to claim a thousand records.
  const size_t countAt = body.size() - 4 - 20;
  // The body ends in the 4-byte count and one record of 20 bytes. The low bytes E8 03 make the
  // count 0x03E8 = 1000.
  body[countAt] = char(0xE8), body[countAt + 1] = char(0x03);
  const std::string stream = MapFileWriter::deflate(body);
  ByteWriter w;
  // The header is written by hand around the patched body: the file length, the unpacked length
  // with 28 bytes for header and tail, then the index, tile and layer counts. With these all
  // correct, the record count is the one thing wrong.
  w.u32(0).u32(uint32_t(24 + stream.size() + 4)).u32(uint32_t(body.size() + 28));
  w.u32(uint32_t(m.index.size())).u32(uint32_t(m.tiles.size())).u32(2).text(stream).u32(0);
  load(w.bytes());
  EXPECT_TRUE(refused());
}

TEST(MapCompresserTest, StandardCompressionRoundsTheWidthAndStoresOnlyPresentBlocks) {
  Layer layer;
  layer.desc = descOf(eArrangeFull, 20, 2, 0, 0);
  layer.resize(2);
  layer.row(0)[3] = tileOf(1, 1);
  // The width of 20 is rounded up to 32, so this tile at column 19 falls in the row's second
  // block, whose last 12 columns are padding.
  layer.row(0)[19] = tileOf(2, 0, 0, 5);  // byte 3 alone makes a block present
  layer.row(1)[4] = tileOf(3, 0, 0x20);   // flags alone do not
  layer.row(1)[25] = tileOf(4, 4);        // beyond the layer's own width: ignored

  XStandardArrangeCompressData data;
  uint16_t index[8];
  MapTile tiles[64];
  int indexCount = -1, tileCount = -1;
  XStandardArrangeMapCompresser standard;
  // The result is the number of tiles stored: two present blocks of 16. Row 1 stores none, since
  // neither a tile number nor flags make a block present.
  EXPECT_EQ(standard.compress(&data, layer, index, tiles, indexCount, tileCount), 32);
  EXPECT_EQ(data.mDesc.width, 32);
  EXPECT_EQ(data.mDesc.arrangement, eArrangeStandard);
  EXPECT_EQ(indexCount, 4) << "two entries per row";
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 1);
  EXPECT_EQ(index[2], 0xFFFF);
  EXPECT_EQ(index[3], 0xFFFF);
  EXPECT_EQ(tiles[16 + 3].extra, 5) << "column 19 is tile 3 of the second block";
  for (int i = 16 + 4; i < 32; ++i) EXPECT_TRUE(sameTile(tiles[i], MapTile())) << i;

  Layer back;
  EXPECT_EQ(standard.unCompress(&data, back), 1);
  EXPECT_EQ(back.desc.width, 32);
  // The tile at column 4 of row 1 comes back as a default one because its block was never stored.
  // This packing loses tiles that have neither a texture nor an extra byte.
  for (unsigned y = 0; y < 2; ++y)
    for (unsigned x = 0; x < 20; ++x)
      EXPECT_TRUE(sameTile(back.row(y)[x], y == 1 && x == 4 ? MapTile() : layer.row(y)[x])) << x << ", " << y;
  EXPECT_EQ(standard.compress(nullptr, layer, index, tiles, indexCount, tileCount), 0);
  XOrigArrangeMapData wrongKind;
  EXPECT_EQ(standard.unCompress(&wrongKind, back), 0);
}

TEST(MapCompresserTest, FullCompressionRoundTrips) {
  Layer layer;
  layer.desc = descOf(eArrangeStandard, 3, 2, 0, 0, 4);
  layer.resize(2);
  for (unsigned y = 0; y < 2; ++y)
    for (unsigned x = 0; x < 3; ++x) layer.row(y)[x] = tileOf(uint8_t(10 * y + x), 1, 0x80);
  XOrigArrangeMapData data;
  MapTile tiles[6];
  int indexCount = -1, tileCount = -1;
  XOrigArrangeMapCompresser full;
  // No index buffer is passed, as the full arrangement has no blocks; the width of 3 also stays as
  // it is. Tile 4 is row 1, column 1, with the value 10 + 1 = 11.
  EXPECT_EQ(full.compress(&data, layer, nullptr, tiles, indexCount, tileCount), 6);
  EXPECT_EQ(indexCount, 0);
  EXPECT_EQ(data.mDesc.arrangement, eArrangeFull);
  EXPECT_EQ(tiles[4].tile, 11);
  Layer back;
  EXPECT_EQ(full.unCompress(&data, back), 1);
  EXPECT_EQ(back.desc.depth, 4);
  for (unsigned y = 0; y < 2; ++y)
    for (unsigned x = 0; x < 3; ++x) EXPECT_TRUE(sameTile(back.row(y)[x], layer.row(y)[x])) << x << ", " << y;

  Layer wide;
  wide.desc = descOf(eArrangeFull, 1601, 1, 0, 0);
  wide.resize(1);
  // The buffer holds 6 tiles, so the refusal must come before any tile is written.
  EXPECT_EQ(full.compress(&data, wide, nullptr, tiles, indexCount, tileCount), 0);
}
