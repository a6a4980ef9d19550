#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Math/float/tAABB.h"
#include "GE2D/Map/XCompressedMap.h"
#include "GE2D/Map/XMapData.h"

class GLTexture;
class XRenderAbleController;

// One entry of a map's texture list, with its animation.
struct GLTextureEx {
  // Animation flags.
  static constexpr uint8_t kAnimNone = 1;
  static constexpr uint8_t kAnimScrollU = 2;
  static constexpr uint8_t kAnimScrollV = 4;
  static constexpr uint8_t kAnimFrames = 8;

  GLTexture* mTexture = nullptr;  // null when it did not load
  float mScrollSpeed = 0.2f;      // texture widths (or heights) per second
  float mFrameTime = 0.2f;        // seconds per frame
  float mFrameTimer = 0;
  float mScrollTimer = 0;
  uint8_t mAnimFlags = kAnimNone;
  uint8_t mFrameCount = 1;
  int32_t mCurFrame = 0;  // the entry whose texture is drawn now
  float mScrollOffset = 0;
};

// The tile map of a level: the compressed map file, its texture list and six
// drawable layers, the background and five tile layers, each scrolling with
// the camera by its own factors.
class XMap {
 public:
  static constexpr unsigned kTexturePathSize = 256;
  static constexpr unsigned kMaxTextureNames = 100;
  static constexpr unsigned kMinTextureNameLength = 4;
  static constexpr unsigned kMaxTextureNameLength = 31;
  static constexpr unsigned kMaxTextureNumber = 100;
  static constexpr unsigned kMaxTileNumber = 255;
  // Scroll modes.
  static constexpr int kScrollResync = 0;
  static constexpr int kScrollParallax = 1;
  static constexpr int kScrollLocked = 2;

  static const char kDefaultTexturePath[];
  static char sTexturePath[kTexturePathSize];

  XMap() = default;
  ~XMap();
  XMap(const XMap&) = delete;
  XMap& operator=(const XMap&) = delete;

  // 1 when the map file, file layer 2 and all six layers loaded; missing
  // textures are traced and leave their tiles undrawn.
  int loadMapFile(const char* path);
  // The map's size in pixels, which file layer 2 gives; false before a map
  // has loaded.
  bool pixelSize(float& width, float& height) const;
  // The names of a texture list file ("MapTextureNameList.mtext"), their
  // extensions dropped; false for a list that is not one or breaks its limits.
  static bool readTextureNames(const unsigned char* data, size_t size, std::vector<std::string>& names);
  // The picture files the map file `path` draws its tiles from, below the
  // texture folder `texturePath`, as loadMapFile would load them; none when
  // the map or its texture list does not read.
  static std::vector<std::string> textureFiles(const char* path, const char* texturePath);
  // The files of the list of texture folder `folder` below `texturePath`,
  // after those in `files`.
  enum class TextureList { kRead, kMissing, kInvalid };
  static TextureList readTextureList(const char* texturePath, int folder, std::vector<std::string>& files);
  // 1 when the list of texture folder `folder` named at least one texture.
  int loadSourceRes(int folder);
  void releaseSourceRes();
  void releaseMap();
  void generateTextureAnim();
  void update(float dt);
  void updateViewFrustum(const tMath::tAABB<float, 2>& view);
  void getRenderAble(XRenderAbleController& collector);
  // One tile quad into the open batch; refused for a texture number past the
  // list or above 100, an entry without texture and a tile number above 255.
  void renderMapTile(float x, float y, unsigned texture, unsigned tile, int mirrorH, int mirrorV);

  // The texture entry drawn for tile texture t: its current frame; null when
  // there is none.
  GLTexture* frameTexture(unsigned t) const;
  void setScrollMode(int mode) { mScrollMode = mode; }

  std::vector<GLTextureEx> mTextures;
  CompressedMap::XCompressedMap mCompressedMap;
  XMapData* mLayers[eMapLayerCount] = {};
  tMath::tAABB<float, 2> mPrevView;
  tMath::tAABB<float, 2> mCurView;
  int mScrollMode = kScrollResync;
};
