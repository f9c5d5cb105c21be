// Scroll bars: where the arrows, the track and the thumb lie, which part a
// point hits, what a dragged thumb stands for, and how the cells are painted.
#include "framework/ui/UAppearance.h"

#include <algorithm>

using platform::graphics::Brush;
using platform::graphics::Pen;

namespace {

constexpr Int32 kBarSize = 16; // thickness, arrow length and shortest thumb

enum class Glyph { Up, Down, Left, Right };

// A bar as wide as it is high counts as vertical. Painting and hit testing both ask here, so they
// agree on the axis.
bool IsHorizontal(const SRect& r) { return r.Width() > r.Height(); }

// The parts along the bar as spans [from, to); the cross axis is added by the caller.
Uint32 Parts(Int32 t, Int32 b, Int32 n, Int32 m, Uint32 v, Uint32 x, Uint32 s, Uint32 total, Int32 span[7][2])
{
    // Clearing first means that an early return, or a part that is not set, leaves an empty span.
    for (int i = 0; i < 7; ++i)
        span[i][0] = span[i][1] = 0;
    // Neighbouring cells share one pixel so that their dark frames merge into a single line. Two
    // arrows of 16 therefore need 31 pixels, not 32; a shorter bar has no parts at all.
    if (t > b || b - t < 2 * n - 1)
        return 0;
    // Part numbers start at 1: arrows 1 to 4, track before the thumb 5, track after it 6, thumb 7.
    auto set = [&](int part, Int32 from, Int32 to) {
        span[part - 1][0] = from;
        span[part - 1][1] = to;
    };
    set(1, t, t + n);
    set(2, b - n, b);
    Int32 ts = t + n - 1, te = b - n + 1;
    // A long bar gets a second arrow at each end, so both directions are at hand on either side.
    // With n = m = 16 this starts at 128 pixels. For a bar from 0 to 200 the arrows are 1: 0 to
    // 16, 4: 15 to 31, 3: 169 to 185 and 2: 184 to 200, which leaves the track 30 to 170.
    if (b - t >= 7 * n + m) {
        set(4, t + n - 1, t + 2 * n - 1);
        set(3, b - 2 * n + 1, b - n + 1);
        ts = t + 2 * n - 2;
        te = b - 2 * n + 2;
    }
    const Int32 L = te - ts;
    // A track shorter than two minimal thumbs gets no thumb; part 5 then covers all of it.
    if (L >= 2 * m) {
        // The thumb's share of the track is s / total, at least m; s >= total fills the track and
        // also keeps a total of 0 out of the division. On a track of 140, s = 25 of 100 gives 35.
        Int32 u = s < total ? Int32((long double)s / (long double)total * L) : L;
        u = std::max(u, m);
        // Only L - u pixels are left for movement. With v = 50 of x = 100 that is half of 105, cut
        // to 52, so the thumb lies at 82 to 117, part 5 at 30 to 83 and part 6 at 116 to 170. A v
        // at or past x, including x = 0, puts the thumb at the far end.
        const Int32 p = v < x ? Int32((long double)v / (long double)x * (L - u)) : L - u;
        set(5, ts, ts + p + 1);
        set(6, ts + p + u - 1, te);
        set(7, ts + p, ts + p + u);
    } else {
        set(5, ts, te);
    }
    return 7;
}

// Turns the spans into rectangles of thickness a, measured from the top or left edge of r; r's own
// thickness is not used.
Uint32 Build(bool horizontal, const SRect& r, Int32 a, Int32 n, Int32 m, Uint32 v, Uint32 x, Uint32 s, Uint32 total,
             SRect* out, Uint32 count)
{
    Int32 span[7][2];
    if (horizontal)
        Parts(r.left, r.right, n, m, v, x, s, total, span);
    else
        Parts(r.top, r.bottom, n, m, v, x, s, total, span);
    // A caller with a short array gets just the first parts. The result counts rectangles written,
    // empty ones included, so it does not tell which parts exist.
    const Uint32 written = std::min<Uint32>(count, 7);
    for (Uint32 i = 0; i < written; ++i) {
        // An empty span becomes the zero rectangle, and callers recognise a missing part by
        // IsEmpty.
        if (span[i][0] == span[i][1])
            out[i] = kZeroRect;
        else if (horizontal)
            out[i] = {span[i][0], r.top, span[i][1], r.top + a};
        else
            out[i] = {r.left, span[i][0], r.left + a, span[i][1]};
    }
    return written;
}

// Hit testing, dragging and painting all take their geometry from here; a size changed in one of
// them alone would make clicks miss what is drawn.
void StandardParts(const SRect& r, const SScrollBarInfo& info, SRect (&parts)[7])
{
    Build(IsHorizontal(r), r, kBarSize, kBarSize, kBarSize, info.value, info.maximum, info.visible, info.total, parts,
          7);
}

// Right and bottom edges are excluded, matching the half-open spans.
bool Contains(const SRect& r, const SPoint& p)
{
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

void Line(SGraphicsContext* ctx, const Pen& pen, std::initializer_list<SPoint> pts)
{
    const SPoint* p = pts.begin();
    for (std::size_t i = 1; i < pts.size(); ++i)
        UGraphics::DrawLineWith(ctx, pen, p[i - 1], p[i]);
}

// Works from the outside in: dark frame, light top and left edges, shaded bottom and right edges,
// then the face.
void RaisedCell(SGraphicsContext* ctx, const SRect& R)
{
    UGraphics::FrameRectWith(ctx, gDarkShadowBrush, R);
    SRect I = R;
    URect::Inset(I, 1, 1);
    Line(ctx, gHighlightPen, {{I.right - 2, I.top}, {I.left, I.top}, {I.left, I.bottom - 1}});
    Line(ctx, gShadowPen, {{I.left + 1, I.bottom - 1}, {I.right - 1, I.bottom - 1}, {I.right - 1, I.top}});
    // Set after both lines, so the two corners where light meets shade end up in the neutral face
    // colour.
    ctx->device->SetPixel({I.left, I.bottom - 1}, gFaceBrush.color);
    ctx->device->SetPixel({I.right - 1, I.top}, gFaceBrush.color);
    URect::Inset(I, 1, 1);
    UGraphics::FillRectWith(ctx, gFaceBrush, I);
}

void PressedCell(SGraphicsContext* ctx, const SRect& R)
{
    UGraphics::FrameRectWith(ctx, gDarkShadowBrush, R);
    SRect I = R;
    URect::Inset(I, 1, 1);
    UGraphics::FillRectWith(ctx, gShadowBrush, I);
}

// The fill depends on the device's text and background colours, which are set for this cell and
// restored at the end. A pressed track uses shadow on black, an idle one face on white.
void TrackCell(SGraphicsContext* ctx, const SRect& R, bool pressed)
{
    auto* dev = ctx->device;
    const auto savedText = dev->TextColor();
    const auto savedBack = dev->BackgroundColor();
    dev->SetBackgroundColor(pressed ? platform::graphics::MakePixel(0, 0, 0)
                                    : platform::graphics::MakePixel(0xFF, 0xFF, 0xFF));
    dev->SetTextColor(pressed ? gShadowBrush.color : gFaceBrush.color);
    UGraphics::FrameRectWith(ctx, Brush::Solid(gDarkShadowPen.color), R);
    SRect I = R;
    URect::Inset(I, 1, 1);
    UGraphics::FillRectWith(ctx, gPatternBrush, I);
    dev->SetTextColor(savedText);
    dev->SetBackgroundColor(savedBack);
}

// Paints a triangle of four runs, 2, 4, 6 and 8 pixels long, with the short run at the tip. In a
// 16 by 16 cell at 0, 0 an up arrow has pixels 7 to 8 in row 6 and widens to 4 to 11 in row 9.
// Left and right use columns in place of rows.
void DrawGlyph(SGraphicsContext* ctx, const SRect& R, Glyph g, const Pen& pen)
{
    const Int32 w = R.Width(), h = R.Height();
    auto run = [&](Int32 x, Int32 y, Int32 dx, Int32 dy, Int32 count) {
        for (Int32 i = 0; i < count; ++i)
            ctx->device->SetPixel({x + i * dx, y + i * dy}, pen.color);
    };
    if (g == Glyph::Up || g == Glyph::Down) {
        const Int32 x0 = R.left + (w - 7) / 2, y0 = R.top + (h - 4) / 2;
        for (Int32 i = 0; i < 4; ++i) {
            const Int32 k = g == Glyph::Up ? 3 - i : i;
            run(x0 + k, y0 + i, 1, 0, 8 - 2 * k);
        }
    } else {
        const Int32 x0 = R.left + (w - 4) / 2, y0 = R.top + (h - 7) / 2;
        for (Int32 i = 0; i < 4; ++i) {
            const Int32 k = g == Glyph::Left ? 3 - i : i;
            run(x0 + i, y0 + k, 0, 1, 8 - 2 * k);
        }
    }
}

} // namespace

namespace UAppearance {

// Here the caller fixes the axis and the sizes; the shape of r is not consulted as it is for the
// standard bar.
Uint32 GetScrollBarPartsV(const SRect& r, Int32 thickness, Int32 arrow, Int32 minThumb, Uint32 value, Uint32 maximum,
                          Uint32 visible, Uint32 total, SRect* out, Uint32 count)
{
    return Build(false, r, thickness, arrow, minThumb, value, maximum, visible, total, out, count);
}

Uint32 GetScrollBarPartsH(const SRect& r, Int32 thickness, Int32 arrow, Int32 minThumb, Uint32 value, Uint32 maximum,
                          Uint32 visible, Uint32 total, SRect* out, Uint32 count)
{
    return Build(true, r, thickness, arrow, minThumb, value, maximum, visible, total, out, count);
}

// Any part number outside 1 to 7 yields the zero rectangle.
void GetScrollBarPart(const SRect& r, const SScrollBarInfo& info, Uint32 part, SRect& out)
{
    SRect parts[7];
    StandardParts(r, info, parts);
    out = part >= 1 && part <= 7 ? parts[part - 1] : kZeroRect;
}

Uint32 FindScrollBarPart(const SRect& r, const SScrollBarInfo& info, const SPoint& p)
{
    SRect parts[7];
    StandardParts(r, info, parts);
    if (parts[0].IsEmpty())
        return kScrollPartNone;
    // Cells overlap by a pixel, so the order of the tests decides who gets it: arrows before
    // track, and track before thumb. In a bar whose thumb is at 82 to 117, pixel 82 counts as part
    // 5.
    for (Uint32 part : {1u, 2u, 3u, 4u})
        if (Contains(parts[part - 1], p))
            return part;
    if (parts[6].IsEmpty())
        return kScrollPartNone; // the track does not respond without a thumb
    for (Uint32 part : {5u, 6u, 7u})
        if (Contains(parts[part - 1], p))
            return part;
    return kScrollPartNone;
}

// Taken when the thumb is grabbed and handed to GetThumbValue during the drag, so that the thumb
// keeps its place under the pointer instead of jumping to it.
Int32 GetThumbOffset(const SRect& r, const SScrollBarInfo& info, const SPoint& p)
{
    SRect thumb;
    GetScrollBarPart(r, info, kScrollPartThumb, thumb);
    return IsHorizontal(r) ? p.x - thumb.left : p.y - thumb.top;
}

// The reverse of the thumb placement in Parts: the thumb's start runs from the start of part 5 to
// the end of part 6 less the thumb's length.
Uint32 GetThumbValue(const SRect& r, const SScrollBarInfo& info, const SPoint& p, Int32 grabOffset)
{
    SRect parts[7];
    StandardParts(r, info, parts);
    const SRect& thumb = parts[6];
    if (thumb.IsEmpty())
        return 0;
    const bool h = IsHorizontal(r);
    const Int32 lo = h ? parts[4].left : parts[4].top;
    const Int32 hi = (h ? parts[5].right : parts[5].bottom) - (h ? thumb.Width() : thumb.Height());
    // A thumb that fills the track cannot move. Returning here also avoids a division by zero and
    // gives clamp ordered bounds.
    if (hi <= lo)
        return 0;
    // Pointers beyond the ends stick to them. With the track 30 to 170 and a thumb of 35,
    // positions run from 30 to 135; pointer 100 with grab offset 7 gives 93, and 63 * 100 / 105
    // rounds down to 60.
    const Int32 pos = std::clamp((h ? p.x : p.y) - grabOffset, lo, hi);
    // 64 bits: a long track times a large maximum overflows 32.
    return Uint32(Uint64(pos - lo) * info.maximum / Uint64(hi - lo));
}

void DrawScrollBar(SGraphicsContext* ctx, const SRect& rect, const SScrollBarInfo& info, Uint32 highlighted)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    SRect parts[7];
    StandardParts(r, info, parts);
    // Without room for two arrows the whole bar is one blank raised cell.
    if (parts[0].IsEmpty()) {
        RaisedCell(ctx, r);
        return;
    }
    const bool h = IsHorizontal(r);
    // Tracks come first, then arrows, then the thumb, so that the raised cells cover the shared
    // border pixels. Highlighting part 7 changes nothing, since the thumb has no pressed look.
    for (Uint32 part : {5u, 6u})
        if (!parts[part - 1].IsEmpty())
            TrackCell(ctx, parts[part - 1], highlighted == part);
    const Glyph back = h ? Glyph::Left : Glyph::Up, on = h ? Glyph::Right : Glyph::Down;
    const struct {
        Uint32 part;
        Glyph glyph;
    } arrows[] = {{1, back}, {2, on}, {3, back}, {4, on}};
    for (const auto& a : arrows) {
        const SRect& cell = parts[a.part - 1];
        if (cell.IsEmpty())
            continue;
        if (highlighted == a.part)
            PressedCell(ctx, cell);
        else
            RaisedCell(ctx, cell);
        DrawGlyph(ctx, cell, a.glyph, gDarkShadowPen);
    }
    if (!parts[6].IsEmpty())
        RaisedCell(ctx, parts[6]);
}

void DrawScrollBarDisabled(SGraphicsContext* ctx, const SRect& rect, const SScrollBarInfo& info)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    SRect parts[7];
    StandardParts(r, info, parts);
    if (parts[0].IsEmpty()) {
        RaisedCell(ctx, r);
        return;
    }
    const bool h = IsHorizontal(r);
    // No thumb is drawn here, so the track must also cover the thumb's place: parts 5 and 6 at 30
    // to 83 and 116 to 170 become one cell from 30 to 170.
    SRect track = parts[4];
    if (h)
        track.right = std::max(track.right, parts[5].right);
    else
        track.bottom = std::max(track.bottom, parts[5].bottom);
    if (!track.IsEmpty())
        TrackCell(ctx, track, false);
    const Glyph back = h ? Glyph::Left : Glyph::Up, on = h ? Glyph::Right : Glyph::Down;
    const struct {
        Uint32 part;
        Glyph glyph;
    } arrows[] = {{1, back}, {2, on}, {3, back}, {4, on}};
    for (const auto& a : arrows) {
        const SRect& cell = parts[a.part - 1];
        if (cell.IsEmpty())
            continue;
        RaisedCell(ctx, cell);
        DrawGlyph(ctx, cell, a.glyph, gShadowPen);
    }
}

} // namespace UAppearance
