/*
 * Reads a tiling atlas from bytes into images and their cells, and loads or releases the page
 * textures those images use. Parse checks each count against the bytes left before it reserves
 * memory, and LoadFile then sets the folder and name from which page paths are built. Textures are
 * loaded later, image by image; images may share pages, so each successful load needs its own
 * release. The bank itself is counted apart from its textures.
 */
#include "RenderSystem/TiTilingTextureBank.h"

#include <cstdio>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "Base/ByteCursor.h"

namespace TilingTexture {

namespace {

const char kTraceSource[] = "RenderSystem/TilingTexture";
const unsigned kMaskReloadTraceLine = 338;
const char kMaskKeySuffix[] = "<mask>";

void TraceBadBank(const char* what, const char* why) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(kTraceSource, __LINE__, false, false, false, "[Tix] bad bank %s (%s)\n", what ? what : "", why);
}

// Reads one image and raises `pageCount`, shared by all images of the bank, to the highest page
// seen plus one: pages 0 and 3 give 4.
bool ParseImage(ByteCursor& in, TiTextureInfo& image, unsigned& pageCount) {
  unsigned fields[5];
  for (unsigned& field : fields) field = in.u16();
  if (!in.ok()) return false;
  image.gridWidth = static_cast<uint16_t>(fields[0]);
  image.gridHeight = static_cast<uint16_t>(fields[1]);
  image.width = static_cast<uint16_t>(fields[2]);
  image.height = static_cast<uint16_t>(fields[3]);
  image.cellCount = fields[4];
  // Dividing the bytes left avoids an overflowing product and comes before the reserve: 12 bytes
  // hold 2 records of 5, so a count of 3 is refused.
  if (in.remaining() / TiTilingTextureBank::kCellRecordBytes < image.cellCount) return false;
  image.cells.reserve(image.cellCount);
  for (uint32_t i = 0; i < image.cellCount; ++i) {
    // Declarators are initialised in order: the fields are read as they lie.
    const unsigned page = in.u8(), pageColumn = in.u8(), pageRow = in.u8(), column = in.u8(), row = in.u8();
    image.cells.push_back(MakeTileInfo(page, pageColumn, pageRow, column, row));
    image.pageSet.set(page);
    if (page + 1 > pageCount) pageCount = page + 1;
  }
  image.computeCellRect();
  return true;
}

}  // namespace

TiTilingTextureBank::~TiTilingTextureBank() {
  for (unsigned page = 0; page < pages.size(); ++page) {
    // The manager is checked because a bank may outlive it; the textures are then not touched
    // here.
    if (pages[page] && GLTextureManager::instance_) GLTextureManager::instance_->ReleaseTexture(pages[page]);
  }
}

std::unique_ptr<TiTilingTextureBank> TiTilingTextureBank::Parse(const unsigned char* bytes, std::size_t size,
                                                                const char* what) {
  ByteCursor in(bytes, size);
  std::unique_ptr<TiTilingTextureBank> bank(new TiTilingTextureBank);
  bank->magic = in.u32();
  // A wrong tag or version is refused without a trace; the failures further down are traced with
  // their reason.
  if (!in.ok() || bank->magic != kMagic) return nullptr;
  bank->imageCount = in.u32();
  bank->version = in.u32();
  if (!in.ok() || bank->version != kVersion) return nullptr;
  bank->cellSize = in.u32();
  if (!in.ok()) {
    TraceBadBank(what, "truncated header");
    return nullptr;
  }
  if (bank->cellSize == 0) bank->cellSize = kDefaultCellSize;
  // Every image takes at least its five fields: a larger count is not a count.
  if (in.remaining() / kImageHeaderBytes < bank->imageCount) {
    TraceBadBank(what, "image count beyond the file");
    return nullptr;
  }
  bank->images.reserve(bank->imageCount);
  unsigned pageCount = 0;
  for (uint32_t i = 0; i < bank->imageCount; ++i) {
    std::unique_ptr<TiTextureInfo> image(new TiTextureInfo);
    if (!ParseImage(in, *image, pageCount)) {
      TraceBadBank(what, "cells beyond the file");
      return nullptr;
    }
    bank->images.push_back(std::move(image));
  }
  bank->pageCount = pageCount;
  return bank;
}

std::unique_ptr<TiTilingTextureBank> TiTilingTextureBank::LoadFile(const std::string& path) {
  File file;
  if (!file.open(path.c_str(), "rb")) return nullptr;
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) return nullptr;
  std::unique_ptr<TiTilingTextureBank> bank = Parse(buffer.data, buffer.size, path.c_str());
  // Parse keeps no pointer into the buffer, so it can be freed here whether or not a bank came
  // out.
  File::releaseFileBuf(&buffer);
  if (bank) bank->SetPath(path);
  return bank;
}

