/*
 * Checks the terrain shapes and the reading of the binary files that hold them. The shape tests
 * make objects with createShape and work on them through the GeoShape interface. The file tests
 * compose bytes with a ByteWriter, save them in a temporary folder and pass the path to
 * ReadFromFile, or an open file to LoadShapeFromFile. One good file, built by fullFile, is first
 * read whole and then cut at each length to show that no part of it is accepted. Shapes and file
 * data come back as raw pointers that the caller must delete, so the tests put them in a
 * unique_ptr.
 */
#include "GE2D/Map/GeoShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Base/File.h"
#include "GE2D/Map/TerrainFile.h"
#include "../../Base/ScopedTempFolder.h"
#include "ByteWriter.h"

using namespace Terrain2D;
using Box = tMath::tAABB<float, 2>;
using Vec = tMath::tVector<float, 2>;

TEST(GeoShapeTest, CreateShapeMakesEachKindEmptyAndRefusesValuesThatAreNoKind) {
  // 0 and 7 lie just outside the kinds 1 to 6, and 255 is the largest value the one byte of a file
  // record can give.
  for (int kind : {0, 7, 255}) EXPECT_EQ(createShape(static_cast<eGeoShapeType>(kind)), nullptr) << kind;
  for (int kind = 1; kind <= 6; ++kind) {
    std::unique_ptr<GeoShape> shape(createShape(static_cast<eGeoShapeType>(kind)));
    ASSERT_NE(shape, nullptr) << kind;
    EXPECT_EQ(shape->type, kind);
    EXPECT_EQ(shape->usage, 0);
    EXPECT_EQ(shape->attribute, 0);
    EXPECT_EQ(shape->parameterInt, 0);
    EXPECT_STREQ(shape->parameter, "");
    EXPECT_TRUE(shape->name.empty());
  }
  std::unique_ptr<GeoShape> segment(createShape(eGST_LineSegment));
  std::unique_ptr<GeoShape> polygon(createShape(eGST_Polygon));
  EXPECT_NE(dynamic_cast<LineSegment*>(segment.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Polygon*>(polygon.get())->points, nullptr);
}

TEST(GeoShapeTest, BoundingBoxSortsThePointsAndOtherKindsLeaveTheBoxAlone) {
  std::unique_ptr<GeoShape> segment(createShape(eGST_LineSegment));
  // Neither point is a corner of the box: the smaller x comes from the second point and the
  // smaller y from the first, so each axis has to be sorted by itself.
  Vec in[2] = {Vec(10, 5), Vec(2, 8)};
  segment->setData(in);
  Box box;
  segment->getBoundingBox(box);
  EXPECT_EQ(box.min.x, 2);
  EXPECT_EQ(box.min.y, 5);
  EXPECT_EQ(box.max.x, 10);
  EXPECT_EQ(box.max.y, 8);

  std::unique_ptr<GeoShape> rectangle(createShape(eGST_Rectangle));
  Vec corners[2] = {Vec(30, 40), Vec(-1, 50)};
  rectangle->setData(corners);
  Vec min, max;
  rectangle->getBoundingBox(min, max);
  EXPECT_EQ(min.x, -1);
  EXPECT_EQ(min.y, 40);
  EXPECT_EQ(max.x, 30);
  EXPECT_EQ(max.y, 50);

  // These kinds write nothing to the box or the array. Both are filled with marker values
  // beforehand, so that a write would show.
  for (int kind : {eGST_Triangle, eGST_Sphere, eGST_Polygon, eGST_Curve}) {
    std::unique_ptr<GeoShape> other(createShape(static_cast<eGeoShapeType>(kind)));
    Box untouched(7, 8, 9, 10);
    other->getBoundingBox(untouched);
    EXPECT_EQ(untouched.min.x, 7) << kind;
    EXPECT_EQ(untouched.max.y, 10) << kind;
    float data[4] = {-1, -1, -1, -1};
    other->getData(data);
    EXPECT_EQ(data[0], -1) << kind;
  }
  for (int kind = 1; kind <= 6; ++kind) {
    std::unique_ptr<GeoShape> shape(createShape(static_cast<eGeoShapeType>(kind)));
    EXPECT_FALSE(shape->isInAABB(Box(-1e9f, -1e9f, 1e9f, 1e9f))) << kind;
  }
}

TEST(GeoShapeTest, DataAccessorsCopyThePointsAndTheSegmentReaderStores) {
  std::unique_ptr<GeoShape> segment(createShape(eGST_LineSegment));
  tMath::tLineSeg2<float> given(1, 2, 3, 4);
  // This overload works the other way round from the float and vector ones: it copies the given
  // segment into the shape, and the calls after it read the points back.
  segment->getData(&given);
  float out[4] = {};
  segment->getData(out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 4);
  Vec points[2];
  segment->getData(points);
  EXPECT_EQ(points[1].x, 3);
  EXPECT_EQ(points[1].y, 4);

  std::unique_ptr<GeoShape> rectangle(createShape(eGST_Rectangle));
  rectangle->getData(&given);
  // The array still holds 1 2 3 4 from the segment, so a 0 proves that the rectangle wrote its own
  // starting coordinates.
  rectangle->getData(out);
  EXPECT_EQ(out[0], 0) << "a rectangle ignores the segment";
  // The 9s are markers again: the overload for this type leaves its argument as it was.
  ConfigDefine::tVector<2> config[2] = {{{9, 9}}, {{9, 9}}};
  segment->getData(config);
  EXPECT_EQ(config[0].v[0], 9);
}

TEST(GeoShapeTest, ParameterKeepsAtMost31Characters) {
  std::unique_ptr<GeoShape> shape(createShape(eGST_Rectangle));
  // Forty characters are cut to 31 and the closing zero. A null pointer then clears the text and
  // does not keep the old one.
  shape->setParameter("0123456789012345678901234567890123456789");
  EXPECT_EQ(std::strlen(shape->parameter), 31u);
  shape->setParameter(nullptr);
  EXPECT_STREQ(shape->parameter, "");
}

namespace {

// The version decides what may follow these eight bytes: shapes and a grid after 0, no data after
// 1, and 2 is refused.
ByteWriter header(uint32_t version) {
  ByteWriter w;
  w.u32(0x52544c31).u32(version);
  return w;
}

// Shapes: a segment, a record of kind 7, an empty polygon, a curve of two
// points, a rectangle; a grid of 1 row by 2 columns.
ByteWriter fullFile() {
  ByteWriter w = header(0);
  // The five counts are the number of shapes, valueA, valueB, then the columns before the rows.
  w.u16(5).u16(11).u16(12).u16(2).u16(1);
  w.u8(eGST_LineSegment).u8(eGU_Terrain).f32(1).f32(2).f32(3).f32(4);
  // A kind that is no kind has no usage byte and no points, but it still takes a place in the
  // list, so the indices of the shapes behind it stay right.
  w.u8(7);
  w.u8(eGST_Polygon).u8(eGU_Camera).u32(0);
  // After the usage come curveValue, the number of points and the points themselves.
  w.u8(eGST_Curve).u8(0).u32(99).u32(2).f32(5).f32(6).f32(7).f32(8);
  w.u8(eGST_Rectangle).u8(eGU_Terrain).f32(0).f32(50).f32(100).f32(60);
  // The first cell is empty and is just its count. The second, on the next line, has two indices,
  // 4 and 0, which point into the shape list.
  w.u16(0);
  w.u16(2).u16(4).u16(0);
  return w;
}

}  // namespace

TEST(TerrainFileTest, VersionsOneAndTwoAndAMissingFile) {
  ScopedTempFolder folder;
  TRFileHeader h;
  // An address that is compared and not followed. It tells a pointer that was set to null, as for
  // version 1, from one that was not touched, as for version 2 and the missing file.
  TRFileDataBase* sentinel = reinterpret_cast<TRFileDataBase*>(&h);
  TRFileDataBase* data = sentinel;
  ASSERT_TRUE(ReadFromFile(folder.write("one.bin", header(1).bytes()).c_str(), h, &data));
  EXPECT_EQ(h.tag, 0x52544c31u);
  EXPECT_EQ(h.version, 1u);
  EXPECT_EQ(data, nullptr);

  data = sentinel;
  EXPECT_FALSE(ReadFromFile(folder.write("two.bin", header(2).bytes()).c_str(), h, &data));
  // The header is filled in even when the version is refused, so a caller can report which one it
  // met.
  EXPECT_EQ(h.version, 2u);
  EXPECT_EQ(data, sentinel);
  EXPECT_FALSE(ReadFromFile((folder / "absent.bin").c_str(), h, &data));
  EXPECT_EQ(data, sentinel);
}

TEST(TerrainFileTest, VersionZeroReadsShapesNullEntriesAndTheGrid) {
  ScopedTempFolder folder;
  TRFileHeader h;
  TRFileDataBase* raw = nullptr;
  ASSERT_TRUE(ReadFromFile(folder.write("full.bin", fullFile().bytes()).c_str(), h, &raw));
  // From here the unique_ptr owns the data, and the shapes go with it.
  std::unique_ptr<TRFileDataBase> data(raw);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->valueA, 11);
  EXPECT_EQ(data->valueB, 12);
  ASSERT_EQ(data->shapes.size(), 5u);
  auto* segment = dynamic_cast<LineSegment*>(data->shapes[0].get());
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->usage, eGU_Terrain);
  EXPECT_EQ(segment->x2, 3);
  EXPECT_EQ(segment->y2, 4);
  EXPECT_EQ(data->shapes[1], nullptr) << "kind 7 is one byte and no shape";
  auto* polygon = dynamic_cast<Polygon*>(data->shapes[2].get());
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->usage, eGU_Camera);
  EXPECT_EQ(polygon->pointCount, 0u);
  EXPECT_EQ(polygon->points, nullptr);
  auto* curve = dynamic_cast<Curve*>(data->shapes[3].get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->curveValue, 99u);
  ASSERT_EQ(curve->pointCount, 2u);
  EXPECT_EQ(curve->points[1].x, 7);
  EXPECT_EQ(curve->points[1].y, 8);
  auto* rectangle = dynamic_cast<Rectangle*>(data->shapes[4].get());
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->y1, 50);
  EXPECT_EQ(rectangle->attribute, 0);
  ASSERT_EQ(data->grid.size(), 1u);
  ASSERT_EQ(data->grid[0].size(), 2u);
  EXPECT_EQ(data->grid[0][0].count, 0);
  EXPECT_EQ(data->grid[0][0].indices, nullptr);
  ASSERT_EQ(data->grid[0][1].count, 2);
  EXPECT_EQ(data->grid[0][1].indices[0], 4);
  EXPECT_EQ(data->grid[0][1].indices[1], 0);

  // All counts are zero. This still gives an object, with empty lists, where version 1 gives a
  // null pointer.
  ByteWriter empty = header(0);
  empty.u16(0).u16(0).u16(0).u16(0).u16(0);
  // raw still points at the first file's data, which data owns; the call overwrites the pointer,
  // and the reset below deletes the old object.
  ASSERT_TRUE(ReadFromFile(folder.write("empty.bin", empty.bytes()).c_str(), h, &raw));
  data.reset(raw);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->shapes.empty());
  EXPECT_TRUE(data->grid.empty());
}

