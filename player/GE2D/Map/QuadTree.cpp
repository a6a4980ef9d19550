/*
 * Builds, loads and queries a quad tree over shapes that sit in numbered slots; nodes hold slot
 * indices, not pointers. A tree comes either from setShapeSlotCount, pushData and buildQuadTree in
 * that order, or from one of the loaders. Building hands each layer's indices down from parent to
 * child, so a shape that crosses a boundary is listed in several leaves, and the area queries use
 * a stamp per slot to return it once. Nodes are freed through mNodes and shapes through
 * mShapeData, not through the links, so each owned object must appear there exactly once.
 */
#include "GE2D/Map/QuadTree.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "Base/ByteCursor.h"
#include "Base/Math/float/ttyper.h"
#include "GE2D/Map/XmlAttributes.h"

using Terrain2D::GeoShape;
using tMath::tAABB;
using tMath::tVector;

namespace {

// Intervals are closed: boxes that share just an edge or a corner touch, so a rectangle lying on
// the line between two nodes is listed in both.
bool boxesTouch(const tAABB<float, 2>& a, const tAABB<float, 2>& b) {
  return a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.x <= b.max.x && a.max.x >= b.min.x;
}

bool containsPoint(const tAABB<float, 2>& box, const tVector<float, 2>& p) {
  return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y;
}

// A stored link: negative is none, a slot past the nodes breaks the file.
bool linkToSlot(int slot, const std::vector<QuadTreeNode*>& nodes, QuadTreeNode*& link) {
  if (slot < 0) {
    link = nullptr;
    return true;
  }
  if (static_cast<size_t>(slot) >= nodes.size()) return false;
  link = nodes[slot];
  return true;
}

}  // namespace

QuadTree::~QuadTree() { clear(); }

// Walks the flat lists instead of the tree links, so it also works on a half-loaded tree whose
// links are unset or circular. The seen stamps stay, as startQuery copes with a changed slot
// count.
void QuadTree::clear() {
  for (QuadTreeNode* node : mNodes) delete node;
  for (Shape& slot : mShapeData) delete slot.shape;
  mNodes.clear();
  mShapeData.clear();
  mRoot = nullptr;
}

GeoShape* QuadTree::getDataByIndex(unsigned index) const {
  return index < mShapeData.size() ? mShapeData[index].shape : nullptr;
}

void QuadTree::setShapeSlotCount(unsigned count) {
  clear();
  mShapeData.resize(count);
}

// Replacing an occupied slot frees the old shape, except when the same pointer is pushed again,
// which just updates z. With 8 slots, indices 0 to 6 are accepted; testing for an empty list first
// keeps size() - 1 from wrapping round to a huge number.
bool QuadTree::pushData(unsigned index, float z, GeoShape* shape) {
  if (mShapeData.empty() || index >= mShapeData.size() - 1) return false;
  Shape& slot = mShapeData[index];
  if (slot.shape != shape) delete slot.shape;
  slot.shape = shape;
  slot.z = z;
  return true;
}

bool QuadTree::segmentTouchesBox(const tVector<float, 2>& p0, const tVector<float, 2>& p1, const tAABB<float, 2>& box) {
  // The test further down treats the segment as an endless line, so the segment's own box must
  // first overlap the other one.
  const tAABB<float, 2> own(std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fmax(p0.x, p1.x), std::fmax(p0.y, p1.y));
  if (!boxesTouch(own, box)) return false;
  const float dx = p1.x - p0.x;
  const float dy = p1.y - p0.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A zero length would divide by zero below. Written as a negation, the test refuses NaN as well.
  if (!(length > 0.0f)) return false;
  const tVector<float, 2> n(dy / length, -dx / length);
  // With n the unit normal, a is the box corner farthest along n and b the one farthest against
  // it; the line meets the box when their signed distances differ in sign or one is zero. For
  // (0,0)-(10,10) and the box (4,0)-(6,2), a is (6,0) at about 4.2 and b is (4,2) at about 1.4:
  // both positive, no contact. Raising the box's max.y to 5 moves b to (4,5) at about -0.7, and
  // the line touches.
  const tVector<float, 2> a(n.x < 0 ? box.min.x : box.max.x, n.y < 0 ? box.min.y : box.max.y);
  const tVector<float, 2> b(n.x < 0 ? box.max.x : box.min.x, n.y < 0 ? box.max.y : box.min.y);
  const float da = n.x * (a.x - p0.x) + n.y * (a.y - p0.y);
  const float db = n.x * (b.x - p0.x) + n.y * (b.y - p0.y);
  return (da >= 0 && db <= 0) || (da <= 0 && db >= 0);
}

