/*
 * Checks how a QuadTree is built, searched, linked and loaded. Trees come about in three ways:
 * from shapes pushed into slots and then buildQuadTree, from XML, or from a binary buffer; the
 * queries are then run on them in the same manner. Shapes are known by their slot number, which
 * the layers of each node list, so a slot keeps its meaning even when it is empty. A tree takes
 * over the shapes it accepts. The loading tests also feed damaged input and expect a refusal that
 * leaves a tree which can still be queried.
 */
#include "GE2D/Map/QuadTree.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "ByteWriter.h"

using namespace Terrain2D;
using Box = tMath::tAABB<float, 2>;
using Vec = tMath::tVector<float, 2>;

namespace {

// Returns a shape that nobody owns yet: pushData hands it to the tree, and a shape that is refused
// has to be deleted by the caller.
GeoShape* segment(float x1, float y1, float x2, float y2, uint8_t usage = eGU_Terrain) {
  GeoShape* s = createShape(eGST_LineSegment);
  Vec p[2] = {Vec(x1, y1), Vec(x2, y2)};
  s->setData(p);
  s->usage = usage;
  return s;
}

GeoShape* rectangle(float x1, float y1, float x2, float y2, uint8_t usage = eGU_Terrain) {
  GeoShape* s = createShape(eGST_Rectangle);
  Vec p[2] = {Vec(x1, y1), Vec(x2, y2)};
  s->setData(p);
  s->usage = usage;
  return s;
}

// Slots are numbered in the order of the list, and each entry is the shape's z and the shape. One
// slot more than needed is set up, because pushData refuses the last one.
void fill(QuadTree& tree, const std::vector<std::pair<float, GeoShape*>>& shapes) {
  tree.setShapeSlotCount(static_cast<unsigned>(shapes.size()) + 1);
  for (size_t i = 0; i < shapes.size(); ++i) ASSERT_TRUE(tree.pushData(unsigned(i), shapes[i].first, shapes[i].second));
}

// Three terrain segments in the low quarter of a 500-wide root, whose box a
// far rectangle sets.
void buildSplitTree(QuadTree& tree, uint8_t thirdUsage = eGU_Terrain) {
  // The rectangle stretches the root to 500 by 500, so its low quarter is 250 wide and holds all
  // three segments. Another usage for the third segment leaves only two terrain shapes there.
  fill(tree, {{0, segment(10, 50, 240, 50)},
              {0, segment(10, 100, 240, 100)},
              {0, segment(10, 150, 240, 150, thirdUsage)},
              {0, rectangle(490, 490, 500, 500)}});
  tree.buildQuadTree();
}

std::vector<GeoShape*> terrainNear(QuadTree& tree, const Box& box, float z) {
  std::vector<GeoShape*> out;
  tree.getTerrainData(box, z, out);
  return out;
}

}  // namespace

TEST(QuadTreeBuildTest, RootBoxStartsAtTheOriginAndIsMadeSquare) {
  QuadTree tree;
  // The box runs from the origin to 1000, 400, although the shape starts at 100, 100. The shorter
  // side then grows to match the longer one.
  fill(tree, {{0, rectangle(100, 100, 1000, 400)}});
  tree.buildQuadTree();
  ASSERT_NE(tree.mRoot, nullptr);
  EXPECT_EQ(tree.mRoot->bbox.min.x, 0);
  EXPECT_EQ(tree.mRoot->bbox.min.y, 0);
  EXPECT_EQ(tree.mRoot->bbox.max.x, 1000);
  EXPECT_EQ(tree.mRoot->bbox.max.y, 1000) << "the height grows by 600";
  // The root is split even for this single shape. Bit 0 of a child's number means the high half in
  // x and bit 1 the high half in y, so child 3 starts at 500, 500 and child 1 at 500, 0.
  for (int c = 0; c < 4; ++c) ASSERT_NE(tree.mRoot->child[c], nullptr);
  EXPECT_EQ(tree.mRoot->child[3]->bbox.min.x, 500);
  EXPECT_EQ(tree.mRoot->child[3]->bbox.min.y, 500);
  EXPECT_EQ(tree.mRoot->child[1]->bbox.min.y, 0);
  EXPECT_EQ(tree.mNodes.front(), tree.mRoot);
}

