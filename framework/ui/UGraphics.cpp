/*
 * Keeps the drawing state of a context in step with its canvas and draws shapes through it.
 * Colours arrive as 16-bit channels, are packed into a 32-bit value, and become the pixel used for
 * pen, brush and text alike. Two shifts apply to coordinates: the canvas origin, under which clips
 * are stored in device coordinates, and the origin offset, which drawing calls subtract through a
 * scoped StOriginOffset. Init makes the shared pens, brushes, palette and screen context once, and
 * GetScreenContext runs it on demand.
 */
#include "framework/ui/UGraphics.h"

#include "framework/base/UError.h"
#include "framework/ui/STransform.h"
#include "platform/graphics/region.h"

using platform::graphics::Box;
using platform::graphics::Brush;
using platform::graphics::Canvas;
using platform::graphics::Pen;
using platform::graphics::Pixel;
using platform::graphics::RasterOp;
using platform::graphics::Region;

// Multiplying by 0x1111 repeats one hex digit through the channel: step 10 gives 0xAAAA and step
// 15 gives 0xFFFF.
#define GRAY(i) {Uint16((i) * 0x1111), Uint16((i) * 0x1111), Uint16((i) * 0x1111)}
const SColor kColorGrayRamp[16] = {GRAY(0),  GRAY(1),  GRAY(2),  GRAY(3),  GRAY(4),  GRAY(5),  GRAY(6),  GRAY(7),
                                   GRAY(8),  GRAY(9),  GRAY(10), GRAY(11), GRAY(12), GRAY(13), GRAY(14), GRAY(15)};
#undef GRAY
const SColor kColorWhite{0xFFFF, 0xFFFF, 0xFFFF};
const SColor kColorBlack{0, 0, 0};
const SColor kColorMidGray{0x7F7F, 0x7F7F, 0x7F7F};
const SColor kColorTipYellow{0xFFFF, 0xE3E3, 0x0303};

Brush gNullBrush, gFaceBrush, gDarkShadowBrush, gShadowBrush, gCaptionBrush, gPatternBrush;
Pen gNullPen{0, 0}, gHighlightPen, gShadowPen, gDarkShadowPen, gCaptionPen;

