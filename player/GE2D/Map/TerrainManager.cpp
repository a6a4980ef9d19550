/*
 * Loads a level's terrain and answers height and collision queries on it. Each loader clears the
 * old level, fills the list of layer z values and the quad tree, and sets the view offset;
 * loadFromOriXML builds the tree from single shapes, while the other two read a stored one.
 * Terrain queries turn a layer index into its z, fetch nearby shapes from the tree and then test
 * them one by one. The collision tests share mQueryShapes, which the next query overwrites.
 * Searching for the nearest layer needs the z values in descending order; loadFromOriXML sorts
 * them, the other loaders keep the stored order.
 */
#include "GE2D/Map/TerrainManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Base/ByteCursor.h"
#include "Base/Math/float/tMath.h"
#include "Base/Math/float/ttyper.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "GE2D/Map/XmlAttributes.h"
#include "XmlFile.h"

using Terrain2D::GeoShape;
using Terrain2D::LineSegment;
using Terrain2D::Rectangle;
using tMath::tAABB;
using tMath::tVector;

namespace {

// Also the height reported when no floor is found; its negative marks an x beyond a segment's
// ends.
const float kLargest = ttyper<float>::LimitMax;
const size_t kExtensionLength = 4;
// The probes reach this far below the box: segments, then rectangles.
const float kSegmentProbeDepth = 10.0f;
const float kRectangleProbeDepth = 1.0f;

// Swaps reversed corners, since the tree's overlap tests need min <= max: (5,0)-(1,3) becomes
// (1,0)-(5,3).
tAABB<float, 2> sorted(const tAABB<float, 2>& box) {
  return tAABB<float, 2>(std::fmin(box.min.x, box.max.x), std::fmin(box.min.y, box.max.y),
                         std::fmax(box.min.x, box.max.x), std::fmax(box.min.y, box.max.y));
}

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// Success includes a root element, so the loaders use RootElement() without testing it again.
bool loadDocument(TiXmlDocument& document, const char* path) {
  return path && XmlFile::LoadTitleFile(document, path) && document.RootElement();
}

tMath::tLineSeg2<float> segmentOf(const LineSegment& s) { return tMath::tLineSeg2<float>(s.x1, s.y1, s.x2, s.y2); }

// Takes the corners as stored without sorting them; the overlap tests need x1 <= x2 and y1 <= y2.
tAABB<float, 2> rectangleOf(const Rectangle& r) { return tAABB<float, 2>(r.x1, r.y1, r.x2, r.y2); }

bool touches(const tAABB<float, 2>& box, const tAABB<float, 2>& r) {
  return box.max.y >= r.min.y && box.min.y <= r.max.y && box.max.x >= r.min.x && box.min.x <= r.max.x;
}

// Overlap depth on one axis of box [b0, b1] and rectangle [r0, r1]; false
// when they do not overlap.
bool axisDepth(float b0, float b1, float r0, float r1, float& depth) {
  // The depth is signed, and moving the box by it brings the edges together. When the box starts
  // at or before the rectangle, the shorter way out is taken: [0,10] against [8,20] gives -2, not
  // -20. Otherwise the way out is past r1: [15,25] against [8,20] gives 5. Ranges that just touch
  // overlap with depth 0.
  if (b0 <= r0) {
    if (r0 > b1) return false;
    const float entering = r0 - b1;
    const float leaving = b0 - r1;
    depth = std::fabs(entering) < std::fabs(leaving) ? entering : leaving;
    return true;
  }
  if (b0 > r1) return false;
  depth = r1 - b0;
  return true;
}

}  // namespace

void TerrainManager::clear() {
  mLayerZValues.clear();
  mQuadTree.clear();
}

// The angle goes straight into cos and sin, so it is in radians in spite of the member's name.
void TerrainManager::setTerrainOffset(float angle, float coefficient) {
  mViewOffsetDegree = angle;
  mViewOffsetCoefficient = coefficient;
  mViewOffset = tVector<float, 2>(coefficient * std::cos(angle), std::sin(angle) * coefficient);
}

