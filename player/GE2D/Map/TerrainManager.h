#pragma once
#include <vector>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"
#include "GE2D/Collision2D.h"
#include "GE2D/Map/QuadTree.h"

// The terrain of one level: its depth layers, the view offset that places a
// point of depth z on the screen plane, and the quad tree of its shapes.
class TerrainManager {
 public:
  // A terrain file name, its terminating zero included.
  static constexpr unsigned kMaxTerrainPathSize = 128;
  // Slots the source-terrain loader gives the tree; the last is never filled.
  static constexpr unsigned kSourceShapeSlots = 200;

  TerrainManager() = default;
  ~TerrainManager() { clear(); }
  TerrainManager(const TerrainManager&) = delete;
  TerrainManager& operator=(const TerrainManager&) = delete;

  // Loads "<level file without its extension>_Game.xml"; false, with the
  // terrain empty, when there is no such document.
  bool loadFromXML(const char* levelFile);
  // Reads [cursor, end) and advances cursor; false, with the terrain empty,
  // when the data does not hold what it announces.
  bool loadFromBin(char*& cursor, const char* end);
  bool loadFromOriXML(const char* path);
  // Writes the head of the binary form when it fits before end, then returns
  // what the tree's export returns.
  bool ExportToBin(char*& cursor, const char* end);
  void clear();
  void render() {}
  void setTerrainOffset(float angle, float coefficient);

  // An index past the last layer traces and gives the last layer's z; 0
  // without layers.
  float getLegalLayerZValue(unsigned index) const;
  // The layer nearest to z, the one of smaller z on an exact tie; 0 without
  // layers.
  unsigned getLegalLayerIndex(const float& z) const;
  float getLegalLayerZValue(const float& z) const;
  bool isZValueExist(float z) const;

  // Grows the box in place towards the motion.
  static void constructBoundingBox(tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>& motion);

  // Without layers the queries find nothing.
  void getTerrainCollisionData(const tMath::tAABB<float, 2>& box, unsigned layer,
                               const tMath::tVector<float, 2>* motion, std::vector<Terrain2D::GeoShape*>& out);
  void getCameraCollisionData(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>* motion,
                              std::vector<Terrain2D::GeoShape*>& out);
  // The largest float when nothing is under the box.
  float getTerrainHeight(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>& motion);
  // Whether the box lies in terrain; push, subtracted from the box's
  // position, takes it out.
  bool detectTerrainIntersection(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>& push);
  bool detectTerrainCollision(const tMath::tAABB<float, 2>& box, unsigned layer, Collision2DInput* input,
                              Collision2DOutput* output);

  QuadTree mQuadTree;
  std::vector<float> mLayerZValues;  // falling
  float mViewOffsetCoefficient = 0;
  float mViewOffsetDegree = 0;  // radians, whatever the file's key says
  tMath::tVector<float, 2> mViewOffset;

 private:
  bool layerZ(unsigned index, float& z) const;
  unsigned nearestLayer(float z) const;
  // The layer's terrain shapes near the sorted copy of the box, widened by
  // the motion when one is given.
  bool terrainNear(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion);

  std::vector<Terrain2D::GeoShape*> mQueryShapes;  // reused by each query
};
