/*
 * Answers an entity's spatial questions: which floor or wall its box touches, whether it may move
 * to another depth layer, and how far obstacles push it back. The contact queries normalise the
 * box, then ask the terrain shapes, the blocking obstacles (the floor query leaves these out) and
 * the dynamic terrains of a screen cell. The layer switches build on the same obstacle boxes,
 * projected to the target layer's depth, and on a comparison of terrain heights, before they start
 * the switcher and change the layer index. The swept obstacle pass works on its own: it moves a
 * copy of the box and reports through the caller's collision data and messages. Most queries give
 * a neutral answer when the entity has no world.
 */
#include "GE2D/GameObjects/XEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Base/Math/float/ttyper.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/DynamicTerrain.h"
#include "GE2D/Map/GeoShape.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2D/XBaseGameWorld.h"
#include "RenderSystem/AnimationSet.h"

// Where an entity meets terrain, obstacles and the depth layers.

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

Box ordered(float x0, float y0, float x1, float y1) {
  return Box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

Box shifted(const Box& box, const Vec2& by) {
  return Box(box.min.x + by.x, box.min.y + by.y, box.max.x + by.x, box.max.y + by.y);
}

// Terrain contact.

const float kNoFloor = ttyper<float>::LimitMax;

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// On a tie the second argument is returned; the sign of the chosen value is kept.
float minByAbs(float p, float q) { return std::fabs(p) < std::fabs(q) ? p : q; }

// How B = [b1, b2] lies against A = [a1, a2]: 7 inside A, 3 from inside past
// A's end, 1 touching A's end, 6 from before A into it, 2 covering A, 4
// touching A's start, 0 apart. 2, 3, 6 and 7 overlap inside.
int intervalRelation(float a1, float a2, float b1, float b2) {
  // The arguments are not symmetric: A is the reference and B is described against it. With A =
  // [0, 10], B = [5, 20] gives 3, [10, 20] gives 1, [-5, 0] gives 4 and [-5, 20] gives 2.
  if (a1 <= b1 && b1 <= a2) return b2 <= a2 ? 7 : (b1 < a2 ? 3 : 1);
  if (b1 < a1 && a1 < b2) return b2 <= a2 ? 6 : 2;
  if (b2 == a1 && b1 < a1) return 4;
  return 0;
}

// Leaves out 1 and 4, where the intervals share just an end point, and 0, where they are apart.
bool overlapsInside(int relation) { return relation == 2 || relation == 3 || relation == 6 || relation == 7; }

// Boxes that share just an edge or a corner count as overlapping.
bool closedOverlap(const Box& a, const Box& b) {
  return a.max.x >= b.min.x && a.min.x <= b.max.x && a.max.y >= b.min.y && a.min.y <= b.max.y;
}

Box normalised(const Box& box) { return ordered(box.min.x, box.min.y, box.max.x, box.max.y); }

tMath::tLineSeg2<float> segmentOf(const Terrain2D::LineSegment& s) {
  return tMath::tLineSeg2<float>(s.x1, s.y1, s.x2, s.y2);
}

// The start value of a floor search: the largest float loses against any real floor, as a smaller
// y is a higher floor, and the direction is flat.
TerrainInfo freshFloor() {
  TerrainInfo info;
  info.mFloorHeight = kNoFloor;
  info.mDirection = Vec2(1, 0);
  return info;
}

}  // namespace

// The extremes are read from the member and not from the copy, so writing one bound cannot spoil
// the next. The copy keeps the remaining fields, the anchor offset among them.
anim2d::AnimBox XEntity::getAABB() const {
  anim2d::AnimBox box = mCurrentBox;
  box.mMinX = std::min(mCurrentBox.mMinX, mCurrentBox.mMaxX);
  box.mMaxX = std::max(mCurrentBox.mMinX, mCurrentBox.mMaxX);
  box.mMinY = std::min(mCurrentBox.mMinY, mCurrentBox.mMaxY);
  box.mMaxY = std::max(mCurrentBox.mMinY, mCurrentBox.mMaxY);
  return box;
}

