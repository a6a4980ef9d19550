// The level loaders of the game world: the binary terrain file, the binary
// terrain form with its quad tree, and the compressed map file; whatever
// loads is walked whole afterwards.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GE2D/Map/TerrainFile.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2D/Map/XCompressedMap.h"

// The build must define MAP_FUZZ_KIND as one of these numbers; each binary then tests a single
// loader.
#define MAP_FUZZ_TERRAIN_FILE 1
#define MAP_FUZZ_TERRAIN_BIN 2
#define MAP_FUZZ_COMPRESSED_MAP 3

namespace {

// Values read from loaded data are added to these volatile sinks, so the compiler has to carry out
// the reads.
volatile unsigned gSink;
volatile float gFloatSink;

void walkTerrainFile(const uint8_t* data, size_t size) {
  Terrain2D::TRFileHeader header;
  Terrain2D::TRFileDataBase* raw = nullptr;
  if (!Terrain2D::ReadFromMemory(data, size, header, &raw)) return;
  // The loader hands back a raw pointer, and from here the unique_ptr owns it and frees it on each
  // way out.
  std::unique_ptr<Terrain2D::TRFileDataBase> loaded(raw);
  if (!loaded) return;
  for (const auto& shape : loaded->shapes) {
    if (!shape) continue;
    tMath::tAABB<float, 2> box;
    shape->getBoundingBox(box);
    // The loop trusts the shape's own count, which is the point: a count larger than the array
    // behind it would show up as a read past the end. The curves and the grid cells are walked the
    // same way.
    if (auto* polygon = dynamic_cast<Terrain2D::Polygon*>(shape.get()))
      for (uint32_t i = 0; i < polygon->pointCount; ++i) gFloatSink = gFloatSink + polygon->points[i].x;
    if (auto* curve = dynamic_cast<Terrain2D::Curve*>(shape.get()))
      for (uint32_t i = 0; i < curve->pointCount; ++i) gFloatSink = gFloatSink + curve->points[i].y;
  }
  for (const auto& row : loaded->grid)
    for (const auto& cell : row)
      for (uint16_t i = 0; i < cell.count; ++i) gSink = gSink + cell.indices[i];
}

void walkTerrainBin(const uint8_t* data, size_t size) {
  // The loader wants a cursor it can write through, so the input is copied. The copy is declared
  // before the terrain and therefore outlives it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  char* cursor = bytes.data();
  TerrainManager terrain;
  if (!terrain.loadFromBin(cursor, bytes.data() + bytes.size())) return;
  const tMath::tAABB<float, 2> boxes[] = {{0, 0, 10, 10}, {-1e6f, -1e6f, 1e6f, 1e6f}, {100, 50, 40, 20}};
  // One list is passed to each query and not cleared here between them, so a query can meet the
  // results of the one before.
  std::vector<Terrain2D::GeoShape*> shapes;
  for (const auto& box : boxes) {
    for (unsigned layer = 0; layer < 3; ++layer) {
      terrain.getTerrainCollisionData(box, layer, nullptr, shapes);
      gFloatSink = gFloatSink + terrain.getTerrainHeight(box, layer, tMath::tVector<float, 2>(3, -2));
      tMath::tVector<float, 2> push;
      gSink = gSink + terrain.detectTerrainIntersection(box, layer, push);
      gSink = gSink + terrain.detectTerrainCollision(box, layer, nullptr, nullptr);
    }
    terrain.getCameraCollisionData(box, nullptr, shapes);
    gSink = gSink + (terrain.mQuadTree.getCurrentLocationNode(box.min) != nullptr);
  }
  gSink = gSink + unsigned(shapes.size());
}

// A map file's body is deflated, and mutations of the stream only break it:
// the input is the header's block index and tile counts and layer word, then
// the body in plain, and the file around them is made here.
std::string compressedMapFile(const uint8_t* data, size_t size) {
  // The first 12 bytes go into the file as they are and the rest becomes the body. An input of 112
  // bytes gives a body of 100, and the third word is then the frame size plus 100, while the
  // second counts the deflated length.
  constexpr size_t kWords = 12;
  if (size < kWords) return std::string();
  // This is the worst case for the output buffer; compress replaces it with the true length, and
  // the resize below cuts the string to that.
  uLongf deflated = compressBound(static_cast<uLong>(size - kWords));
  std::string stream(deflated, '\0');
  if (compress(reinterpret_cast<Bytef*>(&stream[0]), &deflated, data + kWords, static_cast<uLong>(size - kWords)) !=
      Z_OK)
    return std::string();
  stream.resize(deflated);
  std::string file;
  auto word = [&file](uint32_t value) {
    // Lowest byte first, whatever the machine: 0x0102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<char>(value >> shift));
  };
  word(0);
  word(static_cast<uint32_t>(CompressedMap::XCompressedMap::kFrameSize + stream.size()));
  word(static_cast<uint32_t>(CompressedMap::XCompressedMap::kFrameSize + size - kWords));
  file.append(reinterpret_cast<const char*>(data), kWords);
  file += stream;
  word(0);
  return file;
}

void walkCompressedMap(const uint8_t* data, size_t size) {
  const std::string file = compressedMapFile(data, size);
  CompressedMap::XCompressedMap map;
  // The result isn't looked at, since the walk asks for each layer and skips the null ones. Input
  // under 12 bytes arrives here as an empty file.
  map.loadFromMemory(reinterpret_cast<const unsigned char*>(file.data()), file.size(), "fuzz");
  MapTile row[64];
  for (unsigned i = 0; i < CompressedMap::XCompressedMap::kMaxLayers; ++i) {
    CompressedMap::XCompressedMapData* layer = map.getLayerData(i);
    if (!layer) continue;
    const unsigned width = layer->mDesc.width, height = layer->mDesc.height;
    if (auto* standard = dynamic_cast<CompressedMap::XStandardArrangeCompressData*>(layer)) {
      for (unsigned t = 0; t < width * height; t += CompressedMap::kBlockTiles)
        if (const MapTile* block = standard->getDataBlock(int(t))) gSink = gSink + block[15].texture;
      // Starts 16 tiles left of the map and goes one row past the last, so the clipping at both
      // edges is exercised.
      for (unsigned y = 0; y <= height; ++y) standard->getDataBlock(row, -16, int(y), 4);
    } else if (auto* full = dynamic_cast<CompressedMap::XOrigArrangeMapData*>(layer)) {
      // Also one row too many, and spans of 64 run over the right edge: at width 100 the second
      // asks for tiles 64 to 127. The row buffer must hold at least one span.
      for (unsigned y = 0; y <= height; ++y)
        for (unsigned x = 0; x < width; x += 64) full->getData(row, x, y, 64);
    }
  }
  for (uint32_t i = 0; i < map.getTexAnimCount(); ++i) gSink = gSink + map.getTexAnims()[i].texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A plain constant instead of preprocessor branches, so all three walks are compiled in each
  // build.
  constexpr int kKind = MAP_FUZZ_KIND;
  if (kKind == MAP_FUZZ_TERRAIN_FILE)
    walkTerrainFile(data, size);
  else if (kKind == MAP_FUZZ_TERRAIN_BIN)
    walkTerrainBin(data, size);
  else
    walkCompressedMap(data, size);
  return 0;
}
