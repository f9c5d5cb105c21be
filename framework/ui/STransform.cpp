/*
 * Applies rotations to points and uses them to outline thick lines. GetThickLinePolygon handles
 * upright and level lines directly; for others it lays the band along the x axis, rotates it about
 * the origin and shifts it to p1.
 */
#include "framework/ui/STransform.h"

#include <cmath>

void STransform::SetIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1 : 0;
}

void STransform::Rotate(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 3; ++i) {
        const double x = m[i][0], y = m[i][1];
        m[i][0] = x * c - y * s;
        m[i][1] = x * s + y * c;
    }
}

void STransform::MapPoints(SRealPoint* pts, Uint32 count) const
{
    for (Uint32 i = 0; i < count; ++i) {
        // Both coordinates are saved first, since the new x would otherwise spoil y.
        const double x = pts[i].x, y = pts[i].y;
        pts[i].x = x * m[0][0] + y * m[1][0] + m[2][0];
        pts[i].y = x * m[0][1] + y * m[1][1] + m[2][1];
    }
}

namespace UGraphics {

namespace {

Int32 RoundAway(double v)
{
    return Int32(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

void GetThickLinePolygon(const SPoint& p1, const SPoint& p2, Uint32 width, SPoint out[4])
{
    // An odd width puts its extra unit on one side: 3 splits into 1 and 2.
    const Int32 half = Int32(width / 2), up = half + Int32(width % 2);
    const Int64 dx = Int64(p2.x) - p1.x, dy = Int64(p2.y) - p1.y;
    // Also catches equal points and keeps the slope below from dividing by zero.
    if (dx == 0) {
        out[0] = {p1.x - half, p1.y};
        out[1] = {p1.x + up, p1.y};
        out[2] = {p1.x + up, p2.y};
        out[3] = {p1.x - half, p2.y};
        return;
    }
    if (dy == 0) {
        out[0] = {p1.x, p1.y - half};
        out[1] = {p2.x, p1.y - half};
        out[2] = {p2.x, p1.y + up};
        out[3] = {p1.x, p1.y + up};
        return;
    }
    const double len = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
    double angle = std::atan(double(dy) / double(dx));
    // The arctangent covers only the right half-plane, so leftward lines need half a turn more.
    if (dx < 0)
        angle += M_PI;
    SRealPoint local[4] = {{len, double(up)}, {0, double(up)}, {0, double(-half)}, {len, double(-half)}};
    STransform t;
    t.SetIdentity();
    t.Rotate(angle);
    t.MapPoints(local, 4);
    for (int i = 0; i < 4; ++i)
        out[i] = {RoundAway(local[i].x) + p1.x, RoundAway(local[i].y) + p1.y};
}

} // namespace UGraphics
