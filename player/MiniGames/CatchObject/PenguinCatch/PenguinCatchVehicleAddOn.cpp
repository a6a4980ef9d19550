/*
 * Tests item boxes against areas fixed to the vehicle's hot point. Initial stores the pointer and
 * copies the configured offsets; the areas are worked out from the current hot point at each test,
 * so they move with the boat. The two walls and the floor form a U that is open at the top, where
 * an item can reach the inside without touching them.
 */
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchVehicleAddOn.h"

#include <algorithm>

#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"

typedef PenguinCatchVehicleAddOn::Vec3 Vec3;
typedef PenguinCatchVehicleAddOn::Box Box;

namespace {
Vec3 Plus(Vec3 const& a, Vec3 const& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
}  // namespace

void PenguinCatchVehicleAddOn::Initial(Vec3* hotPoint) {
  mHotPoint = hotPoint;
  CatchObjectParamGame const& game = CatchObjectParamReader::Get().mGame;
  mGetInA = game.mCheckGetInAA;
  mGetInB = game.mCheckGetInBB;
  mCatchedA = game.mCheckGetCatchedAA;
  mCatchedB = game.mCheckGetCatchedBB;
  mNoCatchA = game.mCheckNoCatchAA;
  mNoCatchB = game.mCheckNoCatchBB;
  mBorder = game.mBorder;
}

Box PenguinCatchVehicleAddOn::Span(Vec3 const& a, Vec3 const& b) {
  return Box{Vec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
             Vec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))};
}

bool PenguinCatchVehicleAddOn::Overlap(Box const& one, Box const& other) {
  // Touching counts as overlap: a box ending at x 100 meets one that starts at 100. The walls rely
  // on this, as they have no depth in z.
  return !(one.max.x < other.min.x || other.max.x < one.min.x || one.max.y < other.min.y || other.max.y < one.min.y ||
           one.max.z < other.min.z || other.max.z < one.min.z);
}

Box PenguinCatchVehicleAddOn::GetCheckInBox() const { return Span(Plus(Hot(), mGetInA), Plus(Hot(), mGetInB)); }

Box PenguinCatchVehicleAddOn::GetCheckNoCatchBox() const {
  return Span(Plus(Hot(), mNoCatchA), Plus(Hot(), mNoCatchB));
}

Box PenguinCatchVehicleAddOn::GetCheckCatchedLeftBox() const {
  Vec3 const h = Hot();
  // The strip lies outside the inner edge: hot point 300, offset -50 and border 10 give x 240 to
  // 250. It runs on below the floor's upper edge by the border.
  return Span(Vec3(h.x + mCatchedA.x - mBorder, h.y + mCatchedA.y, h.z),
              Vec3(h.x + mCatchedA.x, h.y + mCatchedB.y + mBorder, h.z));
}

Box PenguinCatchVehicleAddOn::GetCheckCatchedRightBox() const {
  Vec3 const h = Hot();
  return Span(Vec3(h.x + mCatchedB.x, h.y + mCatchedA.y, h.z),
              Vec3(h.x + mCatchedB.x + mBorder, h.y + mCatchedB.y + mBorder, h.z));
}

Box PenguinCatchVehicleAddOn::GetCheckCatchedDownBox() const {
  Vec3 const h = Hot();
  // Widened by the border on both sides so that the corners under the walls are closed too.
  return Span(Vec3(h.x + mCatchedA.x - mBorder, h.y + mCatchedB.y, h.z),
              Vec3(h.x + mCatchedB.x + mBorder, h.y + mCatchedB.y + mBorder, h.z));
}

bool PenguinCatchVehicleAddOn::CheckGetIn(Vec3 const& a, Vec3 const& b) const {
  return Overlap(Span(a, b), GetCheckInBox());
}

bool PenguinCatchVehicleAddOn::CheckGetCatched(Vec3 const& a, Vec3 const& b) const {
  Box const item = Span(a, b);
  return Overlap(item, GetCheckCatchedLeftBox()) || Overlap(item, GetCheckCatchedDownBox()) ||
         Overlap(item, GetCheckCatchedRightBox());
}

bool PenguinCatchVehicleAddOn::CheckNoCatch(Vec3 const& a, Vec3 const& b) const {
  return Overlap(Span(a, b), GetCheckNoCatchBox());
}