TEST(QuadTreeBuildTest, ANodeSplitsOnlyWithThreeTerrainShapesOfALayerAndWidthAbove200) {
  QuadTree tree;
  buildSplitTree(tree);
  QuadTreeNode* low = tree.mRoot->child[0];
  EXPECT_EQ(low->bbox.max.x, 250);
  ASSERT_NE(low->child[0], nullptr);
  EXPECT_EQ(low->child[0]->bbox.max.x - low->child[0]->bbox.min.x, 125);
  EXPECT_EQ(low->child[0]->child[0], nullptr) << "width 125 is not split";
  // The root, its four quarters and the four children of the low quarter.
  EXPECT_EQ(tree.mNodes.size(), 9u);
  EXPECT_EQ(tree.mNodes.back(), tree.mRoot->child[3]) << "a child comes after the nodes below it";

  // Camera shapes do not count towards the three, so the low quarter stays whole and the tree ends
  // at five nodes.
  QuadTree campy;
  buildSplitTree(campy, eGU_Camera);
  EXPECT_EQ(campy.mRoot->child[0]->child[0], nullptr) << "two terrain shapes and a camera shape";
  EXPECT_EQ(campy.mNodes.size(), 5u);

  QuadTree layered;
  fill(layered, {{0, segment(10, 50, 240, 50)},
                 {5, segment(10, 100, 240, 100)},
                 {0, segment(10, 150, 240, 150)},
                 {0, rectangle(490, 490, 500, 500)}});
  layered.buildQuadTree();
  EXPECT_EQ(layered.mRoot->child[0]->child[0], nullptr) << "the three are spread over two layers";
  ASSERT_EQ(layered.mRoot->layers.size(), 2u);
  EXPECT_EQ(layered.mRoot->layers[0].zValue, 0) << "layers in the order z first turns up from the end";
  // The slots are gone through from the last to the first: 3 and 2 open the layer of z 0, 1 opens
  // that of z 5, and 0 joins the first layer again.
  EXPECT_EQ(layered.mRoot->layers[0].shapeIndices, (std::vector<uint32_t>{3, 2, 0}));
}

TEST(QuadTreeBuildTest, ZeroLengthSegmentsReachNoChildAndInfiniteBoxesDoNotSplitForever) {
  QuadTree tree;
  // The first segment has both ends at 5, 5, inside the low quarter, yet its slot 0 must not turn
  // up in the layers of any child.
  fill(tree, {{0, segment(5, 5, 5, 5)}, {0, rectangle(0, 0, 300, 300)}});
  tree.buildQuadTree();
  for (int c = 0; c < 4; ++c)
    for (const LayerData& layer : tree.mRoot->child[c]->layers)
      EXPECT_EQ(std::count(layer.shapeIndices.begin(), layer.shapeIndices.end(), 0u), 0) << c;

  const float inf = std::numeric_limits<float>::infinity();
  QuadTree endless;
  // Half of an infinite width is still infinite, so the rule of three shapes and a width above 200
  // would hold at each level. Five nodes show that the splitting ends below the root.
  fill(endless, {{0, rectangle(0, 0, inf, 10)}, {0, rectangle(0, 0, inf, 20)}, {0, rectangle(0, 0, inf, 30)}});
  endless.buildQuadTree();
  EXPECT_EQ(endless.mNodes.size(), 5u);
}

TEST(QuadTreeBuildTest, PushDataRefusesTheLastSlotAndBeyond) {
  QuadTree tree;
  // Of the three slots, 0 and 1 can be filled.
  tree.setShapeSlotCount(3);
  GeoShape* shape = segment(0, 0, 1, 1);
  EXPECT_TRUE(tree.pushData(1, 2.5f, shape));
  EXPECT_EQ(tree.getDataByIndex(1), shape);
  EXPECT_EQ(tree.mShapeData[1].z, 2.5f);
  // A refused shape stays with the caller, so a unique_ptr deletes it; the shape accepted in slot
  // 1 is left to the tree.
  std::unique_ptr<GeoShape> kept(segment(0, 0, 1, 1));
  EXPECT_FALSE(tree.pushData(2, 0, kept.get()));
  EXPECT_FALSE(tree.pushData(300, 0, kept.get()));
  EXPECT_EQ(tree.getDataByIndex(2), nullptr);
  EXPECT_EQ(tree.getDataByIndex(300), nullptr);
}

