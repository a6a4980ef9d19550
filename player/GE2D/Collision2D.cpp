#include "GE2D/Collision2D.h"

#include <cfloat>
#include <cmath>

#include "Base/Math/float/ttyper.h"

namespace {

using Vec2 = tMath::tVector<float, 2>;

// One tested axis: the unit direction, the sum of the half extents along it
// and the distance between the centres at the end of the step.
struct Axis {
    Vec2 dir;
    float r;
    float d;
};

float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

Vec2 HalfExtents(const tMath::tAABB<float, 2>& box)
{
    return Vec2((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f);
}

// The shapes are apart on the axis when both the start and the end of the
// step lie outside the overlap band, on the same side.
bool Separated(const Axis& axis, const Vec2& relative)
{
    float const d1 = axis.d;
    float const d0 = axis.d - Dot(relative, axis.dir);
    return (axis.r <= d0 && axis.r <= d1) || (d0 <= -axis.r && d1 <= -axis.r);
}

bool Sweep(const Axis* axes, int count, const Collision2DInput& input, Collision2DOutput* output)
{
    if (input.mTime == 0) return false;
    Vec2 const relative(input.mMotionB.x - input.mMotionA.x, input.mMotionB.y - input.mMotionA.y);
    for (int i = 0; i < count; ++i)
        if (Separated(axes[i], relative)) return false;
    if (!output) return true;

    Vec2 const rate = relative / input.mTime;
    float time = FLT_MAX;
    for (int i = 0; i < count; ++i) {
        float const v = Dot(rate, axes[i].dir);
        float t;
        if (v > 0)
            t = (axes[i].d + axes[i].r) / v;
        else if (v < 0)
            t = (axes[i].d - axes[i].r) / v;
        else
            continue;
        if (t > 0 && t < time) time = t;
    }
    if (time > 0 && time <= input.mTime) {
        time += ttyper<float>::Epsilon;
        float const share = time / input.mTime;
        output->mBackOffA = Vec2(input.mMotionA.x * share, input.mMotionA.y * share);
        output->mBackOffB = Vec2(input.mMotionB.x * share, input.mMotionB.y * share);
        output->mTime = time;
    } else {
        output->mBackOffA = Vec2();
        output->mBackOffB = Vec2();
        output->mTime = 0;
    }
    return true;
}

} // namespace

bool collision_AABB_AABB(const tMath::tAABB<float, 2>& a, const tMath::tAABB<float, 2>& b,
                         const Collision2DInput& input, Collision2DOutput* output)
{
    Vec2 const ca = a.getCenter(), cb = b.getCenter();
    Vec2 const ha = HalfExtents(a), hb = HalfExtents(b);
    Axis const axes[2] = {{Vec2(1, 0), ha.x + hb.x, cb.x - ca.x}, {Vec2(0, 1), ha.y + hb.y, cb.y - ca.y}};
    return Sweep(axes, 2, input, output);
}

bool collision_AABB_Line(const tMath::tAABB<float, 2>& a, const tMath::tLineSeg2<float>& b,
                         const Collision2DInput& input, Collision2DOutput* output)
{
    Vec2 const ca = a.getCenter();
    Vec2 const cb((b.p0.x + b.p1.x) * 0.5f, (b.p0.y + b.p1.y) * 0.5f);
    Vec2 const ha = HalfExtents(a);
    Vec2 const hb(std::fabs(b.p1.x - b.p0.x) * 0.5f, std::fabs(b.p1.y - b.p0.y) * 0.5f);
    Axis axes[3] = {{Vec2(1, 0), ha.x + hb.x, cb.x - ca.x}, {Vec2(0, 1), ha.y + hb.y, cb.y - ca.y}, {}};
    int count = 2;
    // A segment of zero length has no normal; the test rests on x and y.
    float const length = std::sqrt((b.p1.y - b.p0.y) * (b.p1.y - b.p0.y) + (b.p1.x - b.p0.x) * (b.p1.x - b.p0.x));
    if (length > 0) {
        Vec2 const n((b.p1.y - b.p0.y) / length, -(b.p1.x - b.p0.x) / length);
        float const w = a.max.x - a.min.x, h = a.max.y - a.min.y;
        float const r = std::fmax(std::fabs(n.x * w + n.y * h), std::fabs(n.x * w - n.y * h)) * 0.5f;
        axes[count++] = {n, r, Dot(Vec2(cb.x - ca.x, cb.y - ca.y), n)};
    }
    return Sweep(axes, count, input, output);
}
