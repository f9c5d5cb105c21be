/*
 * Paints static boxes and a progress bar from one-pixel lines and solid fills, and answers colour
 * roles from one fixed grey scheme. Each drawing entry point calls UGraphics::Init before it
 * touches the shared pens and brushes, then maps its rectangle once through StOriginOffset,
 * directly or in the helper behind the sunken and raised boxes. The small helpers take rectangles
 * and points that are already mapped, so mapping again before calling them would shift the drawing
 * twice. Rectangles exclude their right and bottom, which is why the last column and row are
 * written as right - 1 and bottom - 1.
 */
#include "framework/ui/UAppearance.h"

#include <algorithm>
#include <initializer_list>

using platform::graphics::Brush;
using platform::graphics::MakePixel;
using platform::graphics::Pen;

namespace {

// The desktop scheme: the classic grey look.
struct Scheme {
    Uint8 window[3] = {0xFF, 0xFF, 0xFF};
    Uint8 highlight[3] = {0xFF, 0xFF, 0xFF};
    Uint8 shadow[3] = {0x80, 0x80, 0x80};
    Uint8 darkShadow[3] = {0x40, 0x40, 0x40};
    Uint8 buttonText[3] = {0, 0, 0};
    Uint8 selection[3] = {0x00, 0x00, 0x80};
    Uint8 selectionText[3] = {0xFF, 0xFF, 0xFF};
};

const Scheme gScheme;

// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
// Shifting right by 8 gives the byte back.
SColor Channels(const Uint8 (&c)[3])
{
    return {Uint16(c[0] * 257), Uint16(c[1] * 257), Uint16(c[2] * 257)};
}

// Joins neighbouring points, so three points make two lines and fewer than two draw nothing.
void Polyline(SGraphicsContext* ctx, const Pen& pen, std::initializer_list<SPoint> pts)
{
    const SPoint* p = pts.begin();
    for (std::size_t i = 1; i < pts.size(); ++i)
        UGraphics::DrawLineWith(ctx, pen, p[i - 1], p[i]);
}

void Inset(SRect& r)
{
    URect::Inset(r, 1, 1);
}

// Writes straight to the device, so x and y must already include the origin offset.
void Pixel(SGraphicsContext* ctx, Int32 x, Int32 y, platform::graphics::Pixel c)
{
    ctx->device->SetPixel({x, y}, c);
}

// The two looks differ only in which colour goes on the top and left edges. The caller must have
// run UGraphics::Init, since the shared pens are copied here.
void SunkenOrRaised(SGraphicsContext* ctx, const SRect& rect, const SColor* fill, bool sunken)
{
    StOriginOffset off(ctx);
    SRect r = off.Map(rect);
    // These are copies, so the fill branch can replace them without changing the shared pens.
    Pen topLeft = sunken ? gShadowPen : gHighlightPen;
    Pen bottomRight = sunken ? gHighlightPen : gShadowPen;
    platform::graphics::Pixel base = 0;
    if (fill) {
        // Signed 32-bit channels let the shading pass the byte range before it is clamped: 0x20 -
        // 0x33 becomes 0, and 0xE0 + 0x33 becomes 0xFF.
        const Int32 cr = fill->red >> 8, cg = fill->green >> 8, cb = fill->blue >> 8;
        const auto dark = MakePixel(Uint8(std::max(cr - 0x33, 0)), Uint8(std::max(cg - 0x33, 0)),
                                    Uint8(std::max(cb - 0x33, 0)));
        const auto light = MakePixel(Uint8(std::min(cr + 0x33, 0xFF)), Uint8(std::min(cg + 0x33, 0xFF)),
                                     Uint8(std::min(cb + 0x33, 0xFF)));
        base = MakePixel(Uint8(cr), Uint8(cg), Uint8(cb));
        topLeft = {sunken ? dark : light, 1};
        bottomRight = {sunken ? light : dark, 1};
    }
    Polyline(ctx, topLeft, {{r.right - 2, r.top}, {r.left, r.top}, {r.left, r.bottom - 1}});
    Polyline(ctx, bottomRight, {{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
    if (fill) {
        // The two corners where a light and a dark edge meet get the plain fill colour. This has
        // to follow the lines, which would otherwise paint over it.
        Pixel(ctx, r.left, r.bottom - 1, base);
        Pixel(ctx, r.right - 1, r.top, base);
        // The fill starts inside the border just drawn; without a fill the inside is left as it
        // was.
        Inset(r);
        UGraphics::FillRectWith(ctx, Brush::Solid(base), r);
    }
}

} // namespace

namespace UGraphics {

// The colour is written even for an unknown role: black, with false as the answer.
bool GetSystemColor(Uint32 role, SColor& out)
{
    switch (role) {
    case kColorRoleWindow: out = Channels(gScheme.window); return true;
    case kColorRoleWhite: out = kColorWhite; return true;
    case kColorRoleHighlight: out = Channels(gScheme.highlight); return true;
    case kColorRoleShadow: out = Channels(gScheme.shadow); return true;
    case kColorRoleDarkShadow: out = Channels(gScheme.darkShadow); return true;
    case kColorRoleButtonText:
    case kColorRoleLabelText: out = Channels(gScheme.buttonText); return true;
    case kColorRoleSelection: out = Channels(gScheme.selection); return true;
    case kColorRoleSelectionText: out = Channels(gScheme.selectionText); return true;
    default: out = kColorBlack; return false;
    }
}

void GetHiliteColors(SColor* selection, SColor* selectionText)
{
    // Either pointer may be null when only the other colour is wanted.
    if (selection)
        *selection = Channels(gScheme.selection);
    if (selectionText)
        *selectionText = Channels(gScheme.selectionText);
}

} // namespace UGraphics

namespace UAppearance {

void DrawBevelBox(SGraphicsContext* ctx, const SRect& rect, const SColor* fill, bool disabled, bool withFocusFrame,
                  bool focused)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    SRect r = off.Map(rect);
    // The focus ring needs all three conditions, so a disabled box falls back to the ordinary
    // bevel even when it has the focus.
    if (withFocusFrame && focused && !disabled) {
        // The four lines keep off the corner pixels, which rounds the outer ring; the second ring
        // inside it is a full frame.
        UGraphics::DrawLineWith(ctx, gCaptionPen, {r.left, r.top + 1}, {r.left, r.bottom - 1});
        UGraphics::DrawLineWith(ctx, gCaptionPen, {r.left + 1, r.top}, {r.right - 1, r.top});
        UGraphics::DrawLineWith(ctx, gCaptionPen, {r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1});
        UGraphics::DrawLineWith(ctx, gCaptionPen, {r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1});
        Inset(r);
        UGraphics::FrameRectWith(ctx, gCaptionBrush, r);
    } else {
        // The ring's pixel is reserved even when no ring is drawn. The dark frame therefore lands
        // two pixels in with or without the focus, and the content doesn't move.
        if (withFocusFrame)
            Inset(r);
        Polyline(ctx, gShadowPen, {{r.right - 2, r.top}, {r.left, r.top}, {r.left, r.bottom - 1}});
        Polyline(ctx, gHighlightPen, {{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
    }
    Inset(r);
    UGraphics::FrameRectWith(ctx, gDarkShadowBrush, r);
    if (fill) {
        Inset(r);
        UGraphics::FillRectWith(ctx, Brush::Solid(UGraphics::ToPixel(*fill)), r);
    }
}

void DrawGroupBox(SGraphicsContext* ctx, const SRect& box, const void* text, Uint32 length)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(box);
    // A box 54 pixels wide or narrower gets the plain frame without its title. At 55 the title may
    // use up to 55 - 32 = 23 pixels.
    if (text && length > 0 && r.Width() > 54) {
        const Int32 w = std::min(UGraphics::GetTextWidth(ctx, text, length), r.Width() - 32);
        const Int32 ascent = UGraphics::GetFontAscent(ctx);
        // The top edge runs through the middle of the title's ascent: an ascent of 12 puts it 5
        // pixels below the top.
        const Int32 y = r.top + ascent / 2 - 1;
        const Pen& s = gShadowPen;
        const Pen& h = gHighlightPen;
        UGraphics::DrawLineWith(ctx, s, {r.left, y}, {r.left, r.bottom - 2});
        UGraphics::DrawLineWith(ctx, s, {r.left, r.bottom - 2}, {r.right - 1, r.bottom - 2});
        UGraphics::DrawLineWith(ctx, s, {r.right - 2, y}, {r.right - 2, r.bottom - 2});
        // The top edge is drawn in two pieces around the title. The gap goes from left + 12 to
        // left + w + 20 and the title starts at left + 16, which leaves 4 pixels on either side.
        UGraphics::DrawLineWith(ctx, s, {r.left, y}, {r.left + 12, y});
        UGraphics::DrawLineWith(ctx, s, {r.left + w + 20, y}, {r.right - 2, y});
        UGraphics::DrawLineWith(ctx, h, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 2});
        UGraphics::DrawLineWith(ctx, h, {r.left, r.bottom - 1}, {r.right, r.bottom - 1});
        UGraphics::DrawLineWith(ctx, h, {r.right - 1, y}, {r.right - 1, r.bottom - 1});
        UGraphics::DrawLineWith(ctx, h, {r.left + 2, y + 1}, {r.left + 12, y + 1});
        UGraphics::DrawLineWith(ctx, h, {r.left + w + 20, y + 1}, {r.right - 2, y + 1});
        SColor textColor;
        UGraphics::GetSystemColor(kColorRoleButtonText, textColor);
        // The title is drawn in the device's own text colour, so that is saved here and put back
        // afterwards.
        const auto saved = ctx->device->TextColor();
        ctx->device->SetTextColor(UGraphics::ToPixel(textColor));
        UGraphics::DrawTruncText(ctx, {r.left + 16, r.top, r.left + 16 + w, r.top + ascent}, text, length, 0,
                                 kAlignCenterH | kAlignCenterV);
        ctx->device->SetTextColor(saved);
        return;
    }
    // Without a title the groove is a shadow frame with highlight lines one pixel to the right of
    // and below its edges.
    UGraphics::FrameRectWith(ctx, gShadowBrush, {r.left, r.top, r.right - 1, r.bottom - 1});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 2});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {r.left, r.bottom - 1}, {r.right, r.bottom - 1});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1});
}

void DrawSunkenBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill)
{
    UGraphics::Init();
    SunkenOrRaised(ctx, r, fill, true);
}

void DrawRaisedBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill)
{
    UGraphics::Init();
    SunkenOrRaised(ctx, r, fill, false);
}

// Draws two nested outlines: the outer one is light at the top and left, the inner one, three
// pixels in, has its colours swapped. The band between them and the inside are not filled.
void DrawEtchedFrame(SGraphicsContext* ctx, const SRect& rect)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    const Int32 x = r.left, y = r.top, R = r.right, b = r.bottom;
    UGraphics::DrawLineWith(ctx, gHighlightPen, {x, y}, {R - 1, y});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {x, y}, {x, b - 1});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {x + 4, b - 4}, {R - 3, b - 4});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {R - 4, y + 4}, {R - 4, b - 4});
    UGraphics::DrawLineWith(ctx, gShadowPen, {x + 3, y + 3}, {R - 4, y + 3});
    UGraphics::DrawLineWith(ctx, gShadowPen, {x + 3, y + 4}, {x + 3, b - 4});
    UGraphics::DrawLineWith(ctx, gShadowPen, {x + 1, b - 1}, {R, b - 1});
    UGraphics::DrawLineWith(ctx, gShadowPen, {R - 1, y + 1}, {R - 1, b - 1});
}

