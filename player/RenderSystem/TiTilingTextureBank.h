#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RenderSystem/TiTextureInfo.h"

class GLTexture;

namespace TilingTexture {

// One loaded ".tal" atlas: the images of the bank with their cells, and the
// page textures its images have loaded. Shared by reference count between
// the database's banks map, its entries and the live handles.
class TiTilingTextureBank {
 public:
  static const uint32_t kMagic = 0x5354414C;  // the bytes "LATS"
  static const uint32_t kVersion = 2;
  static const uint32_t kDefaultCellSize = 16;  // what a stored 0 means
  static const std::size_t kHeaderBytes = 16;
  static const std::size_t kImageHeaderBytes = 10;  // five u16
  static const std::size_t kCellRecordBytes = 5;
  static const std::size_t kPagePathSize = 260;

  uint32_t magic = 0;
  uint32_t imageCount = 0;
  uint32_t version = 0;
  uint32_t cellSize = 0;
  std::string folder;
  std::string name;
  std::vector<std::unique_ptr<TiTextureInfo>> images;
  // Page count entries once an image has loaded; an entry holds the texture
  // while some image of the bank has it loaded.
  std::vector<GLTexture*> pages;
  uint32_t pageCount = 0;
  uint32_t refCount = 0;

  TiTilingTextureBank() = default;
  // Releases every page texture still held.
  ~TiTilingTextureBank();
  TiTilingTextureBank(const TiTilingTextureBank&) = delete;
  TiTilingTextureBank& operator=(const TiTilingTextureBank&) = delete;

  // A whole ".tal" file in memory; null when it is not a bank this player
  // reads (tag, version, or counts that the bytes cannot hold). `what` names
  // the file in the trace.
  static std::unique_ptr<TiTilingTextureBank> Parse(const unsigned char* bytes, std::size_t size, const char* what);
  // Reads and parses the file, then takes its folder and name from the path.
  static std::unique_ptr<TiTilingTextureBank> LoadFile(const std::string& path);
  // Takes one reference away; the bank is destroyed with its last one.
  static void DropReference(TiTilingTextureBank* bank);

  void SetPath(const std::string& path);
  // "%s%s_page%d" of folder, name and page into `buffer`; false when it does not fit.
  bool PagePath(unsigned page, char* buffer, std::size_t size) const;
  // Loads the page textures of one image, with their 1-bit alpha masks when
  // alphaMask is not 0. 1 on success; on failure the references this call
  // took are given back.
  int LoadTextureByIndex(unsigned image, int alphaMask);
  // Gives back the page references of one image taken by LoadTextureByIndex.
  void ReleaseTextureByIndex(unsigned image);
  GLTexture* Page(unsigned page) const { return page < pages.size() ? pages[page] : nullptr; }

 private:
  void ReleasePage(unsigned page);
};

}  // namespace TilingTexture

typedef TilingTexture::TiTilingTextureBank _TixBank;