TEST(TerrainFileTest, EveryCutOfAFileAndCountsBeyondItsSizeAreRefused) {
  ScopedTempFolder folder;
  const std::string full = fullFile().bytes();
  // The file is 95 bytes long, so this tries 95 prefixes. Some end exactly between two records,
  // where only the counts read earlier can tell that more should follow.
  for (size_t length = 0; length < full.size(); ++length) {
    TRFileHeader h;
    TRFileDataBase* data = nullptr;
    EXPECT_FALSE(ReadFromFile(folder.write("cut.bin", full.substr(0, length)).c_str(), h, &data)) << length;
    EXPECT_EQ(data, nullptr) << length;
  }

  // Each count here is far larger than the bytes behind it. 0xFFFFFFFF points of 8 bytes would
  // also wrap in 32-bit arithmetic, and 65535 by 65535 cells come to over four thousand million,
  // so the counts must be held against the size of the file before memory is asked for.
  ByteWriter hugePolygon = header(0);
  hugePolygon.u16(1).u16(0).u16(0).u16(0).u16(0).u8(eGST_Polygon).u8(0).u32(0xFFFFFFFFu).f32(1).f32(2);
  ByteWriter hugeShapeCount = header(0);
  hugeShapeCount.u16(0xFFFF).u16(0).u16(0).u16(0).u16(0).u8(7).u8(7);
  ByteWriter hugeGrid = header(0);
  hugeGrid.u16(0).u16(0).u16(0).u16(0xFFFF).u16(0xFFFF).u16(0);
  ByteWriter hugeCell = header(0);
  hugeCell.u16(0).u16(0).u16(0).u16(1).u16(1).u16(0xFFFF).u16(1);
  for (const ByteWriter* file : {&hugePolygon, &hugeShapeCount, &hugeGrid, &hugeCell}) {
    TRFileHeader h;
    TRFileDataBase* data = nullptr;
    EXPECT_FALSE(ReadFromFile(folder.write("huge.bin", file->bytes()).c_str(), h, &data));
    EXPECT_EQ(data, nullptr);
  }
}