TEST(QuadTreeQueryTest, TerrainQueryListsEachShapeOfTheLayerOnceFromTheLeavesTheBoxTouches) {
  QuadTree tree;
  // The slots are 0 to 5 in this order. The first three split the low quarter; the camera shape
  // and the one at z 7 lie close to the box and must be left out for their usage and their layer.
  fill(tree, {{0, segment(10, 50, 240, 50)},
              {0, segment(10, 100, 240, 100)},
              {0, segment(10, 150, 240, 150)},
              {0, rectangle(490, 490, 500, 500)},
              {0, segment(10, 60, 240, 60, eGU_Camera)},
              {7, segment(10, 70, 240, 70)}});
  tree.buildQuadTree();
  // The segment at y 50 lies in two leaves of the low quarter, both touched.
  const std::vector<GeoShape*> near = terrainNear(tree, Box(100, 40, 150, 55), 0);
  EXPECT_EQ(std::count(near.begin(), near.end(), tree.getDataByIndex(0)), 1);
  EXPECT_EQ(std::count(near.begin(), near.end(), tree.getDataByIndex(4)), 0) << "camera shape";
  EXPECT_EQ(std::count(near.begin(), near.end(), tree.getDataByIndex(5)), 0) << "other layer";
  EXPECT_EQ(std::count(near.begin(), near.end(), tree.getDataByIndex(3)), 0) << "far leaf";
  // No layer has z 3, and the query does not fall back on another one.
  EXPECT_TRUE(terrainNear(tree, Box(100, 40, 150, 55), 3).empty());

  std::vector<GeoShape*> camera;
  // The camera query takes no z; it looks for camera shapes whatever their layer.
  tree.getCameraData(Box(100, 40, 150, 55), camera);
  ASSERT_EQ(camera.size(), 1u);
  EXPECT_EQ(camera[0], tree.getDataByIndex(4));

  std::vector<GeoShape*> appended = {nullptr};
  tree.getTerrainData(Box(495, 495, 496, 496), 0, appended);
  ASSERT_EQ(appended.size(), 2u) << "out is not emptied";
  EXPECT_EQ(appended[1], tree.getDataByIndex(3));
}

TEST(QuadTreeQueryTest, ABoxTouchingAChildOnlyAlongAnEdgeReachesIt) {
  QuadTree tree;
  // The second rectangle is there to make the root 500 wide, which puts the border between
  // children 0 and 1 at x 250.
  fill(tree, {{0, rectangle(300, 10, 310, 20)}, {0, rectangle(0, 0, 500, 500)}});
  tree.buildQuadTree();
  // Child 1 starts at x 250; a box ending exactly there touches it.
  const std::vector<GeoShape*> near = terrainNear(tree, Box(240, 10, 250, 20), 0);
  // The shape begins at x 300, well past the box. The query returns what the touched leaves list
  // and does not compare each shape with the box, so callers get candidates and not hits.
  EXPECT_EQ(std::count(near.begin(), near.end(), tree.getDataByIndex(0)), 1);
}

TEST(QuadTreeQueryTest, LocationLookupFindsTheDeepestNodeAndTheRootOutsideIt) {
  QuadTree empty;
  // Without a root the lookup gives null and a query gives nothing, so a tree may be asked before
  // it is built.
  EXPECT_EQ(empty.getCurrentLocationNode(Vec(1, 1)), nullptr);
  EXPECT_TRUE(terrainNear(empty, Box(0, 0, 10, 10), 0).empty());

  QuadTree tree;
  buildSplitTree(tree);
  // The low quarter is split at x 125, so 130, 10 falls in its child 1. The quarter holding 400,
  // 10 has no children and is itself the deepest node, and a point outside the tree gets the root.
  EXPECT_EQ(tree.getCurrentLocationNode(Vec(130, 10)), tree.mRoot->child[0]->child[1]);
  EXPECT_EQ(tree.getCurrentLocationNode(Vec(400, 10)), tree.mRoot->child[1]);
  EXPECT_EQ(tree.getCurrentLocationNode(Vec(-50, -50)), tree.mRoot);
}

