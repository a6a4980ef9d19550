/*
 * Loads a named sprite's animation set, its atlas of images built from cells, and one texture per
 * atlas page. Load reads the animation file first, because the layer name in it forms the atlas
 * and page paths; the parsed cells then tell how many pages to fetch. The object deletes its
 * animation set and images itself but hands textures back to the texture manager. Loading fills
 * layer 0, while the getters accept any of nine layers.
 */
#include "RenderSystem/AnimatedSpriteData.h"

#include <cstdio>

#include "Base/File.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/SpriteByteReader.h"
#include "RenderSystem/SpriteInfo.h"

namespace {

// Bytes of a cell in the two record formats, and the least image record.
const size_t kCellSize32 = 12;
// Three 32-bit fields make the 12 bytes above, five single bytes make this one.
const size_t kCellSize16 = 5;
// Three 16-bit fields with no cells; a format-0 record is longer, so this is a lower bound for
// both formats.
const size_t kMinImageRecord = 6;
// Atlas cells are 16 x 16 pixels.
const unsigned kCellPixels = 16;

// Formats a path into a buffer of the device's size; false when it does not fit.
template <class... Args>
bool FormatPath(char (&buffer)[AnimatedSpriteData::kPathSize], const char* format, Args... args) {
  const int length = std::snprintf(buffer, sizeof buffer, format, args...);
  // snprintf returns the length the full text needs without its terminator, so a length equal to
  // the buffer size already means a cut path.
  return length >= 0 && static_cast<size_t>(length) < sizeof buffer;
}

// One image record; false when the record is not all there or a format-0
// image is too small to hold a cell.
bool ReadImage(SpriteByteReader& in, uint32_t format, SpriteInfo& image) {
  if (format == 0) {
    image.mWidth = static_cast<uint16_t>(in.u32());
    image.mHeight = static_cast<uint16_t>(in.u32());
    in.u32();
    image.mCellCount = static_cast<uint16_t>(in.u32());
    // Cells are placed by whole 16-pixel units of the image.
    if (!in.ok() || image.mWidth < kCellPixels || image.mHeight < kCellPixels) return false;
    // The count is checked against the bytes left before anything is allocated: 10 cells need at
    // least 120 bytes here, or 50 in the short format.
    if (image.mCellCount > in.remaining() / kCellSize32) return false;
  } else {
    image.mWidth = in.u16();
    image.mHeight = in.u16();
    image.mCellCount = in.u16();
    if (!in.ok() || image.mCellCount > in.remaining() / kCellSize16) return false;
  }
  if (image.mCellCount == 0) return true;
  image.mCells = new SpriteCell[image.mCellCount];
  const unsigned columns = image.mWidth / kCellPixels;
  const unsigned rows = image.mHeight / kCellPixels;
  for (unsigned i = 0; i < image.mCellCount; ++i) {
    SpriteCell& cell = image.mCells[i];
    if (format == 0) {
      cell.page = static_cast<uint8_t>(in.u32());
      cell.pageColumn = static_cast<uint8_t>(in.u32());
      cell.pageRow = static_cast<uint8_t>(in.u32());
      // The row divides by the height's cells, as the stored atlases expect.
      cell.column = static_cast<uint8_t>(i % columns);
      cell.row = static_cast<uint8_t>(i / rows);
    } else {
      cell.page = in.u8();
      cell.pageColumn = in.u8();
      cell.pageRow = in.u8();
      cell.column = in.u8();
      cell.row = in.u8();
    }
  }
  return in.ok();
}

}  // namespace

const char* AnimatedSpriteData::GetAnimatedResDir() {
  // The static string outlives the call, which keeps the returned pointer valid.
  static const std::string dir = "res/AnimatedSprites/";
  return dir.c_str();
}

const char* AnimatedSpriteData::GetAnimatedListFile() {
  static const std::string file = std::string(GetAnimatedResDir()) + "AnimatedSpritesList.txt";
  return file.c_str();
}

AnimatedSpriteData::AnimatedSpriteData(const std::string& name) : ManagedItem(name) {}

AnimatedSpriteData::~AnimatedSpriteData() {
  for (auto& pages : mPages)
    for (GLTexture* page : pages)
      if (page != nullptr) gxGetTextureManager()->ReleaseTexture(page);
  clearImages();
  delete mAnimationSet;
}