bool TerrainManager::loadFromXML(const char* levelFile) {
  using MapXml::realAttribute;
  clear();
  // The level file's extension gives way to "_Game.xml".
  const size_t length = levelFile ? std::strlen(levelFile) : 0;
  // Shorter names would make the precision below wrap round. "a/b.xml" has 7 characters, of which
  // 3 are kept, giving "a/b_Game.xml".
  if (length < kExtensionLength) return false;
  char path[kMaxTerrainPathSize];
  const int written =
      std::snprintf(path, sizeof path, "%.*s_Game.xml", static_cast<int>(length - kExtensionLength), levelFile);
  // snprintf returns the length it needed, so a value that reaches the buffer size means the path
  // was cut off.
  if (written < 0 || static_cast<size_t>(written) >= sizeof path) return false;

  TiXmlDocument document;
  if (!loadDocument(document, path)) return false;
  TiXmlElement* root = document.RootElement();
  MapXml::intAttribute(root, "id");
  const float coefficient = realAttribute(root, "TerrainViewOffsetCoefficient");
  const float angle = realAttribute(root, "TerrainViewOffsetDegree");
  if (TiXmlElement* layers = root->FirstChildElement("LayerZValue")) {
    for (TiXmlElement* e = layers->FirstChildElement(); e; e = e->NextSiblingElement())
      mLayerZValues.push_back(realAttribute(e, "z"));
  }
  // A level without this element passes null, which LoadFromXML answers by leaving the tree empty.
  mQuadTree.LoadFromXML(root->FirstChildElement("QuatTree"));
  setTerrainOffset(angle, coefficient);
  return true;
}

// Layout: coefficient, angle, layer count, one float per layer, then the tree. The caller's cursor
// moves just when all of it has loaded.
bool TerrainManager::loadFromBin(char*& cursor, const char* end) {
  clear();
  if (!cursor || !end || end < cursor) return false;
  ByteCursor in(reinterpret_cast<const unsigned char*>(cursor), static_cast<size_t>(end - cursor));
  const float coefficient = in.f32();
  const float angle = in.f32();
  const int32_t count = static_cast<int32_t>(in.u32());
  if (!in.ok() || count < 0 || !in.has(count, 4)) return false;
  mLayerZValues.resize(count);
  for (float& z : mLayerZValues) z = in.f32();
  // The tree starts where the head ends: with 3 layers that is 12 + 4 * 3 = 24 bytes on.
  char* tree = cursor + in.position();
  if (!mQuadTree.LoadFromBin(tree, end)) {
    clear();
    return false;
  }
  cursor = tree;
  setTerrainOffset(angle, coefficient);
  return true;
}

bool TerrainManager::ExportToBin(char*& cursor, const char* end) {
  // The head is three 4-byte fields plus 4 per layer; the room is tested before the first byte is
  // written, so the head is not cut off halfway.
  const size_t size = 12 + 4 * mLayerZValues.size();
  if (!cursor || !end || end < cursor || static_cast<size_t>(end - cursor) < size) return false;
  // Writes the low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02
  // 01.
  auto put = [&cursor](uint32_t v) {
    for (int i = 0; i < 4; ++i) *cursor++ = static_cast<char>(v >> (8 * i));
  };
  auto putFloat = [&put](float f) {
    // Copying the bytes keeps the exact bit pattern, which a cast to an integer would not.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put(bits);
  };
  putFloat(mViewOffsetCoefficient);
  putFloat(mViewOffsetDegree);
  put(static_cast<uint32_t>(mLayerZValues.size()));
  for (float z : mLayerZValues) putFloat(z);
  return mQuadTree.ExportToBin(cursor);
}