// The anchor is stored relative to the minimum corner, so it follows without being touched. The
// previous box stays, so the move also shows up in getOffset.
void XEntity::moveBox(float dx, float dy) {
  mCurrentBox.mMinX += dx;
  mCurrentBox.mMaxX += dx;
  mCurrentBox.mMinY += dy;
  mCurrentBox.mMaxY += dy;
}

void XEntity::blockObjectsIn(int cell, XSimpleArray<XObjectID, 200>& out) const {
  XBaseGameWorld* world = getWorld();
  // The cell is checked for a negative value here because the visit key takes it as unsigned.
  if (!world || !world->getEntityManager() || cell < 0) return;
  // The walk of the obstacle classes' lists admits only valid obstacles: no
  // filter need look each one up again.
  world->getEntityManager()->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                                    &BlockObject::mTypeInfo, out);
  // The entity itself, when it is an obstacle, blocks nothing of its own.
  unsigned kept = 0;
  // Compacts the list in place: kept can't run ahead of i, so no entry is overwritten before it
  // has been read, and the order of the others is preserved.
  for (unsigned i = 0; i < out.size(); ++i)
    if (!isObjectIDEqual(out[i], getObjID())) out[kept++] = out[i];
  out.setSize(kept);
}

// Appends to the list without clearing it. Ids that no longer resolve, the entity itself and
// terrains ruled out by the layer test are dropped.
void XEntity::dynamicTerrainsIn(int cell, XSimpleArray<DynamicTerrain*, 200>& out) const {
  XBaseGameWorld* world = getWorld();
  if (!world || !world->getEntityManager() || cell < 0) return;
  XSimpleArray<XObjectID, 200> ids;
  world->getEntityManager()->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                                    &DynamicTerrain::mTypeInfo, ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    DynamicTerrain* terrain = ids[i].getTypedObj2<DynamicTerrain>();
    if (terrain && terrain != this && isEntityCollisionNeedDetect(terrain, nullptr)) out.push_back(terrain);
  }
}

bool XEntity::obstacleBox(const BlockObject& obstacle, unsigned layer, float depth, tMath::tAABB<float, 2>& box) const {
  // The box is written before the layer rule is asked, so it holds a value even when the answer is
  // false; callers must go by the return value.
  box = obstacle.normalisedBox();
  if (obstacle.isKindOfByTypeInfo(&AllLayerBlockObject::mTypeInfo)) {
    const Vec2 offset = viewOffset();
    // The shift is the depth difference times the screen offset per unit of depth. An obstacle at
    // depth 30 seen from depth 10 with an offset of (0, 0.5) moves by (0, 10).
    const float dz = obstacle.getDepth() - depth;
    box = shifted(box, Vec2(dz * offset.x, dz * offset.y));
    return true;
  }
  return isEntityCollisionNeedDetect(&obstacle, &layer);
}

void XEntity::obstacleBoxesIn(int cell, unsigned layer, float depth,
                              XSimpleArray<tMath::tAABB<float, 2>, 200>& out) const {
  out.clear();
  XSimpleArray<XObjectID, 200> ids;
  blockObjectsIn(cell, ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    const BlockObject* obstacle = ids[i].getTypedObj2<BlockObject>();
    Box b;
    if (obstacle && obstacleBox(*obstacle, layer, depth, b)) out.push_back(b);
  }
}

