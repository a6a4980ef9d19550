#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Singleton.h"

class GLTexture;

// The widget's process-wide texture cache: textures loaded once by file name
// and shared by reference count, plus the table and data of one texture
// package ("UITexture.pkg"). No budget, no eviction, no queue.
class GLTextureManager : public Singleton<GLTextureManager, Tag_Singleton_Manual> {
 public:
  // One entry of the texture package: its two numbers.
  typedef std::map<std::string, std::pair<uint32_t, uint32_t>> PkgTable;

  GLTextureManager() = default;
  virtual ~GLTextureManager();
  GLTextureManager(const GLTextureManager&) = delete;
  GLTextureManager& operator=(const GLTextureManager&) = delete;

  // Tries `baseName` + ".udi", ".tga", ".bmp"; the first that loads wins.
  GLTexture* LoadTextureNoExpand(const char* baseName, unsigned int* outId);
  // The cached texture with one more reference, or a new one from the file.
  GLTexture* LoadTexture(std::string fileName, unsigned int* outId);
  // Always a new texture from 24- or 32-bit pixels.
  GLTexture* LoadTexture(void* pixels, unsigned int width, unsigned int height, unsigned int bitsPerPixel,
                         std::string name, unsigned int* outId);

  // Each drops one reference; unknown textures are ignored.
  void ReleaseTexture(GLTexture* texture);
  void ReleaseTextureByName(const std::string& name);
  void ReleaseTextureByName(const char* name);
  void ReleaseTextureByID(unsigned int glName);

  // Look-ups that take no reference.
  GLTexture* FindTextureByName(const std::string& name);
  GLTexture* FindTextureByName(const char* name);
  GLTexture* FindTextureByID(unsigned int glName);

  // Deletes every texture, held or not.
  void Clear();

  void LoadPkgFile(const std::string& path, unsigned int);
  void ReleasePkgFile();
  bool IsInPkgFile(const std::string& path);

  // Reads a whole package file: false, with nothing filled, when a size,
  // count or name length does not fit the file.
  static bool ParsePkg(const unsigned char* file, size_t size, PkgTable& table, std::vector<unsigned char>& data);

  uint32_t GetTotalBytes() const { return mTotalBytes; }
  const PkgTable& GetPkgTable() const { return mPkgTable; }
  const std::vector<unsigned char>& GetPkgData() const { return mPkgData; }
  bool HasPkg() const { return mHasPkg; }

 private:
  // Adds a freshly loaded texture to both tables, or deletes it on failure.
  GLTexture* Register(GLTexture* texture, int result, unsigned int* outId);
  void Release(GLTexture* texture);
  void DropPkg();

  std::map<std::string, uint32_t> mNameTable;
  std::map<uint32_t, GLTexture*> mTextureTable;
  uint32_t mTotalBytes = 0;
  std::vector<unsigned char> mPkgData;
  PkgTable mPkgTable;
  bool mHasPkg = false;
};

GLTextureManager* gxGetTextureManager();
