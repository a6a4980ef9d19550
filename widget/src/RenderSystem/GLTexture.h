#pragma once
#include <cstdint>
#include <string>

// One OpenGL ES texture of the widget, shared through a reference count that
// the texture manager keeps. Every texture is filtered with GL_NEAREST and
// clamped to the edge; its size goes to GL unchanged.
class GLTexture {
 public:
  GLTexture() = default;
  // Loads at once; takes no reference.
  explicit GLTexture(const char* file);
  virtual ~GLTexture();
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;

  // 0 loaded; -1 unreadable, or under 24 bits without a pixel format;
  // otherwise the upload's result. The two numbers are not used.
  int Load(const char* file, unsigned int = 0, unsigned int = 0);
  // 24-bit R,G,B or 32-bit A,R,G,B pixels: 0, or -3 for a zero size or
  // another depth.
  int Load(void* pixels, unsigned int width, unsigned int height, unsigned int bitsPerPixel, const char* name);
  // Pixels in a ".udi" format code, paletted when `paletteKind` is nonzero.
  int Load(void* pixels, unsigned int width, unsigned int height, unsigned int bitsPerPixel, const char* name,
           unsigned int format, unsigned int paletteKind);
  // 0, or -3 for a format outside 1..5.
  int LoadRawPixelData(void* pixels, unsigned int format);
  // Palette first, indices after it: 0, or -1 for a format outside 1..4 or a
  // palette kind other than 1 (16 entries) or 2 (256 entries).
  int LoadPallettePixelData(void* data, unsigned int format, unsigned int paletteKind);

  // One reference less; at 0 the GL texture goes. Returns the count.
  unsigned int Release();
  // Deletes the GL texture and empties the name.
  void Clear();

  void AddRef() { ++mRefCount; }
  const std::string& GetName() const { return mName; }
  unsigned int GetRefCount() const { return mRefCount; }
  unsigned int GetTexID() const { return mTexID; }
  unsigned int GetWidth() const { return mWidth; }
  unsigned int GetHeight() const { return mHeight; }
  unsigned int GetSize() const { return mSize; }

 private:
  // Generates, binds and fills a texture, then sets its filters and wraps.
  void Upload(unsigned int internalFormat, unsigned int format, unsigned int type, const void* pixels);
  void UploadCompressed(unsigned int format, unsigned int imageSize, const void* data);
  unsigned int GenerateAndBind();
  void DeleteGLTexture();

  std::string mName;
  uint32_t mRefCount = 0;
  uint32_t mTexID = 0;
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  uint32_t mSize = 0;
};
