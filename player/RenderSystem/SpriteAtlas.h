#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "RenderSystem/SpriteInfo.h"

namespace anim2d {

// ".tal" layout as the sprite layers read it: versions 0, 1 and 2. The
// tiled-image banks read version 2 only and pack their cell words otherwise,
// so the sprite layers keep a reader of their own.
const char kSpriteAtlasMagic[4] = {'L', 'A', 'T', 'S'};
const unsigned kSpriteAtlasHeaderWords = 4;  // magic, image count, version, cell size
const unsigned kAtlasVersion0 = 0;
const unsigned kAtlasVersion1 = 1;
const unsigned kAtlasVersion2 = 2;
const unsigned kImageRecordSizeV0 = 16;
const unsigned kImageRecordSizeV1 = 6;
const unsigned kImageRecordSizeV2 = 10;
const unsigned kCellRecordSizeV0 = 12;
const unsigned kCellRecordSizeV12 = 5;
const unsigned kVersion1PageBits = 3;
// On a page a version-2 cell has a one-texel border; earlier cells have none.
const unsigned kCellPitchV2 = 18;
const unsigned kCellOffsetV2 = 1;
const unsigned kCellPitchV01 = 16;

// The images of one sprite layer, read from its atlas file.
class SpriteAtlas {
 public:
  uint32_t mHeader[kSpriteAtlasHeaderWords] = {};
  std::vector<std::unique_ptr<SpriteInfo>> mImages;
  // One more than the largest page index of any cell.
  unsigned mPageCount = 0;

  // True when the bytes are a whole atlas; otherwise false, with a trace,
  // and the atlas left empty.
  bool Parse(const unsigned char* data, std::size_t size, const char* name);
  void Clear();
  unsigned Version() const { return mHeader[2]; }
};

}  // namespace anim2d