// Rebuilds the nodes from the filled slots and leaves the shapes alone. Node pointers taken before
// the call dangle after it.
void QuadTree::buildQuadTree() {
  for (QuadTreeNode* node : mNodes) delete node;
  mNodes.clear();
  auto* root = new QuadTreeNode;
  mRoot = root;

  // Layers are matched by exact float equality, so shapes meant for one layer must carry the
  // identical z.
  for (size_t i = mShapeData.size(); i-- > 0;) {
    if (!mShapeData[i].shape) continue;
    const float z = mShapeData[i].z;
    LayerData* found = nullptr;
    for (size_t l = root->layers.size(); l-- > 0;) {
      if (root->layers[l].zValue == z) {
        found = &root->layers[l];
        break;
      }
    }
    if (!found) {
      root->layers.push_back(LayerData{{}, z});
      // The pointer is taken after push_back because growing the vector may move the layers.
      found = &root->layers.back();
    }
    found->shapeIndices.push_back(static_cast<uint32_t>(i));
  }

  // The root box grows from the zero box, so it always holds (0, 0).
  tAABB<float, 2>& box = root->bbox;
  for (const LayerData& layer : root->layers) {
    for (uint32_t index : layer.shapeIndices) {
      tAABB<float, 2> own;
      mShapeData[index].shape->getBoundingBox(own);
      if (own.min.x < box.min.x) box.min.x = own.min.x;
      if (own.min.y < box.min.y) box.min.y = own.min.y;
      if (own.max.x > box.max.x) box.max.x = own.max.x;
      if (own.max.y > box.max.y) box.max.y = own.max.y;
    }
  }
  // The shorter side is stretched at its max end to make the root square, and halving then keeps
  // the nodes square. A box of 800 by 600 from the origin gets max.y = 800.
  const float w = box.max.x - box.min.x;
  const float h = box.max.y - box.min.y;
  if (w > h)
    box.max.y += w - h;
  else
    box.max.x += h - w;

  // The root goes in first because slot 0 is the root in the loaders too. The four children are
  // made whatever the shape count, so a built root is not a leaf.
  mNodes.push_back(root);
  for (int c = 0; c < 4; ++c) {
    auto* child = new QuadTreeNode;
    root->child[c] = child;
    buildChildQuadTree(child, c, root);
    mNodes.push_back(child);
  }
  // Neighbours are searched among all nodes, so this has to wait until the whole tree is in
  // mNodes.
  buildNodeNeighbor(root);
}

