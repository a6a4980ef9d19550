/*
 * Loads tiled images by name, draws them into a box and answers size and hit-test queries. Names
 * resolve through g_TilingMapFile, which Tix_LoadDataBase fills; Tix_Load turns an entry into a
 * handle holding a bank reference, and Tix_Release gives that back. Tix_Draw records handle, box
 * and mode in GTixDrawParams, the key under which Tix_GetCurrentBatchData finds or creates a
 * batch. It then walks the image's page runs: stored vertices are copied straight to the batcher,
 * while a run without them goes cell by cell through ComputeQuad and is stored on the way.
 */
#include "RenderSystem/Tix.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Base/Singleton.h"
#include "Base/sys.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TilingMapFile.h"

namespace TilingTexture {
namespace TiTexture {
// Release does not lower this counter, so until its 32 bits wrap a new handle cannot match batches
// cached for a deleted one.
uint32_t uInstanceIdGenerator = 0;
}  // namespace TiTexture
}  // namespace TilingTexture

TixDrawParams GTixDrawParams;

using TilingTexture::g_TilingMapFile;
using TilingTexture::TiTextureInfo;
using TilingTexture::TiTextureTileInfo;

namespace {

const int kFailed = static_cast<int>(0x80004005u);
// AppendQuads writes just these two streams, so they are all that a cached run has to hold.
const unsigned kBatchMode = Render2D::kStreamPositions | Render2D::kStreamTexCoords;
const unsigned kSwapFlags = 1;
const int kFixedShift = Fixed::kFractionBits;
const int kToGLFixedShift = 4;  // 20.12 to 16.16
const int32_t kHalf = Fixed::kOneRaw / 2;
const int kCell = static_cast<int>(TilingTexture::kCellPixels);
// Four corners of two coordinates each, in either stream.
const int kWordsPerQuad = 8;

// The index test keeps images[tex->index] inside the vector for the callers that go on to read it.
bool ValidHandle(const _TiTexture* tex) { return tex && tex->bank && tex->index < tex->bank->images.size(); }

// The values are compared whole, not as flags, so 12 is no mode. Tix_Draw needs this test first
// because MakeGeometry would treat an unknown mode as a fit.
bool IsDrawMode(unsigned mode) {
  return mode == kTixModeCrop || mode == kTixModeCropToo || mode == kTixModeCentre || mode == kTixModeStretch ||
         mode == kTixModeFit || mode == kTixModeFitCentred;
}

Fixed Whole(int pixels) { return Fixed::FromRaw(static_cast<int32_t>(pixels) << kFixedShift); }

// What a draw's cells share: the box, the image and the mode's constants.
struct ModeGeometry {
  unsigned mode = 0;
  Fixed width, height;
  int boxW = 0, boxH = 0;  // whole pixels of the box
  int w = 0, h = 0, gw = 0, gh = 0;
  int cropW = 0, cropH = 0;  // modes 0 and 1
  int ox = 0, oy = 0;        // mode 2, pixels
  Fixed kx, ky, fx, fy;      // modes 4, 8 and 16: scale and offset
};

// False when the mode draws nothing for this image and box.
bool MakeGeometry(const TiTextureInfo& image, Fixed width, Fixed height, unsigned mode, ModeGeometry& g) {
  g.mode = mode;
  g.width = width;
  g.height = height;
  // The shift drops the fraction, so a box 10.75 wide counts as 10 whole pixels; the exact size
  // stays in width and height.
  g.boxW = width.raw() >> kFixedShift;
  g.boxH = height.raw() >> kFixedShift;
  g.w = image.width;
  g.h = image.height;
  g.gw = image.gridWidth;
  g.gh = image.gridHeight;
  switch (mode) {
    case kTixModeCrop:
    case kTixModeCropToo:
      // Crop never enlarges: a 40 pixel image in a 20 pixel box gives 20, and a 10 pixel image
      // stays 10.
      g.cropW = std::min(g.w, g.boxW);
      g.cropH = std::min(g.h, g.boxH);
      return true;
    case kTixModeCentre:
      // Negative when the image is larger than the box, and rounded down: a 16 pixel image in a 10
      // pixel box starts at -3.
      g.ox = (g.boxW - g.w) >> 1;
      g.oy = (g.boxH - g.h) >> 1;
      return true;
    default:
      break;
  }
  // The scaled modes divide by the image's size.
  if (g.w == 0 || g.h == 0) return false;
  if (mode == kTixModeStretch) {
    g.kx = width / Whole(g.w);
    g.ky = height / Whole(g.h);
    return true;
  }
  // An image narrower in proportion than the box is limited by the height, otherwise by the width.
  // For 100 x 200 in a 300 x 200 box, 0.5 < 1.5, so k = 200 / 200 = 1 and the whole image fits.
  const bool imageNarrower = Whole(g.w) / Whole(g.h) < width / height;
  const Fixed k = imageNarrower ? height / Whole(g.h) : width / Whole(g.w);
  g.kx = g.ky = k;
  // Only the side that did not set the scale has room left over, and half of it becomes the
  // offset. In the 300 x 200 example fx = (300 - 100) / 2 = 100.
  if (mode == kTixModeFitCentred) {
    const Fixed half = Fixed::FromRaw(kHalf);
    if (imageNarrower)
      g.fx = (width - Whole(g.w) * k) * half;
    else
      g.fy = (height - Whole(g.h) * k) * half;
  }
  return true;
}

// Turns 1.0 from 4096 into 65536. The shift is done unsigned so that negative coordinates are well
// defined; bits above the low 32 are cut off, so positions have to stay within the 16.16 range of
// about -32768 to 32767.
int32_t ToGLFixed(int64_t wide) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide) << kToGLFixedShift));
}