TEST(TerrainFileTest, LoadShapeFromFileReadsOneRecordAtATime) {
  ScopedTempFolder folder;
  ByteWriter w;
  // One byte of no kind, a sphere of 14 bytes, and a polygon that announces 1000 points, or 8000
  // bytes, with none behind it.
  w.u8(7).u8(eGST_Sphere).u8(eGU_Terrain).f32(1).f32(2).f32(3).u8(eGST_Polygon).u8(0).u32(1000);
  File file(folder.write("records.bin", w.bytes()).c_str(), "rb");
  ASSERT_TRUE(file.isOpened());
  // Null has two meanings for the caller: a record of no kind, which is stepped over so reading
  // can go on, and a record that does not fit in the file, as the last one here.
  EXPECT_EQ(LoadShapeFromFile(file), nullptr);
  EXPECT_EQ(file.tell(), 1) << "a record of no kind is one byte";
  std::unique_ptr<GeoShape> sphere(LoadShapeFromFile(file));
  ASSERT_NE(dynamic_cast<Sphere*>(sphere.get()), nullptr);
  EXPECT_EQ(static_cast<Sphere*>(sphere.get())->radius, 3);
  EXPECT_EQ(LoadShapeFromFile(file), nullptr) << "1000 points do not fit in what is left";
}