namespace {

bool gInited = false;
SGraphicsContext* gScreen = nullptr;
Uint8 gPalette[256 * 4];
UGraphics::TChooseColorProc gChooseColor = nullptr;
Uint32 gCustomColors[16] = {};

Box ToBox(const SRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Fills exactly 256 entries: the 6x6x6 cube without black gives 215, the four ramps of ten give
// 40, and black comes last at index 255. Adding a cube or ramp value would write past gPalette.
void BuildPalette()
{
    static const Uint8 cube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    static const Uint8 ramp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    Uint32 n = 0;
    auto add = [&](Uint8 r, Uint8 g, Uint8 b) {
        gPalette[n * 4] = r;
        gPalette[n * 4 + 1] = g;
        gPalette[n * 4 + 2] = b;
        gPalette[n * 4 + 3] = 0;
        ++n;
    };
    for (Uint8 r : cube)
        for (Uint8 g : cube)
            for (Uint8 b : cube)
                if (r || g || b)
                    add(r, g, b);
    for (Uint8 v : ramp)
        add(v, 0, 0);
    for (Uint8 v : ramp)
        add(0, v, 0);
    for (Uint8 v : ramp)
        add(0, 0, v);
    for (Uint8 v : ramp)
        add(v, v, v);
    add(0, 0, 0);
}

// Reads ctx->penWidth for the new pen, so callers must set the width before selecting a colour.
// The value is kept whole in the context, flag included, while the pixel uses its low 24 bits.
void SelectColor(SGraphicsContext* ctx, Uint32 value)
{
    ctx->color = value;
    const Pixel p = UGraphics::ValueToPixel(value);
    ctx->device->SetPen({p, ctx->penWidth});
    ctx->brush = Brush::Solid(p);
    ctx->device->SetBrush(ctx->brush);
    ctx->device->SetTextColor(p);
}

} // namespace

// The offset is saved before it is cleared, and Map subtracts the saved copy. A drawing call
// nested inside the scope therefore sees offset zero and cannot subtract it twice.
StOriginOffset::StOriginOffset(SGraphicsContext* ctx) : mCtx(ctx), mX(ctx->originOffsetX), mY(ctx->originOffsetY)
{
    ctx->originOffsetX = ctx->originOffsetY = 0;
}

StOriginOffset::~StOriginOffset()
{
    mCtx->originOffsetX = mX;
    mCtx->originOffsetY = mY;
}

namespace UGraphics {

Uint32 ToColorValue(const SColor& c)
{
    // The low byte of each channel is dropped: kColorTipYellow packs to 0x03E3FF, with red lowest.
    return Uint32(c.red >> 8) | (Uint32(c.green >> 8) << 8) | (Uint32(c.blue >> 8) << 16);
}

SColor FromColorValue(Uint32 v)
{
    // Times 257 copies the byte into both halves, so 0x80 becomes 0x8080 and ToColorValue gives
    // 0x80 back.
    return {Uint16((v & 0xFF) * 257), Uint16(((v >> 8) & 0xFF) * 257), Uint16(((v >> 16) & 0xFF) * 257)};
}

Pixel ValueToPixel(Uint32 v)
{
    return platform::graphics::MakePixel(Uint8(v), Uint8(v >> 8), Uint8(v >> 16));
}

Pixel ToPixel(const SColor& c)
{
    return ValueToPixel(ToColorValue(c));
}

const Uint8* GetPalette()
{
    // Before Init the table is refilled on each call, in place and with the same bytes, so a
    // pointer returned earlier still reads the same palette.
    if (!gInited)
        BuildPalette();
    return gPalette;
}

void Init()
{
    if (gInited)
        return;
    SColor c;
    auto brush = [&](Uint32 role) {
        GetSystemColor(role, c);
        return Brush::Solid(ToPixel(c));
    };
    auto pen = [&](Uint32 role) {
        GetSystemColor(role, c);
        return Pen{ToPixel(c), 1};
    };
    gNullBrush = Brush::None();
    gNullPen = Pen{0, 0};
    gFaceBrush = Brush::Solid(platform::graphics::MakePixel(0xC0, 0xC0, 0xC0));
    gDarkShadowBrush = brush(5);
    gCaptionBrush = Brush::Solid(platform::graphics::MakePixel(0x00, 0x00, 0x80));
    gHighlightPen = pen(3);
    gShadowPen = pen(4);
    gDarkShadowPen = pen(5);
    gCaptionPen = Pen{platform::graphics::MakePixel(0x00, 0x00, 0x80), 1};
    gShadowBrush = brush(4);
    // 50 % grey: rows alternate 0x55 and 0xAA
    const Uint8 rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    gPatternBrush = Brush::Pattern(rows);
    BuildPalette();
    auto* screen = new SGraphicsContext;
    screen->ownSurface = platform::graphics::Surface::Create(1, 1);
    // gScreen and gInited are not yet set here, so after a failure the next Init call runs the
    // whole setup again.
    if (!screen->ownSurface) {
        delete screen;
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    screen->ownCanvas = std::make_unique<Canvas>(*screen->ownSurface);
    screen->device = screen->ownCanvas.get();
    SetFontDesc(screen, nullptr);
    screen->fontSize = screen->fontStyle = 0;
    screen->color = 0;
    gScreen = screen;
    gInited = true;
}

SGraphicsContext* NewContext(Canvas* device, Int32 width, Int32 height)
{
    FailNil(device);
    auto* ctx = new SGraphicsContext;
    ctx->device = device;
    ctx->width = width;
    ctx->height = height;
    // The width must precede SelectColor, which would otherwise give the device a pen of width 0.
    ctx->penWidth = 1;
    SelectColor(ctx, 0);
    device->SetRasterOp(RasterOp::Copy);
    SetFontDesc(ctx, nullptr);
    ctx->color = 0;
    ctx->fontSize = ctx->fontStyle = 0;
    return ctx;
}

void DisposeContext(SGraphicsContext* ctx)
{
    // The screen context is shared and outlives its users, so disposing of it does nothing.
    if (!ctx || ctx == gScreen)
        return;
    if (ctx->device) {
        // The canvas given to NewContext is not owned and may go on being used, so the context's
        // pen and brush are taken out of it first.
        ctx->device->SetBrush(gNullBrush);
        ctx->device->SetPen(gNullPen);
    }
    delete ctx;
}

SGraphicsContext* GetScreenContext()
{
    Init();
    return gScreen;
}

Canvas* GetContextDC(SGraphicsContext* ctx)
{
    return ctx ? ctx->device : nullptr;
}

void SetOrigin(SGraphicsContext* ctx, const SPoint& p)
{
    // The old origin must be read before it is replaced, as the clip moves by the difference.
    // Going from (10, 0) to (30, 5) shifts the device clip by (20, 5), which leaves the clip
    // unchanged in logical coordinates.
    const auto old = ctx->device->Origin();
    ctx->device->SetOrigin({p.x, p.y});
    OffsetClip(ctx, p.x - old.x, p.y - old.y);
}

void GetOrigin(SGraphicsContext* ctx, SPoint& out)
{
    const auto o = ctx->device->Origin();
    out = {o.x, o.y};
}

void OffsetOrigin(SGraphicsContext* ctx, Int32 dx, Int32 dy)
{
    const auto o = ctx->device->Origin();
    ctx->device->SetOrigin({o.x + dx, o.y + dy});
    OffsetClip(ctx, dx, dy);
}

void SetClip(SGraphicsContext* ctx, SRegion region)
{
    FailNil(ctx);
    FailNil(region);
    const Box b = region->Bounds();
    // A region whose bounds equal kNoClipRect stands for no clipping and removes the clip; GetClip
    // reports an absent clip the same way, so a saved clip can be put back with SetClip.
    if (b == ToBox(kNoClipRect)) {
        ctx->device->SetClip(nullptr);
        return;
    }
    // The shift to device coordinates is made on a copy, leaving the caller's region in logical
    // ones.
    Region device(*region);
    const auto o = ctx->device->Origin();
    device.Offset(o.x, o.y);
    ctx->device->SetClip(&device);
}

void GetClip(SGraphicsContext* ctx, SRegion out)
{
    FailNil(ctx);
    FailNil(out);
    if (const Region* clip = ctx->device->Clip()) {
        *out = *clip;
        // Undoes the shift made by SetClip: with an origin of (30, 5), a device left edge of 40 is
        // reported as 10.
        const auto o = ctx->device->Origin();
        out->Offset(-o.x, -o.y);
    } else {
        out->SetBox(ToBox(kNoClipRect));
    }
}

void ClipRect(SGraphicsContext* ctx, const SRect& r)
{
    const auto o = ctx->device->Origin();
    const Box b{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    Region clip(b);
    // Narrows the clip already set, where SetClip replaces it; with none set, the rectangle alone
    // becomes the clip.
    if (const Region* old = ctx->device->Clip())
        clip.Intersect(*old);
    ctx->device->SetClip(&clip);
}

void SetClipRgnRect(SGraphicsContext* ctx, SRegion region, const SRect& r)
{
    FailNil(ctx);
    FailNil(region);
    // The region is cut to the rectangle while both are logical, and only then moved to device
    // coordinates. The current clip takes no part in the result.
    Region clip(*region);
    if (!clip.IntersectBox(ToBox(r)))
        return;
    const auto o = ctx->device->Origin();
    clip.Offset(o.x, o.y);
    ctx->device->SetClip(&clip);
}

void OffsetClip(SGraphicsContext* ctx, Int32 dx, Int32 dy)
{
    if (!dx && !dy)
        return;
    // Without a clip there is nothing to move, and none is created.
    if (const Region* clip = ctx->device->Clip()) {
        Region moved(*clip);
        moved.Offset(dx, dy);
        ctx->device->SetClip(&moved);
    }
}

void SetOriginOffset(SGraphicsContext* ctx, const SPoint& p)
{
    ctx->originOffsetX = p.x;
    ctx->originOffsetY = p.y;
}

void GetOriginOffset(SGraphicsContext* ctx, SPoint& out)
{
    out = {ctx->originOffsetX, ctx->originOffsetY};
}

void AddOriginOffset(SGraphicsContext* ctx, const SPoint& p)
{
    ctx->originOffsetX += p.x;
    ctx->originOffsetY += p.y;
}

void ClearOriginOffset(SGraphicsContext* ctx)
{
    ctx->originOffsetX = ctx->originOffsetY = 0;
}

void ResetPen(SGraphicsContext* ctx)
{
    ctx->penWidth = 1;
    SelectColor(ctx, 0);
    ctx->device->SetRasterOp(RasterOp::Copy);
}

void SetPenSize(SGraphicsContext* ctx, Int32 width)
{
    ctx->penWidth = width;
    // Rebuilds the pen from the colour value kept by SelectColor; brush and text colour do not
    // depend on the width and stay as they are.
    ctx->device->SetPen({ValueToPixel(ctx->color), width});
}

void SetColor(SGraphicsContext* ctx, const SColor& c)
{
    // The flag lies above the 24 colour bits, so neither the drawn pixel nor the result of
    // GetColor is altered by it.
    SelectColor(ctx, ToColorValue(c) | kColorPaletteFlag);
}

void GetColor(SGraphicsContext* ctx, SColor& out)
{
    out = FromColorValue(ctx->color);
}

void SetPenMode(SGraphicsContext* ctx, Uint32 mode)
{
    // Modes not tested below, kPenModeCopy among them, fall back to plain copying.
    RasterOp op = RasterOp::Copy;
    if (mode == 8 || mode == 11)
        op = RasterOp::And;
    else if (mode == 9 || mode == 12)
        op = RasterOp::Or;
    else if (mode == 10 || mode == 13)
        op = RasterOp::Xor;
    ctx->device->SetRasterOp(op);
}

void SetPatternAnchor(SGraphicsContext* ctx, const SPoint& p)
{
    ctx->device->SetPatternAnchor({p.x, p.y});
}

void DrawLine(SGraphicsContext* ctx, const SRect& line, Uint32 flags)
{
    StOriginOffset off(ctx);
    const SRect l = off.Map(line);
    const Int32 w = ctx->penWidth;
    Canvas& c = *ctx->device;
    if (flags & 1) {
        // With flag bit 0 set, odd widths above 5 are drawn one pixel right and down: width 7 is
        // shifted, widths 5 and 6 are not.
        if (w > 5 && (w & 1))
            c.Line({l.left + 1, l.top + 1}, {l.right + 1, l.bottom + 1});
        else
            c.Line({l.left, l.top}, {l.right, l.bottom});
        return;
    }
    // Without the flag, width 1 is a device line, and wider pens become a filled four-corner
    // polygon. Widths of zero or less must leave before the cast to Uint32, which would turn a
    // negative one huge.
    if (w == 1) {
        c.Line({l.left, l.top}, {l.right, l.bottom});
        return;
    }
    if (w <= 0)
        return;
    SPoint corners[4];
    GetThickLinePolygon({l.left, l.top}, {l.right, l.bottom}, Uint32(w), corners);
    platform::graphics::Point pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = {corners[i].x, corners[i].y};
    c.FillPolygon(pts, 4);
}

void FillRect(SGraphicsContext* ctx, const SRect& r)
{
    StOriginOffset off(ctx);
    ctx->device->FillBox(ToBox(off.Map(r)), ctx->brush);
}

void FrameRect(SGraphicsContext* ctx, const SRect& rect)
{
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    const Int32 w = ctx->penWidth;
    if (w <= 0)
        return;
    if (w == 1) {
        ctx->device->FrameBox(ToBox(r), ctx->brush);
        return;
    }
    // A frame as thick as either side leaves no interior, so it is filled instead: width 4 on a 3
    // by 20 rectangle, for example.
    if (Uint32(w) >= Uint32(r.Width()) || Uint32(w) >= Uint32(r.Height())) {
        ctx->device->FillBox(ToBox(r), ctx->brush);
        return;
    }
    // This path takes its colour and thickness from the pen selected in the device, not from
    // ctx->brush, which is why SelectColor sets both.
    ctx->device->FramePen(ToBox(r));
}

void DrawRegion(SGraphicsContext* ctx, SRegion region, Uint32 mode)
{
    if (!region || mode == 0)
        return;
    StOriginOffset off(ctx);
    Region moved(*region);
    // Mapping the zero point yields the negated offset: an offset of (10, 4) moves the region copy
    // by (-10, -4).
    const SPoint o = off.Map(SPoint{0, 0});
    moved.Offset(o.x, o.y);
    // Modes 1 and 2 outline the region at the pen width; other nonzero modes fill it.
    if (mode == 1 || mode == 2)
        ctx->device->FrameRegion(moved, ctx->brush, ctx->penWidth, ctx->penWidth);
    else
        ctx->device->FillRegion(moved, ctx->brush);
}

void SetPixel(SGraphicsContext* ctx, const SPoint& p, const SColor& c)
{
    StOriginOffset off(ctx);
    const SPoint q = off.Map(p);
    // The colour goes straight to the device, so the context's selected colour, pen and brush are
    // unaffected.
    ctx->device->SetPixel({q.x, q.y}, ToPixel(c));
}

void DrawLineWith(SGraphicsContext* ctx, const Pen& pen, const SPoint& from, const SPoint& to)
{
    StOriginOffset off(ctx);
    const SPoint a = off.Map(from), b = off.Map(to);
    Canvas& c = *ctx->device;
    // The device holds a single current pen, so the context's own is put back afterwards;
    // otherwise later lines would use the shared one.
    const Pen saved = c.GetPen();
    c.SetPen(pen);
    c.Line({a.x, a.y}, {b.x, b.y});
    c.SetPen(saved);
}

void FillRectWith(SGraphicsContext* ctx, const Brush& brush, const SRect& r)
{
    StOriginOffset off(ctx);
    ctx->device->FillBox(ToBox(off.Map(r)), brush);
}

void FrameRectWith(SGraphicsContext* ctx, const Brush& brush, const SRect& r)
{
    StOriginOffset off(ctx);
    ctx->device->FrameBox(ToBox(off.Map(r)), brush);
}

void SetChooseColorProc(TChooseColorProc proc)
{
    gChooseColor = proc;
}

bool ChooseColor(SColor& ioColor, Uint32, Uint32)
{
    if (!gChooseColor)
        return false;
    // The procedure works on a packed copy, so a refusal leaves ioColor untouched. On acceptance
    // the low bytes are rebuilt from the high ones: an unchanged channel of 0x1234 returns as
    // 0x1212.
    Uint32 value = ToColorValue(ioColor);
    // gCustomColors lives as long as the program, so custom colours stored by one call are passed
    // to the next.
    if (!gChooseColor(value, gCustomColors))
        return false;
    ioColor = FromColorValue(value);
    return true;
}

} // namespace UGraphics
