/*
 * Exercises TerrainManager end to end: a terrain is loaded from level XML, source XML or bytes,
 * and then its layers, its quad tree and the answers to box queries are checked against
 * hand-worked numbers. Queries take a layer index, not a z, and layers are held in falling z
 * order, so index 0 is the highest z. Larger y lies further down, so the height of a floor is its
 * smallest y, and FLT_MAX means that nothing was found. The fixture's one manager is loaded
 * several times within a test, which relies on each load, failed ones included, discarding what
 * was there before.
 */
#include "GE2D/Map/TerrainManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "Base/Trace.h"
#include "GE2D/Map/TerrainInfo.h"
#include "../../Base/ScopedTempFolder.h"
#include "ByteWriter.h"

using namespace Terrain2D;
using Box = tMath::tAABB<float, 2>;
using Vec = tMath::tVector<float, 2>;

namespace {

// A level terrain file: layers 10, 5 and 0 and a tree of one leaf root
// holding a rectangle on layer 5.
const char* kLevelTerrain = R"(<Level id="3" TerrainViewOffsetCoefficient="2" TerrainViewOffsetDegree="0">
  <LayerZValue><a z="10"/><b z="5"/><c z="0"/></LayerZValue>
  <QuatTree FileType="QuatTreeFile">
    <Tree QuadTreeSize="1">
      <QuadTreeNode QTNodeIndex="0" BBoxMinX="0" BBoxMinY="0" BBoxMaxX="400" BBoxMaxY="400"
          indexChild0="-1" indexChild1="-1" indexChild2="-1" indexChild3="-1">
        <QuadTreeNodeData LayerZValue="5"><QuadTreeLayerData LayerData="0"/></QuadTreeNodeData>
      </QuadTreeNode>
    </Tree>
    <Shapes ShapeDataSize="1">
      <shapeNode id="0" z="5" geoShapeType="3" X1="0" Y1="50" X2="100" Y2="60" geoUsage="1"/>
    </Shapes>
  </QuatTree>
</Level>)";

// A source terrain of one layer at z 0 holding the given "Terrain" elements.
std::string sourceTerrain(const std::string& shapes) {
  return R"(<T id="1" TerrainViewOffsetCoefficient="1" TerrainViewOffsetDegree="0"><Terrains><G z="0">)" + shapes +
         "</G></Terrains></T>";
}

// The integer corners are exact as floats, which lets the tests compare many results with
// EXPECT_EQ instead of a tolerance.
std::string segmentXml(int x1, int y1, int x2, int y2) {
  return "<Terrain shapeType=\"LineSegment\" usage=\"Terrain\" x1=\"" + std::to_string(x1) + "\" y1=\"" +
         std::to_string(y1) + "\" x2=\"" + std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\"/>";
}

std::string rectangleXml(int x1, int y1, int x2, int y2) {
  return "<Terrain shapeType=\"Rectangle\" usage=\"Terrain\" x1=\"" + std::to_string(x1) + "\" y1=\"" +
         std::to_string(y1) + "\" x2=\"" + std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\"/>";
}

// gtest builds a new fixture for each test, so a test starts with its own folder and a manager
// that has loaded nothing.
class TerrainManagerTest : public ::testing::Test {
 protected:
  // Writes under the same name on each call, so a later call in one test replaces the earlier
  // terrain both on disk and in mTerrain.
  bool loadSource(const std::string& shapes) {
    return mTerrain.loadFromOriXML(mFolder.write("source.xml", sourceTerrain(shapes)).c_str());
  }
  ScopedTempFolder mFolder;
  TerrainManager mTerrain;
};

}  // namespace

