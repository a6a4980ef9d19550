/*
 * Reads tiles out of a layer, straight from the pool for the full arrangement and through the
 * block index for the standard one.
 */
#include "GE2D/Map/XCompressedMapData.h"

#include <algorithm>
#include <cstring>

namespace CompressedMap {

void XOrigArrangeMapData::getData(void* out, unsigned x, unsigned y, unsigned count) const {
  // Returns with out untouched, so the caller cannot tell this from a copy by the result.
  if (!mTiles || y >= mDesc.height || x >= mDesc.width) return;
  const unsigned n = std::min(count, mDesc.width - x);
  std::memcpy(out, mTiles + static_cast<size_t>(y) * mDesc.width + x, n * sizeof(MapTile));
}

const MapTile* XStandardArrangeCompressData::getDataBlock(int index) const {
  if (!mTiles || !mBlockIndex || index < 0 || static_cast<unsigned>(index) >= unsigned(mDesc.width) * mDesc.height)
    return nullptr;
  // In a layer 32 wide, index 35 uses entry 2; an entry of 5 gives tiles 80 to 95, counted from
  // the layer's start.
  const uint16_t entry = mBlockIndex[static_cast<unsigned>(index) / kBlockTiles];
  return entry == kEmptyBlock ? nullptr : mTiles + static_cast<size_t>(entry) * kBlockTiles;
}

void XStandardArrangeCompressData::getDataBlock(void* out, int x, int y, unsigned count) const {
  auto* to = static_cast<MapTile*>(out);
  for (unsigned i = 0; i < count; ++i, x += kBlockTiles, to += kBlockTiles) {
    const MapTile* block = nullptr;
    // Columns are tested here because an x past the row's end would still give a valid index, that
    // of the next row.
    if (x >= 0 && y >= 0 && x < mDesc.width && y < mDesc.height) block = getDataBlock(y * mDesc.width + x);
    if (block)
      std::memcpy(to, block, kBlockTiles * sizeof(MapTile));
    else
      std::fill(to, to + kBlockTiles, MapTile());
  }
}

}  // namespace CompressedMap