// Lowers found.mFloorHeight step by step through the reference best. Rectangles go first and
// segments second, and a segment must be strictly higher than the best rectangle to replace it.
void XEntity::floorFromTerrain(const tMath::tAABB<float, 2>& box, unsigned layer,
                               const tMath::tVector<float, 2>* motion, TerrainInfo& found) {
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(box, layer, motion, shapes);
  float& best = found.mFloorHeight;

  // Rectangles: a top is the floor when the box meets it more from above than
  // from the side; a side contact turns the direction into a wall.
  Box q = box;
  // Half a unit toward the horizontal motion lets a rectangle just ahead count already; without
  // horizontal motion the nudge is 0.
  if (motion) {
    const float nudge = 0.5f * signOf(motion->x);
    q.min.x += nudge;
    q.max.x += nudge;
  }
  // One unit of reach below, so a box resting on a top, or less than a unit above it, still meets
  // it. The comparison of dv and dh takes this unit off again.
  q.max.y += 1.0f;
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_Rectangle) continue;
    const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
    // Here dh is the horizontal and dv the vertical distance that would part the box from the
    // rectangle, the shorter way out where two are weighed.
    const int h = intervalRelation(q.min.x, q.max.x, r.x1, r.x2);
    float dh = 0;
    if (q.min.x <= r.x1 && r.x1 <= q.max.x)
      dh = minByAbs(r.x1 - q.max.x, q.min.x - r.x2);
    else if (r.x1 < q.min.x && q.min.x < r.x2)
      dh = r.x2 - q.min.x;
    float dv;
    if (q.min.y <= r.y1 && q.max.y >= r.y1)
      dv = minByAbs(r.y1 - q.max.y, q.min.y - r.y2);
    else if (r.y1 < q.min.y && q.min.y < r.y2)
      dv = r.y2 - q.min.y;
    else if (q.min.y == r.y2)
      dv = 0;
    else
      continue;
    // Skips a rectangle that is apart horizontally or whose top is not higher than the best floor
    // so far.
    if (h == 0 || !(best > r.y1)) continue;
    found.mAttribute = shape->attribute;
    // A box of x 0..10 and y 0..20 over a rectangle of x -50..50 and y 20..40 has dv = -1 and dh =
    // 50; 0 < 50, so the floor is 20. Against a rectangle of x 9..50 and y 5..40, dv = -16 and dh
    // = -1; 15 is not below 1, so it is a side contact and the height stays.
    if (std::fabs(dv) - 1.0f < std::fabs(dh)) {
      best = r.y1;
      found.mDirection = Vec2(1, 0);
    } else if (dh != 0) {
      found.mDirection = Vec2(0, -1);
    }
  }

  // Segments: the height at the box's two edges; beyond an end the side
  // counts as above or below everything by the slope.
  q = motion ? shifted(box, *motion) : box;
  // Segments are tested at the place the motion leads to, with ten units of reach below, so a
  // slope that falls away under the box is still found.
  q.max.y += 10.0f;
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_LineSegment) continue;
    const auto& s = *static_cast<const Terrain2D::LineSegment*>(shape);
    if (!tMath::tIntersectDetail2D<float>(q, segmentOf(s), nullptr, nullptr, nullptr, nullptr)) continue;
    const float slope = s.getSlope();
    const float left = s.getHeightAt(slope, q.min.x);
    const float right = s.getHeightAt(slope, q.max.x);
    const bool leftAbove = left == -kNoFloor, rightAbove = right == -kNoFloor;
    // Both edges count as above the segment's range, so it offers no height to stand on.
    if (leftAbove && rightAbove) continue;
    if (leftAbove || rightAbove) {
      // One edge hangs over the upper side: the floor is the segment's higher end, or the other
      // edge's height if that is higher still, and the direction is flat because the box rests on
      // an end and not along the slope.
      const float floor = std::min(std::min(s.y1, s.y2), leftAbove ? right : left);
      if (best > floor) {
        best = floor;
        found.mDirection = Vec2(1, 0);
        found.mAttribute = shape->attribute;
      }
    } else {
      // The higher of the two edge heights carries the box: 90 and 85 give 85. An edge past the
      // lower side holds the largest float and drops out of the minimum; if both do, the
      // comparison with best fails.
      const float floor = std::min(left, right);
      if (best > floor) {
        best = floor;
        found.mAttribute = shape->attribute;
        const Vec2 along(s.x1 - s.x2, s.y1 - s.y2);
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        // A unit vector from the second point to the first. A segment of no length would divide by
        // zero, so it counts as flat.
        found.mDirection = length > 0 ? Vec2(along.x / length, along.y / length) : Vec2(1, 0);
      }
    }
  }
}