TEST_F(TerrainManagerTest, ALevelFileLoadsItsGameTerrainFromTheSameFolder) {
  mFolder.write("Forest_Game.xml", kLevelTerrain);
  // Forest.xml is never written. The loader puts _Game before the extension and opens
  // Forest_Game.xml, so callers pass the plain level name.
  ASSERT_TRUE(mTerrain.loadFromXML((mFolder / "Forest.xml").c_str()));
  EXPECT_EQ(mTerrain.mLayerZValues, (std::vector<float>{10, 5, 0}));
  // The offset is the coefficient along the given angle: 2 * cos(0) = 2 and 2 * sin(0) = 0.
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.x, 2);
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.y, 0);
  // The box ends at y 49, one unit above the rectangle's top at 50, and index 1 is the layer at z
  // 5. The same box on index 0 (z 10) finds nothing, so shapes of other layers must not leak into
  // the answer.
  EXPECT_EQ(mTerrain.getTerrainHeight(Box(10, 40, 20, 49), 1, Vec()), 50) << "the tree's rectangle on layer 5";
  EXPECT_EQ(mTerrain.getTerrainHeight(Box(10, 40, 20, 49), 0, Vec()), FLT_MAX) << "no shape on layer 10";

  // Three names that cannot load: a missing file, a name too short to end in .xml, and one of 204
  // characters. The good load at the top of each round fills the manager first, so the empty
  // layers and null root afterwards prove that a failed load clears it.
  for (const std::string& name : {std::string("Absent.xml"), std::string("a.x"), std::string(200, 'n') + ".xml"}) {
    ASSERT_TRUE(mTerrain.loadFromXML((mFolder / "Forest.xml").c_str()));
    EXPECT_FALSE(mTerrain.loadFromXML((mFolder / name).c_str())) << name.size();
    EXPECT_TRUE(mTerrain.mLayerZValues.empty());
    EXPECT_EQ(mTerrain.mQuadTree.mRoot, nullptr);
  }
  EXPECT_FALSE(mTerrain.loadFromXML(nullptr));
}

TEST_F(TerrainManagerTest, NearestLayerPicksTheCloserAndTheSmallerZOnATie) {
  // Layer lookups need no tree, so the list is set directly. It has to be in falling order, as the
  // loaders leave it.
  mTerrain.mLayerZValues = {10, 5, 0};
  // 8 is 2 away from 10 and 3 away from 5, so it takes index 0. 7.5 is 2.5 from both and goes to
  // the smaller z, index 1. Values outside the range, 12 and -3, take the nearest end.
  const struct {
    float z;
    unsigned index;
  } cases[] = {{12, 0}, {10, 0}, {8, 0}, {7.5f, 1}, {7, 1}, {5, 1}, {3, 1}, {2.5f, 2}, {2, 2}, {-3, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(mTerrain.getLegalLayerIndex(c.z), c.index) << c.z;
    // The argument type picks the overload: a float is a z to be matched to the nearest layer, an
    // unsigned is a layer index.
    EXPECT_EQ(mTerrain.getLegalLayerZValue(c.z), mTerrain.mLayerZValues[c.index]) << c.z;
  }
  // A longer list checks the search away from its ends: 26 is 4 from 30 and 6 from 20, giving
  // index 1, while 25 ties and drops to 20 at index 2.
  mTerrain.mLayerZValues = {40, 30, 20, 10, 0};
  const struct {
    float z;
    unsigned index;
  } longer[] = {{26, 1}, {25, 2}, {14, 3}, {31, 1}, {36, 0}, {1, 4}};
  for (const auto& c : longer) EXPECT_EQ(mTerrain.getLegalLayerIndex(c.z), c.index) << c.z;
  // Unlike the nearest-layer calls this wants an exact match, so 30.5 does not count as 30.
  EXPECT_TRUE(mTerrain.isZValueExist(30));
  EXPECT_FALSE(mTerrain.isZValueExist(30.5f));

  mTerrain.mLayerZValues = {10, 5, 0};
  // The trace category is global, so the old value is kept and put back below. The checks in
  // between are EXPECT, not ASSERT, so a failure still reaches the restore.
  const unsigned saved = setTraceCategory(0);
  testing::internal::CaptureStdout();
  // The last index is 2, so 3 is the first one out of range. It yields 0 with a trace rather than
  // a read past the list.
  EXPECT_EQ(mTerrain.getLegalLayerZValue(3u), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Layer Index Overflow!"), std::string::npos)
      << "traced whatever the category";
  setTraceCategory(saved);

  // Without layers the index is still 0, the same as for a real first layer, so a caller cannot
  // tell from it that the terrain is empty.
  mTerrain.clear();
  EXPECT_EQ(mTerrain.getLegalLayerIndex(4.0f), 0u);
  EXPECT_EQ(mTerrain.getLegalLayerZValue(4.0f), 0);
  EXPECT_EQ(mTerrain.getLegalLayerZValue(2u), 0);
}

TEST_F(TerrainManagerTest, ViewOffsetAndBoxWidening) {
  mTerrain.setTerrainOffset(0, 2);
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.x, 2);
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.y, 0);
  // The angle is in radians although the field says degree: 1.5707964 is a quarter turn. Its float
  // cosine is not exactly zero, hence the tolerance on x.
  mTerrain.setTerrainOffset(1.5707964f, 2);
  EXPECT_NEAR(mTerrain.mViewOffset.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.y, 2);
  EXPECT_EQ(mTerrain.mViewOffsetDegree, 1.5707964f);

  // The box grows only on the side it moves towards and keeps the opposite edge, so it covers both
  // start and end: -5 shifts min.x to -5, while (5, 3) takes the max corner from (10, 10) to (15,
  // 13).
  Box left(0, 0, 10, 10);
  TerrainManager::constructBoundingBox(left, Vec(-5, 0));
  EXPECT_EQ(left.min.x, -5);
  EXPECT_EQ(left.max.x, 10);
  Box right(0, 0, 10, 10);
  TerrainManager::constructBoundingBox(right, Vec(5, 3));
  EXPECT_EQ(right.min.x, 0);
  EXPECT_EQ(right.max.x, 15);
  EXPECT_EQ(right.max.y, 13);
  EXPECT_EQ(right.min.y, 0);
}

