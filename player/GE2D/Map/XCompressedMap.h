#pragma once
#include <cstdint>
#include <cstddef>
#include <memory>

#include "GE2D/Map/XCompressedMapData.h"

namespace CompressedMap {

// One texture-animation record of the map file.
struct XTexAnimRecord {
  static constexpr unsigned kSize = 20;
  uint32_t texture = 0;     // index into the map's texture list
  uint8_t flags = 0;        // 8 frames, 2 scroll along u, 4 scroll along v
  uint32_t frameCount = 0;  // only the low byte is used
  float scrollSpeed = 0;
  float frameTime = 0;
};

// Reads a compressed map file: a 24-byte header, one zlib stream with the
// layer descriptors, the block index, the tile pool and the texture
// animations, and four trailing bytes.
class XCompressedMap {
 public:
  static constexpr unsigned kMaxLayers = 6;
  static constexpr unsigned kHeaderSize = 24;
  // The header, the stream and the trailing word.
  static constexpr unsigned kFrameSize = 28;
  // The announced body may not exceed this, nor what zlib can inflate from
  // the stream's size.
  static constexpr uint32_t kMaxBodySize = 64u << 20;
  static constexpr uint32_t kMaxInflateRatio = 1032;

  XCompressedMap() = default;
  virtual ~XCompressedMap();
  XCompressedMap(const XCompressedMap&) = delete;
  XCompressedMap& operator=(const XCompressedMap&) = delete;

  // Replaces the contents with the file's; a file that is missing, short,
  // inconsistent or points outside its own tables leaves the reader empty,
  // with the reason traced.
  void load(const char* path);
  // The same from a whole file in memory; `name` only names it in the trace.
  void loadFromMemory(const unsigned char* bytes, size_t length, const char* name);
  void clear();
  void save(const char*) {}

  XCompressedMapData* getLayerData(unsigned layer) const { return layer < kMaxLayers ? mLayerData[layer] : nullptr; }
  const XTexAnimRecord* getTexAnims() const { return mTexAnims.get(); }
  uint32_t getTexAnimCount() const { return mTexAnimCount; }
  void releaseTexAnims();

  XCompressedMapData* mLayerData[kMaxLayers] = {};
  uint32_t mHeader[7] = {};
  std::unique_ptr<uint16_t[]> mBlockIndex;
  uint32_t mBlockIndexCount = 0;
  std::unique_ptr<MapTile[]> mTiles;
  uint32_t mTileCount = 0;
  std::unique_ptr<XTexAnimRecord[]> mTexAnims;
  uint32_t mTexAnimCount = 0;

 private:
  // False, with the reason, when the body does not hold what it announces.
  bool readBody(const unsigned char* body, size_t size, const char*& why);
};

}  // namespace CompressedMap
