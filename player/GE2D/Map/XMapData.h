#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"
#include "GE2D/BaseObject/IRenderAble.h"
#include "GE2D/Map/XCompressedMapData.h"

class XMap;
struct MapTile;

// The layers of a map file, 0 the background.
enum MapLayer { eMapLayer0 = 0, eMapLayer1, eMapLayer2, eMapLayer3, eMapLayer4, eMapLayer5, eMapLayerCount };

// One drawable tile layer of a map (standard arrangement). It scrolls with
// the camera by its own factors; its view is the part on screen, in layer
// pixels.
class XMapData : public IRenderAble {
 public:
  static constexpr int kTileSize = 16;
  // A standard layer visits at most this many columns per row.
  static constexpr int kMaxColumns = 48;

  explicit XMapData(XMap* map) : mMap(map) {}
  virtual ~XMapData() = default;

  void render() override;
  void renderZPass() override;
  // Never culled, sorted by the layer's depth.
  XRenderParams getRenderParams() override;
  // 1 when file layer n has data of this layer's arrangement.
  virtual int bindMapData(MapLayer layer);
  // Moves the view by the camera's movement times the scroll factors.
  void updateFrustum(const tMath::tVector<float, 2>& move);
  float depth() const;

  XMap* mMap;
  tMath::tAABB<float, 2> mView;
  tMath::tVector<float, 2> mScrollFactor;
  int mParallax = 0;
  CompressedMap::XStandardArrangeCompressData* mData = nullptr;

 protected:
  // Whether the view's corners all lie well within the int range, as the
  // tile loops and the depth cells take them: a camera carried off by a
  // level's or a title's numbers, or left at NaN, draws no map.
  bool viewDrawable() const;
  // The descriptor of the bound layer, null while unbound.
  virtual const CompressedMap::XLayerDesc* boundDesc() const { return mData ? &mData->mDesc : nullptr; }
  void takeScrollFactors(const CompressedMap::XLayerDesc& desc);
  // Opens the batch (with the parallax shift) and closes it again.
  void beginDraw();
  void endDraw();
  // Draws the tile at (x, y) unless nearer opaque cells hide it.
  void drawTile(const MapTile& tile, int x, int y);
  int firstRow() const;
  int endRow(int height) const;
};