// Reads the source form of a level, where shapes are listed singly under groups that carry the z,
// and builds the tree itself. Slots are given out in document order.
bool TerrainManager::loadFromOriXML(const char* path) {
  using MapXml::intAttribute;
  using MapXml::realAttribute;
  clear();
  TiXmlDocument document;
  if (!loadDocument(document, path)) return false;
  TiXmlElement* root = document.RootElement();
  intAttribute(root, "id");
  const float coefficient = realAttribute(root, "TerrainViewOffsetCoefficient");
  const float angle = realAttribute(root, "TerrainViewOffsetDegree");
  mQuadTree.setShapeSlotCount(kSourceShapeSlots);

  unsigned slot = 0;
  unsigned dropped = 0;
  TiXmlElement* groups = root->FirstChildElement("Terrains");
  for (TiXmlElement* group = groups ? groups->FirstChildElement() : nullptr; group;
       group = group->NextSiblingElement()) {
    const float z = realAttribute(group, "z");
    // Groups may repeat a z; it is listed once so that layer indices stay distinct.
    if (!isZValueExist(z)) mLayerZValues.push_back(z);
    for (TiXmlElement* e = group->FirstChildElement("Terrain"); e; e = e->NextSiblingElement()) {
      const char* kind = e->Attribute("shapeType");
      Terrain2D::eGeoShapeType type;
      if (kind && std::strcmp(kind, "Rectangle") == 0)
        type = Terrain2D::eGST_Rectangle;
      else if (kind && std::strcmp(kind, "LineSegment") == 0)
        type = Terrain2D::eGST_LineSegment;
      else
        continue;
      std::unique_ptr<GeoShape> shape(Terrain2D::createShape(type));
      tVector<float, 2> points[2] = {tVector<float, 2>(float(intAttribute(e, "x1")), float(intAttribute(e, "y1"))),
                                     tVector<float, 2>(float(intAttribute(e, "x2")), float(intAttribute(e, "y2")))};
      shape->setData(points);
      const char* usage = e->Attribute("usage");
      shape->usage = !usage                               ? Terrain2D::eGU_None
                     : std::strcmp(usage, "Terrain") == 0 ? Terrain2D::eGU_Terrain
                     : std::strcmp(usage, "Camera") == 0  ? Terrain2D::eGU_Camera
                                                          : Terrain2D::eGU_None;
      static const struct {
        const char* name;
        uint8_t value;
      } kAttributes[] = {{"Solid", Terrain2D::eGA_Solid},
                         {"Slope", Terrain2D::eGA_Slope},
                         {"ForbidLeft", Terrain2D::eGA_ForbidLeft},
                         {"ForbidUp", Terrain2D::eGA_ForbidUp},
                         {"ForbidRight", Terrain2D::eGA_ForbidRight},
                         {"ForbidDown", Terrain2D::eGA_ForbidDown}};
      const char* attribute = e->Attribute("attribute");
      // A missing or unknown name leaves the attribute as createShape set it.
      for (const auto& known : kAttributes)
        if (attribute && std::strcmp(attribute, known.name) == 0) shape->attribute = known.value;
      if (const char* parameter = e->Attribute("geoParameter")) shape->setParameter(parameter);
      // The tree owns the shape once pushData returns true, so the unique_ptr must let go of it.
      // On refusal it keeps the shape and frees it at the end of this pass.
      if (mQuadTree.pushData(slot, z, shape.get())) {
        shape.release();
        ++slot;
      } else {
        ++dropped;
      }
    }
  }
  if (dropped) {
    TraceCategoryGuard all(kTraceCategoryAll);
    // One less than the slot count, because pushData refuses the last slot.
    trace(__FILE__, __LINE__, true, false, false, "[TerrainManager] Terrain %s holds more than %u shapes, %u dropped!",
          path, kSourceShapeSlots - 1, dropped);
  }
  // Has to follow the last pushData, as the build lists just the slots filled by then.
  mQuadTree.buildQuadTree();
  // Descending order is what nearestLayer relies on. Sorting after the build does no harm, since
  // the tree finds its layers by z and not by index.
  std::sort(mLayerZValues.begin(), mLayerZValues.end(), [](float a, float b) { return a > b; });
  setTerrainOffset(angle, coefficient);
  return true;
}

