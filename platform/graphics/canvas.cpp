/*
 * Draws lines, polygons, boxes, regions, pixel copies and text into a Surface in software. Logical
 * input is shifted by mOrigin to device coordinates, and larger shapes then go as device boxes
 * through ForEachVisible, which trims them to the surface and the clip so that the inner loops can
 * write rows unchecked; single pixels are tested by Visible instead. Pen strokes and solid
 * polygons combine with the old pixels through Apply and mOp, while brush fills, copies and text
 * overwrite them. Origin, anchor, clip, pen, brush and colours persist between calls, so they must
 * be set before the drawing that relies on them.
 */
#include "platform/graphics/canvas.h"
#include "platform/graphics/region_impl.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform::graphics {

namespace {

// Xor undoes itself when applied twice: 0x00FF00 over 0x123456 gives 0x12CB56, and once more gives
// 0x123456 back. Shapes drawn with it must therefore touch each pixel once. Copy is handled by the
// default case.
inline Pixel Apply(RasterOp op, Pixel src, Pixel dst)
{
    switch (op) {
    case RasterOp::And: return src & dst;
    case RasterOp::Or: return src | dst;
    case RasterOp::Xor: return (src ^ dst) & 0xFFFFFF;
    default: return src & 0xFFFFFF;
    }
}

inline Box Intersect(const Box& a, const Box& b)
{
    Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

inline pixman_image_t* Image(const Surface& s)
{
    return static_cast<pixman_image_t*>(s.HostImage());
}

// Mixes one colour channel by coverage a, from 0 (all bg) to 255 (all fg). The add and shifts
// divide by 255 with rounding but without a division: fg 200, bg 100, a 128 gives v = 38428, then
// (38428 + 150) >> 8 = 150.
inline std::uint8_t Blend(std::uint32_t fg, std::uint32_t bg, std::uint32_t a)
{
    std::uint32_t v = fg * a + bg * (255 - a) + 128;
    return std::uint8_t((v + (v >> 8)) >> 8);
}

} // namespace

Canvas::Canvas(Surface& surface) : mSurface(&surface) {}

void Canvas::SetClip(const Region* deviceClip)
{
    if (deviceClip)
        mClip = *deviceClip;
    else
        mClip.reset();
}

Box Canvas::DeviceBox(const Box& b) const
{
    return {b.left + mOrigin.x, b.top + mOrigin.y, b.right + mOrigin.x, b.bottom + mOrigin.y};
}

// Calls f for each part of a device box that lies on the surface and inside
// the clip.
template <typename F> void Canvas::ForEachVisible(Box device, F&& f) const
{
    // This trim is what lets callers index Row() and its pixels directly; a part passed to f never
    // reaches outside the surface, even where the clip region does.
    device = Intersect(device, {0, 0, mSurface->Width(), mSurface->Height()});
    if (device.IsEmpty())
        return;
    if (!mClip) {
        f(device);
        return;
    }
    int n = 0;
    // Pixman keeps a region as boxes that don't overlap, sorted by top edge. So f sees no pixel
    // twice, and the loop can stop at the first box starting at or below the bottom of the device
    // box.
    const pixman_box32_t* boxes = pixman_region32_rectangles(&mClip->impl()->r, &n);
    for (int i = 0; i < n; ++i) {
        if (boxes[i].y1 >= device.bottom)
            break;
        Box part = Intersect(device, {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        if (!part.IsEmpty())
            f(part);
    }
}

bool Canvas::Visible(std::int32_t dx, std::int32_t dy) const
{
    if (dx < 0 || dy < 0 || dx >= mSurface->Width() || dy >= mSurface->Height())
        return false;
    return !mClip || mClip->Contains(dx, dy);
}

void Canvas::PlotDevice(std::int32_t dx, std::int32_t dy, Pixel c)
{
    if (!Visible(dx, dy))
        return;
    Pixel& p = mSurface->Row(dy)[dx];
    p = Apply(mOp, c, p);
}

void Canvas::Line(Point a, Point b)
{
    if (mPen.width <= 0)
        return;
    if (mPen.width > 1) {
        WideLine(a, b, mPen.width);
        return;
    }
    std::int32_t x = a.x + mOrigin.x, y = a.y + mOrigin.y;
    const std::int32_t x1 = b.x + mOrigin.x, y1 = b.y + mOrigin.y;
    // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart
    // than 32 bits can hold.
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x), dy = std::llabs(std::int64_t(y1) - y);
    const std::int32_t sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    const Pixel c = mPen.color;
    // The shortcut is for Copy alone, since FillDeviceBoxBrush ignores mOp. Leaving out the end
    // point shifts the box when drawing leftwards: from x = 5 to 2 it is {3, y, 6, y + 1}, pixels
    // 3, 4 and 5. Two equal points draw nothing here, nor in the stepping below, where major would
    // be 0.
    if (dy == 0 && mOp == RasterOp::Copy) {
        // a horizontal run: one fill
        if (dx > 0)
            FillDeviceBoxBrush(sx > 0 ? Box{x, y, x1, y + 1} : Box{x1 + 1, y, x + 1, y + 1}, Brush::Solid(c));
        return;
    }
    if (dx == 0 && mOp == RasterOp::Copy) {
        // a vertical run: one fill, clipped once rather than pixel by pixel
        FillDeviceBoxBrush(sy > 0 ? Box{x, y, x + 1, y1} : Box{x, y1 + 1, x + 1, y + 1}, Brush::Solid(c));
        return;
    }
    // Bresenham, the end point left out. Step i of a line along its major
    // axis has moved ceil((2 * minor * i - major) / (2 * major)) along the
    // minor one, so only the steps that can land on the surface are walked,
    // however long the line is.
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t m0 = xMajor ? x : y, n0 = xMajor ? y : x;
    const std::int64_t sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;
    const std::int64_t limit = xMajor ? mSurface->Width() : mSurface->Height();
    // steps i in [0, major) with 0 <= m0 + sm * i < limit
    std::int64_t first = 0, last = major - 1;
    // Solves the surface bounds for i instead of testing every step. With m0 = -10, sm = 1, limit
    // = 100 and major = 200, first becomes 10 and last 109, so 100 steps are walked and not 200. A
    // line wholly off the surface along this axis ends with first > last.
    if (sm > 0) {
        first = std::max<std::int64_t>(first, -m0);
        last = std::min<std::int64_t>(last, limit - 1 - m0);
    } else {
        first = std::max<std::int64_t>(first, m0 - (limit - 1));
        last = std::min<std::int64_t>(last, m0);
    }
    // 128-bit products: a line may span the whole 32-bit range
    typedef __int128 Wide;
    // Integer division truncates towards zero, so the two signs need different handling to round
    // up: 7 / 4 gives 2 and -7 / 4 gives -1. The negative case occurs at step 0, where the
    // numerator is -major and the result must be 0 to begin on the start point.
    auto ceilDiv = [](Wide a, Wide b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    for (std::int64_t i = first; i <= last; ++i) {
        // For major 4 and minor 2, steps 0 to 3 give k = 0, 0, 1, 1. Since k is computed from i
        // alone, starting at a later first step yields the same pixels as walking from the start.
        const std::int64_t k = std::int64_t(ceilDiv(Wide(2) * minor * i - major, Wide(2) * major));
        const std::int64_t m = m0 + sm * i, n = n0 + sn * k;
        if (n < INT32_MIN || n > INT32_MAX)
            continue;
        // The trimmed steps guarantee the major axis alone; PlotDevice still tests the minor axis
        // and the clip, and applies mOp.
        PlotDevice(std::int32_t(xMajor ? m : n), std::int32_t(xMajor ? n : m), c);
    }
}

// A geometric pen: the pixels whose centres lie within half the width of the
// segment (round ends).
void Canvas::WideLine(Point a, Point b, std::int32_t width)
{
    const double r = width / 2.0;
    const double ax = a.x + mOrigin.x, ay = a.y + mOrigin.y, bx = b.x + mOrigin.x, by = b.y + mOrigin.y;
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    // The area is grown by the radius and rounded outwards; the extra 1 is there because right and
    // bottom are exclusive. It may be larger than the stroke, as the distance test below decides
    // each pixel.
    Box area{std::int32_t(std::floor(std::min(ax, bx) - r)), std::int32_t(std::floor(std::min(ay, by) - r)),
             std::int32_t(std::ceil(std::max(ax, bx) + r)) + 1, std::int32_t(std::ceil(std::max(ay, by) + r)) + 1};
    ForEachVisible(area, [&](const Box& part) {
        for (std::int32_t y = part.top; y < part.bottom; ++y) {
            Pixel* row = mSurface->Row(y);
            for (std::int32_t x = part.left; x < part.right; ++x) {
                // t is the position along the segment of the point nearest to the pixel. Clamping
                // it to 0..1 measures distance to the end points beyond the ends, which makes them
                // round, and a zero-length segment becomes a disc. For (0,0) to (10,0) at width 3,
                // pixel (-1,1) has squared distance 2, within 2.25, and is drawn; (-2,0) has 4 and
                // is not. A pixel's centre is taken as its integer coordinate here, while
                // FillPolygon uses x + 0.5.
                double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                double ex = x - (ax + t * vx), ey = y - (ay + t * vy);
                if (ex * ex + ey * ey <= r * r)
                    row[x] = Apply(mOp, mPen.color, row[x]);
            }
        }
    });
}

void Canvas::FramePen(const Box& box)
{
    const std::int32_t w = mPen.width;
    if (w <= 0 || box.IsEmpty())
        return;
    Region frame(DeviceBox(box));
    // If the pen is too wide to leave an inside, the whole box is painted: a box 4 high with w = 2
    // has inner top and bottom both at 2. Building the frame as one region also keeps the corners
    // from being painted twice, which would cancel them under Xor.
    Box inner = DeviceBox({box.left + w, box.top + w, box.right - w, box.bottom - w});
    if (!inner.IsEmpty())
        frame.Subtract(Region(inner));
    FillDeviceRegion(frame, mPen.color, true);
}

void Canvas::FillPolygon(const Point* pts, std::size_t count)
{
    if (count < 3 || mBrush.kind == Brush::Kind::None)
        return;
    std::int32_t minY = pts[0].y, maxY = pts[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    // only the scanlines on the surface
    minY = std::max(minY, -mOrigin.y);
    // Scanlines are still logical here, so the surface bounds are moved by the origin: with
    // origin.y = 20 and height 100, lines -20 to 79 remain.
    maxY = std::min(maxY, mSurface->Height() - mOrigin.y);
    Region area;
    std::vector<double> xs;
    for (std::int32_t y = minY; y < maxY; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const Point& p = pts[i];
            const Point& q = pts[(i + 1) % count];
            // Vertices have integer y and yc ends in .5, so a scanline never passes through a
            // vertex and a shared corner isn't counted twice. Horizontal edges fail both tests,
            // which keeps the division below from dividing by zero.
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y))
                xs.push_back(p.x + (yc - p.y) * double(q.x - p.x) / double(q.y - p.y));
        }
        // Sorting makes neighbouring crossings pair up: the inside runs from the first to the
        // second, the third to the fourth and so on. This is the alternate rule, and it leaves
        // holes where outlines overlap an even number of times.
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // pixels whose centre x + 0.5 lies in [xa, xb)
            const double lo = -mOrigin.x - 1.0, hi = mSurface->Width() - mOrigin.x + 1.0;
            // For xs of 2.3 and 5.5 this gives x0 = 2 and x1 = 5, so pixels 2, 3 and 4 are filled;
            // pixel 5 has its centre exactly on the right edge and is left out. The clamp comes
            // first so that crossings far off the surface fit the 32-bit cast.
            std::int32_t x0 = std::int32_t(std::ceil(std::clamp(xs[i], lo, hi) - 0.5));
            std::int32_t x1 = std::int32_t(std::ceil(std::clamp(xs[i + 1], lo, hi) - 0.5));
            area.UnionBox({x0, y, x1, y + 1});
        }
    }
    area.Offset(mOrigin.x, mOrigin.y);
    if (mBrush.kind == Brush::Kind::Solid) {
        FillDeviceRegion(area, mBrush.color, true);
        return;
    }
    RasterOp saved = mOp;
    for (const Box& b : area.Boxes())
        FillDeviceBoxBrush(b, mBrush);
    mOp = saved;
}

