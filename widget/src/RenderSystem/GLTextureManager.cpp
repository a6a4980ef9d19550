#include "RenderSystem/GLTextureManager.h"

#include <cstdio>
#include <cstring>

#include "Base/File.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/ImageBytes.h"

namespace {

// Package entry names are read into a 128-byte buffer on the device.
const uint32_t kMaxPkgNameLength = 127;
// Table size and entry count, then per entry a length and two numbers.
const size_t kPkgHeaderSize = 8;
const size_t kPkgEntryFixedSize = 12;
const size_t kBaseNameBufferSize = 256;

bool OnlySlashes(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] != '/' && s[i] != '\\') return false;
  return true;
}

}  // namespace

GLTextureManager* gxGetTextureManager() { return &GLTextureManager::sInstance(); }

GLTextureManager::~GLTextureManager() {
  Clear();
  DropPkg();
}

GLTexture* GLTextureManager::LoadTextureNoExpand(const char* baseName, unsigned int* outId) {
  static const char* const kExtensions[] = {"%s.udi", "%s.tga", "%s.bmp"};
  GLTexture* texture = nullptr;
  if (outId != nullptr) *outId = 0;
  if (baseName == nullptr) return nullptr;
  for (const char* pattern : kExtensions) {
    char file[kBaseNameBufferSize];
    // A name that does not fit with its extension is refused, not cut: a cut
    // name would load some other file.
    const int length = std::snprintf(file, sizeof file, pattern, baseName);
    if (length < 0 || static_cast<size_t>(length) >= sizeof file) return nullptr;
    texture = LoadTexture(file, outId);
    if (texture != nullptr) return texture;
  }
  return texture;
}

GLTexture* GLTextureManager::LoadTexture(std::string fileName, unsigned int* outId) {
  auto name = mNameTable.find(fileName);
  if (name != mNameTable.end()) {
    auto found = mTextureTable.find(name->second);
    if (found != mTextureTable.end()) {
      GLTexture* texture = found->second;
      if (texture->GetTexID() != 0) texture->AddRef();
      if (outId != nullptr) *outId = texture->GetTexID();
      return texture;
    }
  }
  GLTexture* texture = new GLTexture();
  return Register(texture, texture->Load(fileName.c_str(), 0, 0), outId);
}

GLTexture* GLTextureManager::LoadTexture(void* pixels, unsigned int width, unsigned int height,
                                         unsigned int bitsPerPixel, std::string name, unsigned int* outId) {
  GLTexture* texture = new GLTexture();
  return Register(texture, texture->Load(pixels, width, height, bitsPerPixel, name.c_str()), outId);
}

GLTexture* GLTextureManager::Register(GLTexture* texture, int result, unsigned int* outId) {
  // Without a GL name (no context) the texture could not be told apart from
  // the next one in the texture table, so it counts as a failed load.
  if (result < 0 || texture->GetTexID() == 0) {
    delete texture;
    if (outId != nullptr) *outId = 0;
    return nullptr;
  }
  mTextureTable[texture->GetTexID()] = texture;
  // The first texture under a name keeps it; a later one is reached by its GL name.
  mNameTable.insert({texture->GetName(), texture->GetTexID()});
  texture->AddRef();
  mTotalBytes += texture->GetSize();
  if (outId != nullptr) *outId = texture->GetTexID();
  return texture;
}

void GLTextureManager::ReleaseTexture(GLTexture* texture) {
  if (texture == nullptr) return;
  auto found = mTextureTable.find(texture->GetTexID());
  if (found != mTextureTable.end()) Release(found->second);
}

void GLTextureManager::ReleaseTextureByName(const std::string& name) {
  auto found = mNameTable.find(name);
  if (found != mNameTable.end()) ReleaseTextureByID(found->second);
}

void GLTextureManager::ReleaseTextureByName(const char* name) { ReleaseTextureByName(std::string(name)); }

void GLTextureManager::ReleaseTextureByID(unsigned int glName) {
  auto found = mTextureTable.find(glName);
  if (found != mTextureTable.end()) Release(found->second);
}

