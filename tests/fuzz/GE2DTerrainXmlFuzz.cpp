// The game world's terrain XML: the first byte chooses the level terrain file
// (even, "LEVEL_Game.xml" through TerrainManager::loadFromXML) or the source
// terrain of plain shape lists (odd, loadFromOriXML), the rest is the file.
// Whatever loads answers the world's terrain questions over a grid of boxes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GE2D/Map/TerrainManager.h"

namespace {

volatile unsigned gSink;
volatile float gFloatSink;

void enterFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string folder = (std::filesystem::temp_directory_path() / "ge2d-terrain-fuzz-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::filesystem::current_path(folder);
}

void ask(TerrainManager& terrain) {
  std::vector<Terrain2D::GeoShape*> shapes;
  const unsigned layers = static_cast<unsigned>(terrain.mLayerZValues.size()) + 1;
  for (float y = -100; y <= 700; y += 100)
    for (float x = -100; x <= 1100; x += 150) {
      const tMath::tAABB<float, 2> box(x, y, x + 40, y + 60);
      const tMath::tVector<float, 2> motion(7, 5);
      for (unsigned layer = 0; layer < layers && layer < 4; ++layer) {
        shapes.clear();
        terrain.getTerrainCollisionData(box, layer, &motion, shapes);
        gFloatSink = gFloatSink + terrain.getTerrainHeight(box, layer, motion);
        tMath::tVector<float, 2> push;
        gSink = gSink + terrain.detectTerrainIntersection(box, layer, push);
        Collision2DInput input;
        input.mMotionA = motion;
        Collision2DOutput output;
        gSink = gSink + terrain.detectTerrainCollision(box, layer, &input, &output);
        gSink = gSink + terrain.detectTerrainCollision(box, layer, nullptr, nullptr);
      }
      shapes.clear();
      terrain.getCameraCollisionData(box, &motion, shapes);
      gSink = gSink + unsigned(shapes.size()) + (terrain.mQuadTree.getCurrentLocationNode(box.min) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  enterFolder();
  const bool source = data[0] & 1;
  std::ofstream(source ? "source.xml" : "fuzz_Game.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  TerrainManager terrain;
  if (source ? terrain.loadFromOriXML("source.xml") : terrain.loadFromXML("fuzz.xml")) ask(terrain);
  return 0;
}
