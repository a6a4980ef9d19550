#pragma once
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"

// The trigger boxes of a moving catch item: entering one of them changes the
// item's action, each box with its own chance.
class AutoActionChange {
 public:
  typedef tMath::tVector<float, 3> Vec3;

  struct AutoActionData {
    // Corners as configured, in any order; normalised when tested.
    Vec3 mMin;
    Vec3 mMax;
    float rate = 0;
    std::string mAction;
  };

  // The action of the first box that the judge box (corner p, size w x h)
  // enters by moving d this frame, or null. Every box visited draws one
  // random number against its rate.
  char const* ChangeCheck(Vec3 const& p, Vec3 const& d, float w, float h) const;
  void SetActionChange(std::vector<AutoActionData> const& list) { mList = list; }
  void AddActionChange(Vec3 const& min, Vec3 const& max, char const* name, float rate);
  // Strictly inside on x and y, corners as stored.
  static bool CheckInBox(Vec3 const& point, AutoActionData const& box);

  std::vector<AutoActionData> const& List() const { return mList; }

 private:
  std::vector<AutoActionData> mList;
};