TEST(QuadTreeNeighborTest, BuiltNodesLinkAcrossTheirEdgesAndTheSmallestCoveringNodeWins) {
  QuadTree tree;
  buildSplitTree(tree);
  QuadTreeNode* low = tree.mRoot->child[0];
  // Neighbour 0 is the node at the low x side, 2 the one at the high x side and 3 the one at the
  // high y side. An edge on the border of the root has no neighbour.
  EXPECT_EQ(low->neighbor[2], tree.mRoot->child[1]);
  EXPECT_EQ(low->neighbor[3], tree.mRoot->child[2]);
  EXPECT_EQ(low->neighbor[0], nullptr);
  EXPECT_EQ(low->child[1]->neighbor[0], low->child[0]);
  EXPECT_EQ(low->child[1]->neighbor[2], tree.mRoot->child[1]) << "a bigger node covering the whole edge";
  // A neighbour has to cover the whole edge. This edge runs from y 0 to 250 and the small nodes
  // are 125 high, so the link goes to their parent.
  EXPECT_EQ(tree.mRoot->child[1]->neighbor[0], low) << "the smaller quarters do not cover its edge";

  // Both candidates cover the edge at x 100 from y 0 to 400. Running the test with either one
  // first shows that the smaller is chosen by its size and not by its place in mNodes.
  for (bool tallFirst : {true, false}) {
    QuadTree manual;
    auto* node = new QuadTreeNode{Box(0, 0, 100, 400), {}, {}, {}};
    auto* tall = new QuadTreeNode{Box(100, 0, 200, 800), {}, {}, {}};
    auto* shorter = new QuadTreeNode{Box(100, 0, 200, 400), {}, {}, {}};
    manual.mNodes =
        tallFirst ? std::vector<QuadTreeNode*>{node, tall, shorter} : std::vector<QuadTreeNode*>{node, shorter, tall};
    manual.buildNodeNeighbor(node);
    EXPECT_EQ(node->neighbor[2], shorter) << tallFirst;
  }
}

namespace {

// Node 0 is the root over nodes 1 and 2, and node 3 hangs below node 1; -1 means no link. The
// oddities are deliberate: a fraction in a box, a node element with another name, a shape index
// past the slots and a kind that is not loaded. The test of broken trees edits this text by
// searching for exact attributes, so a change of spelling or order here can break its cases.
const char* kTreeXml = R"(<QuatTree FileType="QuatTreeFile">
  <Tree QuadTreeSize="4">
    <QuadTreeNode QTNodeIndex="0" BBoxMinX="0" BBoxMinY="0" BBoxMaxX="400" BBoxMaxY="400"
        indexChild0="1" indexChild1="2" indexChild2="-1" indexChild3="-1"
        indexNeighbor0="-1" indexNeighbor1="-1" indexNeighbor2="-1" indexNeighbor3="-1">
      <QuadTreeNodeData LayerZValue="2.5"><QuadTreeLayerData LayerData="0"/><QuadTreeLayerData LayerData="1"/></QuadTreeNodeData>
    </QuadTreeNode>
    <QuadTreeNode QTNodeIndex="1" BBoxMinX="12.75" BBoxMinY="0" BBoxMaxX="200" BBoxMaxY="200"
        indexChild0="-1" indexChild1="3" indexChild2="-1" indexChild3="-1" indexNeighbor2="2">
      <QuadTreeNodeData LayerZValue="2.5"><QuadTreeLayerData LayerData="0"/><QuadTreeLayerData LayerData="9"/></QuadTreeNodeData>
      <Other LayerZValue="1"><QuadTreeLayerData LayerData="1"/></Other>
    </QuadTreeNode>
    <Renamed QTNodeIndex="2" BBoxMinX="200" BBoxMinY="0" BBoxMaxX="400" BBoxMaxY="200"
        indexChild0="-1" indexChild1="-1" indexChild2="-1" indexChild3="-1"/>
    <QuadTreeNode QTNodeIndex="3" BBoxMinX="100" BBoxMinY="0" BBoxMaxX="200" BBoxMaxY="100"
        indexChild0="-1" indexChild1="-1" indexChild2="-1" indexChild3="-1"/>
  </Tree>
  <Shapes ShapeDataSize="3">
    <shapeNode id="0" z="2.5" geoShapeType="1" X1="20" Y1="50" X2="180" Y2="50" geoUsage="1" geoAttribute="259"
        geoParameter="0123456789012345678901234567890123456789" geoParameterInt="7"/>
    <shapeNode id="1" z="1" geoShapeType="3" X1="300" Y1="10" X2="350" Y2="20" geoUsage="2"/>
    <shapeNode id="2" z="2.5" geoShapeType="2" X1="1" Y1="1" X2="2" Y2="2" geoUsage="1"/>
  </Shapes>
</QuatTree>)";