void DrawProgressBar(SGraphicsContext* ctx, const SRect& rect, const SProgressInfo& info)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    const Int32 l = r.left, t = r.top, R = r.right, b = r.bottom;
    Polyline(ctx, gShadowPen, {{R - 2, t}, {l, t}, {l, b - 1}});
    Polyline(ctx, gHighlightPen, {{l, b - 1}, {R - 1, b - 1}, {R - 1, t - 1}});
    UGraphics::FrameRectWith(ctx, gFaceBrush, {l + 1, t + 1, R - 1, b - 1});
    // The sunken edge and the face-coloured frame take two pixels on each side, hence the 4.
    const Int32 W = R - l - 4;
    Int32 length = 0;
    // A value below the maximum means the maximum isn't zero, so the division is defined. With W =
    // 100, 1 of 3 gives 33. A value at or past the maximum fills the bar, and 0 of 0 leaves it
    // empty.
    if (info.value < info.maximum)
        length = Int32(double(info.value) / double(info.maximum) * W);
    else if (info.value != 0)
        length = W;
    // The two fills meet at l + 2 + length and together cover the inside, so a bar whose value
    // falls needs no erasing first.
    UGraphics::FillRectWith(ctx, gCaptionBrush, {l + 2, t + 2, l + 2 + length, b - 2});
    UGraphics::FillRectWith(ctx, gFaceBrush, {l + 2 + length, t + 2, R - 2, b - 2});
}

} // namespace UAppearance