// Gives the node its quarter of the parent, filters the parent's lists into it and recurses while
// a split is due. The parent's box and layers must be final before the call. For a parent of
// (0,0)-(800,800), c = 2 yields min (0,400) and max (400,800).
void QuadTree::buildChildQuadTree(QuadTreeNode* node, int c, const QuadTreeNode* parent) {
  const float hw = (parent->bbox.max.x - parent->bbox.min.x) * 0.5f;
  const float hh = (parent->bbox.max.y - parent->bbox.min.y) * 0.5f;
  node->bbox.min.x = parent->bbox.min.x + hw * static_cast<float>(c & 1);
  node->bbox.min.y = parent->bbox.min.y + hh * static_cast<float>(c >> 1);
  node->bbox.max.x = node->bbox.min.x + hw;
  node->bbox.max.y = node->bbox.min.y + hh;

  unsigned most = 0;
  for (size_t l = parent->layers.size(); l-- > 0;) {
    const LayerData& from = parent->layers[l];
    // A layer is added even if no shape ends up in it, so every node has the same set of z values
    // as the root. Walking backwards reverses the order of layers and indices at each level.
    node->layers.push_back(LayerData{{}, from.zValue});
    LayerData& to = node->layers.back();
    unsigned terrainCount = 0;
    for (size_t k = from.shapeIndices.size(); k-- > 0;) {
      const uint32_t index = from.shapeIndices[k];
      GeoShape* shape = getDataByIndex(index);
      if (!shape) continue;
      bool belongs = false;
      // Segments are tested as lines, so a long diagonal is not listed in quarters that merely its
      // bounding box covers. Shapes of other kinds than these two stay in the root's lists and go
      // no further down.
      if (shape->type == Terrain2D::eGST_LineSegment) {
        auto* s = static_cast<Terrain2D::LineSegment*>(shape);
        belongs = segmentTouchesBox(tVector<float, 2>(s->x1, s->y1), tVector<float, 2>(s->x2, s->y2), node->bbox);
      } else if (shape->type == Terrain2D::eGST_Rectangle) {
        tAABB<float, 2> own;
        shape->getBoundingBox(own);
        belongs = boxesTouch(node->bbox, own);
      }
      if (!belongs) continue;
      to.shapeIndices.push_back(index);
      // Camera shapes are listed but do not count towards a split.
      if (shape->usage == Terrain2D::eGU_Terrain) ++terrainCount;
    }
    if (terrainCount > most) most = terrainCount;
  }

  // An infinite width would halve forever.
  const float width = node->bbox.max.x - node->bbox.min.x;
  // The fullest single layer decides, not the sum over layers: two layers with 2 terrain shapes
  // each do not split a node. From a root 800 wide, a crowded child of 400 splits into nodes of
  // 200, which stop because the width must exceed 200.
  if (most < kSplitShapeCount || !(width > kMinSplitWidth) || !std::isfinite(width)) return;
  for (int k = 0; k < 4; ++k) {
    auto* child = new QuadTreeNode;
    node->child[k] = child;
    buildChildQuadTree(child, k, node);
    mNodes.push_back(child);
  }
}

// Compares the node with every entry of mNodes and then recurses, so the cost grows with the
// square of the node count.
void QuadTree::buildNodeNeighbor(QuadTreeNode* node) {
  const float eps = ttyper<float>::Epsilon;
  const tAABB<float, 2>& n = node->bbox;
  for (QuadTreeNode* other : mNodes) {
    const tAABB<float, 2>& o = other->bbox;
    int side = -1;
    float extent = 0;
    // A candidate must meet this edge within eps and span it completely, so a neighbour is at
    // least as long as the edge it borders. Smaller nodes across the edge are not linked.
    if (std::fabs(o.max.x - n.min.x) <= eps && o.min.y <= n.min.y && o.max.y >= n.max.y) {
      side = 0, extent = o.max.y - o.min.y;
    } else if (std::fabs(o.max.y - n.min.y) <= eps && o.min.x <= n.min.x && o.max.x >= n.max.x) {
      side = 1, extent = o.max.x - o.min.x;
    } else if (std::fabs(o.min.x - n.max.x) <= eps && o.min.y <= n.min.y && o.max.y >= n.max.y) {
      side = 2, extent = o.max.y - o.min.y;
    } else if (std::fabs(o.min.y - n.max.y) <= eps && o.min.x <= n.min.x && o.max.x >= n.max.x) {
      side = 3, extent = o.max.x - o.min.x;
    }
    if (side < 0) continue;
    QuadTreeNode*& current = node->neighbor[side];
    // Ancestors and descendants can share the same edge, and the shortest one that still spans it
    // wins. For the node (400,0)-(600,200), the box (200,0)-(400,200) is preferred to
    // (0,0)-(400,400). Between equal lengths the later entry replaces the earlier.
    if (current) {
      const tAABB<float, 2>& c = current->bbox;
      const float held = (side == 0 || side == 2) ? c.max.y - c.min.y : c.max.x - c.min.x;
      if (held < extent) continue;
    }
    current = other;
  }
  for (QuadTreeNode* child : node->child)
    if (child) buildNodeNeighbor(child);
}