void XEntity::floorFromDynamicTerrain(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>* motion,
                                      TerrainInfo& found) {
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(IEntityManager::getScreenCell(box.getCenter()), terrains);
  for (unsigned i = 0; i < terrains.size(); ++i) {
    // Each terrain works on a copy, so one that declines can't leave half an answer behind. The
    // copy starts from the result so far, which lets a terrain compare itself with what was found
    // before it.
    TerrainInfo answer = found;
    if (terrains[i]->getSpecialFloorInfo(box, motion, answer)) found = answer;
  }
}

void XEntity::mergeFloor(const tMath::tVector<float, 2>* motion, TerrainInfo* previous, const TerrainInfo& found,
                         TerrainInfo* result) {
  // Takes over three fields; the rest keep the defaults of a new record.
  TerrainInfo fresh;
  fresh.mAttribute = found.mAttribute;
  fresh.mFloorHeight = found.mFloorHeight;
  fresh.mDirection = found.mDirection;
  // Without a record or a motion there is nothing to compare, so the new floor is the answer and a
  // given record is left as it was.
  if (!previous || !motion) {
    if (result) *result = fresh;
    return;
  }
  // Both directions are turned to face along the motion; a pair that bends
  // up (their y adding below 0) takes the new floor.
  Vec2& before = previous->mDirection;
  // After the flips the old direction points against the horizontal motion and the new one along
  // it, so the sum of their y tells the bend. Moving right from flat ground, the old becomes (-1,
  // 0); a new (-0.8, 0.6) becomes (0.8, -0.6), and the sum -0.6 is a rise. The flip of the old one
  // is made in the caller's record and stays there even when the new floor is not taken. With no
  // horizontal motion nothing is flipped.
  if (motion->x > 0) {
    if (before.x > 0) before = Vec2(-before.x, -before.y);
    if (fresh.mDirection.x < 0) fresh.mDirection = Vec2(-fresh.mDirection.x, -fresh.mDirection.y);
  } else if (motion->x < 0) {
    if (before.x < 0) before = Vec2(-before.x, -before.y);
    if (fresh.mDirection.x > 0) fresh.mDirection = Vec2(-fresh.mDirection.x, -fresh.mDirection.y);
  }
  if (before.y + fresh.mDirection.y < 0) {
    *previous = fresh;
    if (result) *result = fresh;
    return;
  }
  // The bend is level or downward, so the previous record, height included, remains the answer;
  // flat after flat gives a sum of 0 and ends here.
  previous->mReserved[0] = previous->mReserved[1] = 0;
  previous->mReservedWord = 0;
  if (result) *result = *previous;
}

void XEntity::getFloorInfo(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                           TerrainInfo* previous, TerrainInfo* result) {
  // The order matters: dynamic terrains see the floor the terrain gave, and the merge needs the
  // final one. Both searches rely on a box with its minimum below its maximum.
  const Box query = normalised(box);
  TerrainInfo found = freshFloor();
  floorFromTerrain(query, layer, motion, found);
  floorFromDynamicTerrain(query, motion, found);
  mergeFloor(motion, previous, found, result);
}

