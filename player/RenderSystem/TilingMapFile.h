#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "RenderSystem/TiTilingTextureBank.h"

namespace TilingTexture {

// The tiling database: image names to (bank file, image index). Banks are
// loaded on the first lookup of one of their images and shared.
class TilingMapFile {
 public:
  // Strings longer than this are outside the format (the device reads them
  // into 260-byte buffers).
  static const int kMaxStringLength = 259;

  struct TALInfo {
    std::string bankFile;
    uint32_t imageIndex = 0;
    _TixBank* bank = nullptr;
  };

  TilingMapFile() = default;
  ~TilingMapFile() { CloseFile(); }
  TilingMapFile(const TilingMapFile&) = delete;
  TilingMapFile& operator=(const TilingMapFile&) = delete;

  // Closes the open database, then reads the file; 1 when it is open.
  int OpenFile(const char* path);
  // The same from a whole file in memory; a file that is not wholly a
  // database (negative or too long strings, truncated entries) is refused
  // with a trace and leaves the database closed. `what` names it in the trace.
  int OpenFromMemory(const unsigned char* bytes, std::size_t size, const char* what);
  // Gives back the references of the entries and the banks map; always 1.
  int CloseFile();
  // The entry of an image name, with its bank loaded; null when not found.
  TALInfo* Find(const std::string& name);

  bool IsOpen() const { return mOpen != 0; }
  void SetDirectory(const std::string& directory) { mDirectory = directory; }
  const std::string& BasePath() const { return mBasePath; }
  std::size_t EntryCount() const { return mImages.size(); }
  std::size_t BankCount() const { return mBanks.size(); }

 private:
  std::map<std::string, TALInfo*> mImages;
  std::map<std::string, _TixBank*> mBanks;
  std::string mBasePath;
  uint32_t mOpen = 0;
  std::string mDirectory;

  _TixBank* BankFor(const std::string& path);
};

extern TilingMapFile g_TilingMapFile;

}  // namespace TilingTexture
