#pragma once
#include <cstdint>

#include "GE2D/Map/MapTile.h"

namespace CompressedMap {

const unsigned kBlockTiles = 16;
const uint16_t kEmptyBlock = 0xFFFF;

// A layer of a loaded map: its descriptor and where its tiles start in the
// reader's pool. Owns nothing.
class XCompressedMapData {
 public:
  virtual ~XCompressedMapData() = default;
  XLayerDesc mDesc;
  MapTile* mTiles = nullptr;
};

// Full arrangement: width x height tiles, row after row.
class XOrigArrangeMapData : public XCompressedMapData {
 public:
  // Copies up to `count` tiles of row y from column x, cut at the row's end;
  // nothing outside the layer.
  void getData(void* out, unsigned x, unsigned y, unsigned count) const;
};

// Standard arrangement: rows cut into blocks of 16 tiles, one index entry per
// block, empty blocks not stored.
class XStandardArrangeCompressData : public XCompressedMapData {
 public:
  // The 16 tiles of the block holding tile `index` (row x width + column);
  // null for an empty block or an index outside the layer.
  const MapTile* getDataBlock(int index) const;
  // `count` blocks of row y from column x on, one every 16 columns; a block
  // outside the layer or empty is written as 16 empty tiles.
  void getDataBlock(void* out, int x, int y, unsigned count) const;

  uint16_t* mBlockIndex = nullptr;
};

}  // namespace CompressedMap