void XEntity::getWallInfo(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>& motion,
                          TerrainInfo* info) {
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  const Box query = normalised(box);
  // One unit of margin on each side for the contact tests; the terrain lookup and the dynamic
  // terrains get the box without it.
  const Box q(query.min.x - 1.0f, query.min.y - 1.0f, query.max.x + 1.0f, query.max.y + 1.0f);
  const Vec2 wall(0, 1.0f);
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(query, layer, &motion, shapes);
  // The first shape or obstacle in contact ends the query, even at an edge.
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_Rectangle) continue;
    const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
    const int h = intervalRelation(r.x1, r.x2, q.min.x, q.max.x);
    const int v = intervalRelation(r.y1, r.y2, q.min.y, q.max.y);
    if (h == 0 || v == 0) continue;
    // With the margin, a gap under one unit is a wall. A box ending at x = 10 reaches to 11: a
    // rectangle starting at 11 just touches and leaves the direction alone, one starting at 10.5
    // sets it.
    if (info && overlapsInside(h)) info->mDirection = wall;
    return;
  }
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_LineSegment) continue;
    if (!tMath::tIntersectDetail2D<float>(q, segmentOf(*static_cast<const Terrain2D::LineSegment*>(shape)), nullptr,
                                          nullptr, nullptr, nullptr))
      continue;
    if (info) info->mDirection = wall;
    return;
  }
  const int cell = IEntityManager::getScreenCell(query.getCenter());
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(cell, layer, getDepth(), obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    const Box& b = obstacles[i];
    const int h = intervalRelation(b.min.x, b.max.x, q.min.x, q.max.x);
    const int v = intervalRelation(b.min.y, b.max.y, q.min.y, q.max.y);
    if (h == 0 || v == 0) continue;
    if (info && overlapsInside(h)) info->mDirection = wall;
    return;
  }
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(cell, terrains);
  for (unsigned i = 0; i < terrains.size(); ++i) {
    // Reached when no shape or obstacle was in contact. The loop doesn't stop at a hit, so a later
    // terrain starts from the direction of an earlier one and may replace it. Without an info a
    // local direction takes the answer.
    Vec2 direction = info ? info->mDirection : Vec2(1, 0);
    if (terrains[i]->getSpecialWallInfo(query, motion, direction) && info) info->mDirection = direction;
  }
}

bool XEntity::onGroundTest(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>* offset) {
  XBaseGameWorld* world = getWorld();
  if (!world) return false;
  Box q = normalised(box);
  // One unit of reach: a box with its bottom at 20 stands on a top at 21, but not on one at 21.5.
  q.max.y += 1.0f;
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(q, layer, nullptr, shapes);
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type == Terrain2D::eGST_Rectangle) {
      // A band one unit thick at the top.
      const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
      if (q.max.y >= r.y1 && q.min.y <= r.y1 + 1.0f && q.max.x >= r.x1 && q.min.x <= r.x2) return true;
    } else if (shape->type == Terrain2D::eGST_LineSegment) {
      const auto& s = *static_cast<const Terrain2D::LineSegment*>(shape);
      const Box bounds = ordered(s.x1, s.y1, s.x2, s.y2);
      // The corner test below treats the segment as an endless line, so its bounds must be checked
      // first.
      if (!closedOverlap(q, bounds)) continue;
      // The segment's line separates two opposite corners of the box.
      const float dx = s.x2 - s.x1, dy = s.y2 - s.y1;
      // s1 and s2 tell the side of the line a corner lies on. The corners are picked by the signs
      // of dx and dy so that first gives the largest value and second the smallest; the line meets
      // the box exactly when 0 lies between them. For (0, 0) to (10, 10) and a box of x 4..6 and y
      // 0..3 they are 60 and 10, so it misses.
      const Vec2 first(dy < 0 ? q.min.x : q.max.x, dx > 0 ? q.min.y : q.max.y);
      const Vec2 second(dy < 0 ? q.max.x : q.min.x, dx > 0 ? q.max.y : q.min.y);
      const float s1 = dy * (first.x - s.x1) - dx * (first.y - s.y1);
      const float s2 = dy * (second.x - s.x1) - dx * (second.y - s.y1);
      if ((s1 >= 0 && s2 <= 0) || (s1 <= 0 && s2 >= 0)) return true;
    }
  }
  // The cell comes from the box without the extra unit, which would shift the centre and could
  // pick a neighbouring cell.
  const int cell = IEntityManager::getScreenCell(normalised(box).getCenter());
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(cell, layer, getDepth(), obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    const Box& b = obstacles[i];
    if (q.max.y >= b.min.y && q.min.y <= b.min.y + 1.0f && q.max.x >= b.min.x && q.min.x <= b.max.x) return true;
  }
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(cell, terrains);
  // The first terrain that agrees ends the search. The offset goes no further than these calls, so
  // it is not written when terrain or an obstacle has already answered.
  for (unsigned i = 0; i < terrains.size(); ++i)
    if (terrains[i]->onSpecialGroudTest(q, offset)) return true;
  return false;
}

