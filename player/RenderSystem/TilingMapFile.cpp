#include "RenderSystem/TilingMapFile.h"

#include <memory>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/ByteCursor.h"
#include "TitlePath.h"

namespace TilingTexture {

TilingMapFile g_TilingMapFile;

namespace {

const char kTraceSource[] = "RenderSystem/TilingMapFile";

// An i16 length and that many bytes; false for a negative or over-long
// length or bytes that are not there.
bool ReadString(ByteCursor& in, std::string& text) {
  const int length = in.i16();
  if (!in.ok() || length < 0 || length > TilingMapFile::kMaxStringLength) return false;
  return in.text(static_cast<std::size_t>(length), text);
}

}  // namespace

int TilingMapFile::OpenFile(const char* path) {
  CloseFile();
  if (!path) return 0;
  File file;
  if (!file.open(path, "rb")) return 0;
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) return 0;
  const int opened = OpenFromMemory(buffer.data, buffer.size, path);
  File::releaseFileBuf(&buffer);
  return opened;
}

int TilingMapFile::OpenFromMemory(const unsigned char* bytes, std::size_t size, const char* what) {
  CloseFile();
  ByteCursor in(bytes, size);
  std::string basePath;
  std::map<std::string, std::unique_ptr<TALInfo>> images;
  const int count = in.i16();
  bool good = in.ok() && ReadString(in, basePath);
  for (int i = 0; good && i < count; ++i) {
    std::unique_ptr<TALInfo> info(new TALInfo);
    std::string imageName;
    good = ReadString(in, info->bankFile) && ReadString(in, imageName);
    const int index = in.i16();
    good = good && in.ok();
    if (!good) break;
    // A negative index can never be below an image count: the entry stays unfound.
    info->imageIndex = static_cast<uint32_t>(index);
    images.emplace(imageName, std::move(info));  // a repeated name keeps the first entry
  }
  if (!good) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, false, false, false, "[Tix] bad tiling database %s\n", what ? what : "");
    return 0;
  }
  mBasePath = basePath;
  for (auto& entry : images) mImages.emplace(entry.first, entry.second.release());
  mOpen = 1;
  return 1;
}

int TilingMapFile::CloseFile() {
  for (auto& entry : mImages) {
    _TixBank::DropReference(entry.second->bank);
    delete entry.second;
  }
  mImages.clear();
  for (auto& entry : mBanks) _TixBank::DropReference(entry.second);
  mBanks.clear();
  mOpen = 0;
  return 1;
}

_TixBank* TilingMapFile::BankFor(const std::string& path) {
  auto known = mBanks.find(path);
  if (known != mBanks.end()) {
    ++known->second->refCount;
    return known->second;
  }
  std::unique_ptr<_TixBank> bank = _TixBank::LoadFile(path);
  if (!bank) return nullptr;
  bank->refCount = 2;  // the banks map and the entry
  _TixBank* shared = bank.release();
  mBanks.emplace(path, shared);
  return shared;
}

TilingMapFile::TALInfo* TilingMapFile::Find(const std::string& name) {
  if (!mOpen) return nullptr;
  std::string path = name;
  File::checkFilePath(path, 0);
  // Names of other folders must not alias keys by their length alone.
  const std::size_t keyStart = mBasePath.size() + 1;
  if (path.size() <= keyStart || path.compare(0, mBasePath.size(), mBasePath) != 0) return nullptr;
  const std::string key = path.substr(keyStart);
  auto entry = mImages.find(key);
  if (entry == mImages.end()) return nullptr;
  TALInfo* info = entry->second;
  if (!info->bank) {
    const std::size_t slash = key.rfind('/');
    const std::string relative =
        (slash == std::string::npos ? std::string() : key.substr(0, slash + 1)) + info->bankFile;
    // The bank must lie under the database's folder: "../" there would reach
    // other folders (or "/" itself, read as a file of 4 GiB).
    std::string inside;
    if (!TitlePath::Resolve(relative, inside)) {
      TraceCategoryGuard all(kTraceCategoryAll);
      trace(kTraceSource, __LINE__, false, false, false, "[Tix] bank %s of %s lies outside the folder %s\n",
            info->bankFile.c_str(), key.c_str(), mDirectory.c_str());
      return nullptr;
    }
    std::string bankPath = mDirectory + relative;
    tTransPath(bankPath);
    info->bank = BankFor(bankPath);
  }
  return info->bank ? info : nullptr;
}

}  // namespace TilingTexture