void AnimatedSpriteData::clearImages() {
  for (auto& images : mImages) {
    for (SpriteInfo* image : images) delete image;
    images.clear();
  }
}

uint32_t AnimatedSpriteData::loadAnimationSet(const std::string& name) {
  // Pointers to the earlier set become invalid here. If the path is too long, the new empty set
  // stays in place and 0 is returned.
  delete mAnimationSet;
  mAnimationSet = new AnimationSet();
  char path[kPathSize];
  if (!FormatPath(path, "%s%s/%s.anim", GetAnimatedResDir(), name.c_str(), name.c_str())) return 0;
  return mAnimationSet->Import0(path);
}

bool AnimatedSpriteData::LoadAtlasFromMemory(const unsigned char* data, size_t size, unsigned* pageCount) {
  *pageCount = 0;
  // Old images go first, so every failure leaves layer 0 without images and a page count of 0.
  clearImages();
  mAtlasHeader = AtlasHeader();
  if (data == nullptr) return false;
  SpriteByteReader in(data, size);
  mAtlasHeader.magic = in.u32();
  if (mAtlasHeader.magic != kAtlasMagic) return false;
  mAtlasHeader.imageCount = in.u32();
  mAtlasHeader.format = in.u32();
  mAtlasHeader.reserved = in.u32();
  // Bounding the count by the bytes left keeps a damaged header from reserving a huge list: 12
  // remaining bytes allow at most 2 images.
  if (!in.ok() || mAtlasHeader.imageCount > in.remaining() / kMinImageRecord) return false;
  unsigned pages = 0;
  std::vector<SpriteInfo*>& images = mImages[0];
  images.reserve(mAtlasHeader.imageCount);
  for (uint32_t i = 0; i < mAtlasHeader.imageCount; ++i) {
    SpriteInfo* image = new SpriteInfo();
    // The image joins the list before it is read, so clearImages also frees one that fails
    // halfway.
    images.push_back(image);
    if (!ReadImage(in, mAtlasHeader.format, *image)) {
      // A damaged atlas gives no images at all, never a part of them.
      clearImages();
      return false;
    }
    image->computeCellRect();
    // The page count is the highest page used plus one: cells on pages 0 and 3 give 4 pages.
    for (unsigned c = 0; c < image->mCellCount; ++c)
      if (image->mCells[c].page + 1u > pages) pages = image->mCells[c].page + 1u;
  }
  *pageCount = pages;
  return true;
}

int AnimatedSpriteData::Load(const std::string& name) {
  if (!loadAnimationSet(name)) return 0;
  const std::string layer = mAnimationSet->GetLayerName(0);
  unsigned pageCount = 0;
  char path[kPathSize];
  File atlas;
  // Only the animation set is required. A missing or damaged atlas leaves the page count at 0, so
  // no textures are loaded and the result is still 1.
  if (FormatPath(path, "%s%s/%s_%s.tal", GetAnimatedResDir(), name.c_str(), name.c_str(), layer.c_str()) &&
      atlas.open(path, "rb")) {
    File::FBuffer buffer;
    atlas.readFile2Buf(&buffer);
    atlas.close();
    LoadAtlasFromMemory(buffer.data, buffer.size, &pageCount);
    File::releaseFileBuf(&buffer);
  }
  mPages[0].assign(pageCount, nullptr);
  for (unsigned k = 0; k < pageCount; ++k) {
    if (FormatPath(path, "%s%s/%s_%s_page%d", GetAnimatedResDir(), name.c_str(), name.c_str(), layer.c_str(),
                   static_cast<int>(k)))
      mPages[0][k] = gxGetTextureManager()->LoadTextureNoExpand(path, nullptr);
  }
  return 1;
}

GLTexture* AnimatedSpriteData::GetLayerTexture(unsigned layer, unsigned index) const {
  // An unknown layer or index gives null, and so does a page that has no texture, so callers must
  // check.
  return layer < 9 && index < mPages[layer].size() ? mPages[layer][index] : nullptr;
}

SpriteInfo* AnimatedSpriteData::GetSpriteInfo(unsigned layer, unsigned index) const {
  return layer < 9 && index < mImages[layer].size() ? mImages[layer][index] : nullptr;
}
