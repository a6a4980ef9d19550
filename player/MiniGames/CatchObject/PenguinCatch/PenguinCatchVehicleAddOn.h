#pragma once
#include "Base/Math/float/tVector.h"

// The penguin game's boxes around its vehicle, offsets from the vehicle's
// hot point so that they move with it: the opening an item must come in
// through, the vehicle's two walls and floor (each "Border" thick) that
// catch it from inside, and the zone whose touch misses it. Boxes overlap
// when they touch.
class PenguinCatchVehicleAddOn {
 public:
  typedef tMath::tVector<float, 3> Vec3;
  struct Box {
    Vec3 min;
    Vec3 max;
  };

  void Initial(Vec3* hotPoint);

  Box GetCheckInBox() const;
  Box GetCheckNoCatchBox() const;
  Box GetCheckCatchedLeftBox() const;
  Box GetCheckCatchedRightBox() const;
  Box GetCheckCatchedDownBox() const;
  bool CheckGetIn(Vec3 const& a, Vec3 const& b) const;
  bool CheckGetCatched(Vec3 const& a, Vec3 const& b) const;
  bool CheckNoCatch(Vec3 const& a, Vec3 const& b) const;

  static Box Span(Vec3 const& a, Vec3 const& b);
  static bool Overlap(Box const& one, Box const& other);

  Vec3 mGetInA, mGetInB;
  Vec3 mCatchedA, mCatchedB;
  Vec3 mNoCatchA, mNoCatchB;
  float mBorder = 0;
  Vec3* mHotPoint = nullptr;

 private:
  Vec3 Hot() const { return mHotPoint ? *mHotPoint : Vec3(); }
};