// The quad of one cell: positions and texture coordinates, 16.16, in the
// order (x0, y0), (x0, y1), (x1, y1), (x1, y0). False when the cell is not drawn.
bool ComputeQuad(const ModeGeometry& g, TiTextureTileInfo cell, int32_t su, int32_t sv, int32_t* pos, int32_t* tex) {
  // The cell carries two places: its column and row in the image, which decide the position, and
  // its column and row on the page, which decide the texture coordinates.
  const int c = static_cast<int>(TilingTexture::TileColumn(cell));
  const int r = static_cast<int>(TilingTexture::TileRow(cell));
  const int tu = static_cast<int>(TilingTexture::kCellStride * TilingTexture::TilePageColumn(cell));
  const int tv = static_cast<int>(TilingTexture::kCellStride * TilingTexture::TilePageRow(cell));
  const int border = static_cast<int>(TilingTexture::kCellBorder);
  // Everything below is 20.12, in 64 bits.
  int64_t s0 = int64_t(tu + border) << kFixedShift;
  int64_t t0 = int64_t(tv + border) << kFixedShift;
  int64_t s1 = int64_t(tu + border + kCell) << kFixedShift;
  int64_t t1 = int64_t(tv + border + kCell) << kFixedShift;
  int64_t x0, y0, x1, y1;
  const int left = kCell * c;
  const int top = kCell * r;

  if (g.mode == kTixModeCrop || g.mode == kTixModeCropToo) {
    // Cells are placed from the top left corner, so one starting at or past the crop edge has
    // nothing visible.
    if (left >= g.cropW || top >= g.cropH) return false;
    int right = left + kCell;
    int bottom = top + kCell;
    // Position and texture edge are cut by the same number of pixels, which keeps the scale at 1.
    // With cropW 20, column 1 spans 16 to 32: right becomes 20 and s1 moves back 12 texels.
    if (right > g.cropW) {
      s1 -= int64_t(right - g.cropW) << kFixedShift;
      right = g.cropW;
    }
    if (bottom > g.cropH) {
      t1 -= int64_t(bottom - g.cropH) << kFixedShift;
      bottom = g.cropH;
    }
    x0 = int64_t(left) << kFixedShift;
    y0 = int64_t(top) << kFixedShift;
    x1 = int64_t(right) << kFixedShift;
    y1 = int64_t(bottom) << kFixedShift;
  } else if (g.mode == kTixModeCentre) {
    int px = g.ox + left;
    int py = g.oy + top;
    // Cells wholly outside the box are dropped here, so the cuts below leave a part of the cell,
    // not an inverted quad.
    if (px >= g.boxW || py >= g.boxH || px + kCell <= 0 || py + kCell <= 0) return false;
    // The far edges must be taken before px and py are clamped to 0, or they would move by the
    // amount cut off on the near side.
    x1 = int64_t(px + kCell) << kFixedShift;
    y1 = int64_t(py + kCell) << kFixedShift;
    // With ox = -3, column 0 starts at -3: s0 moves on 3 texels and px becomes 0. In a 10 pixel
    // box x1 = 13 is then cut to 10 and s1 moves back 3, leaving texels 3 to 13.
    if (px < 0) {
      s0 += int64_t(-px) << kFixedShift;
      px = 0;
    }
    if (py < 0) {
      t0 += int64_t(-py) << kFixedShift;
      py = 0;
    }
    // The right and bottom cuts follow the box's exact size, between texels if need be.
    if (x1 > g.width.raw()) {
      s1 -= x1 - g.width.raw();
      x1 = g.width.raw();
    }
    if (y1 > g.height.raw()) {
      t1 -= y1 - g.height.raw();
      y1 = g.height.raw();
    }
    x0 = int64_t(px) << kFixedShift;
    y0 = int64_t(py) << kFixedShift;
  } else {
    // A whole pixel count times a raw 20.12 scale is already 20.12, so no shift follows.
    // Neighbouring cells multiply the same pixel edge by the same scale, so they meet without a
    // gap.
    x0 = int64_t(left) * g.kx.raw() + g.fx.raw();
    y0 = int64_t(top) * g.ky.raw() + g.fy.raw();
    x1 = int64_t(std::min(left + kCell, g.w)) * g.kx.raw() + g.fx.raw();
    y1 = int64_t(std::min(top + kCell, g.h)) * g.ky.raw() + g.fy.raw();
    // The last column ends at the image's edge, so its texture side drops the padding between
    // image and grid. A 20 pixel image on a 32 pixel grid loses 12 texels there.
    if (left + kCell > g.w) s1 -= int64_t(g.gw - g.w) << kFixedShift;
    if (top + kCell > g.h) t1 -= int64_t(g.gh - g.h) << kFixedShift;
  }

  const int32_t px0 = ToGLFixed(x0), py0 = ToGLFixed(y0), px1 = ToGLFixed(x1), py1 = ToGLFixed(y1);
  // Texels times the inverse page size has 24 fraction bits, and the shift brings it back to 12.
  // On a page 1024 wide su is 4, so texel 512 becomes 2048, which is 0.5.
  const int32_t ts0 = ToGLFixed((s0 * su) >> kFixedShift), tt0 = ToGLFixed((t0 * sv) >> kFixedShift);
  const int32_t ts1 = ToGLFixed((s1 * su) >> kFixedShift), tt1 = ToGLFixed((t1 * sv) >> kFixedShift);
  const int32_t positions[kWordsPerQuad] = {px0, py0, px0, py1, px1, py1, px1, py0};
  const int32_t coords[kWordsPerQuad] = {ts0, tt0, ts0, tt1, ts1, tt1, ts1, tt0};
  std::memcpy(pos, positions, sizeof positions);
  std::memcpy(tex, coords, sizeof coords);
  return true;
}

