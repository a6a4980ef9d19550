/*
 * Gives line segments and rectangles their bounds and point access, and creates shapes of every
 * kind by type value. Both kinds hold two points under the same member names, so the templates
 * here do the work and the overrides merely forward to them. Kinds that override nothing fall back
 * to the empty base methods.
 */
#include "GE2D/Map/GeoShape.h"

#include <cmath>
#include <cstring>

#include "Base/Math/float/ttyper.h"

namespace Terrain2D {

// These defaults leave the caller's output unwritten, so set it beforehand if the kind of shape is
// not known.
void GeoShape::getBoundingBox(tMath::tAABB<float, 2>&) {}
void GeoShape::getBoundingBox(tMath::tVector<float, 2>&, tMath::tVector<float, 2>&) {}
void GeoShape::getData(float*) {}
void GeoShape::getData(tMath::tVector<float, 2>*) {}
void GeoShape::getData(tMath::tLineSeg2<float>*) {}
void GeoShape::getData(ConfigDefine::tVector<2>*) {}
void GeoShape::setData(tMath::tVector<float, 2>*) {}
bool GeoShape::isInAABB(const tMath::tAABB<float, 2>&) { return false; }

void GeoShape::setParameter(const char* text) {
  std::memset(parameter, 0, sizeof parameter);
  // Copying one byte less than the size leaves the last byte at the zero set above, because
  // strncpy adds no terminator to a text that fills its limit.
  if (text) std::strncpy(parameter, text, sizeof parameter - 1);
}

namespace {

// Line segments and rectangles store, copy and bound their two points alike.
template <class Shape>
void boundingBoxOf(const Shape& s, tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max) {
  // Each axis is sorted on its own: points (5, 1) and (2, 7) give (2, 1) to (5, 7). The stored
  // points keep their order.
  min.x = s.x1 < s.x2 ? s.x1 : s.x2;
  min.y = s.y1 < s.y2 ? s.y1 : s.y2;
  max.x = s.x1 > s.x2 ? s.x1 : s.x2;
  max.y = s.y1 > s.y2 ? s.y1 : s.y2;
}

template <class Shape>
void pointsOf(const Shape& s, float* out) {
  // Needs room for four floats.
  out[0] = s.x1;
  out[1] = s.y1;
  out[2] = s.x2;
  out[3] = s.y2;
}

template <class Shape>
void pointsOf(const Shape& s, tMath::tVector<float, 2>* out) {
  out[0] = tMath::tVector<float, 2>(s.x1, s.y1);
  out[1] = tMath::tVector<float, 2>(s.x2, s.y2);
}

template <class Shape>
void setPoints(Shape& s, const tMath::tVector<float, 2>* in) {
  // Reads two points and stores them unsorted.
  s.x1 = in[0].x;
  s.y1 = in[0].y;
  s.x2 = in[1].x;
  s.y2 = in[1].y;
}

}  // namespace

void LineSegment::getBoundingBox(tMath::tAABB<float, 2>& box) { boundingBoxOf(*this, box.min, box.max); }
void LineSegment::getBoundingBox(tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max) {
  boundingBoxOf(*this, min, max);
}
void LineSegment::getData(float* out) { pointsOf(*this, out); }
void LineSegment::getData(tMath::tVector<float, 2>* out) { pointsOf(*this, out); }
void LineSegment::setData(tMath::tVector<float, 2>* in) { setPoints(*this, in); }

float LineSegment::getSlope() const {
  const float run = x2 - x1;
  // The test avoids dividing by a run near zero. Swapping the ends does not change the result: (0,
  // 0) to (4, 2) gives 0.5 either way.
  return std::fabs(run) > ttyper<float>::Epsilon ? (y2 - y1) / run : ttyper<float>::Epsilon;
}

float LineSegment::getHeightAt(float slope, float x) const {
  const float largest = ttyper<float>::LimitMax;
  // Both ends are compared, so their order does not matter. For (0, 10) to (10, 20) with slope 1,
  // x = 12 gives the largest float, x = -1 its negative and x = 4 gives 14. A flat segment gives
  // the largest float on both sides.
  if (x2 < x && x1 < x) return slope >= 0 ? largest : -largest;
  if (x1 > x && x2 > x) return slope <= 0 ? largest : -largest;
  return y1 + slope * (x - x1);
}
void LineSegment::getData(tMath::tLineSeg2<float>* segment) {
  // The data flows from the argument into this shape, replacing both of its points.
  const tMath::tVector<float, 2> points[2] = {segment->p0, segment->p1};
  setPoints(*this, points);
}

void Rectangle::getBoundingBox(tMath::tAABB<float, 2>& box) { boundingBoxOf(*this, box.min, box.max); }
void Rectangle::getBoundingBox(tMath::tVector<float, 2>& min, tMath::tVector<float, 2>& max) {
  boundingBoxOf(*this, min, max);
}
void Rectangle::getData(float* out) { pointsOf(*this, out); }
void Rectangle::getData(tMath::tVector<float, 2>* out) { pointsOf(*this, out); }
void Rectangle::setData(tMath::tVector<float, 2>* in) { setPoints(*this, in); }

GeoShape* createShape(eGeoShapeType type) {
  GeoShape* shape = nullptr;
  switch (type) {
    case eGST_LineSegment:
      shape = new LineSegment;
      break;
    case eGST_Triangle:
      shape = new Triangle;
      break;
    case eGST_Rectangle:
      shape = new Rectangle;
      break;
    case eGST_Sphere:
      shape = new Sphere;
      break;
    case eGST_Polygon:
      shape = new Polygon;
      break;
    case eGST_Curve:
      shape = new Curve;
      break;
    default:
      // A byte cast to the enum can hold a value without an enumerator, such as 0 or 7.
      return nullptr;
  }
  // The constructors leave type at 0, so a shape created without this function does not know its
  // kind until someone sets it.
  shape->type = type;
  return shape;
}

}  // namespace Terrain2D
