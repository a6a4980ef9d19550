/*
 * Copies, fills and frees the single heap block behind a collision shape. Both SetData overloads
 * go through Set, and Release is the one place that frees the block, so pointer, size and type are
 * reset together.
 */
#include "IStage/Elements/CollisionData.h"

#include <cstring>

#include "Xui/Core/XuiMemory.h"

namespace IStage {

// The member initializers have already made the record empty, so the Release inside the assignment
// finds no block.
CollisionData::CollisionData(CollisionData const& other) { *this = other; }

CollisionData& CollisionData::operator=(CollisionData const& other) {
  // Without this check, self-assignment would free the block it is about to copy.
  if (this == &other) return *this;
  Release();
  if (!other.m_pData || other.m_nSize == 0) return *this;
  void* block = XuiAllocFunc(other.m_nSize);
  if (!block) return *this;
  std::memcpy(block, other.m_pData, other.m_nSize);
  m_pData = block;
  m_nSize = other.m_nSize;
  m_eType = other.m_eType;
  return *this;
}

CollisionData::~CollisionData() { Release(); }

void CollisionData::Release() {
  if (m_pData) XuiFree(m_pData);
  m_pData = nullptr;
  m_nSize = 0;
  m_eType = eCollisionNone;
}

int CollisionData::Set(CollisionDataType type, float const values[4]) {
  void* block = XuiAllocFunc(kShapeSize);
  if (!block) return 0;
  std::memcpy(block, values, kShapeSize);
  // The old block goes only after the new one is filled, so a failed allocation loses nothing.
  Release();
  m_pData = block;
  m_nSize = kShapeSize;
  m_eType = type;
  return 1;
}

int CollisionData::SetData(tMath::tAABB<float, 2> const& box) {
  float const values[4] = {box.min.x, box.min.y, box.max.x, box.max.y};
  return Set(eCollisionAABB, values);
}

int CollisionData::SetData(tMath::tLineSeg2<float> const& segment) {
  float const values[4] = {segment.p0.x, segment.p0.y, segment.p1.x, segment.p1.y};
  return Set(eCollisionLineSeg, values);
}

void CollisionData::Floats(float out[4]) const {
  if (m_pData && m_nSize == kShapeSize) {
    std::memcpy(out, m_pData, kShapeSize);
  } else {
    out[0] = out[1] = out[2] = out[3] = 0;
  }
}

}  // namespace IStage
