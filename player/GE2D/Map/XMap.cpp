/*
 * Loads a level's tile map with its textures, moves its layers with the camera and draws single
 * tiles. loadMapFile runs the loading in a fixed order: the compressed file first, then the
 * textures of the folder that file layer 2 gives, then their animation settings, then the layers.
 * Each frame updateViewFrustum places the layers' views and getRenderAble hands the layers to the
 * collector; a layer's own drawing comes back to renderMapTile for each quad. The link between
 * tiles and pictures is mTextures, whose index is the texture number stored in a tile.
 */
#include "GE2D/Map/XMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/ByteCursor.h"
#include "Base/File.h"
#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/Map/XBackgroundMapData.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Render2D.h"

const char XMap::kDefaultTexturePath[] = "Data/MapTextures";
char XMap::sTexturePath[XMap::kTexturePathSize] = "Data/MapTextures";

namespace {

const char kTextureListMagic[4] = {'L', 'N', 'T', 'M'};
// A dot and three letters, cut from each listed name because the loader picks the extension
// itself.
const size_t kExtensionLength = 4;
// The descriptor of this file layer carries the texture folder number for the whole map.
const int kTextureFolderLayer = 2;

void traceAll(const char* file, unsigned line, const char* text) {
  TraceCategoryGuard all(kTraceCategoryAll);
  // The text goes through "%s" so that a percent sign in it is not taken as a format.
  trace(file, line, false, false, false, "%s", text);
}

}  // namespace

// The list is the four magic bytes, a 32-bit count, and for each name a 32-bit length followed by
// length + 1 bytes. A length of 12 for "ground01.tga" takes 13 bytes and yields "ground01". Names
// are appended as they are read, so after a false return the ones before the bad entry are still
// in the vector.
bool XMap::readTextureNames(const unsigned char* data, size_t size, std::vector<std::string>& names) {
  ByteCursor in(data, size);
  char magic[4];
  if (!in.bytes(magic, 4) || std::memcmp(magic, kTextureListMagic, 4) != 0) return false;
  const uint32_t count = in.u32();
  if (!in.ok() || count > XMap::kMaxTextureNames) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = in.u32();
    std::string name;
    // The lower limit keeps length - kExtensionLength from wrapping below zero; a length of
    // exactly 4 gives an empty name.
    if (!in.ok() || length < XMap::kMinTextureNameLength || length > XMap::kMaxTextureNameLength ||
        !in.text(length + 1, name))
      return false;
    name.resize(length - kExtensionLength);
    // A zero byte inside the name would end the path early when it is formatted as a C string.
    if (name.find('\0') != std::string::npos) return false;
    names.push_back(name);
  }
  return true;
}

XMap::~XMap() { releaseMap(); }

// Gives back one reference for each texture loadSourceRes kept; entry 0 and entries that did not
// load are null and are passed over.
void XMap::releaseSourceRes() {
  for (GLTextureEx& entry : mTextures)
    if (entry.mTexture) gxGetTextureManager().ReleaseTexture(entry.mTexture);
  mTextures.clear();
}

// Leaves the object ready for another load. The layers go first because they point into
// mCompressedMap, and their slots are nulled so that a second call, such as the destructor's,
// deletes nothing twice.
void XMap::releaseMap() {
  for (XMapData*& layer : mLayers) {
    delete layer;
    layer = nullptr;
  }
  releaseSourceRes();
  mCompressedMap.clear();
}

// Folder 7 below "Data/MapTextures" reads "Data/MapTextures/07/MapTextureNameList.mtext". The
// names are collected locally, so a missing or invalid list leaves the caller's files unchanged.
XMap::TextureList XMap::readTextureList(const char* texturePath, int folder, std::vector<std::string>& files) {
  char path[kTexturePathSize + 64];
  std::snprintf(path, sizeof path, "%s/%02d/MapTextureNameList.mtext", texturePath, folder);
  File file;
  if (!file.open(path, "rb")) return TextureList::kMissing;
  File::FBuffer buffer;
  std::vector<std::string> names;
  const bool read = file.readFile2Buf(&buffer);
  const bool valid = read && readTextureNames(buffer.data, buffer.size, names);
  File::releaseFileBuf(&buffer);
  if (!valid) return TextureList::kInvalid;
  for (const std::string& name : names) {
    char texture[kTexturePathSize + 64];
    std::snprintf(texture, sizeof texture, "%s/%02d/%s.udi", texturePath, folder, name.c_str());
    // The packed form when the title has it, else the TGA, which a missing
    // texture is told as.
    if (!File::isFileExist(texture)) std::memcpy(texture + std::strlen(texture) - 3, "tga", 3);
    files.emplace_back(texture);
  }
  return TextureList::kRead;
}

