/*
 * Turns the animated child's movement into steps for the hot point and one final move of the host.
 * Initial has to come first, and Start before the Updates and the End of a jump. With the child at
 * 10, 14 and 20, two Updates add 4 and 6 to the point and End moves the host by 10.
 */
#include "MiniGames/CatchObject/Item/FixHotPoint.h"

#include "Xui/XuiElementFunctions.h"

FixHotPoint::Vec3 FixHotPoint::PositionOf(_XUIOBJ* element) {
  float p[3] = {0, 0, 0};
  if (element) XuiElementGetPosition(element, p);
  return Vec3(p[0], p[1], p[2]);
}

void FixHotPoint::Initial(_XUIOBJ* moving, _XUIOBJ* host, Vec3* hotPoint) {
  mMoving = moving;
  mHost = host;
  mHotPoint = hotPoint;
}

void FixHotPoint::Start() { mStart = mLast = PositionOf(mMoving); }

void FixHotPoint::Update() {
  // Without a moving element (an item without a visual) the point stays.
  if (!mMoving || !mHotPoint) return;
  Vec3 const p = PositionOf(mMoving);
  mHotPoint->x += p.x - mLast.x;
  mHotPoint->y += p.y - mLast.y;
  mHotPoint->z += p.z - mLast.z;
  mLast = p;
}

void FixHotPoint::End() {
  if (!mMoving || !mHost) return;
  Vec3 const p = PositionOf(mMoving);
  Vec3 const host = PositionOf(mHost);
  float const moved[3] = {host.x + p.x - mStart.x, host.y + p.y - mStart.y, host.z + p.z - mStart.z};
  XuiElementSetPosition(mHost, moved);
}
