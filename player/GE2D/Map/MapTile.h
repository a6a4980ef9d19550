#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One tile of a map layer, the same four bytes in the file and in memory;
// all zero is the empty tile.
struct MapTile {
  // Flag bits.
  static constexpr uint8_t kOpaque = 0x20;  // hides what lies behind it
  static constexpr uint8_t kMirrorV = 0x40;
  static constexpr uint8_t kMirrorH = 0x80;

  uint8_t tile = 0;     // cell inside the texture, row by row
  uint8_t texture = 0;  // index into the map's texture list; 0 is no tile
  uint8_t flags = 0;
  uint8_t extra = 0;  // not read by the player; a writer counts it as content
};

namespace CompressedMap {

enum eArrangement : uint8_t { eArrangeFull = 0, eArrangeStandard = 1 };

// The 20-byte layer descriptor of the map file.
struct XLayerDesc {
  static constexpr unsigned kSize = 20;
  uint8_t scrollPercentX = 100;  // 100: moves with the camera
  uint8_t scrollPercentY = 100;
  uint8_t unused2 = 0;
  uint8_t unused3 = 0;
  uint8_t textureFolder = 0;
  uint8_t arrangement = eArrangeFull;
  int16_t depth = 0;  // smaller is nearer
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t blockIndexPos = 0;  // in entries, standard arrangement only
  uint32_t tilePos = 0;        // in tiles
};

}  // namespace CompressedMap

// A full layer in memory: the descriptor, then rows kRowStride tiles apart
// whatever the width.
struct Layer {
  static constexpr unsigned kRowStride = 1600;

  CompressedMap::XLayerDesc desc;
  std::vector<MapTile> tiles;  // height x kRowStride

  void resize(unsigned height) { tiles.assign(static_cast<size_t>(height) * kRowStride, MapTile()); }
  MapTile* row(unsigned y) { return tiles.data() + static_cast<size_t>(y) * kRowStride; }
  const MapTile* row(unsigned y) const { return tiles.data() + static_cast<size_t>(y) * kRowStride; }
};