// Works on a map object of its own, so a loaded XMap and its textures are not touched. The list's
// status can be dropped because files stays empty unless the list was read.
std::vector<std::string> XMap::textureFiles(const char* path, const char* texturePath) {
  std::vector<std::string> files;
  if (!path || !texturePath || !File::isFileExist(path)) return files;
  CompressedMap::XCompressedMap map;
  map.load(path);
  if (const CompressedMap::XCompressedMapData* folder = map.getLayerData(kTextureFolderLayer))
    readTextureList(texturePath, folder->mDesc.textureFolder, files);
  return files;
}

// Entry 0 is an empty placeholder, since tile texture 0 means no tile; the first listed name
// therefore becomes texture 1, and three names give four entries. A texture that fails still takes
// its entry, or the numbers of those after it would shift, so 1 does not mean that the pictures
// loaded.
int XMap::loadSourceRes(int folder) {
  releaseSourceRes();
  mTextures.push_back(GLTextureEx());

  std::vector<std::string> files;
  const TextureList list = readTextureList(sTexturePath, folder, files);
  if (list == TextureList::kMissing) {
    traceAll(__FILE__, __LINE__, "[XMap] No texture name list file found!\n");
    return 0;
  }
  if (list == TextureList::kInvalid) {
    traceAll(__FILE__, __LINE__, "[XMap] No texture name list file is invalid!\n");
    return 0;
  }

  GLTextureManager& textures = gxGetTextureManager();
  for (std::string& texture : files) {
    GLTexture* loaded = textures.LoadTexture(texture.c_str(), nullptr, nullptr, false);
    // The packed file was chosen because it exists, which does not mean it loads; the TGA of the
    // same name gets a second try.
    if (!loaded && texture.compare(texture.size() - 3, 3, "udi") == 0) {
      texture.replace(texture.size() - 3, 3, "tga");
      loaded = textures.LoadTexture(texture.c_str(), nullptr, nullptr, false);
    }
    // A texture object without a GL name counts as not loaded, and is released here because the
    // entry will not hold it.
    if (loaded && loaded->GetID() == 0) {
      textures.ReleaseTexture(loaded);
      loaded = nullptr;
    }
    GLTextureEx entry;
    entry.mTexture = loaded;
    // The size before the push is the new entry's own index, so a texture without animation draws
    // itself.
    entry.mCurFrame = static_cast<int32_t>(mTextures.size());
    mTextures.push_back(entry);
  }
  return mTextures.size() > 1 ? 1 : 0;
}

// Copies the file's animation records onto the entries they number. It has to follow
// loadSourceRes, which rebuilds mTextures with default settings; a record for a texture past the
// list is ignored.
void XMap::generateTextureAnim() {
  const CompressedMap::XTexAnimRecord* records = mCompressedMap.getTexAnims();
  for (uint32_t i = 0; records && i < mCompressedMap.getTexAnimCount(); ++i) {
    const CompressedMap::XTexAnimRecord& r = records[i];
    if (r.texture >= mTextures.size()) continue;
    GLTextureEx& entry = mTextures[r.texture];
    entry.mScrollSpeed = r.scrollSpeed;
    entry.mFrameTime = r.frameTime;
    entry.mAnimFlags = r.flags;
    entry.mFrameCount = static_cast<uint8_t>(r.frameCount & 0xFF);
  }
  mCompressedMap.releaseTexAnims();
}

// A layer 64 tiles wide gives 1024 pixels. The outputs are left as they were when false is
// returned.
bool XMap::pixelSize(float& width, float& height) const {
  const CompressedMap::XCompressedMapData* layer = mCompressedMap.getLayerData(2);
  if (!layer) return false;
  width = static_cast<float>(layer->mDesc.width) * XMapData::kTileSize;
  height = static_cast<float>(layer->mDesc.height) * XMapData::kTileSize;
  return true;
}

int XMap::loadMapFile(const char* path) {
  releaseMap();
  mCompressedMap.load(path);
  // The load's result shows here: without file layer 2 there is no folder number and the map is
  // refused.
  CompressedMap::XCompressedMapData* folderLayer = mCompressedMap.getLayerData(kTextureFolderLayer);
  if (!folderLayer) return 0;
  if (!loadSourceRes(folderLayer->mDesc.textureFolder))
    traceAll(__FILE__, __LINE__, "[XMap] Load map texture failed\n");
  generateTextureAnim();

  mLayers[eMapLayer0] = new XBackgroundMapData(this);
  for (int i = eMapLayer1; i < eMapLayerCount; ++i) mLayers[i] = new XMapData(this);
  bool bound = true;
  // The bind call stands before "&& bound" so that the remaining layers are still bound after one
  // has failed.
  for (int i = 0; i < eMapLayerCount; ++i) bound = mLayers[i]->bindMapData(static_cast<MapLayer>(i)) && bound;
  if (!bound) return 0;
  // The first view after a load has to place the layers outright, not move them by the distance
  // from an older view.
  mScrollMode = kScrollResync;
  return 1;
}

