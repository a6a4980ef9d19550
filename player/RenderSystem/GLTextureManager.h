#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "RenderSystem/CachedPCQ.h"
#include "RenderSystem/GLTexture.h"

// The process-wide cache of GL textures: shared by key with a reference
// count, kept under a video-memory budget by evicting idle textures that can
// be loaded again from their files, and optionally loaded from a queue one
// texture per frame.
class GLTextureManager : public Singleton<GLTextureManager, Tag_Singleton_Manual> {
 public:
  struct TextureLoadInfo {
    GLTexture* texture;
    unsigned loadOrder;
    int deferred;
  };

  static const int kLoadNow = 0;
  static const int kLoadQueued = 1;

  static unsigned s_MaxVRamSize;
  static unsigned s_uiTotalTextualSizeInMem;

  GLTextureManager();
  virtual ~GLTextureManager();
  GLTextureManager(const GLTextureManager&) = delete;
  GLTextureManager& operator=(const GLTextureManager&) = delete;

  GLTexture* LoadTexture(const char* file, const char* name, TextureID* id, bool alphaMask);
  GLTexture* LoadTextureNoExpand(const char* path, const char* name, TextureID* id, bool alphaMask);
  // A whole UDI or TGA file of `size` bytes in memory.
  GLTexture* LoadTextureFromMemory(const void* data, std::size_t size, const char* name, bool alphaMask);
  GLTexture* LoadTextureFromTextureData(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel,
                                        const char* name, unsigned format, unsigned paletteMode, bool alphaMask);
  GLTexture* LoadTexture(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel, const char* name,
                         TextureID* id, bool alphaMask);
  GLTexture* FindTextureByName(const std::string& name);
  GLTexture* FindTextureByName(const char* name);
  GLTexture* FindTextureByID(TextureID id);

  void ReleaseTexture(GLTexture* texture);
  void ReleaseTextureByID(TextureID id);
  void ReleaseTextureByName(const std::string& name);
  void ReleaseTextureByName(const char* name);
  int Require(unsigned bytes);
  void FreeUnused();
  void StatiTextureVramSize(const std::string& name, int bytes, int loaded);
  void Clear();

  void PreAsynLoading(int* count);
  GLTexture* LoadOneAsynTexture();
  void GetLoadingStatus(int* loaded, int* total);
  void ClearAsynLoadingCache();
  // Pictures to decode into the image cache before they are first loaded,
  // after those already waiting; DecodeAheadStep decodes the next that the
  // cache wants, one a call (a frame) from the frame after the request.
  void DecodeAhead(const std::vector<std::string>& files);
  void DecodeAheadStep();
  std::size_t DecodeAheadPending() const { return mDecodeAhead.size(); }
  // A picture decoded ahead is also uploaded ahead, to a GL name held here
  // (outside the budget, which its load charges) until that load takes it,
  // when the picture's shape is the one uploaded, or ReleaseUploadedAhead
  // deletes it: once the game it was decoded for has launched (a game
  // that opens a HUD later: once its HUD has opened) or left, or another game's intro asks
  // for its own.
  struct UploadedAhead {
    unsigned name, internalFormat, width, height, format, type;
    bool operator==(const UploadedAhead& other) const;
  };
  void KeepUploadedAhead(const std::string& file, const UploadedAhead& uploaded);
  // The name holding `file`'s texels in `shape` (its name ignored), or 0.
  unsigned TakeUploadedAhead(const std::string& file, const UploadedAhead& shape);
  void ReleaseUploadedAhead();
  std::size_t UploadedAheadCount() const { return mUploadedAhead.size(); }

  // Scoped settings: callers save, set and restore them around a batch of loads.
  int GetLoadingMode() const { return mLoadingMode; }
  void SetLoadingMode(int mode) { mLoadingMode = mode; }
  const GLTexture::TextureParam& GetDefaultParam() const { return mDefaultParam; }
  void SetDefaultParam(const GLTexture::TextureParam& param) { mDefaultParam = param; }
  unsigned GetLoadOrder() const { return mLoadOrder; }
  void SetLoadOrder(unsigned order) { mLoadOrder = order; }
  int GetDeferred() const { return mDeferred; }
  void SetDeferred(int deferred) { mDeferred = deferred; }

  std::size_t TextureCount() const { return mIdMap.size(); }

 private:
  std::map<std::string, TextureID> mNameMap;
  std::map<TextureID, GLTexture*> mIdMap;
  std::set<std::string> mRefused;  // files whose picture was refused: asked again, they are not decoded
  GLTexture::TextureParam mDefaultParam;
  int mLoadingMode = kLoadNow;
  CachedPCQ<TextureLoadInfo> mLoadQueue;
  std::deque<std::string> mDecodeAhead;
  std::map<std::string, UploadedAhead> mUploadedAhead;
  int mDecodeAheadFrom = 0;  // the frame count from which DecodeAheadStep decodes
  unsigned mLoadOrder = 0;
  int mDeferred = 0;

  GLTexture* FindRegistered(const std::string& key);
  GLTexture* Register(GLTexture* texture, const std::string& key, const char* file);
  void ReleaseRegistered(GLTexture* texture, const char* failMessage);
  GLTexture* Referenced(GLTexture* texture, TextureID* id);
};

GLTextureManager& gxGetTextureManager();