void Canvas::FillDeviceRegion(const Region& device, Pixel color, bool withOp)
{
    const RasterOp op = withOp ? mOp : RasterOp::Copy;
    for (const Box& rb : device.Boxes()) {
        ForEachVisible(rb, [&](const Box& b) {
            // pixman_fill can only replace pixels, so the other operations go through Apply, which
            // needs the old value. Its stride is counted in 32-bit words, not bytes.
            if (op == RasterOp::Copy) {
                pixman_fill(reinterpret_cast<std::uint32_t*>(mSurface->Row(0)), mSurface->Stride(), 32, b.left, b.top,
                            b.right - b.left, b.bottom - b.top, color & 0xFFFFFF);
                return;
            }
            for (std::int32_t y = b.top; y < b.bottom; ++y) {
                Pixel* row = mSurface->Row(y);
                for (std::int32_t x = b.left; x < b.right; ++x)
                    row[x] = Apply(op, color, row[x]);
            }
        });
    }
}

void Canvas::FillDeviceBoxBrush(const Box& box, const Brush& brush)
{
    if (brush.kind == Brush::Kind::None)
        return;
    if (brush.kind == Brush::Kind::Solid) {
        ForEachVisible(box, [&](const Box& b) {
            pixman_fill(reinterpret_cast<std::uint32_t*>(mSurface->Row(0)), mSurface->Stride(), 32, b.left, b.top,
                        b.right - b.left, b.bottom - b.top, brush.color & 0xFFFFFF);
        });
        return;
    }
    ForEachVisible(box, [&](const Box& b) {
        for (std::int32_t y = b.top; y < b.bottom; ++y) {
            // Adding the anchor turns a device position into a content position, whose low three
            // bits pick the pattern cell. The unsigned cast makes negative positions wrap
            // properly: -1 gives row 7. With mAnchor.x = 5, device x = 3 is content 8, so it uses
            // column 0, the high bit.
            const std::uint8_t bits = brush.rows[std::uint32_t(y + mAnchor.y) & 7];
            Pixel* row = mSurface->Row(y);
            for (std::int32_t x = b.left; x < b.right; ++x) {
                const bool set = (bits >> (7 - (std::uint32_t(x + mAnchor.x) & 7))) & 1;
                row[x] = (set ? mBackColor : mTextColor) & 0xFFFFFF;
            }
        }
    });
}

