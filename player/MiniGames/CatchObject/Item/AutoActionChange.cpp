/*
 * Finds the trigger box that a moving item enters during one frame and names the action tied to
 * it. ChangeCheck compares the item's box now with the box one step on, going through the list in
 * order, so earlier entries win.
 */
#include "MiniGames/CatchObject/Item/AutoActionChange.h"

#include <algorithm>

#include "Base/Math/float/tMath.h"

namespace {

struct Box {
  AutoActionChange::Vec3 lo, hi;
};

Box Normalised(AutoActionChange::Vec3 const& a, AutoActionChange::Vec3 const& b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
          {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

// Closed intervals: boxes that only touch overlap.
bool Overlap(Box const& a, Box const& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
         b.lo.z <= a.hi.z;
}

}  // namespace

char const* AutoActionChange::ChangeCheck(Vec3 const& p, Vec3 const& d, float w, float h) const {
  // The far corner has z 0, so the box's depth runs from p.z to 0.
  Box const now = Normalised(p, Vec3(p.x + w, p.y + h, 0));
  Box const next{{now.lo.x + d.x, now.lo.y + d.y, now.lo.z + d.z}, {now.hi.x + d.x, now.hi.y + d.y, now.hi.z + d.z}};
  for (AutoActionData const& entry : mList) {
    float const r = static_cast<float>(tMath::iRandom()) / 32767.0f;
    // An entry that loses its draw is skipped for this frame, even if the item enters its box now.
    if (!(entry.rate > r)) continue;
    Box const box = Normalised(entry.mMin, entry.mMax);
    // Being inside already is not entering. On x, an item over 0 to 10 moving by 5 enters a box
    // over 12 to 20, as 5 to 15 overlaps it.
    if (Overlap(now, box)) continue;
    // Points into mList, so it is good only until the list changes.
    if (Overlap(next, box)) return entry.mAction.c_str();
  }
  return nullptr;
}

void AutoActionChange::AddActionChange(Vec3 const& min, Vec3 const& max, char const* name, float rate) {
  AutoActionData entry;
  entry.mMin = min;
  entry.mMax = max;
  entry.rate = rate;
  entry.mAction = name ? name : "";
  mList.push_back(entry);
}

bool AutoActionChange::CheckInBox(Vec3 const& point, AutoActionData const& box) {
  return box.mMin.x < point.x && point.x < box.mMax.x && box.mMin.y < point.y && point.y < box.mMax.y;
}
