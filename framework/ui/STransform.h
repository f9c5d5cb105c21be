// A small 2-D transform of doubles, and the outline of a thick line built
// with it. Points are row vectors (x, y, 1) multiplied by the matrix.
#pragma once

#include "framework/ui/URect.h"

struct SRealPoint {
    double x = 0, y = 0;
};

struct STransform {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    void SetIdentity();
    // Multiplies on the right by a rotation of angle radians.
    void Rotate(double angle);
    void MapPoints(SRealPoint* points, Uint32 count) const;
};

namespace UGraphics {
    // The four corners of a band of the given width along p1 -> p2.
    void GetThickLinePolygon(const SPoint& p1, const SPoint& p2, Uint32 width, SPoint out[4]);
}
