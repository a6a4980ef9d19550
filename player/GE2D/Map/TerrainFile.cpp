/*
 * Parses binary terrain data, either a whole file in memory or one shape record from an open File.
 * readShape and readPoints are templates over the source, so ByteCursor and FileSource share one
 * parser, provided both offer the same reads and the same lasting failure state. ReadFromFile
 * loads the bytes and passes them to ReadFromMemory, which checks the header and lets readData
 * fill the shapes and then the grid. Loaded data stays in owning pointers until everything has
 * been read, so a failure frees the partial result.
 */
#include "GE2D/Map/TerrainFile.h"

#include "Base/ByteCursor.h"
#include "Base/File.h"

namespace {

// Reads fields straight from an open file, with the same failure rule as
// ByteCursor: a short read fails every later one.
class FileSource {
 public:
  // Budgets the bytes from the current position to the end: a 100-byte file at position 40 leaves
  // 60. A failed tell or a position past the end leaves 0, so the first read fails.
  explicit FileSource(File& file) : mFile(file) {
    const long position = file.tell();
    const unsigned size = file.getFileSize();
    mRemaining = position >= 0 && static_cast<unsigned long>(position) <= size ? size - position : 0;
  }
  bool ok() const { return mOk; }
  // The product is formed in 64 bits, so a 32-bit count times a small record size cannot overflow.
  bool has(uint64_t count, uint64_t bytes) const { return mOk && count * bytes <= mRemaining; }
  uint8_t u8() { return take(1) ? mFile.readUChar() : 0; }
  uint32_t u32() { return take(4) ? mFile.readUInt() : 0; }
  float f32() { return take(4) ? mFile.readFloat() : 0.0f; }

