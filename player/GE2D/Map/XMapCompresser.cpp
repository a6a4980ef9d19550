/*
 * Converts a tile layer between its full form in memory, with rows Layer::kRowStride tiles apart,
 * and two stored forms. One form keeps the tiles of the layer's width row after row; the other
 * cuts rows into blocks of kBlockTiles, stores the blocks with content and keeps an index entry
 * for each block. The compressing side writes into arrays the caller supplies and leaves the data
 * object pointing at them, so they must outlive its use.
 */
#include "GE2D/Map/XMapCompresser.h"

#include <algorithm>
#include <cstring>

namespace CompressedMap {

namespace {

// The tile number and flags do not count: a block where nothing else is set is stored as empty and
// comes back as default tiles.
bool hasContent(const MapTile& t) { return t.texture != 0 || t.extra != 0; }

// With blocks of 16, widths 1 and 16 give 16, 17 gives 32 and 0 stays 0.
unsigned roundedWidth(unsigned width) { return (width + kBlockTiles - 1) / kBlockTiles * kBlockTiles; }

}  // namespace

int XOrigArrangeMapCompresser::compress(XCompressedMapData* data, const Layer& layer, uint16_t*, MapTile* tiles,
                                        int& indexCount, int& tileCount) {
  if (!data || layer.desc.width > Layer::kRowStride ||
      layer.tiles.size() < size_t(layer.desc.height) * Layer::kRowStride)
    return 0;
  data->mDesc = layer.desc;
  data->mDesc.arrangement = eArrangeFull;
  data->mTiles = tiles;
  const unsigned w = layer.desc.width;
  indexCount = 0;
  tileCount = static_cast<int>(w * layer.desc.height);
  // Drops the unused end of each row: at width 20, row 3 starts at stored tile 60.
  for (unsigned y = 0; y < layer.desc.height; ++y) std::memcpy(tiles + y * w, layer.row(y), w * sizeof(MapTile));
  return tileCount;
}

int XOrigArrangeMapCompresser::unCompress(XCompressedMapData* data, Layer& layer) {
  if (!data) return 0;
  layer.desc = data->mDesc;
  const unsigned w = std::min<unsigned>(data->mDesc.width, Layer::kRowStride);
  layer.resize(data->mDesc.height);
  // The source advances by the full stored width even when the copy is cut to kRowStride, which
  // keeps the rows aligned.
  for (unsigned y = 0; y < data->mDesc.height; ++y)
    std::memcpy(layer.row(y), data->mTiles + size_t(y) * data->mDesc.width, w * sizeof(MapTile));
  return 1;
}

// A row 20 tiles wide is padded to 32 and takes two index entries. If its first block has content
// and its second is empty, the entries are 0 and kEmptyBlock, and the next block with content gets
// 1. A layer without content returns 0 as well, with its index filled.
int XStandardArrangeMapCompresser::compress(XCompressedMapData* base, const Layer& layer, uint16_t* index,
                                            MapTile* tiles, int& indexCount, int& tileCount) {
  auto* data = dynamic_cast<XStandardArrangeCompressData*>(base);
  if (!data || layer.desc.width > Layer::kRowStride ||
      layer.tiles.size() < size_t(layer.desc.height) * Layer::kRowStride)
    return 0;
  const unsigned w = layer.desc.width;
  const unsigned rounded = roundedWidth(w);
  data->mDesc = layer.desc;
  data->mDesc.arrangement = eArrangeStandard;
  // The padded width is what gets stored, so unCompress returns a layer of 32 columns for one of
  // 20.
  data->mDesc.width = static_cast<uint16_t>(rounded);
  data->mTiles = tiles;
  data->mBlockIndex = index;
  indexCount = 0;
  tileCount = 0;
  for (unsigned y = 0; y < layer.desc.height; ++y) {
    const MapTile* row = layer.row(y);
    for (unsigned x0 = 0; x0 < rounded; x0 += kBlockTiles) {
      const unsigned end = std::min(x0 + kBlockTiles, w);
      const bool present = std::any_of(row + x0, row + end, hasContent);
      if (!present) {
        index[indexCount++] = kEmptyBlock;
        continue;
      }
      // Each stored block adds exactly kBlockTiles tiles, so the division has no remainder.
      index[indexCount++] = static_cast<uint16_t>(tileCount / kBlockTiles);
      // Columns past the real width are written as default tiles, not as whatever the row holds
      // there.
      for (unsigned x = x0; x < x0 + kBlockTiles; ++x) tiles[tileCount++] = x < w ? row[x] : MapTile();
    }
  }
  return tileCount;
}

int XStandardArrangeMapCompresser::unCompress(XCompressedMapData* base, Layer& layer) {
  auto* data = dynamic_cast<XStandardArrangeCompressData*>(base);
  if (!data) return 0;
  layer.desc = data->mDesc;
  layer.resize(data->mDesc.height);
  const unsigned rounded = std::min<unsigned>(roundedWidth(data->mDesc.width), Layer::kRowStride);
  size_t entry = 0;
  for (unsigned y = 0; y < data->mDesc.height; ++y) {
    MapTile* row = layer.row(y);
    for (unsigned x0 = 0; x0 < rounded; x0 += kBlockTiles) {
      // Entries are taken in the order compress wrote them, row by row; empty blocks use an entry
      // too.
      const uint16_t b = data->mBlockIndex[entry++];
      if (b == kEmptyBlock)
        std::fill(row + x0, row + x0 + kBlockTiles, MapTile());
      else
        std::memcpy(row + x0, data->mTiles + size_t(b) * kBlockTiles, kBlockTiles * sizeof(MapTile));
    }
  }
  return 1;
}

}  // namespace CompressedMap
