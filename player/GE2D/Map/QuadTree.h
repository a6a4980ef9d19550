#pragma once
#include <cstdint>
#include <vector>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"
#include "GE2D/Map/GeoShape.h"

class TiXmlElement;

// The shape indices of one depth layer in one node.
struct LayerData {
  std::vector<uint32_t> shapeIndices;
  float zValue = 0;
};

// Child c covers the low (bit clear) or high (bit set) half of the node: bit 0
// in x, bit 1 in y. Neighbours lie across the min-x, min-y, max-x and max-y
// edges. A node whose first child is null is a leaf.
struct QuadTreeNode {
  tMath::tAABB<float, 2> bbox;
  std::vector<LayerData> layers;
  QuadTreeNode* child[4] = {};
  QuadTreeNode* neighbor[4] = {};
};

// Owns a level's terrain shapes and indexes them per depth layer in a quad
// tree. Query results are shape pointers owned by the tree, valid until the
// next load or clear.
class QuadTree {
 public:
  struct Shape {
    Terrain2D::GeoShape* shape = nullptr;  // owned; null for an empty slot
    float z = 0;
  };

  // A node is split only while one of its layers holds this many terrain
  // shapes and it is wider than kMinSplitWidth; that bounds the tree's depth.
  static constexpr unsigned kSplitShapeCount = 3;
  static constexpr float kMinSplitWidth = 200.0f;
  // Stored trees announce their slot counts; more than this is a broken file.
  static constexpr unsigned kMaxShapeSlots = 65536;

  QuadTree() = default;
  ~QuadTree();
  QuadTree(const QuadTree&) = delete;
  QuadTree& operator=(const QuadTree&) = delete;

  void clear();

  // The shape of a slot; null for an empty slot or one past the last.
  Terrain2D::GeoShape* getDataByIndex(unsigned index) const;
  // Clears the tree and gives it `count` empty slots for pushData.
  void setShapeSlotCount(unsigned count);
  // Puts the shape into the slot, the tree taking it over; the last slot and
  // those past it are refused (false), and the caller keeps the shape.
  bool pushData(unsigned index, float z, Terrain2D::GeoShape* shape);

  void buildQuadTree();
  void buildChildQuadTree(QuadTreeNode* node, int childIndex, const QuadTreeNode* parent);
  void buildNodeNeighbor(QuadTreeNode* node);

  // Appends, once each, the terrain shapes of layer z (or the camera shapes
  // of every layer) listed in the leaves that the box touches; `out` is not
  // emptied first.
  void getTerrainData(const tMath::tAABB<float, 2>& box, float z, std::vector<Terrain2D::GeoShape*>& out);
  void getCameraData(const tMath::tAABB<float, 2>& box, std::vector<Terrain2D::GeoShape*>& out);
  QuadTreeNode* getCurrentLocationNode(const tMath::tVector<float, 2>& point) const;

  // Both replace the whole tree. A stored tree whose slots, links or counts
  // do not fit what it holds is refused whole: false and the tree empty.
  bool LoadFromXML(TiXmlElement* element);
  // Reads from [cursor, end) and advances cursor past what it read.
  bool LoadFromBin(char*& cursor, const char* end);
  bool ExportToXML(TiXmlElement* element);
  bool ExportToBin(char*& cursor);
  void render() {}
  void buildEditorStructure() {}

  // Whether the line through the segment meets the box, touching included; a
  // segment of zero length meets nothing.
  static bool segmentTouchesBox(const tMath::tVector<float, 2>& p0, const tMath::tVector<float, 2>& p1,
                                const tMath::tAABB<float, 2>& box);

  QuadTreeNode* mRoot = nullptr;
  std::vector<Shape> mShapeData;
  std::vector<QuadTreeNode*> mNodes;

 private:
  struct Traversal {
    std::vector<QuadTreeNode*> stack;
    std::vector<QuadTreeNode*> leaves;
  };
  void collectLeaves(const tMath::tAABB<float, 2>& box, Traversal& traversal) const;
  // Marks the index seen in this query; false when it was already, or lies
  // past the slots.
  bool markSeen(uint32_t index);
  void startQuery();
  // Every node reachable from the root has one parent and the root none, so
  // the traversals end.
  bool linksFormATree() const;

  Traversal mTerrainTraversal;
  Traversal mCameraTraversal;
  // A stamp per slot in place of a fixed 192-bit set, so that every slot can
  // be queried; it grows with the slots and is never emptied.
  std::vector<uint32_t> mSeenStamp;
  uint32_t mQueryStamp = 0;
};