 private:
  // Charges the budget before the file is touched. After a 4-byte request with 3 bytes left, even
  // a 1-byte read fails, so callers may test ok() once after a run of reads.
  bool take(uint64_t count) {
    if (!mOk || count > mRemaining) {
      mOk = false;
      return false;
    }
    mRemaining -= count;
    return true;
  }
  File& mFile;
  uint64_t mRemaining = 0;
  bool mOk = true;
};

const uint64_t kPointBytes = 8;

template <class Source>
bool readPoints(Source& in, uint32_t& count, std::unique_ptr<tMath::tVector<float, 2>[]>& points) {
  count = in.u32();
  // The count comes from the file: refuse what the rest of it cannot hold.
  if (!in.ok() || !in.has(count, kPointBytes)) return false;
  // Leaves the pointer as it came, so a polygon or curve without points allocates nothing.
  if (count == 0) return true;
  points.reset(new tMath::tVector<float, 2>[count]);
  for (uint32_t i = 0; i < count; ++i) {
    points[i].x = in.f32();
    points[i].y = in.f32();
  }
  return in.ok();
}

// Null for a record of no kind; `broken` is set when the record is cut short.
template <class Source>
Terrain2D::GeoShape* readShape(Source& in, bool& broken) {
  using namespace Terrain2D;
  broken = false;
  const uint8_t kind = in.u8();
  if (!in.ok()) {
    broken = true;
    return nullptr;
  }
  std::unique_ptr<GeoShape> shape(createShape(static_cast<eGeoShapeType>(kind)));
  // An unknown kind has consumed just its one byte; the next record is expected right after it.
  if (!shape) return nullptr;
  shape->usage = in.u8();
  bool complete = true;
  switch (kind) {
    case eGST_LineSegment: {
      auto* s = static_cast<LineSegment*>(shape.get());
      s->x1 = in.f32(), s->y1 = in.f32(), s->x2 = in.f32(), s->y2 = in.f32();
      break;
    }
    case eGST_Rectangle: {
      auto* s = static_cast<Rectangle*>(shape.get());
      s->x1 = in.f32(), s->y1 = in.f32(), s->x2 = in.f32(), s->y2 = in.f32();
      break;
    }
    case eGST_Triangle: {
      auto* s = static_cast<Triangle*>(shape.get());
      s->x1 = in.f32(), s->y1 = in.f32(), s->x2 = in.f32(), s->y2 = in.f32(), s->x3 = in.f32(), s->y3 = in.f32();
      break;
    }
    case eGST_Sphere: {
      auto* s = static_cast<Sphere*>(shape.get());
      s->centerX = in.f32(), s->centerY = in.f32(), s->radius = in.f32();
      break;
    }
    case eGST_Polygon: {
      auto* s = static_cast<Polygon*>(shape.get());
      complete = readPoints(in, s->pointCount, s->points);
      break;
    }
    case eGST_Curve: {
      auto* s = static_cast<Curve*>(shape.get());
      s->curveValue = in.u32();
      complete = readPoints(in, s->pointCount, s->points);
      break;
    }
  }
  // Failed reads return 0, so the fields are filled blindly and checked here once; the unique_ptr
  // frees a shape that was cut short.
  if (!complete || !in.ok()) {
    broken = true;
    return nullptr;
  }
  return shape.release();
}

// Reads the five counts, the shapes and the grid in file order, testing each announced size
// against the rest of the data before allocating.
bool readData(ByteCursor& in, Terrain2D::TRFileDataBase& data) {
  data.shapeCount = in.u16();
  data.valueA = in.u16();
  data.valueB = in.u16();
  data.columns = in.u16();
  data.rows = in.u16();
  if (!in.ok()) return false;
  // Every record is at least one byte and every cell two.
  if (!in.has(data.shapeCount, 1)) return false;
  data.shapes.resize(data.shapeCount);
  for (auto& entry : data.shapes) {
    bool broken = false;
    entry.reset(readShape(in, broken));
    if (broken) return false;
  }
  // Widened before multiplying, since 65535 rows of 65535 columns would overflow an int.
  if (!in.has(uint64_t(data.rows) * data.columns, 2)) return false;
  data.grid.resize(data.rows);
  for (auto& row : data.grid) {
    row.resize(data.columns);
    for (auto& cell : row) {
      cell.count = in.u16();
      // Each cell brings its own count, so the room for its indices is tested again here: a count
      // of 3 needs 6 more bytes.
      if (!in.ok() || !in.has(cell.count, 2)) return false;
      if (cell.count == 0) continue;
      cell.indices.reset(new uint16_t[cell.count]);
      for (uint16_t i = 0; i < cell.count; ++i) cell.indices[i] = in.u16();
    }
  }
  return in.ok();
}

}  // namespace

Terrain2D::GeoShape* LoadShapeFromFile(File& file) {
  FileSource in(file);
  bool broken = false;
  return readShape(in, broken);
}

namespace Terrain2D {

bool ReadFromFile(const char* path, TRFileHeader& header, TRFileDataBase** data) {
  File file;
  if (!path || !data || !file.open(path, "rb")) return false;
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) return false;
  file.close();
  const bool read = ReadFromMemory(buffer.data, buffer.size, header, data);
  // The buffer can go at once, because the shapes and cells hold copies of the data, not pointers
  // into it.
  File::releaseFileBuf(&buffer);
  return read;
}

bool ReadFromMemory(const unsigned char* bytes, size_t size, TRFileHeader& header, TRFileDataBase** data) {
  if (!bytes || !data) return false;
  ByteCursor in(bytes, size);
  const uint32_t tag = in.u32();
  const uint32_t version = in.u32();
  if (!in.ok()) return false;
  // The header is filled before the version is judged, so it can change even when the result is
  // false.
  header.tag = tag;
  header.version = version;
  // The bytes after the header are not looked at in this version.
  if (version == kTRFileVersionEmpty) {
    *data = nullptr;
    return true;
  }
  if (version != kTRFileVersionData) return false;
  std::unique_ptr<TRFileDataBase> loaded(new TRFileDataBase);
  if (!readData(in, *loaded)) return false;
  *data = loaded.release();
  return true;
}

}  // namespace Terrain2D
