/*
 * Computes with rectangles whose right and bottom edges are exclusive, mostly changing the first
 * argument in place. Align runs one helper for each axis, and ClipCopy is built from Offset and
 * Intersect.
 */
#include "framework/ui/URect.h"

#include <algorithm>

namespace URect {

void Union(SRect& r, const SRect& o)
{
    if (o.IsEmpty())
        return;
    // Taking min and max with an empty rectangle would stretch the result: zero joined with {10,
    // 10, 20, 20} must not give {0, 0, 20, 20}.
    if (r.IsEmpty()) {
        r = o;
        return;
    }
    r.left = std::min(r.left, o.left);
    r.top = std::min(r.top, o.top);
    r.right = std::max(r.right, o.right);
    r.bottom = std::max(r.bottom, o.bottom);
}

// Rectangles that only touch, such as 0..10 and 10..20, do not intersect.
bool Intersects(const SRect& r, const SRect& o)
{
    return std::max(r.left, o.left) < std::min(r.right, o.right) && std::max(r.top, o.top) < std::min(r.bottom, o.bottom);
}

bool Intersect(const SRect& r, const SRect& o, SRect& out)
{
    // Built in a local, so out may be the same object as an input, as in ClipCopy.
    SRect i{std::max(r.left, o.left), std::max(r.top, o.top), std::min(r.right, o.right), std::min(r.bottom, o.bottom)};
    if (i.IsEmpty()) {
        out = kZeroRect;
        return false;
    }
    out = i;
    return true;
}

void Pin(SRect& r, const SRect& b)
{
    // The order matters only when lo > hi: with lo 10 and hi 5, a value of 7 becomes 10 if low
    // goes first, else 5.
    auto clamp = [](Int32& v, Int32 lo, Int32 hi, bool lowFirst) {
        if (lowFirst) {
            if (v < lo)
                v = lo;
            else if (v > hi)
                v = hi;
        } else {
            if (v > hi)
                v = hi;
            else if (v < lo)
                v = lo;
        }
    };
    clamp(r.top, b.top, b.bottom, true);
    clamp(r.left, b.left, b.right, true);
    clamp(r.bottom, b.top, b.bottom, false);
    clamp(r.right, b.left, b.right, false);
}

void CenterH(SRect& r, const SRect& c)
{
    const Int32 w = r.Width();
    // The sum is 64-bit to avoid overflow. Width 31 within 0..100 gives 34..65.
    r.left = Int32((Int64(c.left) + c.right - w) / 2);
    r.right = r.left + w;
}

void CenterV(SRect& r, const SRect& c)
{
    const Int32 h = r.Height();
    r.top = Int32((Int64(c.top) + c.bottom - h) / 2);
    r.bottom = r.top + h;
}

void Center(SRect& r, const SRect& c)
{
    CenterH(r, c);
    CenterV(r, c);
}

void MoveTo(SRect& r, Int32 x, Int32 y)
{
    // The far edges go first because they need the old left and top.
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
}

void Offset(SRect& r, Int32 dx, Int32 dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// Negative amounts grow the rectangle. Too large ones cross the edges: 0..10 inset by 6 is 6..4,
// which counts as empty.
void Inset(SRect& r, Int32 dx, Int32 dy)
{
    r.left += dx;
    r.right -= dx;
    r.top += dy;
    r.bottom -= dy;
}

bool ContainsPoint(const SRect& r, const SPoint& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

namespace {

// One axis of Align: lo and hi are this rectangle's edges.
void AlignAxis(Int32& lo, Int32& hi, Int32 cLo, Int32 cHi, bool toLow, bool toHigh, bool center, bool inside)
{
    const Int32 size = hi - lo;
    // With several flags set, low wins over high, then centre, then inside.
    if (toLow) {
        lo = cLo;
    } else if (toHigh) {
        lo = cHi - size;
    } else if (center) {
        lo = Int32((Int64(cLo) + cHi - size) / 2);
    } else if (inside) {
        if (lo < cLo) {
            lo = cLo;
        } else if (hi > cHi) {
            lo = cHi - size;
            // A rectangle larger than its container keeps its low edge inside and sticks out at
            // the high one.
            if (lo < cLo)
                lo = cLo;
        }
    }
    hi = lo + size;
}

} // namespace

void Align(SRect& r, Uint16 f, const SRect& c)
{
    AlignAxis(r.left, r.right, c.left, c.right, f & kAlignLeft, f & kAlignRight, f & kAlignCenterH, f & kAlignInsideH);
    AlignAxis(r.top, r.bottom, c.top, c.bottom, f & kAlignTop, f & kAlignBottom, f & kAlignCenterV, f & kAlignInsideV);
}

bool ClipCopy(const SRect& dstBounds, const SRect& srcBounds, SPoint* dst, SPoint* src, Int32* w, Int32* h)
{
    // Source coordinates plus this offset are destination coordinates, where all clipping is done.
    // A 20-wide copy from x 0 to x -5, with bounds starting at 0, becomes 15 wide from x 5 to x 0.
    const Int32 dx = dst->x - src->x, dy = dst->y - src->y;
    SRect s{src->x, src->y, src->x + *w, src->y + *h};
    SRect sb = srcBounds;
    Offset(s, dx, dy);
    Offset(sb, dx, dy);
    SRect r;
    // On false the caller's points and size are left unchanged.
    if (!Intersect(s, sb, r) || !Intersect(r, {dst->x, dst->y, dst->x + *w, dst->y + *h}, r) ||
        !Intersect(r, dstBounds, r))
        return false;
    dst->x = r.left;
    dst->y = r.top;
    src->x = r.left - dx;
    src->y = r.top - dy;
    *w = r.Width();
    *h = r.Height();
    return true;
}

} // namespace URect
