/*
 * Blends two unit quaternions with weights taken from the angle between them; the dot product is
 * used directly as its cosine.
 */
#include "Xui/Core/tQuaternionSlerp.h"

#include "Base/Math/float/tMath.h"

namespace tMath {

template <>
tVector<float, 4> tQuaternionSlerp<float>(tVector<float, 4> const& a, tVector<float, 4> const& b, float t) {
  tVector<float, 4> to = b;
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation, so flipping b picks the shorter way
  // round.
  if (d < 0.0f) {
    d = -d;
    to = tVector<float, 4>(-b.x, -b.y, -b.z, -b.w);
  }
  float wa = 1.0f - t;
  float wb = t;
  // Near d = 1 the sine approaches zero and the division below would blow up, so the linear
  // weights stay.
  if (1.0f - d > 0.000001f) {
    float const theta = tACos<float>(d);
    float const s = 1.0f / tSin<float>(theta);
    float const ta = (1.0f - t) * theta;
    float const tb = t * theta;
    wa = tSin<float>(ta) * s;
    wb = tSin<float>(tb) * s;
  }
  return tVector<float, 4>(wa * a.x + wb * to.x, wa * a.y + wb * to.y, wa * a.z + wb * to.z, wa * a.w + wb * to.w);
}

}  // namespace tMath
