#pragma once
#include "Base/Math/float/tVector.h"

struct _XUIOBJ;

// Keeps a hot point on an animated child while the child's animation moves
// it (a jump), and at the end moves the host by what the child travelled.
class FixHotPoint {
 public:
  typedef tMath::tVector<float, 3> Vec3;

  void Initial(_XUIOBJ* moving, _XUIOBJ* host, Vec3* hotPoint);
  void Start();
  void Update();
  void End();

 private:
  static Vec3 PositionOf(_XUIOBJ* element);

  _XUIOBJ* mMoving = nullptr;
  _XUIOBJ* mHost = nullptr;
  Vec3* mHotPoint = nullptr;
  Vec3 mStart;
  Vec3 mLast;
};