// The document is gone when this returns, so whatever the tests read afterwards has to have been
// copied into the tree.
bool loadXml(QuadTree& tree, const std::string& text) {
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  return tree.LoadFromXML(doc.RootElement());
}

// Changes the first match only. A pattern that is not found fails the test, since otherwise an
// undamaged text would be loaded as a broken one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(QuadTreeXmlTest, LoadsNodesLinksLayersAndShapes) {
  QuadTree tree;
  ASSERT_TRUE(loadXml(tree, kTreeXml));
  ASSERT_EQ(tree.mNodes.size(), 4u);
  ASSERT_EQ(tree.mRoot, tree.mNodes[0]);
  QuadTreeNode* first = tree.mNodes[1];
  EXPECT_EQ(first->bbox.min.x, 12) << "an integer attribute drops the fraction";
  EXPECT_EQ(tree.mRoot->child[0], first);
  EXPECT_EQ(tree.mRoot->child[2], nullptr);
  EXPECT_EQ(first->neighbor[2], tree.mNodes[2]);
  ASSERT_EQ(first->layers.size(), 2u) << "data elements after the first, whatever their names";
  EXPECT_EQ(first->layers[1].zValue, 1);

  GeoShape* s = tree.getDataByIndex(0);
  ASSERT_NE(dynamic_cast<LineSegment*>(s), nullptr);
  EXPECT_EQ(static_cast<LineSegment*>(s)->x2, 180);
  // 259 is 256 + 3, and the 3 is what remains.
  EXPECT_EQ(s->attribute, 3) << "low 8 bits";
  EXPECT_EQ(s->parameterInt, 7);
  EXPECT_EQ(std::string(s->parameter), "0123456789012345678901234567890");
  EXPECT_NE(dynamic_cast<Rectangle*>(tree.getDataByIndex(1)), nullptr);
  EXPECT_STREQ(tree.getDataByIndex(1)->parameter, "");
  EXPECT_EQ(tree.getDataByIndex(2), nullptr) << "kind 2 leaves the slot empty";
  // The slot keeps its z even though no shape was made for it.
  EXPECT_EQ(tree.mShapeData[2].z, 2.5f);

  EXPECT_EQ(first->child[1], tree.mNodes[3]);
  // Node 1 has child 1 but no child 0: it is a leaf, and its index 9 past the
  // slots is skipped.
  const std::vector<GeoShape*> near = terrainNear(tree, Box(20, 40, 30, 60), 2.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], tree.getDataByIndex(0));
  std::vector<GeoShape*> camera;
  // Shape 1 is listed in the layer of z 1, not in that of 2.5, and is found because this query
  // goes through all layers of the leaf.
  tree.getCameraData(Box(20, 40, 30, 60), camera);
  ASSERT_EQ(camera.size(), 1u);
  EXPECT_EQ(camera[0], tree.getDataByIndex(1));
}