void Canvas::FillBox(const Box& box, const Brush& brush)
{
    if (!box.IsEmpty())
        FillDeviceBoxBrush(DeviceBox(box), brush);
}

void Canvas::FrameBox(const Box& box, const Brush& brush)
{
    if (box.IsEmpty())
        return;
    const Box d = DeviceBox(box);
    FillDeviceBoxBrush({d.left, d.top, d.right, d.top + 1}, brush);
    // The guards cover thin boxes: a height of 1 is just the top row, and 2 has no side pieces.
    // The sides skip the first and last rows, already painted; a box 4 wide and 3 high gets two
    // full rows and pixels 0 and 3 of the middle one.
    if (d.bottom - d.top > 1)
        FillDeviceBoxBrush({d.left, d.bottom - 1, d.right, d.bottom}, brush);
    if (d.bottom - d.top > 2) {
        FillDeviceBoxBrush({d.left, d.top + 1, d.left + 1, d.bottom - 1}, brush);
        if (d.right - d.left > 1)
            FillDeviceBoxBrush({d.right - 1, d.top + 1, d.right, d.bottom - 1}, brush);
    }
}

void Canvas::FillRegion(const Region& region, const Brush& brush)
{
    for (const Box& b : region.Boxes())
        FillDeviceBoxBrush(DeviceBox(b), brush);
}