// Copies whole quads into the batcher's current slot, flushing it when full.
void AppendQuads(Render2D& batcher, const int32_t* pos, const int32_t* tex, unsigned quads) {
  while (quads > 0) {
    const unsigned chunk = std::min(quads, Render2D::kQuadCapacity);
    // When no room can be reserved the remaining quads are dropped.
    if (!batcher.reserveQuads(chunk)) return;
    // The slot is fetched anew for each chunk because the reservation may have flushed the
    // previous one.
    Render2D::BatchBuffer& slot = batcher.getCurrentBuffer();
    const std::size_t words = std::size_t(chunk) * kWordsPerQuad;
    std::memcpy(slot.mPositionCursor, pos, words * sizeof(int32_t));
    std::memcpy(slot.mTexCoordCursor, tex, words * sizeof(int32_t));
    slot.mPositionCursor += words;
    slot.mTexCoordCursor += words;
    pos += words;
    tex += words;
    quads -= chunk;
  }
}

// Sends each visible cell to the batcher and, when store is given, keeps the same words for later
// draws. Hidden cells are skipped, so vertexCount can end below the capacity, which allows for the
// run's full cell count.
void DrawRun(Render2D& batcher, const ModeGeometry& g, const TiTextureInfo& image, const TiTextureInfo::PageRun& run,
             GLTexture& page, TixBatchInfo* store) {
  const int32_t su = Fixed(page.InvWidth()).raw();
  const int32_t sv = Fixed(page.InvHeight()).raw();
  for (unsigned i = 0; i < run.cellCount; ++i) {
    int32_t pos[kWordsPerQuad];
    int32_t tex[kWordsPerQuad];
    if (!ComputeQuad(g, image.cells[run.firstCell + i], su, sv, pos, tex)) continue;
    AppendQuads(batcher, pos, tex, 1);
    if (store && store->vertexCount + Render2D::kVerticesPerQuad <= store->capacity) {
      std::memcpy(&store->positions[std::size_t(store->vertexCount) * 2], pos, sizeof pos);
      std::memcpy(&store->texCoords[std::size_t(store->vertexCount) * 2], tex, sizeof tex);
      store->vertexCount += Render2D::kVerticesPerQuad;
    }
  }
}

}  // namespace

