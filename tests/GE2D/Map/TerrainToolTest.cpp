// storyloom-tool terrain build and terrain info against the player's loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "GE2D/Map/TerrainManager.h"

namespace {

typedef tMath::tAABB<float, 2> Box;
typedef tMath::tVector<float, 2> Vec2;

// The parameter is built from x1, which lets a shape be recognised in the output of terrain info.
// The default usage and attribute are ones the tool accepts, so a test can spoil a single value.
std::string shape(const char* kind, int x1, int y1, int x2, int y2, const char* usage = "Terrain",
                  const char* attribute = "Solid") {
  return std::string("<Terrain shapeType=\"") + kind + "\" x1=\"" + std::to_string(x1) + "\" y1=\"" +
         std::to_string(y1) + "\" x2=\"" + std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\" usage=\"" +
         usage + "\" attribute=\"" + attribute + "\" geoParameter=\"p" + std::to_string(x1) + "\"/>";
}

// Two layers of floors, steps, slopes and walls over 1100 x 600, enough of
// them for the tree to split, and a camera wall.
std::string source(const std::string& extra = "") {
  std::string ground;
  // Eight floors, 100 wide with gaps of 25, each a little lower than the last. The division is on
  // integers, so x 125 gives a top of 412.
  for (int x = 0; x < 1000; x += 125) ground += shape("Rectangle", x, 400 + x / 10, x + 100, 430 + x / 10);
  ground += shape("LineSegment", 0, 300, 250, 200, "Terrain", "Slope") + shape("LineSegment", 600, 150, 900, 350);
  ground += shape("Rectangle", 1050, 0, 1100, 600, "Camera", "ForbidRight");
  // The z 0 group comes first although layers are kept in falling order, so after loading z 30 is
  // layer 0 and z 0 is layer 1. The extra shapes join the z 30 group.
  return "<Terrain id=\"7\" TerrainViewOffsetCoefficient=\"0.5\" TerrainViewOffsetDegree=\"1.25\"><Terrains>"
         "<G z=\"0\">" +
         ground + "</G><G z=\"30\">" + shape("Rectangle", 100, 350, 700, 380) +
         shape("LineSegment", 700, 380, 1000, 250) + extra + "</G></Terrains></Terrain>";
}

TEST(TerrainToolTest, ABuiltTerrainAnswersAsItsSourceDoes) {
  ScopedTempFolder folder;
  folder.write("yard.xml", source());
  // The output name has to end in _Game.xml, because loadFromXML is given Yard.xml below and
  // derives this name from it.
  const std::string built = (std::filesystem::path(folder.path()) / "Yard_Game.xml").string();
  const ToolRun run =
      runTool("terrain build " + (std::filesystem::path(folder.path()) / "yard.xml").string() + " " + built);
  ASSERT_EQ(run.status, 0) << run.err;
  TerrainManager original, loaded;
  ASSERT_TRUE(original.loadFromOriXML((std::filesystem::path(folder.path()) / "yard.xml").c_str()));
  ASSERT_TRUE(loaded.loadFromXML((std::filesystem::path(folder.path()) / "Yard.xml").c_str()));
  // 8 floors, 2 segments and the camera wall on z 0 plus 2 shapes on z 30 make 13. The node count
  // comes from the player's own tree, so the tool has to split exactly as the player does.
  EXPECT_EQ(run.out, "layers 2 shapes 13 nodes " + std::to_string(original.mQuadTree.mNodes.size()) + "\n");
  // A root and its four children make five nodes, so more than five takes a further split.
  ASSERT_GT(original.mQuadTree.mNodes.size(), 5u) << "the source splits the tree";
  EXPECT_EQ(loaded.mLayerZValues, original.mLayerZValues);
  EXPECT_FLOAT_EQ(loaded.mViewOffset.x, original.mViewOffset.x);
  EXPECT_FLOAT_EQ(loaded.mViewOffset.y, original.mViewOffset.y);

  int answered = 0;
  // The steps of 37 and 41 drift against the round shape coordinates, so the boxes meet edges at
  // varied offsets, and x starts and ends outside the terrain to include misses. 14 rows by 28
  // columns on 2 layers make 784 boxes.
  for (float y = 100; y < 600; y += 37)
    for (float x = -20; x < 1120; x += 41)
      for (unsigned layer = 0; layer < 2; ++layer) {
        const Box box(x, y, x + 30, y + 50);
        const Vec2 motion(6, 9);
        const float height = original.getTerrainHeight(box, layer, motion);
        EXPECT_EQ(loaded.getTerrainHeight(box, layer, motion), height) << x << ", " << y << " layer " << layer;
        // Both start at zero because a miss leaves the push as it was, and the two are compared
        // after misses as well.
        Vec2 push(0, 0), loadedPush(0, 0);
        const bool inside = original.detectTerrainIntersection(box, layer, push);
        EXPECT_EQ(loaded.detectTerrainIntersection(box, layer, loadedPush), inside) << x << ", " << y;
        EXPECT_EQ(loadedPush.x, push.x);
        EXPECT_EQ(loadedPush.y, push.y);
        Collision2DInput input;
        input.mMotionA = motion;
        Collision2DOutput a, b;
        EXPECT_EQ(loaded.detectTerrainCollision(box, layer, &input, &b),
                  original.detectTerrainCollision(box, layer, &input, &a));
        // Compared after misses too, which works because a miss zeroes the output.
        EXPECT_EQ(b.mBackOffA.x, a.mBackOffA.x);
        EXPECT_EQ(b.mBackOffA.y, a.mBackOffA.y);
        EXPECT_EQ(loaded.detectTerrainCollision(box, layer, nullptr, nullptr),
                  original.detectTerrainCollision(box, layer, nullptr, nullptr));
        // Counts boxes that found something. 1e30 lies far above any height here and below the
        // FLT_MAX of a miss. Without this count two empty terrains would agree everywhere and
        // pass.
        answered += inside || height < 1e30f;
      }
  EXPECT_GT(answered, 100) << "the grid meets the terrain";

  // Takes the path of the built file itself, not the plain level name that loadFromXML expects.
  const ToolRun info = runTool("terrain info " + built);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("layer 0 30.00\nlayer 1 0.00\n"), std::string::npos) << info.out;
  // Usage and attribute appear as numbers: Terrain and Slope as 1 and 4, and below Camera and
  // ForbidRight as 2 and 103. The corners follow, and the parameter comes last.
  EXPECT_NE(info.out.find(" LineSegment 1 4 0.00 300.00 250.00 200.00 0.00 p0\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find(" Rectangle 2 103 1050.00 0.00 1100.00 600.00 0.00 p1050\n"), std::string::npos);
}

TEST(TerrainToolTest, ShapesThePlayerWouldDropRefuseTheBuild) {
  std::string many;
  // With the 13 shapes of the source these make 203, above the limit of 199. The player would load
  // such a file and drop the surplus; the tool must refuse it.
  for (int i = 0; i < 190; ++i) many += shape("Rectangle", i, 0, i + 1, 1);
  // Each case adds its fault to a source that builds on its own, so the message can come only from
  // the addition. The third shape has no usage at all, which is reported as an empty name.
  struct Case {
    std::string extra;
    const char* said;
  } const cases[] = {{shape("Circle", 0, 0, 1, 1), "shapeType \"Circle\""},
                     {shape("Rectangle", 0, 0, 1, 1, "Scenery"), "usage \"Scenery\""},
                     {"<Terrain shapeType=\"Rectangle\" x1=\"1\"/>", "usage \"\""},
                     {shape("Rectangle", 0, 0, 1, 1, "Terrain", "Sticky"), "attribute \"Sticky\""},
                     {many, "203 shapes, the player reads at most 199"}};
  for (const Case& c : cases) {
    // A new folder per case, so a file left by an earlier one cannot upset the check that nothing
    // was written.
    ScopedTempFolder folder;
    folder.write("s.xml", source(c.extra));
    const ToolRun run = runTool("terrain build " + (std::filesystem::path(folder.path()) / "s.xml").string() + " " +
                                (std::filesystem::path(folder.path()) / "s_Game.xml").string());
    EXPECT_EQ(run.status, 1) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.path()) / "s_Game.xml"));
  }
  ScopedTempFolder folder;
  // Neither element is closed, so parsing itself fails, and the message has to name the file and a
  // line.
  folder.write("broken.xml", "<Terrain>\n<Terrains>");
  const ToolRun broken =
      runTool("terrain build " + (std::filesystem::path(folder.path()) / "broken.xml").string() + " out_Game.xml");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("broken.xml: line"), std::string::npos) << broken.err;
  // Status 2 is for a file name the command does not take, while content that cannot be built
  // gives 1.
  EXPECT_EQ(runTool("terrain info " + (std::filesystem::path(folder.path()) / "broken.xml").string()).status, 2)
      << "not a _Game.xml";
}

}  // namespace