void Canvas::FrameRegion(const Region& region, const Brush& brush, std::int32_t w, std::int32_t h)
{
    if (w <= 0 || h <= 0 || region.IsEmpty())
        return;
    // The frame is what is left of the region once it is shrunk by w
    // horizontally and h vertically.
    Region inner(region);
    // A pixel stays in inner only if the pixels w to its left and right and h above and below it
    // are in the region too. For a box spanning x 0 to 10 and w = 2, the sideways shifts give
    // 2..12 and -2..8, leaving 2..8, so the frame takes 0..2 and 8..10.
    const std::int32_t shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
    for (const auto& s : shifts) {
        Region moved(region);
        moved.Offset(s[0], s[1]);
        inner.Intersect(moved);
    }
    Region frame(region);
    frame.Subtract(inner);
    FillRegion(frame, brush);
}

void Canvas::SetPixel(Point p, Pixel c)
{
    const std::int32_t x = p.x + mOrigin.x, y = p.y + mOrigin.y;
    if (Visible(x, y))
        mSurface->Row(y)[x] = c & 0xFFFFFF;
}

Pixel Canvas::GetPixel(Point p) const
{
    const std::int32_t x = p.x + mOrigin.x, y = p.y + mOrigin.y;
    // The clip is not consulted, unlike in SetPixel: a pixel that drawing can't reach may still be
    // read.
    if (x < 0 || y < 0 || x >= mSurface->Width() || y >= mSurface->Height())
        return 0;
    return mSurface->At(x, y);
}

