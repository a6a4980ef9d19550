#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GE2D/Map/GeoShape.h"

class File;

// The binary terrain file: a header, the shape records and a grid of cells
// listing shape indices. Nothing in the level loaders reads it.
namespace Terrain2D {

struct TRFileHeader {
  uint32_t tag = 0;  // kept, not checked
  uint32_t version = 0;
};

struct TRFileCell {
  uint16_t count = 0;
  std::unique_ptr<uint16_t[]> indices;  // null when count is 0
};

// The data of a version-0 file; deleting it frees everything it holds.
struct TRFileDataBase {
  uint16_t shapeCount = 0;
  uint16_t valueA = 0;  // kept as read
  uint16_t valueB = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  std::vector<std::unique_ptr<GeoShape>> shapes;  // shapeCount entries, null where a record held no kind
  std::vector<std::vector<TRFileCell>> grid;      // rows x columns, empty when rows is 0
};

const uint32_t kTRFileVersionData = 0;
const uint32_t kTRFileVersionEmpty = 1;

// True on success, with the header filled and *data the loaded object (null
// for a version-1 file), owned by the caller. A file that cannot be opened,
// has another version, ends early or announces more than it holds gives
// false and leaves *data untouched.
bool ReadFromFile(const char* path, TRFileHeader& header, TRFileDataBase** data);
// The same over a whole file in memory.
bool ReadFromMemory(const unsigned char* bytes, size_t size, TRFileHeader& header, TRFileDataBase** data);

}  // namespace Terrain2D

// One shape record from the file's current position; null for a record of no
// kind (one byte long) or one that the rest of the file cannot hold.
Terrain2D::GeoShape* LoadShapeFromFile(File& file);
