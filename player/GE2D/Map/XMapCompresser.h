#pragma once
#include <cstdint>

#include "GE2D/Map/MapTile.h"
#include "GE2D/Map/XCompressedMapData.h"

namespace CompressedMap {

// Converts between a full layer in memory and its stored form, for a map
// writer; the player only reads maps.
class XMapCompresser {
 public:
  virtual ~XMapCompresser() = default;
  // Fills the data object from the layer and writes its index entries and
  // tiles (the output arrays hold at least height x rounded width / 16
  // entries and height x rounded width tiles); returns the tiles written, 0
  // without a data object or for a layer wider than a Layer row.
  virtual int compress(XCompressedMapData* data, const Layer& layer, uint16_t* index, MapTile* tiles, int& indexCount,
                       int& tileCount) = 0;
  // Rebuilds the layer from the data; 1, or 0 without a data object.
  virtual int unCompress(XCompressedMapData* data, Layer& layer) = 0;
};

class XOrigArrangeMapCompresser : public XMapCompresser {
 public:
  int compress(XCompressedMapData* data, const Layer& layer, uint16_t* index, MapTile* tiles, int& indexCount,
               int& tileCount) override;
  int unCompress(XCompressedMapData* data, Layer& layer) override;
};

// Needs an XStandardArrangeCompressData.
class XStandardArrangeMapCompresser : public XMapCompresser {
 public:
  int compress(XCompressedMapData* data, const Layer& layer, uint16_t* index, MapTile* tiles, int& indexCount,
               int& tileCount) override;
  int unCompress(XCompressedMapData* data, Layer& layer) override;
};

}  // namespace CompressedMap