void XMap::update(float dt) {
  // The cast relies on loadMapFile putting an XBackgroundMapData in slot 0.
  if (auto* background = static_cast<XBackgroundMapData*>(mLayers[eMapLayer0])) background->update(dt);
}

void XMap::updateViewFrustum(const tMath::tAABB<float, 2>& view) {
  if (mScrollMode == kScrollParallax) {
    mPrevView = mCurView;
    mCurView = view;
    // Movement is taken from the min corner alone, so a change in the view's size does not move
    // the parallax layers.
    const tMath::tVector<float, 2> moved(mCurView.min.x - mPrevView.min.x, mCurView.min.y - mPrevView.min.y);
    for (XMapData* layer : mLayers) {
      if (!layer) continue;
      if (layer->mParallax)
        layer->updateFrustum(moved);
      else
        layer->mView = view;
    }
    return;
  }
  // Resync and locked both put every layer on the camera's view; resync then
  // lets the layers follow with parallax.
  mPrevView = view;
  mCurView = view;
  for (XMapData* layer : mLayers)
    if (layer) layer->mView = view;
  if (mScrollMode == kScrollResync) mScrollMode = kScrollParallax;
}

// The map still owns the layers: releaseMap deletes them, which ends the pointers handed out here.
void XMap::getRenderAble(XRenderAbleController& collector) {
  for (XMapData* layer : mLayers)
    if (layer) collector.add(layer);
}

// mCurFrame is an index into the whole list and not an offset from t: if entry 5 has mCurFrame 7,
// the texture of entry 7 is returned.
GLTexture* XMap::frameTexture(unsigned t) const {
  if (t >= mTextures.size()) return nullptr;
  const int32_t frame = mTextures[t].mCurFrame;
  if (frame < 0 || static_cast<size_t>(frame) >= mTextures.size()) return nullptr;
  return mTextures[frame].mTexture;
}

// Cells are numbered row by row. In a 256 x 256 texture there are 16 per row, so tile 35 is column
// 3, row 2, and before the inset its corner is s = 48/256 = 0.1875, t = 32/256 = 0.125. The call
// belongs between a layer's beginDraw and endDraw, which open and close the batch.
void XMap::renderMapTile(float x, float y, unsigned t, unsigned tile, int mirrorH, int mirrorV) {
  if (t >= mTextures.size() || t > kMaxTextureNumber || !mTextures[t].mTexture || tile > kMaxTileNumber) return;
  GLTexture* texture = frameTexture(t);
  if (!texture) return;
  const unsigned w = texture->Width();
  const unsigned h = texture->Height();
  const unsigned perRow = w / XMapData::kTileSize;
  // A texture narrower than one tile has no cells.
  if (perRow == 0 || h < static_cast<unsigned>(XMapData::kTileSize)) return;
  const float cell = static_cast<float>(XMapData::kTileSize);
  float s0 = static_cast<float>(tile % perRow) * cell / static_cast<float>(w);
  float t0 = static_cast<float>(tile / perRow) * cell / static_cast<float>(h);
  float s1 = s0 + cell / static_cast<float>(w);
  float t1 = t0 + cell / static_cast<float>(h);
  // A view at a fraction of a pixel puts pixel centres on a tile's edge,
  // where the rasterizer's rounding may sample the next cell of the
  // texture: a line of another tile's colour at the seam. A sixty-fourth
  // of a texel (at least one step of the 16.16 coordinates) in from each
  // edge keeps every sample in the cell.
  const float step = 1.0f / 65536;
  // For a width of 256 the inset is 1/16384; above 1024 texels the 1/65536 floor takes over.
  const float insetS = std::max(1.0f / 64 / static_cast<float>(w), step);
  const float insetT = std::max(1.0f / 64 / static_cast<float>(h), step);
  s0 += insetS, s1 -= insetS, t0 += insetT, t1 -= insetT;
  // Mirroring swaps the edges after the inset, so both still lie inside the cell.
  if (mirrorH) std::swap(s0, s1);
  if (mirrorV) std::swap(t0, t1);

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  const GLTextureEx& entry = mTextures[t];
  // The picture comes from the current frame, but the flags and scroll offset come from the tile's
  // own entry.
  batcher.swapTexture(texture, entry.mAnimFlags, entry.mScrollOffset);
  if (!batcher.reserveQuads(1)) return;
  batcher.vertex2(x, y), batcher.tex2(s0, t0);
  batcher.vertex2(x + cell, y), batcher.tex2(s1, t0);
  batcher.vertex2(x + cell, y + cell), batcher.tex2(s1, t1);
  batcher.vertex2(x, y + cell), batcher.tex2(s0, t1);
}