TEST_F(TerrainManagerTest, ShapeQueriesSortTheBoxAndWidenItByTheMotion) {
  // The floor stretches the terrain to x 1000, so the tree's middle falls between the query box at
  // the left and the small shapes at x 700.
  ASSERT_TRUE(loadSource(rectangleXml(0, 0, 1000, 10) +
                         R"(<Terrain shapeType="Rectangle" usage="Camera" x1="700" y1="100" x2="710" y2="110"/>)" +
                         rectangleXml(700, 120, 710, 130)));
  const Vec far(600, 0);
  std::vector<GeoShape*> camera;
  mTerrain.getCameraCollisionData(Box(0, 100, 10, 110), nullptr, camera);
  EXPECT_TRUE(camera.empty()) << "the camera shape lies in another quarter";
  // Sorted and widened, the box spans x 0 to 610, still short of the shape at 700. The query
  // returns candidates from the tree nodes it reaches, not exact overlaps, so callers must still
  // test each shape.
  mTerrain.getCameraCollisionData(Box(10, 110, 0, 100), &far, camera);
  ASSERT_EQ(camera.size(), 1u) << "corners in any order, widened to the right";
  EXPECT_EQ(camera[0]->usage, eGU_Camera);

  std::vector<GeoShape*> terrain;
  // The floor covers y 0 to 10 yet is returned for a box at y 120 to 130, again as a candidate.
  mTerrain.getTerrainCollisionData(Box(10, 130, 0, 120), 0, &far, terrain);
  EXPECT_EQ(terrain.size(), 2u) << "the long floor and the far rectangle";
  terrain.clear();
  mTerrain.getTerrainCollisionData(Box(0, 120, 10, 130), 0, nullptr, terrain);
  EXPECT_EQ(terrain.size(), 1u);
}

TEST_F(TerrainManagerTest, TerrainHeightUnderABox) {
  // The falling segment is at y 50 over the box's left edge and at y 0 at its end, x 100. The
  // smallest y over the shared x range wins, and the line is not carried on to x 150. With two
  // shapes the smaller y wins too, 45 over 50.
  const struct {
    const char* what;
    std::string shapes;
    Box box;
    float height;
  } cases[] = {
      {"flat segment within the probe", segmentXml(0, 100, 100, 100), Box(10, 80, 20, 95), 100},
      {"flat segment beside the box", segmentXml(0, 100, 100, 100), Box(150, 80, 160, 95), FLT_MAX},
      {"falling segment ending left of the box", segmentXml(0, 100, 100, 0), Box(50, 30, 150, 60), 0},
      {"rectangle beyond the probe", rectangleXml(0, 50, 100, 60), Box(10, 40, 20, 48), FLT_MAX},
      {"rectangle reached by the probe", rectangleXml(0, 50, 100, 60), Box(10, 40, 20, 49), 50},
      {"the lower of two", rectangleXml(0, 50, 100, 60) + segmentXml(0, 45, 100, 45), Box(10, 40, 20, 49), 45},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(loadSource(c.shapes)) << c.what;
    EXPECT_EQ(mTerrain.getTerrainHeight(c.box, 0, Vec()), c.height) << c.what;
  }
  // Unmoved, the box ends at x 20 and misses the rectangle starting at 30; the motion of 10 brings
  // it just to that edge.
  ASSERT_TRUE(loadSource(rectangleXml(30, 50, 100, 60)));
  EXPECT_EQ(mTerrain.getTerrainHeight(Box(10, 40, 20, 49), 0, Vec(10, 0)), 50) << "the motion moves the probe";
}