// Uses an explicit stack in the caller's Traversal, which keeps its capacity from query to query.
// The root's own box is not tested, so a root without children is returned for every box.
void QuadTree::collectLeaves(const tAABB<float, 2>& box, Traversal& t) const {
  t.stack.clear();
  t.leaves.clear();
  if (!mRoot) return;
  t.stack.push_back(mRoot);
  while (!t.stack.empty()) {
    QuadTreeNode* node = t.stack.back();
    t.stack.pop_back();
    if (!node->child[0]) {
      t.leaves.push_back(node);
      continue;
    }
    // Children are pushed 0 to 3 and popped in reverse; the queries then read the leaves
    // backwards, which brings the low children first again.
    for (QuadTreeNode* child : node->child)
      if (child && boxesTouch(child->bbox, box)) t.stack.push_back(child);
  }
}

// Must run before the markSeen calls of a query: it makes the stamp list long enough and starts a
// new stamp, which forgets the previous query without touching the list.
void QuadTree::startQuery() {
  if (mSeenStamp.size() < mShapeData.size()) mSeenStamp.resize(mShapeData.size(), 0);
  // When the counter wraps to 0, old stamps could equal new ones, so all are reset and counting
  // restarts at 1. Zero is kept for slots not seen yet.
  if (++mQueryStamp == 0) {
    std::fill(mSeenStamp.begin(), mSeenStamp.end(), 0);
    mQueryStamp = 1;
  }
}

// The range test matters because the loaders store shape indices as read, without comparing them
// with the slot count.
bool QuadTree::markSeen(uint32_t index) {
  if (index >= mShapeData.size() || mSeenStamp[index] == mQueryStamp) return false;
  mSeenStamp[index] = mQueryStamp;
  return true;
}

// The z must equal a layer's value exactly; a z between two layers yields nothing. The result is
// coarse, as a shape counts when its leaf is touched, even if the shape itself lies clear of the
// box.
void QuadTree::getTerrainData(const tAABB<float, 2>& box, float z, std::vector<GeoShape*>& out) {
  collectLeaves(box, mTerrainTraversal);
  startQuery();
  const std::vector<QuadTreeNode*>& leaves = mTerrainTraversal.leaves;
  for (size_t i = leaves.size(); i-- > 0;) {
    const std::vector<LayerData>& layers = leaves[i]->layers;
    const LayerData* layer = nullptr;
    for (size_t l = layers.size(); l-- > 0;) {
      if (layers[l].zValue == z) {
        layer = &layers[l];
        break;
      }
    }
    if (!layer) continue;
    for (uint32_t index : layer->shapeIndices) {
      // Marking precedes the usage test, so a shape shared by several leaves is looked at once
      // whether or not it qualifies.
      if (!markSeen(index)) continue;
      GeoShape* shape = mShapeData[index].shape;
      if (shape && shape->usage == Terrain2D::eGU_Terrain) out.push_back(shape);
    }
  }
}

void QuadTree::getCameraData(const tAABB<float, 2>& box, std::vector<GeoShape*>& out) {
  collectLeaves(box, mCameraTraversal);
  startQuery();
  const std::vector<QuadTreeNode*>& leaves = mCameraTraversal.leaves;
  for (size_t i = leaves.size(); i-- > 0;) {
    const std::vector<LayerData>& layers = leaves[i]->layers;
    for (size_t l = layers.size(); l-- > 0;) {
      for (uint32_t index : layers[l].shapeIndices) {
        if (!markSeen(index)) continue;
        GeoShape* shape = mShapeData[index].shape;
        if (shape && shape->usage == Terrain2D::eGU_Camera) out.push_back(shape);
      }
    }
  }
}