// Depth layers.

unsigned XEntity::getLayerCount() const {
  XBaseGameWorld* world = getWorld();
  // The 0 without a world makes the range checks on layers fail, which lets code behind them use
  // the world without a check of its own.
  return world ? static_cast<unsigned>(world->getTerrain().mLayerZValues.size()) : 0u;
}

int XEntity::getTerrainLayerSwitchable(int from, int to, const tMath::tAABB<float, 2>& box,
                                       const tMath::tVector<float, 2>& motion, LayerSwitchInfo* info) {
  LayerSwitchInfo reason = eLSI_NoLayer;
  XBaseGameWorld* world = getWorld();
  if (world && to >= 0 && static_cast<unsigned>(to) < getLayerCount()) {
    TerrainManager& terrain = world->getTerrain();
    // The from index is not range-checked here, so it must be a valid layer.
    const float here = terrain.getTerrainHeight(box, static_cast<unsigned>(from), motion);
    const float there = terrain.getTerrainHeight(box, static_cast<unsigned>(to), motion);
    // Tested first, as two missing floors would otherwise differ by 0 and pass for level ground.
    // Heights of 100 and 100.5 can be switched between; 100 and 101 are already a step.
    if (there == kNoFloor)
      reason = eLSI_NoTerrain;
    else if (std::fabs(here - there) < 1.0f)
      reason = eLSI_Switchable;
    else
      reason = eLSI_HeightStep;
  }
  if (info) *info = reason;
  return reason == eLSI_Switchable ? 1 : 0;
}

int XEntity::getEntityLayerSwitchable(int to, const tMath::tAABB<float, 2>&, const Collision2DInput& input,
                                      LayerSwitchInfo* info) {
  // A layer that does not exist has no depth to project obstacles to.
  if (to < 0 || static_cast<unsigned>(to) >= getLayerCount()) {
    if (info) *info = eLSI_NoLayer;
    return 0;
  }
  // The world exists here, since the layer count is 0 without one. Obstacles are judged where they
  // would appear from the target depth, not from the present one.
  const float targetDepth = getWorld()->getTerrain().getLegalLayerZValue(static_cast<unsigned>(to));
  const Box own = normalisedBox();
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(projectedCell(), static_cast<unsigned>(to), targetDepth, obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    if (collision_AABB_AABB(own, obstacles[i], input, nullptr)) {
      if (info) *info = eLSI_Blocked;
      return 0;
    }
  }
  // Leaves info unwritten on success; getLayerSwitchInfo relies on the terrain test that follows
  // to fill it.
  return 1;
}

// The first parameter is unused: the height is compared from the entity's own layer index.
// Obstacles are tested before terrain, so a blocked layer reports eLSI_Blocked even if it has no
// terrain, and the callers that skip layers without terrain stop at it.
int XEntity::getLayerSwitchInfo(int, int to, LayerSwitchInfo* info) {
  Collision2DInput input;
  input.mMotionA = getOffset();
  input.mTime = mFrameTime;
  if (!getEntityLayerSwitchable(to, normalisedBox(), input, info)) return 0;
  return getTerrainLayerSwitchable(mLayerIndex, to, normalisedBox(), input.mMotionA, info);
}