void GLTextureManager::Release(GLTexture* texture) {
  // The texture forgets its GL name and file name when the GL texture goes.
  const uint32_t glName = texture->GetTexID();
  const std::string name = texture->GetName();
  if (texture->Release() != 0) return;
  // A second texture made under a taken name must not unlink the first.
  auto named = mNameTable.find(name);
  if (named != mNameTable.end() && named->second == glName) mNameTable.erase(named);
  mTotalBytes -= texture->GetSize();
  mTextureTable.erase(glName);
  delete texture;
}

GLTexture* GLTextureManager::FindTextureByName(const std::string& name) {
  auto named = mNameTable.find(name);
  return named != mNameTable.end() ? FindTextureByID(named->second) : nullptr;
}

GLTexture* GLTextureManager::FindTextureByName(const char* name) { return FindTextureByName(std::string(name)); }

GLTexture* GLTextureManager::FindTextureByID(unsigned int glName) {
  auto found = mTextureTable.find(glName);
  return found != mTextureTable.end() ? found->second : nullptr;
}

void GLTextureManager::Clear() {
  for (auto& entry : mTextureTable) delete entry.second;
  mTextureTable.clear();
  mNameTable.clear();
  mTotalBytes = 0;
}

bool GLTextureManager::ParsePkg(const unsigned char* file, size_t size, PkgTable& table,
                                std::vector<unsigned char>& data) {
  if (size < kPkgHeaderSize) return false;
  const uint32_t tableSize = ImageBytes::ReadU32(file);
  const uint32_t count = ImageBytes::ReadU32(file + 4);
  if (tableSize < kPkgHeaderSize || tableSize > size) return false;
  if (count > (tableSize - kPkgHeaderSize) / kPkgEntryFixedSize) return false;
  PkgTable entries;
  size_t at = kPkgHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (tableSize - at < kPkgEntryFixedSize) return false;
    const uint32_t length = ImageBytes::ReadU32(file + at);
    at += 4;
    if (length > kMaxPkgNameLength || tableSize - at < length + 8) return false;
    std::string name(reinterpret_cast<const char*>(file + at), length);
    at += length;
    entries[name] = {ImageBytes::ReadU32(file + at), ImageBytes::ReadU32(file + at + 4)};
    at += 8;
  }
  table.swap(entries);
  data.assign(file + tableSize, file + size);
  return true;
}

void GLTextureManager::LoadPkgFile(const std::string& path, unsigned int) {
  DropPkg();
  // The package's size is taken from the opened file itself, so that table
  // and data can never be measured against another file's length.
  File file;
  if (!file.open(path.c_str(), "rb")) return;
  File::FBuffer buffer;
  const bool read = file.readFile2Buf(&buffer) != 0;
  file.close();
  const bool parsed = read && ParsePkg(buffer.data, buffer.size, mPkgTable, mPkgData);
  File::releaseFileBuf(&buffer);
  if (!parsed) {
    std::printf("[GLTextureManager][LoadPkgFile] %s is not a valid texture package\n", path.c_str());
    return;
  }
  mHasPkg = true;
  std::printf("[GLTextureManager][LoadPkgFile] Load UITexture.pkg Success!\n");
}

void GLTextureManager::ReleasePkgFile() {
  DropPkg();
  std::printf("[GLTextureManager][ReleasePkgFile] Release UITexture.pkg Success!\n");
}

void GLTextureManager::DropPkg() {
  mPkgTable.clear();
  std::vector<unsigned char>().swap(mPkgData);
  mHasPkg = false;
}

bool GLTextureManager::IsInPkgFile(const std::string& path) {
  const size_t res = path.find("res");
  if (res == std::string::npos) return false;
  const size_t ui = path.find("UI", res + 3);
  if (ui == std::string::npos) return false;
  const size_t folder = path.find("UITexture", ui + 2);
  if (folder == std::string::npos) return false;
  return OnlySlashes(path, res + 3, ui) && OnlySlashes(path, ui + 2, folder);
}