TEST(QuadTreeXmlTest, BrokenTreesAreRefused) {
  // Each case swaps one piece of the good text. keepsNodes says whether the nodes are still there
  // after the refusal, which is so only when the shape element is missing.
  struct Case {
    const char* what;
    std::string from, to;
    bool keepsNodes;
  };
  const Case cases[] = {
      {"no file type", R"(FileType="QuatTreeFile")", "", false},
      {"wrong file type", R"("QuatTreeFile")", R"("TreeFile")", false},
      {"node slot past the count", R"(QTNodeIndex="2")", R"(QTNodeIndex="4")", false},
      {"node slot twice", R"(QTNodeIndex="2")", R"(QTNodeIndex="1")", false},
      {"child past the nodes", R"(indexChild0="1")", R"(indexChild0="5")", false},
      {"neighbour past the nodes", R"(indexNeighbor2="2")", R"(indexNeighbor2="99")", false},
      {"a node of two parents", R"(indexChild0="-1" indexChild1="3")", R"(indexChild0="-1" indexChild1="2")", false},
      {"the root as a child", R"(indexChild1="3")", R"(indexChild1="0")", false},
      {"more nodes announced than there are", R"(QuadTreeSize="4")", R"(QuadTreeSize="4000000")", false},
      {"a negative node count", R"(QuadTreeSize="4")", R"(QuadTreeSize="-1")", false},
      {"shape slot past the count", R"(id="2")", R"(id="3")", false},
      {"a huge shape count", R"(ShapeDataSize="3")", R"(ShapeDataSize="2000000000")", false},
      {"no shape element", "<Shapes", "<!--", true},
  };
  for (const Case& c : cases) {
    std::string text = replaced(kTreeXml, c.from, c.to);
    // The opening tag was turned into the start of a comment, so the closing tag must end it; the
    // document then still parses and merely lacks its shapes.
    if (c.from == "<Shapes") text = replaced(text, "</Shapes>", "-->");
    QuadTree tree;
    // The tree is first filled from the good text, so the failing load also has to clear what was
    // there before.
    ASSERT_TRUE(loadXml(tree, kTreeXml));
    EXPECT_FALSE(loadXml(tree, text)) << c.what;
    EXPECT_TRUE(tree.mShapeData.empty()) << c.what;
    EXPECT_EQ(!tree.mNodes.empty(), c.keepsNodes) << c.what;
    EXPECT_EQ(tree.mRoot != nullptr, c.keepsNodes) << c.what;
    // The result does not matter: this asks whether a refused tree, with or without nodes, can
    // still be searched.
    terrainNear(tree, Box(0, 0, 400, 400), 2.5f);
  }
}

namespace {

// A record has 60 bytes: slot, z, four single bytes for kind, usage, attribute and parameterInt, a
// text field of 32 bytes and four floats. The field is "param" with 27 zeros behind it.
void shapeRecord(ByteWriter& w, int32_t slot, float z, uint8_t kind, uint8_t usage, const Box& points) {
  w.i32(slot).f32(z).u8(kind).u8(usage).u8(4).u8(9).text("param").zeros(27);
  w.f32(points.min.x).f32(points.min.y).f32(points.max.x).f32(points.max.y);
}

// A record without layers has 56 bytes: the slot, eight links, the box and the layer count. The
// first link is child 0, and each layer adds its z, a count and its shape indices.
void nodeRecord(ByteWriter& w, int32_t slot, const int32_t (&links)[8], const Box& box,
                const std::vector<std::pair<float, std::vector<uint32_t>>>& layers) {
  w.i32(slot);
  for (int32_t link : links) w.i32(link);
  w.f32(box.min.x).f32(box.min.y).f32(box.max.x).f32(box.max.y).i32(int32_t(layers.size()));
  for (const auto& layer : layers) {
    w.f32(layer.first).i32(int32_t(layer.second.size()));
    for (uint32_t index : layer.second) w.u32(index);
  }
}

// Two shapes (one of no kind) and a root with one leaf child; node records
// out of slot order.
ByteWriter binaryTree() {
  ByteWriter w;
  w.i32(2);
  shapeRecord(w, 1, 3, eGST_Rectangle, eGU_Terrain, Box(10, 10, 20, 20));
  // Kind 9 is no kind, but here the record keeps its full length, unlike the single byte it would
  // be in a terrain file.
  shapeRecord(w, 0, 3, 9, eGU_Terrain, Box(1, 1, 2, 2));
  w.i32(2);
  // The leaf lists slot 1 and the empty slot 0, so a query has to step over a missing shape. Node
  // 1 also comes before the root that links to it, so links can be resolved only after all nodes
  // are read.
  nodeRecord(w, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, Box(0, 0, 50, 50), {{3.0f, {1, 0}}});
  nodeRecord(w, 0, {1, -1, -1, -1, -1, -1, -1, -1}, Box(0, 0, 100, 100), {});
  return w;
}

}  // namespace