int XEntity::startLayerSwitch(unsigned to, eSwitchWay way, float amount) {
  XBaseGameWorld* world = getWorld();
  if (!world) return 0;
  // Starts from the switcher's current depth, so the movement begins where the entity is drawn
  // from and not at the nominal depth of its layer.
  const float from = mLayerSwitcher.getCurrent();
  const float target = world->getTerrain().getLegalLayerZValue(to);
  // A start the switcher refuses (no speed, a negative time) would leave the
  // layer index on a layer the depth never reaches.
  if (way == eSwitchByTime && !mLayerSwitcher.switchLayerByTime(from, target, amount)) return 0;
  if (way == eSwitchByVelocity && !mLayerSwitcher.switchLayerByVelocity(from, target, amount)) return 0;
  // The index changes at once while the depth follows over the coming updates, so layer tests use
  // the new layer from here on.
  mLayerIndex = static_cast<int>(to);
  return 1;
}

int XEntity::switchToLayer(unsigned from, unsigned to, eSwitchWay way, float amount, int direct) {
  // A running switch is not interrupted, and a switch to the same layer counts as not started.
  if (mLayerSwitcher.isSwitching() || from == to) return 0;
  if (!getLayerSwitchInfo(static_cast<int>(from), static_cast<int>(to), nullptr)) return 0;
  if (!direct) {
    // Layers without terrain may be crossed, steps and obstacles not.
    const int step = to > from ? 1 : -1;
    // The target has passed already, so this checks the layers strictly between: from 1 to 4 it
    // tests 2 and 3. The signed, wider counter lets the walk go down as well as up.
    for (long long k = static_cast<long long>(from) + step; k != static_cast<long long>(to); k += step) {
      LayerSwitchInfo reason = eLSI_Switchable;
      if (!getLayerSwitchInfo(static_cast<int>(from), static_cast<int>(k), &reason) && reason != eLSI_NoTerrain)
        return 0;
    }
  }
  return startLayerSwitch(to, way, amount);
}

int XEntity::switchToPreLayer(unsigned layer, eSwitchWay way, float amount) {
  if (mLayerSwitcher.isSwitching()) return 0;
  const long long count = getLayerCount();
  long long k = static_cast<long long>(layer) + 1;
  if (k >= count) return 0;
  LayerSwitchInfo reason = eLSI_Switchable;
  // A failed test fills in the reason, so it is current at the check inside. From layer 0, a layer
  // 1 without terrain is skipped and 2 is tried; a step or an obstacle at 1 ends the search.
  while (!getLayerSwitchInfo(static_cast<int>(layer), static_cast<int>(k), &reason)) {
    if (reason != eLSI_NoTerrain || ++k >= count) return 0;
  }
  return startLayerSwitch(static_cast<unsigned>(k), way, amount);
}

int XEntity::switchToBackLayer(unsigned layer, eSwitchWay way, float amount) {
  if (mLayerSwitcher.isSwitching()) return 0;
  // Signed, so that stepping below layer 0 gives -1 and ends the search instead of wrapping to a
  // huge index.
  long long k = static_cast<long long>(layer) - 1;
  if (k < 0) return 0;
  LayerSwitchInfo reason = eLSI_Switchable;
  while (!getLayerSwitchInfo(static_cast<int>(layer), static_cast<int>(k), &reason)) {
    if (reason != eLSI_NoTerrain || --k < 0) return 0;
  }
  return startLayerSwitch(static_cast<unsigned>(k), way, amount);
}

// Obstacles.