TEST_F(TerrainManagerTest, PushOutOfTheTerrain) {
  ASSERT_TRUE(loadSource(rectangleXml(8, 2, 30, 20)));
  // The push is the overlap on the shallower axis plus one unit, and is subtracted from the box to
  // free it. For the first box the overlap is 10 - 8 = 2 in x against 8 in y, giving (3, 0), and
  // the box moves to x -3..7. The fourth box only touches at x 8, which is no hit here.
  const struct {
    Box box;
    bool hit;
    Vec push;
  } cases[] = {
      {Box(0, 0, 10, 10), true, Vec(3, 0)},     {Box(25, 0, 35, 10), true, Vec(-6, 0)},
      {Box(10, -5, 20, 4), true, Vec(0, 3)},    {Box(-10, 0, 8, 10), false, Vec(99, 99)},
      {Box(40, 0, 50, 10), false, Vec(99, 99)},
  };
  for (const auto& c : cases) {
    // 99 marks a push that was not written: on a miss the argument keeps its old value.
    Vec push(99, 99);
    EXPECT_EQ(mTerrain.detectTerrainIntersection(c.box, 0, push), c.hit);
    EXPECT_EQ(push.x, c.push.x);
    EXPECT_EQ(push.y, c.push.y);
  }

  // Of two rectangles the deeper overlap wins whatever the order.
  ASSERT_TRUE(loadSource(rectangleXml(8, 2, 30, 20) + rectangleXml(5, -20, 30, 20)));
  // The second rectangle starts at x 5, so the overlap is 5 and the push 6, against 2 and 3 for
  // the first.
  Vec push;
  ASSERT_TRUE(mTerrain.detectTerrainIntersection(Box(0, 0, 10, 10), 0, push));
  EXPECT_EQ(push.x, 6);
  EXPECT_EQ(push.y, 0);

  // The line at y 8 leaves 2 units of the box below it and 8 above, so the push is 2, without the
  // extra unit rectangles get.
  ASSERT_TRUE(loadSource(segmentXml(0, 8, 100, 8)));
  ASSERT_TRUE(mTerrain.detectTerrainIntersection(Box(10, 0, 20, 10), 0, push));
  EXPECT_EQ(push.x, 0);
  EXPECT_FLOAT_EQ(std::fabs(push.y), 2) << "out by the shallower side of the line";
}

TEST_F(TerrainManagerTest, MovingBoxCollisionInItsThreeModes) {
  ASSERT_TRUE(loadSource(rectangleXml(0, 100, 200, 120)));
  // Without input and output this is a plain overlap test. A bottom edge equal to the floor's top
  // counts, unlike in detectTerrainIntersection.
  EXPECT_TRUE(mTerrain.detectTerrainCollision(Box(10, 90, 20, 100), 0, nullptr, nullptr)) << "touching counts";
  EXPECT_FALSE(mTerrain.detectTerrainCollision(Box(10, 80, 20, 99), 0, nullptr, nullptr));

  // With an input the box is tested along its motion: the second one falls from a bottom of 60 to
  // 70, still short of the floor at 100.
  Collision2DInput falling;
  falling.mMotionA = Vec(0, 10);
  falling.mTime = 1;
  EXPECT_TRUE(mTerrain.detectTerrainCollision(Box(10, 95, 20, 105), 0, &falling, nullptr));
  EXPECT_FALSE(mTerrain.detectTerrainCollision(Box(10, 50, 20, 60), 0, &falling, nullptr));

  Collision2DOutput out;
  // Filled with junk to show that a miss resets the output, where detectTerrainIntersection would
  // leave its push alone.
  out.mBackOffA = Vec(7, 7);
  out.mTime = 5;
  EXPECT_FALSE(mTerrain.detectTerrainCollision(Box(10, 50, 20, 60), 0, &falling, &out));
  EXPECT_EQ(out.mBackOffA.x, 0);
  EXPECT_EQ(out.mBackOffA.y, 0);
  EXPECT_EQ(out.mTime, 0);

  ASSERT_TRUE(mTerrain.detectTerrainCollision(Box(10, 95, 20, 105), 0, &falling, &out));
  // The back-off is subtracted, like the push. The box starts 5 units deep, so at least 5 is
  // needed, and the bound below keeps it under 15.
  const float bottom = 105 - out.mBackOffA.y;
  EXPECT_LE(bottom, 100.0f) << "moved back by the offset the box ends clear of the floor";
  EXPECT_GT(bottom, 90.0f);
  EXPECT_EQ(out.mBackOffA.x, 0);

  // A manager that never loaded has no tree, and queries must answer with a miss.
  TerrainManager empty;
  EXPECT_FALSE(empty.detectTerrainCollision(Box(10, 95, 20, 105), 0, &falling, &out));
  EXPECT_EQ(empty.getTerrainHeight(Box(10, 95, 20, 105), 0, Vec()), FLT_MAX);
}

