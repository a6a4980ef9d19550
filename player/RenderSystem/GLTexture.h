#pragma once
#include <string>

typedef unsigned TextureID;

// One OpenGL ES texture of the texture manager. While resident it holds a GL
// name and its video size counts in the manager's budget; a texture with a
// file path can be evicted and is loaded again at its next use.
class GLTexture {
 public:
  struct TextureParam {
    unsigned filter;  // min and mag filter
    unsigned wrap;    // wrap s and t
  };

  static int m_TotalTextureCount;

  // Flag bits.
  static const unsigned kKeepAlphaMask = 0x1;
  static const unsigned kNameGenerated = 0x2;
  // Its file does not decode, or the device cannot hold it: it is not
  // decoded again, for it would be refused again.
  static const unsigned kRefused = 0x4;

  // Why the device cannot hold a picture of that size and pixel format (0
  // for 24- or 32-bit pixels, uploaded as RGBA) as a texture: its texels
  // take more than the whole texture budget. "" when it can.
  static std::string SizeRefusal(unsigned width, unsigned height, unsigned pixelFormat);

  GLTexture();
  explicit GLTexture(bool keepAlphaMask);
  explicit GLTexture(const char* file);
  ~GLTexture();
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;

  // The GL name for binding, loading the file again first when evicted; 0
  // when it cannot be made resident.
  unsigned GetID();
  unsigned Prefetch() const;
  // The mask bit of texel (x, y); 0 without a mask or outside the texture.
  unsigned GetAlphaMaskValue(unsigned x, unsigned y) const;
  int Swap(GLTexture* other);
  void FreeIfUnused(bool force);
  // Drops one reference; the GL object goes with the last. The remaining count.
  int Release();
  void Clear();

  // Status: 0, 0x80070057 bad argument, 0x8007000e no room, 0x80004005 other.
  int Load();
  int Load(const char* file);
  int Load(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel, const char* name, unsigned char* mask,
           unsigned maskSize);
  int Load(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel, const char* name, unsigned format,
           unsigned paletteMode, unsigned char* mask, unsigned maskSize);
  int LoadRawPixelData(void* pixels, unsigned format, unsigned char* mask, unsigned maskSize);
  int LoadPallettePixelData(void* data, unsigned format, unsigned paletteMode, unsigned char* mask, unsigned maskSize);
  // `file`: the picture the current item holds, whose texels the manager
  // may hold uploaded ahead.
  int LoadFromCache(const char* file = nullptr);
  // Decodes `file` into the image cache's item for it and uploads its texels
  // to a GL name the manager holds, so that its first load neither decodes
  // nor copies texels. False when the cache is off, holds the file already,
  // has no room for it, or the file does not decode.
  static bool DecodeAhead(const char* file);
  int Prepare(const char*) { return 0; }

  bool IsResident() const { return mGLName != 0; }
  bool IsRefused() const { return (mFlags & kRefused) != 0; }
  TextureID ID() const { return mID; }
  unsigned GLName() const { return mGLName; }
  unsigned LastUse() const { return mLastUse; }
  unsigned Width() const { return mWidth; }
  unsigned Height() const { return mHeight; }
  float InvWidth() const { return mInvWidth; }
  float InvHeight() const { return mInvHeight; }
  int RefCount() const { return mRefCount; }
  void AddRef() { ++mRefCount; }
  unsigned Flags() const { return mFlags; }
  const unsigned char* AlphaMask() const { return mAlphaMask; }
  unsigned MaskSize() const { return mMaskSize; }
  unsigned VideoSize() const { return mVideoSize; }
  const TextureParam& Param() const { return mParam; }
  const std::string& FilePath() const { return mFilePath; }
  void SetFilePath(const std::string& path) { mFilePath = path; }

  // The key under which the manager registers the texture.
  std::string m_sName;

 private:
  unsigned mGLName = 0;
  TextureID mID = 0;
  unsigned mLastUse = 0;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  float mInvWidth = 0.0f;
  float mInvHeight = 0.0f;
  int mRefCount = 0;
  unsigned mFlags = 0;
  unsigned char* mAlphaMask = nullptr;
  unsigned mMaskSize = 0;
  unsigned mVideoSize = 0;
  TextureParam mParam = {0, 0};
  std::string mFilePath;

  static TextureID sNextID;

  void Construct(bool keepAlphaMask);
  int LoadImageFile(const char* file, bool limitSize);
  void BeginUpload(unsigned width, unsigned height, const char* name, const unsigned char* mask, unsigned maskSize);
  // `ahead`: a GL name that holds these texels already, or 0.
  void Upload(unsigned internalFormat, unsigned format, unsigned type, const void* texels, unsigned videoSize,
              unsigned ahead = 0);
  void DeleteGLObject();
  const std::string& TraceName() const { return mFilePath.empty() ? m_sName : mFilePath; }
};