// An index past the end is reported and answered with the last layer; without layers the result is
// 0.
float TerrainManager::getLegalLayerZValue(unsigned index) const {
  if (mLayerZValues.empty()) return 0;
  if (index >= mLayerZValues.size()) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[TerrainManager] Layer Index Overflow!");
    return mLayerZValues.back();
  }
  return mLayerZValues[index];
}

// Binary search in descending values. The two early returns ensure v[lo] > z > v[hi], and the loop
// keeps that until the two are adjacent. For {100, 50, 0} and z = 70, hi drops from 2 to 1; 70 is
// not above the midpoint 75, so layer 1 is returned. An exact midpoint goes to the lower z.
unsigned TerrainManager::nearestLayer(float z) const {
  const std::vector<float>& v = mLayerZValues;
  if (v.empty() || z >= v[0]) return 0;
  unsigned hi = static_cast<unsigned>(v.size()) - 1;
  if (z <= v[hi]) return hi;
  unsigned lo = 0;
  unsigned mid = hi / 2;
  while (hi - lo > 1) {
    if (v[mid] > z) {
      lo = mid;
      mid = (mid + hi) / 2;
    } else if (v[mid] < z) {
      hi = mid;
      mid = (mid + lo) / 2;
    } else {
      return mid;
    }
  }
  return z > (v[lo] + v[hi]) * 0.5f ? lo : hi;
}

unsigned TerrainManager::getLegalLayerIndex(const float& z) const { return nearestLayer(z); }

// Shares its name with the overload taking an index; the argument's type alone decides whether a
// number is read as a z or as a layer.
float TerrainManager::getLegalLayerZValue(const float& z) const {
  return mLayerZValues.empty() ? 0 : mLayerZValues[nearestLayer(z)];
}

// Compares exactly, as the tree does when it looks for a layer.
bool TerrainManager::isZValueExist(float z) const {
  return std::find(mLayerZValues.begin(), mLayerZValues.end(), z) != mLayerZValues.end();
}

// Stretches just the side the box moves towards: [0,10] becomes [0,15] for a motion of 5 and
// [-5,10] for -5. The box must be sorted already.
void TerrainManager::constructBoundingBox(tAABB<float, 2>& box, const tVector<float, 2>& motion) {
  for (int axis = 0; axis < 2; ++axis) {
    if (motion[axis] > 0)
      box.max[axis] += motion[axis];
    else if (motion[axis] < 0)
      box.min[axis] += motion[axis];
  }
}

// Fails just when there are no layers; an index that is too large ends up at the last one.
bool TerrainManager::layerZ(unsigned index, float& z) const {
  if (mLayerZValues.empty()) return false;
  z = getLegalLayerZValue(index);
  return true;
}

bool TerrainManager::terrainNear(const tAABB<float, 2>& box, unsigned layer, const tVector<float, 2>* motion) {
  // Emptied before the layer test, so callers that ignore the result find no stale shapes when
  // there are no layers.
  mQueryShapes.clear();
  float z = 0;
  if (!layerZ(layer, z)) return false;
  tAABB<float, 2> probe = sorted(box);
  if (motion) constructBoundingBox(probe, *motion);
  mQuadTree.getTerrainData(probe, z, mQueryShapes);
  return true;
}

// Appends to the caller's list and leaves mQueryShapes alone.
void TerrainManager::getTerrainCollisionData(const tAABB<float, 2>& box, unsigned layer,
                                             const tVector<float, 2>* motion, std::vector<GeoShape*>& out) {
  float z = 0;
  if (!layerZ(layer, z)) return;
  tAABB<float, 2> probe = sorted(box);
  if (motion) constructBoundingBox(probe, *motion);
  mQuadTree.getTerrainData(probe, z, out);
}

void TerrainManager::getCameraCollisionData(const tAABB<float, 2>& box, const tVector<float, 2>* motion,
                                            std::vector<GeoShape*>& out) {
  tAABB<float, 2> probe = sorted(box);
  if (motion) constructBoundingBox(probe, *motion);
  mQuadTree.getCameraData(probe, out);
}