TEST_F(TerrainManagerTest, SourceTerrainReadsShapesLayersAndAttributes) {
  // The layers come unsorted and z 0 twice; a shape element may have any name; the unknown usage
  // and the missing one both become eGU_None; the parameter is 40 characters long.
  const std::string text = R"(<T TerrainViewOffsetCoefficient="3" TerrainViewOffsetDegree="0"><Terrains>
    <G z="0">
      <Terrain shapeType="Rectangle" usage="Camera" attribute="ForbidUp" x1="0" y1="0" x2="10" y2="10"
          geoParameter="0123456789012345678901234567890123456789"/>
      <Other shapeType="LineSegment" usage="Terrain" attribute="Slope" x1="0" y1="5" x2="9" y2="5"/>
      <Terrain shapeType="Circle" x1="0" y1="0" x2="1" y2="1"/>
      <Terrain usage="Terrain"/>
    </G>
    <G z="7.5"><Terrain shapeType="LineSegment" usage="Odd" attribute="ForbidRight" x1="1" y1="2" x2="3" y2="4"/></G>
    <G z="0"><Terrain shapeType="Rectangle" attribute="Solid" x1="5" y1="5" x2="6" y2="6"/></G>
  </Terrains></T>)";
  ASSERT_TRUE(mTerrain.loadFromOriXML(mFolder.write("source.xml", text).c_str()));
  EXPECT_EQ(mTerrain.mLayerZValues, (std::vector<float>{7.5f, 0})) << "once each, falling";
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.x, 3);
  const QuadTree& tree = mTerrain.mQuadTree;
  // The table has 200 slots whatever the file holds, so its size is not the shape count; unused
  // slots give null.
  ASSERT_EQ(tree.mShapeData.size(), 200u);
  const struct {
    int type, usage, attribute;
    float z;
  } expected[] = {{eGST_Rectangle, eGU_Camera, eGA_ForbidUp, 0},
                  {eGST_LineSegment, eGU_Terrain, eGA_Slope, 0},
                  {eGST_LineSegment, eGU_None, eGA_ForbidRight, 7.5f},
                  {eGST_Rectangle, eGU_None, eGA_Solid, 0}};
  // Shapes keep file order across the groups, and skipped elements use up no index: the segment of
  // the second group is number 2.
  for (unsigned i = 0; i < 4; ++i) {
    GeoShape* s = tree.getDataByIndex(i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->type, expected[i].type) << i;
    EXPECT_EQ(s->usage, expected[i].usage) << i;
    EXPECT_EQ(s->attribute, expected[i].attribute) << i;
    EXPECT_EQ(tree.mShapeData[i].z, expected[i].z) << i;
  }
  EXPECT_EQ(tree.getDataByIndex(4), nullptr) << "unknown and missing shape types are skipped";
  // The parameter is cut to 31 characters, leaving room for the closing zero.
  EXPECT_EQ(std::string(tree.getDataByIndex(0)->parameter).size(), 31u);
  EXPECT_NE(tree.mRoot, nullptr);

  EXPECT_FALSE(mTerrain.loadFromOriXML((mFolder / "absent.xml").c_str()));
  EXPECT_TRUE(mTerrain.mLayerZValues.empty());
  EXPECT_FALSE(mTerrain.loadFromOriXML(mFolder.write("broken.xml", "<T><Terrains>").c_str()));
}

