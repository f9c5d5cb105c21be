// Rectangles and points of the drawing layer, with the arithmetic views and
// the drawing code share. Right and bottom edges are exclusive.
#pragma once

#include "framework/base/UTypes.h"

struct SPoint {
    Int32 x = 0, y = 0;
    bool operator==(const SPoint&) const = default;
};

struct SRect {
    Int32 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SRect&) const = default;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    Int32 Width() const { return right - left; }
    Int32 Height() const { return bottom - top; }
};

// Alignment flags, shared by rectangles, one-line text and icons.
enum : Uint16 {
    kAlignLeft = 0x0001,
    kAlignRight = 0x0002,
    kAlignTop = 0x0008,
    kAlignBottom = 0x0010,
    kAlignCenterH = 0x0020,
    kAlignCenterV = 0x0040,
    kAlignInsideH = 0x0080, // keep inside the container; no effect on text
    kAlignInsideV = 0x0100,
};

inline constexpr SRect kZeroRect{};
inline constexpr SPoint kZeroPoint{};

// The rectangle that stands for the whole plane (no clipping).
inline constexpr SRect kNoClipRect{-32768, -32768, 32767, 32767};

namespace URect {
    void Union(SRect& r, const SRect& other);
    bool Intersects(const SRect& r, const SRect& other);
    bool Intersect(const SRect& r, const SRect& other, SRect& out);
    void Pin(SRect& r, const SRect& bounds);
    void Center(SRect& r, const SRect& container);
    void CenterH(SRect& r, const SRect& container);
    void CenterV(SRect& r, const SRect& container);
    void MoveTo(SRect& r, Int32 x, Int32 y);
    void Offset(SRect& r, Int32 dx, Int32 dy);
    void Inset(SRect& r, Int32 dx, Int32 dy);
    bool ContainsPoint(const SRect& r, const SPoint& p);
    void Align(SRect& r, Uint16 flags, const SRect& container);
    // Clips a copy of the w x h area at src to dst against both bounds,
    // moving both points and shrinking the size together; false when
    // nothing is left.
    bool ClipCopy(const SRect& dstBounds, const SRect& srcBounds, SPoint* dst, SPoint* src, Int32* w, Int32* h);
}