// Returns the smallest y of a floor near the box, y growing downwards, or kLargest when there is
// none. The tree is asked with the box widened by the motion alone; the probe depths apply to the
// tests on the shapes it returns.
float TerrainManager::getTerrainHeight(const tAABB<float, 2>& box, unsigned layer, const tVector<float, 2>& motion) {
  terrainNear(box, layer, &motion);
  float best = kLargest;
  const tAABB<float, 2> segmentProbe(box.min.x, box.min.y, box.max.x, box.max.y + kSegmentProbeDepth);
  // Rectangles are tested at the box's place after the horizontal motion, segments at its present
  // one.
  const tAABB<float, 2> rectangleProbe(box.min.x + motion.x, box.min.y, box.max.x + motion.x,
                                       box.max.y + kRectangleProbeDepth);
  for (GeoShape* shape : mQueryShapes) {
    float candidate;
    if (shape->type == Terrain2D::eGST_LineSegment) {
      const auto& s = *static_cast<LineSegment*>(shape);
      if (!tMath::tIntersectDetail2D<float>(segmentProbe, segmentOf(s), nullptr, nullptr, nullptr, nullptr)) continue;
      const float slope = s.getSlope();
      // The segment's height is taken under both lower corners; -kLargest stands for a corner
      // beyond its ends.
      const float left = s.getHeightAt(slope, box.min.x);
      const float right = s.getHeightAt(slope, box.max.x);
      const bool leftBeyond = left == -kLargest;
      const bool rightBeyond = right == -kLargest;
      if (leftBeyond && rightBeyond) continue;
      if (leftBeyond || rightBeyond)
        candidate = std::min({s.y1, s.y2, leftBeyond ? right : left});
      else
        candidate = std::min(left, right);
    } else if (shape->type == Terrain2D::eGST_Rectangle) {
      const auto& r = *static_cast<Rectangle*>(shape);
      if (!(rectangleProbe.min.x <= r.x2 && rectangleProbe.max.x >= r.x1 && rectangleProbe.min.y <= r.y2 &&
            rectangleProbe.max.y >= r.y1))
        continue;
      candidate = r.y1;
    } else {
      continue;
    }
    if (candidate < best) best = candidate;
  }
  return best;
}

// Finds how far a resting box is sunk into the terrain. The push is a back-off to be subtracted
// from the box's position, as detectTerrainCollision does. Contact of depth 0 does not count, and
// the order of the shapes can affect the result.
bool TerrainManager::detectTerrainIntersection(const tAABB<float, 2>& box, unsigned layer, tVector<float, 2>& push) {
  mQueryShapes.clear();
  float z = 0;
  if (!layerZ(layer, z)) return false;
  mQuadTree.getTerrainData(box, z, mQueryShapes);
  float best = 0;
  for (GeoShape* shape : mQueryShapes) {
    if (shape->type == Terrain2D::eGST_LineSegment) {
      tVector<float, 2> normal, axis;
      float normalDepth = 0, axisDepthValue = 0;
      if (!tMath::tIntersectDetail2D<float>(box, segmentOf(*static_cast<LineSegment*>(shape)), &normal, &axis,
                                            &normalDepth, &axisDepthValue))
        continue;
      // A segment hit replaces whatever came before, whatever its size.
      if (std::fabs(normalDepth) <= std::fabs(axisDepthValue)) {
        push = tVector<float, 2>(normalDepth * normal.x, normalDepth * normal.y);
        best = std::fabs(normalDepth);
      } else {
        push = tVector<float, 2>(-axisDepthValue * axis.x, -axisDepthValue * axis.y);
        best = std::fabs(axisDepthValue);
      }
    } else if (shape->type == Terrain2D::eGST_Rectangle) {
      const auto& r = *static_cast<Rectangle*>(shape);
      float dx = 0, dy = 0;
      if (!axisDepth(box.min.x, box.max.x, r.x1, r.x2, dx) || !axisDepth(box.min.y, box.max.y, r.y1, r.y2, dy))
        continue;
      // One unit beyond the depth, and only when deeper than what came before.
      if (std::fabs(dx) <= std::fabs(dy)) {
        if (std::fabs(dx) > best) {
          push = tVector<float, 2>(-dx - sign(dx), 0);
          best = std::fabs(push.x);
        }
      } else if (std::fabs(dy) > best) {
        push = tVector<float, 2>(0, -dy - sign(dy));
        best = std::fabs(push.y);
      }
    }
  }
  return best != 0;
}