bool XEntity::detectBlockCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) {
  XBaseGameWorld* world = getWorld();
  if (!data || !world || !world->getEntityManager()) return false;
  // Starts from the corrections already in the data, so a caller can chain passes on the same
  // record; new corrections are added to them.
  Box moved =
      shifted(ordered(box.min.x, box.min.y, box.max.x, box.max.y), Vec2(data->mCorrectionX, data->mCorrectionY));
  const int cell = projectedCell();
  if (cell < 0) return false;
  XSimpleArray<XObjectID, 200> ids;
  blockObjectsIn(cell, ids);
  const Vec2 offset = viewOffset();
  bool hit = false;
  for (unsigned i = 0; i < ids.size(); ++i) {
    // An obstacle by its class; looked up again, as a handler of an earlier
    // contact may have removed it.
    const XEntity* other = static_cast<const BlockObject*>(XObjectPool::lookUp(ids[i], true));
    // Ids, not pointers, are kept across the loop for this reason; an obstacle gone by now is
    // passed over.
    if (!other) continue;
    Collision2DInput input;
    input.mMotionA = getOffset();
    input.mMotionB = other->getOffset();
    input.mTime = mFrameTime;
    const anim2d::AnimBox& current = other->getCurrentBox();
    Box theirs = ordered(current.mMinX, current.mMinY, current.mMaxX, current.mMaxY);
    Box ours = moved;
    if (!other->isKindOfByTypeInfo(&AllLayerBlockObject::mTypeInfo)) {
      // Ordinary obstacles are compared in plain box coordinates, with no projection, once the
      // layer rule admits them.
      if (!isEntityCollisionNeedDetect(other, nullptr)) continue;
    } else {
      // Both on the screen: an all-layer obstacle blocks every layer.
      if (mLayerSwitcher.isSwitching()) {
        // During a switch the depth changes too, which moves the entity on the screen; this part
        // must join the sweep. A velocity of 60 over 0.05 seconds is a depth change of 3, times
        // the offset per unit.
        const float dz = mLayerSwitcher.getVelocity() * mFrameTime;
        input.mMotionA = Vec2(input.mMotionA.x + dz * offset.x, input.mMotionA.y + dz * offset.y);
      }
      theirs = shifted(theirs, Vec2(other->getDepth() * offset.x, other->getDepth() * offset.y));
      ours = shifted(ours, Vec2(getDepth() * offset.x, getDepth() * offset.y));
    }
    Collision2DOutput output;
    if (!collision_AABB_AABB(ours, theirs, input, &output)) continue;
    Vec2 backOff = output.mBackOffA;
    const Vec2 theirBackOff = output.mBackOffB;
    // Both boxes are taken back to the moment of contact before the remaining penetration is
    // measured.
    ours = shifted(ours, Vec2(-backOff.x, -backOff.y));
    theirs = shifted(theirs, Vec2(-theirBackOff.x, -theirBackOff.y));
    // Still inside at the moment of contact: out along the shallower axis.
    const BoxPenetration contact = boxPenetration(ours, theirs);
    // Dropping the deeper axis keeps the push short; on a tie the horizontal one is used. With a
    // back-off of (3, 0), h = 0.5 and v = 2, v is dropped and the back-off becomes (2.5, 0), so
    // the box and the correction move by -2.5 in x.
    if (contact.horizontal && contact.vertical) {
      float h = contact.h, v = contact.v;
      if (std::fabs(h) > std::fabs(v))
        h = 0;
      else
        v = 0;
      backOff = Vec2(backOff.x - h, backOff.y - v);
    }
    // The next obstacle is tested against the box already moved clear, so the result depends on
    // the order of the list.
    moved = shifted(moved, Vec2(-backOff.x, -backOff.y));
    data->mCorrectionX -= backOff.x;
    data->mCorrectionY -= backOff.y;
    data->mObjectHit = ids[i];
    // Handed at once to the world's handlers, not posted.
    XGameMsg msg;
    msg.mType = XGM_CollisionDetected;
    msg.mSender = getObjID();
    msg.mReceiver = ids[i];
    // A handler must read the payload in this order: the obstacle's own back-off x and y, then the
    // id of this entity.
    msg.write(theirBackOff.x);
    msg.write(theirBackOff.y);
    msg.write(getObjID());
    world->publishMessage(msg);
    hit = true;
  }
  return hit;
}