// An open database must be unloaded before another is loaded. The two strings are joined as they
// are, so dir has to bring its own trailing separator.
int Tix_LoadDataBase(const char* dir, const char* file) {
  if (g_TilingMapFile.IsOpen()) return kFailed;
  const std::string directory = dir ? dir : "";
  if (file) {
    g_TilingMapFile.OpenFile((directory + file).c_str());
  } else {
    g_TilingMapFile.OpenFile(nullptr);
  }
  g_TilingMapFile.SetDirectory(directory);
  return 0;
}

int Tix_UnloadDataBase() {
  g_TilingMapFile.CloseFile();
  return 0;
}

// Find loads the bank of a name it knows, so this query can cost a file read.
int Tix_IsFileExist(const char* name) {
  if (!name) return 0;
  const TilingTexture::TilingMapFile::TALInfo* info = g_TilingMapFile.Find(name);
  return info && info->bank && info->imageIndex < info->bank->images.size() ? 1 : 0;
}

int Tix_Load(const char* name, _TiTexture** out, int alphaMask) {
  if (!name || !out) return kFailed;
  const TilingTexture::TilingMapFile::TALInfo* info = g_TilingMapFile.Find(name);
  if (!info || !info->bank || info->imageIndex >= info->bank->images.size()) return kFailed;
  // The reference is taken and out written only after the texture has loaded, so a failure leaves
  // both as they were.
  if (!info->bank->LoadTextureByIndex(info->imageIndex, alphaMask)) return kFailed;
  _TiTexture* tex = new _TiTexture;
  tex->bank = info->bank;
  tex->index = info->imageIndex;
  tex->instanceId = TilingTexture::TiTexture::uInstanceIdGenerator++;
  ++tex->bank->refCount;
  *out = tex;
  return 0;
}

int Tix_Release(_TiTexture* tex) {
  if (!tex) return 0;
  // The texture is released while the handle's bank reference still holds the bank; dropping that
  // reference comes last. A handle without a usable bank is just deleted.
  if (ValidHandle(tex)) {
    tex->bank->ReleaseTextureByIndex(tex->index);
    _TixBank::DropReference(tex->bank);
  }
  delete tex;
  return 0;
}

int Tix_GetSize(_TiTexture* tex, unsigned* width, unsigned* height) {
  // A null handle counts as an empty image and succeeds with 0 x 0, while a broken one fails and
  // leaves the outputs alone.
  if (!tex) {
    if (width) *width = 0;
    if (height) *height = 0;
    return 0;
  }
  if (!ValidHandle(tex)) return kFailed;
  const TiTextureInfo& image = *tex->bank->images[tex->index];
  if (width) *width = image.width;
  if (height) *height = image.height;
  return 0;
}