// Has three modes: without input it tests the resting box, without output it stops at the first
// shape the motion hits, and with both it works out the back-off. The first mode returns before
// output is touched.
bool TerrainManager::detectTerrainCollision(const tAABB<float, 2>& box, unsigned layer, Collision2DInput* input,
                                            Collision2DOutput* output) {
  if (!input) {
    terrainNear(box, layer, nullptr);
    for (GeoShape* shape : mQueryShapes) {
      if (shape->type == Terrain2D::eGST_LineSegment) {
        const auto& s = *static_cast<LineSegment*>(shape);
        if (QuadTree::segmentTouchesBox(tVector<float, 2>(s.x1, s.y1), tVector<float, 2>(s.x2, s.y2), box)) return true;
      } else if (shape->type == Terrain2D::eGST_Rectangle) {
        if (touches(box, rectangleOf(*static_cast<Rectangle*>(shape)))) return true;
      }
    }
    return false;
  }

  // The area covers the box's whole path, so shapes it would pass through are among the
  // candidates.
  terrainNear(box, layer, &input->mMotionA);
  if (!output) {
    for (GeoShape* shape : mQueryShapes) {
      if (shape->type == Terrain2D::eGST_LineSegment) {
        if (collision_AABB_Line(box, segmentOf(*static_cast<LineSegment*>(shape)), *input, nullptr)) return true;
      } else if (shape->type == Terrain2D::eGST_Rectangle) {
        if (collision_AABB_AABB(box, rectangleOf(*static_cast<Rectangle*>(shape)), *input, nullptr)) return true;
      }
    }
    return false;
  }

  output->mBackOffA = tVector<float, 2>();
  output->mBackOffB = tVector<float, 2>();
  // Zero is the start of a running maximum, so values left from an earlier call would hide new
  // contacts.
  output->mTime = 0;
  for (GeoShape* shape : mQueryShapes) {
    Collision2DOutput result;
    bool contact = false;
    if (shape->type == Terrain2D::eGST_LineSegment)
      contact = collision_AABB_Line(box, segmentOf(*static_cast<LineSegment*>(shape)), *input, &result);
    else if (shape->type == Terrain2D::eGST_Rectangle)
      contact = collision_AABB_AABB(box, rectangleOf(*static_cast<Rectangle*>(shape)), *input, &result);
    // Of all contacts the one with the greatest mTime is kept, with its whole result; a contact
    // whose mTime is 0 or less is not recorded.
    if (contact && result.mTime > output->mTime) *output = result;
  }
  bool collided = false;
  // Works on a copy with the back-off applied, so that the second test finds just the overlap
  // still left.
  tAABB<float, 2> moved = sorted(box);
  if (output->mTime != 0) {
    moved.min.x -= output->mBackOffA.x, moved.max.x -= output->mBackOffA.x;
    moved.min.y -= output->mBackOffA.y, moved.max.y -= output->mBackOffA.y;
    collided = true;
  }
  tVector<float, 2> push;
  // This refills mQueryShapes, which is possible here because the loop over it has ended. The push
  // adds to the back-off: 4 from the motion and 3 from the overlap make 7.
  if (detectTerrainIntersection(moved, layer, push)) {
    output->mBackOffA.x += push.x;
    output->mBackOffA.y += push.y;
    collided = true;
  }
  return collided;
}