// Descends to the deepest node holding the point. On a shared edge the lowest child number wins; a
// point outside every child of the root returns the root itself, and an empty tree returns null.
QuadTreeNode* QuadTree::getCurrentLocationNode(const tVector<float, 2>& point) const {
  QuadTreeNode* node = mRoot;
  while (node) {
    QuadTreeNode* next = nullptr;
    for (QuadTreeNode* child : node->child) {
      if (child && containsPoint(child->bbox, point)) {
        next = child;
        break;
      }
    }
    if (!next) break;
    node = next;
  }
  return node;
}

// Counts the links pointing at each node. With no link to the root and at most one to any other
// node, a walk from the root cannot meet a node twice. A ring of nodes apart from the root passes,
// but no walk from the root enters it.
bool QuadTree::linksFormATree() const {
  std::unordered_map<const QuadTreeNode*, unsigned> parents;
  parents.reserve(mNodes.size());
  for (const QuadTreeNode* node : mNodes) {
    if (!node) continue;
    for (const QuadTreeNode* child : node->child) {
      if (!child) continue;
      if (child == mRoot || ++parents[child] > 1) return false;
    }
  }
  return true;
}

// Works in passes: create the nodes by slot, resolve their links, check the tree's form, then read
// the shapes.
bool QuadTree::LoadFromXML(TiXmlElement* element) {
  using MapXml::intAttribute;
  using MapXml::realAttribute;
  clear();
  if (!element) return false;
  const char* fileType = element->Attribute("FileType");
  if (!fileType || std::strcmp(fileType, "QuatTreeFile") != 0) return false;
  TiXmlElement* treeElement = element->FirstChildElement();
  if (!treeElement) return false;

  // The node elements: the first by name, then its next siblings whatever
  // their names; the announced count must be there.
  const int nodeCount = intAttribute(treeElement, "QuadTreeSize");
  std::vector<TiXmlElement*> nodeElements;
  for (TiXmlElement* e = treeElement->FirstChildElement("QuadTreeNode");
       e && nodeCount > 0 && nodeElements.size() < size_t(nodeCount); e = e->NextSiblingElement())
    nodeElements.push_back(e);
  if (nodeCount < 0 || nodeElements.size() != size_t(nodeCount)) return false;

  // The null entries mark slots not yet taken. As there are exactly as many elements as slots and
  // a repeated slot is refused, every slot is filled after the loop, and the link pass can rely on
  // that.
  mNodes.assign(nodeElements.size(), nullptr);
  for (TiXmlElement* e : nodeElements) {
    const int slot = intAttribute(e, "QTNodeIndex");
    if (slot < 0 || slot >= nodeCount || mNodes[slot]) {
      clear();
      return false;
    }
    auto* node = new QuadTreeNode;
    mNodes[slot] = node;
    node->bbox = tAABB<float, 2>(float(intAttribute(e, "BBoxMinX")), float(intAttribute(e, "BBoxMinY")),
                                 float(intAttribute(e, "BBoxMaxX")), float(intAttribute(e, "BBoxMaxY")));
    for (TiXmlElement* d = e->FirstChildElement("QuadTreeNodeData"); d; d = d->NextSiblingElement()) {
      node->layers.push_back(LayerData{{}, realAttribute(d, "LayerZValue")});
      LayerData& layer = node->layers.back();
      for (TiXmlElement* s = d->FirstChildElement("QuadTreeLayerData"); s; s = s->NextSiblingElement())
        layer.shapeIndices.push_back(static_cast<uint32_t>(intAttribute(s, "LayerData")));
    }
  }
  static const char* const kChildNames[4] = {"indexChild0", "indexChild1", "indexChild2", "indexChild3"};
  static const char* const kNeighborNames[4] = {"indexNeighbor0", "indexNeighbor1", "indexNeighbor2", "indexNeighbor3"};
  // Links need a second pass because a node may refer to one that comes later in the document.
  for (TiXmlElement* e : nodeElements) {
    QuadTreeNode* node = mNodes[intAttribute(e, "QTNodeIndex")];
    for (int k = 0; k < 4; ++k) {
      if (!linkToSlot(intAttribute(e, kChildNames[k]), mNodes, node->child[k]) ||
          !linkToSlot(intAttribute(e, kNeighborNames[k]), mNodes, node->neighbor[k])) {
        clear();
        return false;
      }
    }
  }
  // Has to be set before linksFormATree, which compares links with mRoot.
  mRoot = mNodes.empty() ? nullptr : mNodes[0];
  if (!linksFormATree()) {
    clear();
    return false;
  }

  TiXmlElement* shapeElement = treeElement->NextSiblingElement();
  if (!shapeElement) return false;
  const int slotCount = intAttribute(shapeElement, "ShapeDataSize");
  // Checked before the resize, so that a broken count cannot reserve a huge amount of memory.
  if (slotCount < 0 || unsigned(slotCount) > kMaxShapeSlots) {
    clear();
    return false;
  }
  mShapeData.resize(slotCount);
  for (TiXmlElement* e = shapeElement->FirstChildElement("shapeNode"); e; e = e->NextSiblingElement()) {
    const int id = intAttribute(e, "id");
    if (id < 0 || id >= slotCount) {
      clear();
      return false;
    }
    Shape& slot = mShapeData[id];
    // A repeated id replaces the earlier shape, which must be freed first.
    delete slot.shape;
    slot.shape = nullptr;
    slot.z = realAttribute(e, "z");
    const int kind = intAttribute(e, "geoShapeType");
    // Just the two kinds that two points describe are accepted; a record of another kind leaves
    // its slot empty but keeps its z.
    if (kind != Terrain2D::eGST_LineSegment && kind != Terrain2D::eGST_Rectangle) continue;
    GeoShape* shape = Terrain2D::createShape(static_cast<Terrain2D::eGeoShapeType>(kind));
    tVector<float, 2> points[2] = {tVector<float, 2>(float(intAttribute(e, "X1")), float(intAttribute(e, "Y1"))),
                                   tVector<float, 2>(float(intAttribute(e, "X2")), float(intAttribute(e, "Y2")))};
    shape->setData(points);
    // These fields are one byte wide, so larger numbers lose their high bits: 257 is stored as 1.
    shape->usage = static_cast<uint8_t>(intAttribute(e, "geoUsage"));
    shape->attribute = static_cast<uint8_t>(intAttribute(e, "geoAttribute"));
    shape->setParameter(e->Attribute("geoParameter"));
    shape->parameterInt = static_cast<uint8_t>(intAttribute(e, "geoParameterInt"));
    slot.shape = shape;
  }
  return true;
}