void Canvas::Blit(Point dst, const Surface& src, Point sp, std::int32_t w, std::int32_t h)
{
    if (w <= 0 || h <= 0)
        return;
    // clip the source rectangle to the source surface first
    Box s = Intersect({sp.x, sp.y, sp.x + w, sp.y + h}, {0, 0, src.Width(), src.Height()});
    if (s.IsEmpty())
        return;
    // The offset from source to device coordinates comes from the requested sp, not the trimmed s,
    // so that trimming moves the destination along. With sp.x = -3 and a device target of 10, dx
    // is 13: source column 0 lands at 13, and 10 to 12 keep their pixels.
    const std::int32_t dx = dst.x + mOrigin.x - sp.x, dy = dst.y + mOrigin.y - sp.y;
    Box d{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy};
    // copying within one surface goes through a copy of the source
    std::unique_ptr<Surface> temp;
    const Surface* from = &src;
    std::int32_t ox = 0, oy = 0;
    if (&src == mSurface) {
        temp = Surface::Create(s.right - s.left, s.bottom - s.top);
        if (!temp)
            return;
        pixman_blt(const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(src.Row(0))),
                   reinterpret_cast<std::uint32_t*>(temp->Row(0)), src.Stride(), temp->Stride(), 32, 32, s.left, s.top,
                   0, 0, temp->Width(), temp->Height());
        from = temp.get();
        // The copy holds just the trimmed rectangle, so its pixel (0, 0) is source pixel (s.left,
        // s.top) and read positions must move back by that much.
        ox = -s.left;
        oy = -s.top;
    }
    ForEachVisible(d, [&](const Box& b) {
        const std::int32_t fx = b.left - dx + ox, fy = b.top - dy + oy;
        // pixman_blt returns false when it has no fast routine for the copy; the slower composite
        // with the SRC operator then does the same job.
        if (!pixman_blt(const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(from->Row(0))),
                        reinterpret_cast<std::uint32_t*>(mSurface->Row(0)), from->Stride(), mSurface->Stride(), 32, 32,
                        fx, fy, b.left, b.top, b.right - b.left, b.bottom - b.top))
            pixman_image_composite32(PIXMAN_OP_SRC, Image(*from), nullptr, Image(*mSurface), fx, fy, 0, 0, b.left,
                                     b.top, b.right - b.left, b.bottom - b.top);
    });
}

