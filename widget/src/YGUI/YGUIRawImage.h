#pragma once
#include <cstddef>
#include <string>

class ImageData;

enum EYGUIIAMGETYPE {
  EYIT_RGBA8888 = 0,  // 4 bytes a pixel: R, G, B, A
  EYIT_RGB888 = 1,    // 3 bytes a pixel: R, G, B
};

// Over int, so that an unknown kind a caller passes is a value to refuse.
enum ESCALETYPE : int {
  ESCALE_Stretch = 0,  // the only mode that produces a buffer
};

// A picture in memory for the software canvas: its pixels (rows top to bottom,
// no padding) and a render buffer holding it scaled to the size it is drawn
// at. Pictures load from ".udi", ".tga" or ".bmp" files by base name, or are
// assembled from tiles listed in an "np2t" description.
class YGUIRawImage {
 public:
  YGUIRawImage() = default;
  ~YGUIRawImage();
  YGUIRawImage(const YGUIRawImage&) = delete;
  YGUIRawImage& operator=(const YGUIRawImage&) = delete;

  void Release();
  // Takes ownership of `pixels` (new[], w x h pixels of the type).
  void SetImage(unsigned char* pixels, int w, int h, EYGUIIAMGETYPE type);
  // Left empty when the picture is found under none of its names.
  void LoadImage(const std::string& name, const std::string& folder);
  // 1 loaded as RGBA8888, 0 not.
  int LoadTexture(const std::string& path);
  // 1 when the description was read, 0 otherwise.
  int IntegrateNp2Texture(const std::string& name, const std::string& folder);
  // The same from a description already in memory, for picture base name `base`.
  int IntegrateNp2Description(const unsigned char* bytes, std::size_t size, const std::string& base,
                              const std::string& folder);
  // The picture scaled to w x h (rows of w pixels), or null without pixels,
  // for a size below 1 or a scale type other than ESCALE_Stretch.
  unsigned char* GetRenderBuffer(int w, int h, ESCALETYPE scale);

  void LoadPixelDataWithPalette(ImageData& image);
  void LoadPixelDataNoPalette(ImageData& image);

  static void RGB5551toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height);
  static void RGB565toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height);
  static void RGBA4444toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height);

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  const unsigned char* GetPixels() const { return mPixels; }
  EYGUIIAMGETYPE GetType() const { return mType; }

  // Tile names are formatted into a buffer of this many bytes.
  static const std::size_t kTileNameSize = 128;

 private:
  void LoadImageAtDepth(const std::string& name, const std::string& folder, int depth);
  int IntegrateFromFolder(const std::string& name, const std::string& folder, int depth);
  int IntegrateAtDepth(const unsigned char* bytes, std::size_t size, const std::string& base, const std::string& folder,
                       int depth);
  // A render buffer of at least `bytes`, kept when it is large enough.
  bool ReserveRenderBuffer(std::size_t bytes);

  int mWidth = 0;
  int mHeight = 0;
  unsigned char* mPixels = nullptr;        // new[]
  unsigned char* mRenderBuffer = nullptr;  // new[]
  std::size_t mRenderBufferSize = 0;
  EYGUIIAMGETYPE mType = EYIT_RGBA8888;
};