namespace {

// 4 bytes of slot, 4 of z, 4 single-byte fields, 32 of parameter text and 16 for two points.
const uint64_t kShapeRecordSize = 60;
// Slot, eight links, box and layer count: 56 bytes for a node without layers. The counts are
// tested against these minimum sizes before memory is reserved.
const uint64_t kNodeRecordMinSize = 4 + 4 * 8 + 4 * 4 + 4;
const uint64_t kLayerHeadSize = 8;
const size_t kParameterOffset = 12;

}  // namespace

// Reads through a separate ByteCursor and moves the caller's cursor at the very end, so a refused
// tree leaves it where it was.
bool QuadTree::LoadFromBin(char*& cursor, const char* end) {
  clear();
  if (!cursor || !end || end < cursor) return false;
  ByteCursor in(reinterpret_cast<const unsigned char*>(cursor), static_cast<size_t>(end - cursor));
  // Frees the shapes and nodes read so far, so a failure midway leaves no partial tree.
  auto refuse = [this] {
    clear();
    return false;
  };

  const int32_t shapeCount = static_cast<int32_t>(in.u32());
  if (!in.ok() || shapeCount < 0 || !in.has(shapeCount, kShapeRecordSize)) return refuse();
  mShapeData.resize(shapeCount);
  for (int32_t i = 0; i < shapeCount; ++i) {
    const int32_t slot = static_cast<int32_t>(in.u32());
    const float z = in.f32();
    const uint8_t kind = in.u8();
    const uint8_t usage = in.u8();
    const uint8_t attribute = in.u8();
    const uint8_t parameterInt = in.u8();
    char parameter[Terrain2D::kGeoParameterSize] = {};
    in.bytes(parameter, sizeof parameter);
    // The stored text may fill the whole field, so the last byte is forced to be a terminator.
    parameter[sizeof parameter - 1] = '\0';
    tVector<float, 2> points[2];
    points[0].x = in.f32(), points[0].y = in.f32(), points[1].x = in.f32(), points[1].y = in.f32();
    // One check per record is enough, since a short read makes the later ones fail too. The slot
    // must be tested before it is used as an index.
    if (!in.ok() || slot < 0 || slot >= shapeCount) return refuse();
    Shape& entry = mShapeData[slot];
    delete entry.shape;
    entry.shape = Terrain2D::createShape(static_cast<Terrain2D::eGeoShapeType>(kind));
    entry.z = z;
    // An unknown kind yields no shape; the slot stays empty, and the record's bytes have already
    // been consumed.
    if (!entry.shape) continue;
    entry.shape->usage = usage;
    entry.shape->attribute = attribute;
    entry.shape->parameterInt = parameterInt;
    entry.shape->setParameter(parameter);
    entry.shape->setData(points);
  }
  static_assert(kParameterOffset + Terrain2D::kGeoParameterSize + 16 == kShapeRecordSize, "record layout");

  const int32_t nodeCount = static_cast<int32_t>(in.u32());
  if (!in.ok() || nodeCount < 0 || !in.has(nodeCount, kNodeRecordMinSize)) return refuse();
  mNodes.resize(nodeCount);
  // All nodes exist before the first link is resolved, so one pass suffices even for links to
  // later records.
  for (QuadTreeNode*& node : mNodes) node = new QuadTreeNode;
  // The node pointers are already set here, so taken slots need flags of their own.
  std::vector<uint8_t> filled(nodeCount, 0);
  for (int32_t i = 0; i < nodeCount; ++i) {
    const int32_t slot = static_cast<int32_t>(in.u32());
    int32_t links[8];
    for (int32_t& link : links) link = static_cast<int32_t>(in.u32());
    if (!in.ok() || slot < 0 || slot >= nodeCount || filled[slot]) return refuse();
    filled[slot] = 1;
    QuadTreeNode* node = mNodes[slot];
    for (int k = 0; k < 4; ++k) {
      // Links are stored in pairs: links[0] is child 0, links[1] is neighbour 0, links[2] is child
      // 1, and so on.
      if (!linkToSlot(links[2 * k], mNodes, node->child[k]) || !linkToSlot(links[2 * k + 1], mNodes, node->neighbor[k]))
        return refuse();
    }
    node->bbox.min.x = in.f32(), node->bbox.min.y = in.f32(), node->bbox.max.x = in.f32(), node->bbox.max.y = in.f32();
    const int32_t layerCount = static_cast<int32_t>(in.u32());
    if (!in.ok() || layerCount < 0 || !in.has(layerCount, kLayerHeadSize)) return refuse();
    node->layers.resize(layerCount);
    for (LayerData& layer : node->layers) {
      layer.zValue = in.f32();
      const int32_t indexCount = static_cast<int32_t>(in.u32());
      if (!in.ok() || indexCount < 0 || !in.has(indexCount, 4)) return refuse();
      layer.shapeIndices.resize(indexCount);
      for (uint32_t& index : layer.shapeIndices) index = in.u32();
    }
  }
  if (!in.ok()) return refuse();
  mRoot = mNodes.empty() ? nullptr : mNodes[0];
  if (!linksFormATree()) return refuse();
  cursor += in.position();
  return true;
}

bool QuadTree::ExportToXML(TiXmlElement*) { return true; }

bool QuadTree::ExportToBin(char*&) { return false; }
