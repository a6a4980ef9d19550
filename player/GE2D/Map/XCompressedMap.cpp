/*
 * Turns a compressed map file into layer objects, a block index, a tile pool and texture animation
 * records. load reads the file and hands its bytes to loadFromMemory, which checks the header,
 * inflates the body and lets readBody fill the tables. The reader owns the layers and the arrays
 * they point into, so clear drops them together. A refusal sets a reason, which is traced before
 * whatever was already built is cleared.
 */
#include "GE2D/Map/XCompressedMap.h"

#include <zlib.h>

#include <vector>

#include "Base/ByteCursor.h"
#include "Base/File.h"
#include "Base/Trace.h"

namespace CompressedMap {

XCompressedMap::~XCompressedMap() { clear(); }

void XCompressedMap::clear() {
  for (XCompressedMapData*& layer : mLayerData) {
    delete layer;
    layer = nullptr;
  }
  for (uint32_t& word : mHeader) word = 0;
  mBlockIndex.reset();
  mBlockIndexCount = 0;
  mTiles.reset();
  mTileCount = 0;
  releaseTexAnims();
}

// Drops the animation records alone; layers and tiles stay usable, and getTexAnims then returns
// null with a count of 0.
void XCompressedMap::releaseTexAnims() {
  mTexAnims.reset();
  mTexAnimCount = 0;
}

void XCompressedMap::load(const char* path) {
  clear();
  File file;
  File::FBuffer buffer;
  if (!path || !file.open(path, "rb") || !file.readFile2Buf(&buffer)) {
    trace(__FILE__, __LINE__, false, false, false, "[XCompressedMap] Map file %s refused: missing!",
          path ? path : "(null)");
    return;
  }
  file.close();
  // The tables are copied out of the bytes, so the buffer can be released right after parsing.
  loadFromMemory(buffer.data, buffer.size, path);
  File::releaseFileBuf(&buffer);
}

void XCompressedMap::loadFromMemory(const unsigned char* bytes, size_t length, const char* name) {
  clear();
  const char* why = nullptr;
  std::vector<unsigned char> body;
  do {
    // This comes first because the header read and the subtraction of kFrameSize below both rely
    // on at least 28 bytes.
    if (!bytes || length < kFrameSize) {
      why = "too short";
      break;
    }
    ByteCursor header(bytes, kHeaderSize);
    for (unsigned i = 0; i < 6; ++i) mHeader[i] = header.u32();
    if (mHeader[1] != length) {
      why = "of another length than its header says";
      break;
    }
    const size_t compressed = length - kFrameSize;
    // Word 2 counts the 28 frame bytes plus the inflated body, so 1028 announces 1000 bytes. The
    // first test keeps the unsigned subtraction from wrapping. The last one bounds the allocation:
    // 10 compressed bytes may announce at most 10 * 1032 + 64 = 10384.
    if (mHeader[2] < kFrameSize || mHeader[2] - kFrameSize > kMaxBodySize ||
        mHeader[2] - kFrameSize > uint64_t(compressed) * kMaxInflateRatio + 64) {
      why = "announcing a body it cannot hold";
      break;
    }
    body.resize(mHeader[2] - kFrameSize);
    // Goes in as the room available and comes back as the bytes really produced; readBody gets the
    // latter, so a stream shorter than announced is measured by its true size.
    uLongf inflated = static_cast<uLongf>(body.size());
    // zlib wants a non-null destination even for an empty body.
    unsigned char none = 0;
    if (uncompress(body.empty() ? &none : body.data(), &inflated, bytes + kHeaderSize,
                   static_cast<uLong>(compressed)) != Z_OK) {
      why = "not inflatable";
      break;
    }
    if (!readBody(body.data(), inflated, why)) break;
  } while (false);
  if (!why) return;
  trace(__FILE__, __LINE__, false, false, false, "[XCompressedMap] Map file %s refused: %s!", name ? name : "(memory)",
        why);
  clear();
}

bool XCompressedMap::readBody(const unsigned char* data, size_t size, const char*& why) {
  ByteCursor in(data, size);
  const unsigned layerCount = mHeader[5] & 0xFF;
  if (layerCount > kMaxLayers) {
    why = "holding more than six layers";
    return false;
  }
  mBlockIndexCount = mHeader[3];
  mTileCount = mHeader[4];
  // Summed in 64 bits so that large counts cannot wrap past the test, and tested before the arrays
  // are allocated. The final 4 is the animation count that follows the tiles.
  const uint64_t tablesSize = uint64_t(layerCount) * XLayerDesc::kSize + uint64_t(mBlockIndexCount) * 2 +
                              uint64_t(mTileCount) * sizeof(MapTile) + 4;
  if (tablesSize > size) {
    why = "shorter than its tables";
    return false;
  }
  // The layers point into the arrays, which are made once and never moved.
  mBlockIndex.reset(new uint16_t[mBlockIndexCount ? mBlockIndexCount : 1]);
  mTiles.reset(new MapTile[mTileCount ? mTileCount : 1]);

  for (unsigned i = 0; i < layerCount; ++i) {
    XLayerDesc d;
    d.scrollPercentX = in.u8();
    d.scrollPercentY = in.u8();
    d.unused2 = in.u8();
    d.unused3 = in.u8();
    d.textureFolder = in.u8();
    d.arrangement = in.u8();
    d.depth = in.i16();
    d.width = in.u16();
    d.height = in.u16();
    d.blockIndexPos = in.u32();
    d.tilePos = in.u32();
    const uint64_t area = uint64_t(d.width) * d.height;
    XCompressedMapData* layer = nullptr;
    if (d.arrangement == eArrangeStandard) {
      const uint64_t entries = area / kBlockTiles;
      // A width of 64 and a height of 10 need 40 index entries. The width must be a multiple of 16
      // so that each row starts on a new block. Only the start of the tiles is tested here, since
      // the block numbers have not been read yet.
      if (d.width % kBlockTiles != 0 || d.blockIndexPos + entries > mBlockIndexCount || d.tilePos > mTileCount) {
        why = "pointing a layer outside its block index";
        return false;
      }
      auto* standard = new XStandardArrangeCompressData;
      standard->mBlockIndex = mBlockIndex.get() + d.blockIndexPos;
      layer = standard;
    } else if (d.arrangement == eArrangeFull) {
      if (d.tilePos + area > mTileCount) {
        why = "pointing a layer outside its tile pool";
        return false;
      }
      layer = new XOrigArrangeMapData;
    } else {
      why = "of an unknown arrangement";
      return false;
    }
    layer->mDesc = d;
    layer->mTiles = mTiles.get() + d.tilePos;
    // Once stored here the layer is freed by clear, even when a later layer is refused.
    mLayerData[i] = layer;
  }

  for (uint32_t i = 0; i < mBlockIndexCount; ++i) mBlockIndex[i] = in.u16();
  for (uint32_t i = 0; i < mTileCount; ++i) {
    mTiles[i].tile = in.u8();
    mTiles[i].texture = in.u8();
    mTiles[i].flags = in.u8();
    mTiles[i].extra = in.u8();
  }
  const uint32_t animCount = in.u32();
  if (!in.ok() || !in.has(animCount, XTexAnimRecord::kSize)) {
    why = "shorter than its texture animations";
    return false;
  }
  mTexAnimCount = animCount;
  mTexAnims.reset(new XTexAnimRecord[animCount ? animCount : 1]);
  for (uint32_t i = 0; i < animCount; ++i) {
    XTexAnimRecord& r = mTexAnims[i];
    r.texture = in.u32();
    r.flags = in.u8();
    // Three padding bytes, skipped to keep the record at its 20 bytes.
    in.u8(), in.u8(), in.u8();
    r.frameCount = in.u32();
    r.scrollSpeed = in.f32();
    r.frameTime = in.f32();
  }

  // Every stored block of a standard layer must lie inside the pool.
  for (XCompressedMapData* layer : mLayerData) {
    if (!layer || layer->mDesc.arrangement != eArrangeStandard) continue;
    auto* standard = static_cast<XStandardArrangeCompressData*>(layer);
    const uint64_t entries = uint64_t(layer->mDesc.width) * layer->mDesc.height / kBlockTiles;
    for (uint64_t k = 0; k < entries; ++k) {
      const uint16_t b = standard->mBlockIndex[k];
      // The added one makes the block's last tile count too: with tilePos 32, block 2 ends at 32 +
      // 3 * 16 = 80, so the pool needs 80 tiles.
      if (b != kEmptyBlock && layer->mDesc.tilePos + (uint64_t(b) + 1) * kBlockTiles > mTileCount) {
        why = "naming a block outside its tile pool";
        return false;
      }
    }
  }
  return in.ok();
}

}  // namespace CompressedMap
