/*
 * Reads a sprite atlas from memory and turns three record layouts into one form, SpriteInfo with
 * packed cell words. Parse checks the header, then takes each image record followed directly by
 * its cells. Images gather in a local list and reach the members only after the last one has been
 * read, so a failed parse leaves the atlas empty.
 */
#include "RenderSystem/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

#include "Base/ByteCursor.h"
#include "RenderSystem/SpriteTrace.h"

namespace anim2d {

namespace {
const unsigned kLow6 = 0x3F;
const unsigned kLow7 = 0x7F;
const unsigned kLow3 = (1u << kVersion1PageBits) - 1;

// Any other version counts as version 2 here, so Parse rejects higher numbers before calling this.
unsigned imageRecordSize(unsigned version) {
  return version == kAtlasVersion0   ? kImageRecordSizeV0
         : version == kAtlasVersion1 ? kImageRecordSizeV1
                                     : kImageRecordSizeV2;
}

void readImageRecord(ByteCursor& in, unsigned version, SpriteInfo& image) {
  if (version == kAtlasVersion2) {
    image.mWidth = in.u16();  // the grid's size is what this reader draws by
    image.mHeight = in.u16();
    image.mRecordWidth = in.u16();
    image.mRecordHeight = in.u16();
    image.mCellCount = in.u16();
  } else if (version == kAtlasVersion1) {
    image.mWidth = in.u16();
    image.mHeight = in.u16();
    image.mCellCount = in.u16();
  } else {
    image.mWidth = static_cast<uint16_t>(in.u32());
    image.mHeight = static_cast<uint16_t>(in.u32());
    // The read has to stay: it moves the cursor past this field to the cell count.
    in.u32();  // not used
    image.mCellCount = static_cast<uint16_t>(in.u32());
  }
}
}  // namespace

void SpriteAtlas::Clear() {
  std::memset(mHeader, 0, sizeof mHeader);
  mImages.clear();
  mPageCount = 0;
}

bool SpriteAtlas::Parse(const unsigned char* data, std::size_t size, const char* name) {
  Clear();
  if (!name) name = "(memory)";
  ByteCursor in(data, size);
  const uint32_t magic = in.u32();
  const uint32_t imageCount = in.u32();
  const uint32_t version = in.u32();
  const uint32_t cellSize = in.u32();
  // The ok() test comes first so that the compare is skipped when the header could not be read.
  if (!in.ok() || std::memcmp(data, kSpriteAtlasMagic, sizeof kSpriteAtlasMagic) != 0) {
    traceSpriteError(__LINE__, "SpriteAtlas: %s is not a sprite atlas\n", name);
    return false;
  }
  if (version > kAtlasVersion2) {
    traceSpriteError(__LINE__, "SpriteAtlas: %s has version %u\n", name, version);
    return false;
  }
  // Bounds the image count before the vector is sized by it. 100 version-1 images need at least
  // 600 bytes; their cells are checked image by image below.
  if (!in.has(imageCount, imageRecordSize(version))) {
    traceSpriteError(__LINE__, "SpriteAtlas: %s holds fewer than its %u images\n", name, imageCount);
    return false;
  }

  std::vector<std::unique_ptr<SpriteInfo>> images(imageCount);
  unsigned pageCount = 0;
  for (uint32_t i = 0; i < imageCount; ++i) {
    std::unique_ptr<SpriteInfo> image(new SpriteInfo);
    readImageRecord(in, version, *image);
    const unsigned cellRecord = version == kAtlasVersion0 ? kCellRecordSizeV0 : kCellRecordSizeV12;
    if (!in.ok() || !in.has(image->mCellCount, cellRecord)) {
      traceSpriteError(__LINE__, "SpriteAtlas: %s is truncated in image %u\n", name, i);
      Clear();
      return false;
    }
    // Version-0 cells are laid out row by row over width / 16 columns.
    const unsigned columns = image->mWidth / kSpriteCellSize;
    // Zero columns would divide by zero in the cell loop. An image without cells never gets there,
    // so its width does not matter.
    if (version == kAtlasVersion0 && image->mCellCount != 0 && columns == 0) {
      traceSpriteError(__LINE__, "SpriteAtlas: %s: image %u is %u px wide, narrower than a cell\n", name, i,
                       image->mWidth);
      Clear();
      return false;
    }
    image->mCells.resize(image->mCellCount);
    for (unsigned c = 0; c < image->mCellCount; ++c) {
      unsigned page, pageColumn, pageRow, column, row;
      if (version == kAtlasVersion0) {
        page = in.u32() & kLow6;
        pageColumn = in.u32() & kLow6;
        pageRow = in.u32() & kLow6;
        // A 40-pixel width gives 2 columns, so cell 5 lands in column 1, row 2.
        column = c % columns;
        row = c / columns;
      } else {
        // Reads follow the file's byte order, so these statements cannot be rearranged. The masks
        // match the field widths of SpriteCell, except for version 1's narrower page.
        page = in.u8() & (version == kAtlasVersion1 ? kLow3 : kLow6);
        pageColumn = in.u8() & kLow6;
        pageRow = in.u8() & kLow6;
        column = in.u8() & kLow7;
        row = in.u8() & kLow7;
      }
      image->mCells[c] = SpriteCell::pack(page, pageColumn, pageRow, column, row);
      // Unused pages in between count too: cells on pages 0 and 3 alone give 4.
      pageCount = std::max(pageCount, page + 1);
    }
    // Needs the finished cell list, as the bounds come from the packed words.
    image->computeCellRect();
    images[i] = std::move(image);
  }

  mHeader[0] = magic;
  mHeader[1] = imageCount;
  mHeader[2] = version;
  mHeader[3] = cellSize;
  mImages = std::move(images);
  mPageCount = pageCount;
  return true;
}

}  // namespace anim2d