TEST_F(TerrainManagerTest, SourceTerrainKeeps199ShapesAndTracesTheRest) {
  std::string shapes;
  // 205 shapes less the 199 kept leaves 6 dropped. The load still succeeds, and the last used
  // index is 198.
  for (int i = 0; i < 205; ++i) shapes += rectangleXml(i, 0, i + 1, 1);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(loadSource(shapes));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("6 dropped"), std::string::npos);
  EXPECT_NE(mTerrain.mQuadTree.getDataByIndex(198), nullptr);
  EXPECT_EQ(mTerrain.mQuadTree.getDataByIndex(199), nullptr);
}

TEST_F(TerrainManagerTest, BinaryFormReadsTheHeadAndTheTreeAndRefusesWhatItCannotHold) {
  ByteWriter w;
  // The head: view offset x and y, the layer count, then one float per layer, 4 + 4 + 4 + 2 * 4 =
  // 20 bytes.
  w.f32(2).f32(0).i32(2).f32(9).f32(4);
  // One shape: its index, z, type, usage and attribute bytes with one more byte, a 32-byte
  // parameter and the four corner values.
  w.i32(1).i32(0).f32(4).u8(eGST_Rectangle).u8(eGU_Terrain).u8(0).u8(0).zeros(32).f32(0).f32(50).f32(100).f32(60);
  w.i32(1).i32(0);
  for (int i = 0; i < 8; ++i) w.i32(-1);
  w.f32(0).f32(0).f32(400).f32(400).i32(1).f32(4).i32(1).u32(0);
  std::string bytes = w.bytes();
  // The cursor is taken by reference and advanced past what was read, so success leaves it at the
  // end of the data.
  char* cursor = bytes.data();
  ASSERT_TRUE(mTerrain.loadFromBin(cursor, bytes.data() + bytes.size()));
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(mTerrain.mLayerZValues, (std::vector<float>{9, 4}));
  EXPECT_FLOAT_EQ(mTerrain.mViewOffset.x, 2);
  EXPECT_EQ(mTerrain.getTerrainHeight(Box(10, 40, 20, 49), 1, Vec()), 50);

  char head[32];
  char* out = head;
  EXPECT_FALSE(mTerrain.ExportToBin(out, head + sizeof head)) << "the tree writes nothing";
  EXPECT_EQ(out, head + 20);
  EXPECT_EQ(std::string(head, 20), bytes.substr(0, 20));
  out = head;
  // One byte less than the 20 the head needs. It is written whole or not at all, and the cursor
  // stays put.
  EXPECT_FALSE(mTerrain.ExportToBin(out, head + 19));
  EXPECT_EQ(out, head) << "a head that does not fit is not written";

  // Each proper prefix must fail, even one that holds the complete head: the cursor goes back to
  // the start and layers already read are dropped.
  for (size_t length = 0; length < bytes.size(); ++length) {
    std::string cut = bytes.substr(0, length);
    char* at = cut.data();
    EXPECT_FALSE(mTerrain.loadFromBin(at, cut.data() + cut.size())) << length;
    EXPECT_EQ(at, cut.data());
    EXPECT_TRUE(mTerrain.mLayerZValues.empty());
  }
  ByteWriter negative;
  // A signed layer count of -4 must be refused by itself, since a negative size would pass a check
  // that only compares it with the bytes left.
  negative.f32(0).f32(0).i32(-4).i32(0).i32(0);
  std::string neg = negative.bytes();
  char* at = neg.data();
  EXPECT_FALSE(mTerrain.loadFromBin(at, neg.data() + neg.size()));
}

// x and y of equal sign give 1 and of opposite sign 4, so reversing a slanted vector changes
// nothing. Only level vectors tell right (2) from left (8), and x 0 gives 0.
TEST(TerrainInfoTest, SlopeDirectionOfAVector) {
  const struct {
    Vec v;
    unsigned dir;
  } cases[] = {{Vec(1, 0), 2},  {Vec(-1, 0), 8}, {Vec(1, 1), 1}, {Vec(-1, -1), 1},
               {Vec(1, -1), 4}, {Vec(-1, 1), 4}, {Vec(0, 1), 0}, {Vec(0, 0), 0}};
  for (const auto& c : cases) EXPECT_EQ(TerrainInfo::getTerrainSlopeDir(c.v), c.dir) << c.v.x << ", " << c.v.y;
}