void TiTilingTextureBank::DropReference(TiTilingTextureBank* bank) {
  // A bank with no references yet is left alone, as it still belongs to whoever holds it.
  if (!bank || bank->refCount == 0) return;
  if (--bank->refCount == 0) delete bank;
}

// "data/ui/main.tal" gives folder "data/" and name "ui/main", from which PagePath makes
// "data/ui/main_page0". Without a '/', the folder is empty.
void TiTilingTextureBank::SetPath(const std::string& path) {
  // The folder runs to the first '/'; the name ends at the extension of the
  // file name, so that a '.' in a folder does not cut the page paths short.
  const std::size_t slash = path.find('/');
  const std::size_t folderEnd = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t lastSlash = path.rfind('/');
  const std::size_t fileStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
  const std::size_t dot = path.find('.', fileStart);
  folder = path.substr(0, folderEnd);
  name = path.substr(folderEnd, dot == std::string::npos ? std::string::npos : dot - folderEnd);
}

bool TiTilingTextureBank::PagePath(unsigned page, char* buffer, std::size_t size) const {
  const int written = std::snprintf(buffer, size, "%s%s_page%u", folder.c_str(), name.c_str(), page);
  // snprintf returns the length it wanted to write, so a value equal to `size` means that the last
  // character was cut for the terminator.
  return written >= 0 && static_cast<std::size_t>(written) < size;
}

void TiTilingTextureBank::ReleasePage(unsigned page) {
  GLTexture* texture = Page(page);
  if (!texture) return;
  // Read before the release, since the texture may be gone afterwards. A count of 1 means this was
  // the last reference, so the entry must be cleared or it would dangle.
  const int before = texture->RefCount();
  gxGetTextureManager().ReleaseTexture(texture);
  if (before == 1) pages[page] = nullptr;
}

int TiTilingTextureBank::LoadTextureByIndex(unsigned image, int alphaMask) {
  if (image >= images.size()) return 0;
  const TiTextureInfo& info = *images[image];
  // Sized at the first load, and again after ReleaseTextureByIndex has dropped the array.
  if (pages.empty()) pages.assign(pageCount, nullptr);
  GLTextureManager& manager = gxGetTextureManager();
  std::vector<unsigned> loaded;
  for (unsigned page = 0; page < pageCount; ++page) {
    if (!info.pageSet.test(page)) continue;
    char path[kPagePathSize];
    // A path too long for the buffer counts as a failed load.
    GLTexture* texture = PagePath(page, path, sizeof path)
                             ? manager.LoadTextureNoExpand(path, nullptr, nullptr, alphaMask != 0)
                             : nullptr;
    if (!texture) {
      // A half-loaded image has no handle to give its pages back later.
      for (unsigned done : loaded) ReleasePage(done);
      return 0;
    }
    // Stored at once, because ReleasePage finds the texture through this array if a later page
    // fails.
    pages[page] = texture;
    loaded.push_back(page);
    if (alphaMask && !(texture->Flags() & GLTexture::kKeepAlphaMask)) {
      // Loaded before without its mask: upload it again with the mask under
      // a key of its own and move that upload into the shared texture.
      const std::string maskKey = std::string(path) + kMaskKeySuffix;
      GLTexture* withMask = manager.LoadTextureNoExpand(path, maskKey.c_str(), nullptr, true);
      if (withMask) {
        // Swapping contents leaves the shared object in place, so other holders of its pointer get
        // the mask too; the temporary object is then released.
        texture->Swap(withMask);
        manager.ReleaseTexture(withMask);
      } else {
        // A failed mask upload is only traced: the page stays loaded without its mask, and the
        // image can still succeed.
        TraceCategoryGuard all(kTraceCategoryAll);
        trace(kTraceSource, kMaskReloadTraceLine, false, false, false, "[Tix] LoadTextureByIndex width mask failed");
      }
    }
  }
  return 1;
}

void TiTilingTextureBank::ReleaseTextureByIndex(unsigned image) {
  if (image >= images.size() || images.empty() || pages.empty()) return;
  const TiTextureInfo& info = *images[image];
  for (unsigned page = 0; page < pages.size(); ++page) {
    // Gives back one reference per page of the image; a page that another image still uses keeps
    // its entry.
    if (info.pageSet.test(page)) ReleasePage(page);
  }
  bool anyLeft = false;
  for (GLTexture* texture : pages) anyLeft = anyLeft || texture != nullptr;
  // Once no page is held, the array is dropped; Page then returns null for each index until the
  // next load.
  if (!anyLeft || pageCount == 0) {
    pages.clear();
    pages.shrink_to_fit();
  }
}

}  // namespace TilingTexture
