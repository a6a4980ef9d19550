/*
 * Turns lists that a test fills in into the bytes of a map file: body lays them out, deflate packs
 * the result and file puts six header words in front. Nothing is checked on the way, so the
 * positions in the descriptors have to agree with the index and tile lists, unless a test wants
 * them wrong.
 */
#pragma once
#include <zlib.h>

#include <string>
#include <vector>

#include "ByteWriter.h"
#include "GE2D/Map/MapTile.h"

// Builds compressed map files for the tests: descriptors, block index, tile
// pool and animation records, wrapped in the header and one zlib stream.
struct MapFileWriter {
  std::vector<CompressedMap::XLayerDesc> layers;
  std::vector<uint16_t> index;
  std::vector<MapTile> tiles;
  struct Anim {
    uint32_t texture;
    uint8_t flags;
    uint32_t frames;
    float speed, frameTime;
  };
  std::vector<Anim> anims;
  // Below zero the real number of layers is written; any other value replaces the whole header
  // word.
  int layerCountOverride = -1;

  std::string body() const {
    ByteWriter w;
    for (const auto& d : layers)
      w.u8(d.scrollPercentX)
          .u8(d.scrollPercentY)
          .u8(d.unused2)
          .u8(d.unused3)
          .u8(d.textureFolder)
          .u8(d.arrangement)
          .i16(d.depth)
          .u16(d.width)
          .u16(d.height)
          .u32(d.blockIndexPos)
          .u32(d.tilePos);
    for (uint16_t e : index) w.u16(e);
    for (const MapTile& t : tiles) w.u8(t.tile).u8(t.texture).u8(t.flags).u8(t.extra);
    w.u32(static_cast<uint32_t>(anims.size()));
    // The three zeros after the flags bring the frame count to a multiple of 4, for a record of 20
    // bytes.
    for (const Anim& a : anims) w.u32(a.texture).u8(a.flags).zeros(3).u32(a.frames).f32(a.speed).f32(a.frameTime);
    return w.bytes();
  }

  static std::string deflate(const std::string& data) {
    // compressBound gives the largest size the stream can need. compress then sets size to the
    // bytes really used, and the string is cut to that.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    out.resize(size);
    return out;
  }

  // The whole file; `bodySize` and `lengthDelta` let a test damage header words.
  std::string file(long bodySizeDelta = 0, long lengthDelta = 0) const {
    const std::string plain = body();
    const std::string stream = deflate(plain);
    // The 24 bytes of header words, the stream, and the zero word written after it.
    const uint32_t length = static_cast<uint32_t>(24 + stream.size() + 4);
    ByteWriter w;
    w.u32(0).u32(length + lengthDelta).u32(uint32_t(plain.size() + 28 + bodySizeDelta));
    w.u32(uint32_t(index.size())).u32(uint32_t(tiles.size()));
    // The upper three bytes are filled on purpose: six layers give 0xABCDEF06, so a loader that
    // took the whole word for the count would fail.
    w.u32(layerCountOverride >= 0 ? uint32_t(layerCountOverride) : uint32_t(layers.size()) | 0xABCDEF00u);
    w.text(stream).u32(0);
    return w.bytes();
  }
};

inline MapTile tileOf(uint8_t tile, uint8_t texture, uint8_t flags = 0, uint8_t extra = 0) {
  MapTile t;
  t.tile = tile;
  t.texture = texture;
  t.flags = flags;
  t.extra = extra;
  return t;
}

inline CompressedMap::XLayerDesc descOf(uint8_t arrangement, uint16_t width, uint16_t height, uint32_t indexPos,
                                        uint32_t tilePos, int16_t depth = 0) {
  CompressedMap::XLayerDesc d;
  d.arrangement = arrangement;
  d.width = width;
  d.height = height;
  d.blockIndexPos = indexPos;
  d.tilePos = tilePos;
  d.depth = depth;
  return d;
}
