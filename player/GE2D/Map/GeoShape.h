#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tLineSeg2.h"
#include "Base/Math/float/tVector.h"
#include "ConfigSystem/ConfigDefine.h"

// The shapes a level's terrain is made of. Only line segments and rectangles
// take part in the queries; the other kinds come from the binary forms, keep
// their data and answer every geometric operation by doing nothing.
namespace Terrain2D {

enum eGeoShapeType : uint8_t {
  eGST_LineSegment = 1,
  eGST_Triangle = 2,
  eGST_Rectangle = 3,
  eGST_Sphere = 4,
  eGST_Polygon = 5,
  eGST_Curve = 6,
};

enum eGeoUsage : uint8_t { eGU_None = 0, eGU_Terrain = 1, eGU_Camera = 2 };

// 101 to 104 are the character codes 'e' to 'h'.
enum eGeoAttribute : uint8_t {
  eGA_None = 0,
  eGA_Solid = 3,
  eGA_Slope = 4,
  eGA_ForbidLeft = 101,
  eGA_ForbidUp = 102,
  eGA_ForbidRight = 103,
  eGA_ForbidDown = 104,
};

const unsigned kGeoParameterSize = 32;  // 31 characters and the terminating zero

class GeoShape {
 public:
  virtual ~GeoShape() = default;

  virtual void getBoundingBox(tMath::tAABB<float, 2>& box);
  virtual void getBoundingBox(tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max);
  virtual void getData(float* out);
  virtual void getData(tMath::tVector<float, 2>* out);
  // Stores the segment into the shape, in spite of the name.
  virtual void getData(tMath::tLineSeg2<float>* segment);
  virtual void getData(ConfigDefine::tVector<2>* out);
  virtual void setData(tMath::tVector<float, 2>* in);
  virtual bool isInAABB(const tMath::tAABB<float, 2>& box);

  // Keeps at most 31 characters; null gives the empty text.
  void setParameter(const char* text);

  std::string name;
  uint8_t type = 0;
  uint8_t usage = 0;
  uint8_t attribute = 0;
  uint8_t parameterInt = 0;
  char parameter[kGeoParameterSize] = {};
};

class LineSegment : public GeoShape {
 public:
  void getBoundingBox(tMath::tAABB<float, 2>& box) override;
  void getBoundingBox(tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max) override;
  void getData(float* out) override;
  void getData(tMath::tVector<float, 2>* out) override;
  void getData(tMath::tLineSeg2<float>* segment) override;
  void setData(tMath::tVector<float, 2>* in) override;
  using GeoShape::getData;

  // Rise per unit of x; the epsilon for an upright segment.
  float getSlope() const;
  // The height at x, or, for an x beyond both ends, the largest float (below
  // everything) past the end the segment falls toward and its negative
  // (above everything) past the end it rises toward.
  float getHeightAt(float slope, float x) const;

  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The first corner is the minimum and the second the maximum for the queries.
class Rectangle : public GeoShape {
 public:
  void getBoundingBox(tMath::tAABB<float, 2>& box) override;
  void getBoundingBox(tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max) override;
  void getData(float* out) override;
  void getData(tMath::tVector<float, 2>* out) override;
  void setData(tMath::tVector<float, 2>* in) override;
  using GeoShape::getData;

  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class Triangle : public GeoShape {
 public:
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

class Sphere : public GeoShape {
 public:
  float centerX = 0, centerY = 0, radius = 0;
};

class Polygon : public GeoShape {
 public:
  uint32_t pointCount = 0;
  std::unique_ptr<tMath::tVector<float, 2>[]> points;  // null when pointCount is 0
};

class Curve : public GeoShape {
 public:
  uint32_t curveValue = 0;
  uint32_t pointCount = 0;
  std::unique_ptr<tMath::tVector<float, 2>[]> points;  // null when pointCount is 0
};

// A new shape of the kind with every other field zero or empty; null for a
// value that is no kind. The caller owns it.
GeoShape* createShape(eGeoShapeType type);

}  // namespace Terrain2D