TEST(QuadTreeBinTest, LoadsShapesAndNodesAndAdvancesTheCursor) {
  // The four extra letters show where reading stops: the cursor must end right before them, ready
  // for whatever follows the tree in a larger buffer.
  std::string bytes = binaryTree().bytes() + "tail";
  char* cursor = bytes.data();
  QuadTree tree;
  ASSERT_TRUE(tree.LoadFromBin(cursor, bytes.data() + bytes.size()));
  EXPECT_EQ(cursor, bytes.data() + bytes.size() - 4);
  EXPECT_EQ(tree.getDataByIndex(0), nullptr) << "a record of no kind leaves its slot empty";
  GeoShape* rect = tree.getDataByIndex(1);
  ASSERT_NE(dynamic_cast<Rectangle*>(rect), nullptr);
  EXPECT_EQ(rect->attribute, 4);
  EXPECT_EQ(rect->parameterInt, 9);
  EXPECT_STREQ(rect->parameter, "param");
  EXPECT_EQ(static_cast<Rectangle*>(rect)->x2, 20);
  ASSERT_EQ(tree.mNodes.size(), 2u);
  EXPECT_EQ(tree.mRoot->child[0], tree.mNodes[1]);
  const std::vector<GeoShape*> near = terrainNear(tree, Box(0, 0, 5, 5), 3);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], rect);
}

TEST(QuadTreeBinTest, CutBuffersBadCountsAndBadLinksAreRefused) {
  const std::string full = binaryTree().bytes();
  // The good buffer has 256 bytes, and each shorter piece must fail with the cursor back at the
  // start and no root in the tree.
  for (size_t length = 0; length < full.size(); ++length) {
    std::string bytes = full.substr(0, length);
    char* cursor = bytes.data();
    QuadTree tree;
    EXPECT_FALSE(tree.LoadFromBin(cursor, bytes.data() + bytes.size())) << length;
    EXPECT_EQ(cursor, bytes.data()) << length;
    EXPECT_EQ(tree.mRoot, nullptr) << length;
  }

  // True when the load fails and leaves neither nodes nor shape slots behind.
  auto refused = [](const ByteWriter& w) {
    std::string bytes = w.bytes();
    char* cursor = bytes.data();
    QuadTree tree;
    return !tree.LoadFromBin(cursor, bytes.data() + bytes.size()) && tree.mNodes.empty() && tree.mShapeData.empty();
  };
  ByteWriter negative;
  negative.i32(-1).i32(0);
  EXPECT_TRUE(refused(negative));
  ByteWriter hugeNodes;
  // The buffer has room for one node record of 56 bytes, against a count of over two thousand
  // million.
  hugeNodes.i32(0).i32(0x7FFFFFFF).zeros(56);
  EXPECT_TRUE(refused(hugeNodes));
  ByteWriter badSlot;
  // With one shape announced only slot 0 exists, and the record asks for slot 1.
  badSlot.i32(1);
  shapeRecord(badSlot, 1, 0, eGST_Rectangle, 1, Box());
  badSlot.i32(0);
  EXPECT_TRUE(refused(badSlot));
  // Node 0 names node 1 as its child and node 1 names node 0, so a walk down from the root would
  // not end.
  ByteWriter cycle;
  cycle.i32(0).i32(2);
  nodeRecord(cycle, 0, {1, -1, -1, -1, -1, -1, -1, -1}, Box(0, 0, 10, 10), {});
  nodeRecord(cycle, 1, {0, -1, -1, -1, -1, -1, -1, -1}, Box(0, 0, 5, 5), {});
  EXPECT_TRUE(refused(cycle));
  ByteWriter hugeLayers;
  hugeLayers.i32(0).i32(1);
  nodeRecord(hugeLayers, 0, {-1, -1, -1, -1, -1, -1, -1, -1}, Box(), {});
  // nodeRecord writes the true number of layers, so a false one has to be patched in. The count is
  // the last four bytes, low byte first, which makes the final byte its highest.
  std::string patched = hugeLayers.bytes();
  patched[patched.size() - 1] = 0x7F;  // layer count 0x7F000000
  ByteWriter patchedWriter;
  patchedWriter.text(patched);
  EXPECT_TRUE(refused(patchedWriter));

  QuadTree tree;
  char* none = nullptr;
  EXPECT_FALSE(tree.ExportToBin(none));
}