int Tix_IsOpaque(_TiTexture* tex, unsigned x, unsigned y, int useMask) {
  if (!ValidHandle(tex)) return 0;
  const TiTextureInfo& image = *tex->bank->images[tex->index];
  // The size itself still counts as inside, as the hit tests rely on.
  if (x > image.width || y > image.height) return 0;
  if (!useMask) return 1;
  // Pixel (37, 5) falls in column 2, row 0, at offset (5, 5) within the cell. A cell that does not
  // exist is transparent, but a page without a mask counts as opaque.
  const TiTextureTileInfo* cell = image.FindCell(x / TilingTexture::kCellPixels, y / TilingTexture::kCellPixels);
  if (!cell) return 0;
  const GLTexture* page = tex->bank->Page(TilingTexture::TilePage(*cell));
  if (!page || !page->AlphaMask()) return 1;
  const unsigned tu = TilingTexture::kCellStride * TilingTexture::TilePageColumn(*cell) + TilingTexture::kCellBorder;
  const unsigned tv = TilingTexture::kCellStride * TilingTexture::TilePageRow(*cell) + TilingTexture::kCellBorder;
  return page->GetAlphaMaskValue(tu + x % TilingTexture::kCellPixels, tv + y % TilingTexture::kCellPixels);
}

// The cache keeps ownership of the batch, so callers must not delete it or hold it past the draw.
// GTixDrawParams has to be filled in beforehand. Sweeps are tried only when a batch is added, not
// on a hit.
TixBatchData* Tix_GetCurrentBatchData(int* isNew) {
  int unused = 0;
  int& fresh = isNew ? *isNew : unused;
  TixGcCacheManager& manager = TixGcCacheManager::instance();
  fresh = 0;
  if (!manager.enabled) return nullptr;
  const unsigned hash = TixGcCacheManager::Hash(GTixDrawParams);
  const int now = sys::getFrameCount();
  if (TixCache::Block* block = manager.cache.find(hash, GTixDrawParams)) {
    manager.cache.touch(block, now);
    return block->value;
  }
  TixBatchData* batch = new TixBatchData;
  manager.cache.insert(hash, GTixDrawParams, batch, now);
  manager.cache.trySweep(now);
  fresh = 1;
  return batch;
}

void Tix_SystemReset() { TixGcCacheManager::instance().cache.clear(); }

int Tix_Draw(_TiTexture* tex, Fixed width, Fixed height, unsigned mode) {
  // The key is written before the checks, so a rejected draw changes it too, but it returns before
  // any lookup.
  GTixDrawParams.instanceId = tex ? tex->instanceId : 0;
  GTixDrawParams.width = width;
  GTixDrawParams.height = height;
  GTixDrawParams.mode = mode;
  if (!ValidHandle(tex)) return kFailed;
  if (!IsDrawMode(mode)) return 0;
  const TiTextureInfo& image = *tex->bank->images[tex->index];
  ModeGeometry geometry;
  if (!MakeGeometry(image, width, height, mode, geometry)) return 0;

  int isNew = 0;
  TixBatchData* batch = Tix_GetCurrentBatchData(&isNew);
  // The new batch starts with a null entry per run, and entries fill in as pages become resident,
  // possibly over several draws.
  if (batch && isNew) batch->resize(image.pageRunCount);

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(kBatchMode);
  for (unsigned run = 0; run < image.pageRuns.size(); ++run) {
    const TiTextureInfo::PageRun& pageRun = image.pageRuns[run];
    GLTexture* page = tex->bank->Page(pageRun.page);
    // Without its page a run has nothing to draw with; it is computed once the page is there.
    if (!page) continue;
    if (!page->IsResident()) page->Prefetch();
    // Skipping before the slot is touched leaves its entry null, so a later draw tries the run
    // again.
    if (!page->IsResident()) continue;
    batcher.swapTexture(page, kSwapFlags, 0.0f);
    std::unique_ptr<TixBatchInfo>* slot = batch && run < batch->size() ? &(*batch)[run] : nullptr;
    // An entry with no visible quads still counts as computed; it appends nothing and saves
    // testing its cells again.
    if (slot && *slot) {
      const TixBatchInfo& cached = **slot;
      AppendQuads(batcher, cached.positions.data(), cached.texCoords.data(),
                  cached.vertexCount / Render2D::kVerticesPerQuad);
      continue;
    }
    TixBatchInfo* store = nullptr;
    if (slot) {
      slot->reset(new TixBatchInfo(Render2D::kVerticesPerQuad * pageRun.cellCount));
      store = slot->get();
    }
    DrawRun(batcher, geometry, image, pageRun, *page, store);
  }
  batcher.end();
  return 0;
}