void Canvas::BlitMasked(Point dst, const Surface& src, Point sp, std::int32_t w, std::int32_t h, const Surface& mask)
{
    // The mask is read at the same coordinates as the source, so their sizes must match; otherwise
    // nothing is drawn.
    if (w <= 0 || h <= 0 || mask.Width() != src.Width() || mask.Height() != src.Height() || &mask == mSurface)
        return;
    if (&src == mSurface) {
        // within one surface: through a copy of the source
        auto temp = Surface::Create(src.Width(), src.Height());
        if (!temp)
            return;
        pixman_blt(const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(src.Row(0))),
                   reinterpret_cast<std::uint32_t*>(temp->Row(0)), src.Stride(), temp->Stride(), 32, 32, 0, 0, 0, 0,
                   src.Width(), src.Height());
        BlitMasked(dst, *temp, sp, w, h, mask);
        return;
    }
    Box s = Intersect({sp.x, sp.y, sp.x + w, sp.y + h}, {0, 0, src.Width(), src.Height()});
    if (s.IsEmpty())
        return;
    const std::int32_t dx = dst.x + mOrigin.x - sp.x, dy = dst.y + mOrigin.y - sp.y;
    ForEachVisible({s.left + dx, s.top + dy, s.right + dx, s.bottom + dy}, [&](const Box& b) {
        for (std::int32_t y = b.top; y < b.bottom; ++y) {
            const Pixel* from = src.Row(y - dy);
            const Pixel* m = mask.Row(y - dy);
            Pixel* to = mSurface->Row(y);
            for (std::int32_t x = b.left; x < b.right; ++x)
                if ((m[x - dx] & 0xFFFFFF) == 0)
                    to[x] = from[x - dx] & 0xFFFFFF;
        }
    });
}

void Canvas::StretchBlit(const Box& dstBox, const Surface& src, const Box& srcBox)
{
    if (dstBox.IsEmpty() || srcBox.IsEmpty())
        return;
    const Box d = DeviceBox(dstBox);
    const Surface* from = &src;
    Box sb = srcBox;
    std::unique_ptr<Surface> temp;
    if (&src == mSurface) {
        sb = Intersect(srcBox, {0, 0, src.Width(), src.Height()});
        if (sb.IsEmpty() || !(temp = Surface::Create(sb.right - sb.left, sb.bottom - sb.top)))
            return;
        pixman_blt(const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(src.Row(0))),
                   reinterpret_cast<std::uint32_t*>(temp->Row(0)), src.Stride(), temp->Stride(), 32, 32, sb.left,
                   sb.top, 0, 0, temp->Width(), temp->Height());
        from = temp.get();
        sb = {0, 0, temp->Width(), temp->Height()};
    }
    // destination pixel i of the box samples the source at
    // sb.left + (i + 0.5) * sourceWidth / destinationWidth
    pixman_transform_t t;
    // Pixman transforms map destination to source, so the factors are source size over destination
    // size. Stretching 4 pixels to 8 gives 0.5, and destination pixel 3 samples 3.5 * 0.5 = 1.75,
    // which is source pixel 1.
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(double(srcBox.right - srcBox.left) / (d.right - d.left));
    t.matrix[1][1] = pixman_double_to_fixed(double(srcBox.bottom - srcBox.top) / (d.bottom - d.top));
    t.matrix[0][2] = pixman_int_to_fixed(sb.left);
    t.matrix[1][2] = pixman_int_to_fixed(sb.top);
    // The view borrows the pixels of `from` and must be released before temp goes away. The
    // transform, filter and repeat are set on it, so the surface's own image is left unchanged.
    // The stride is wanted in bytes here, hence the 4.
    pixman_image_t* view = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, from->Width(), from->Height(),
        const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(from->Row(0))), from->Stride() * 4);
    if (!view)
        return;
    pixman_image_set_transform(view, &t);
    pixman_image_set_filter(view, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Samples that fall outside the source take its nearest edge pixel; without this they would
    // read as transparent black.
    pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    ForEachVisible(d, [&](const Box& b) {
        // Offsets are measured from the whole box d, not from the visible part, so a partial
        // redraw samples the same source pixels as a full one.
        pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, Image(*mSurface), b.left - d.left, b.top - d.top, 0, 0,
                                 b.left, b.top, b.right - b.left, b.bottom - b.top);
    });
    pixman_image_unref(view);
}

