#pragma once
#include <cstdint>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tLineSeg2.h"

namespace IStage {

enum CollisionDataType : std::int32_t {
  eCollisionNone = -1,
  eCollisionAABB = 0,
  eCollisionLineSeg = 2,
};

// One collision shape of a page: a box (min x, min y, max x, max y) or a
// segment (start x, start y, end x, end y) in scene coordinates, held in a
// 16-byte block of the framework's allocator.
struct CollisionData {
  static constexpr std::uint32_t kShapeSize = 16;

  CollisionDataType m_eType = eCollisionNone;
  std::uint32_t m_nSize = 0;
  void* m_pData = nullptr;

  CollisionData() = default;
  // A source without data, or a failed allocation, gives an empty record.
  CollisionData(CollisionData const& other);
  CollisionData& operator=(CollisionData const& other);
  ~CollisionData();

  // 1, or 0 with the record unchanged when the block cannot be allocated.
  int SetData(tMath::tAABB<float, 2> const& box);
  int SetData(tMath::tLineSeg2<float> const& segment);

  // The four floats; all zeros when the data is not a 16-byte shape.
  void Floats(float out[4]) const;

 private:
  int Set(CollisionDataType type, float const values[4]);
  void Release();
};

}  // namespace IStage