void Canvas::BlitPixels(Point dst, const Pixel* pixels, std::int32_t stride, std::int32_t w, std::int32_t h,
                        bool skipMarked)
{
    if (!pixels || w <= 0 || h <= 0)
        return;
    const std::int32_t dx = dst.x + mOrigin.x, dy = dst.y + mOrigin.y;
    ForEachVisible({dx, dy, dx + w, dy + h}, [&](const Box& b) {
        for (std::int32_t y = b.top; y < b.bottom; ++y) {
            // Taking dx off in advance lets device x index the row directly: with dx = 10, x = 12
            // reads entry 2. The stride is in pixels.
            const Pixel* from = pixels + std::ptrdiff_t(y - dy) * stride - dx;
            Pixel* to = mSurface->Row(y);
            for (std::int32_t x = b.left; x < b.right; ++x) {
                const Pixel p = from[x];
                if (!skipMarked || (p >> 24) == 0)
                    to[x] = p & 0xFFFFFF;
            }
        }
    });
}

std::int32_t Canvas::DrawText(Font& font, Point origin, const char32_t* text, std::size_t count)
{
    const std::int32_t x0 = origin.x + mOrigin.x, base = origin.y + mOrigin.y;
    std::int32_t penX = x0;
    const std::uint32_t r = PixelRed(mTextColor), g = PixelGreen(mTextColor), bl = PixelBlue(mTextColor);
    for (std::size_t i = 0; i < count; ++i) {
        const Glyph& gl = font.GetGlyph(text[i]);
        if (gl.width > 0 && gl.height > 0) {
            // Glyph.top counts upwards from the baseline: with the baseline at 20 and top 9, the
            // first row is 11. The coverage rows are packed, one byte per pixel and gl.width bytes
            // per row.
            const std::int32_t gx = penX + gl.left, gy = base - gl.top;
            ForEachVisible({gx, gy, gx + gl.width, gy + gl.height}, [&](const Box& b) {
                for (std::int32_t y = b.top; y < b.bottom; ++y) {
                    const std::uint8_t* cov = &gl.coverage[std::size_t(y - gy) * std::size_t(gl.width)];
                    Pixel* row = mSurface->Row(y);
                    for (std::int32_t x = b.left; x < b.right; ++x) {
                        const std::uint32_t a = cov[x - gx];
                        if (a == 0)
                            continue;
                        if (a == 255) {
                            row[x] = mTextColor & 0xFFFFFF;
                            continue;
                        }
                        const Pixel d = row[x];
                        row[x] = MakePixel(Blend(r, PixelRed(d), a), Blend(g, PixelGreen(d), a), Blend(bl, PixelBlue(d), a));
                    }
                }
            });
        }
        // The pen moves on for blank and clipped glyphs too, so the returned advance doesn't
        // depend on what was visible.
        penX += gl.advance;
    }
    const FontSpec& spec = font.Spec();
    // Nothing is underlined or struck out if the text has not moved the pen to the right, as with
    // an empty string. The rule is a twelfth of the pixel size thick, at least 1: size 30 gives 2.
    if ((spec.underline || spec.strikeOut) && penX > x0) {
        const std::int32_t thick = std::max(1, spec.pixelSize / 12);
        if (spec.underline)
            FillDeviceBoxBrush({x0, base + 1, penX, base + 1 + thick}, Brush::Solid(mTextColor));
        if (spec.strikeOut) {
            const std::int32_t y = base - std::max(1, font.Ascent() / 3);
            FillDeviceBoxBrush({x0, y, penX, y + thick}, Brush::Solid(mTextColor));
        }
    }
    return penX - x0;
}

} // namespace platform::graphics
