// Check boxes, radio buttons, push buttons and the focus rectangle, painted
// by hand in the desktop's classic look.
#include "framework/ui/UAppearance.h"

using platform::graphics::Brush;
using platform::graphics::MakePixel;
using platform::graphics::Pen;
using platform::graphics::Pixel;

namespace {

constexpr Pixel kWhite = MakePixel(0xFF, 0xFF, 0xFF);

// The 13 x 13 check box: S shadow, D dark shadow, H highlight, L face,
// w the well (white, face when pressed or disabled).
const char* const kCheckBox[13] = {
    "SSSSSSSSSSSSH", "SDDDDDDDDDDLH", "SDwwwwwwwwwLH", "SDwwwwwwwwwLH", "SDwwwwwwwwwLH",
    "SDwwwwwwwwwLH", "SDwwwwwwwwwLH", "SDwwwwwwwwwLH", "SDwwwwwwwwwLH", "SDwwwwwwwwwLH",
    "SDwwwwwwwwwLH", "SLLLLLLLLLLLH", "HHHHHHHHHHHHH",
};

// The check mark, 7 x 7 at (3, 3) of the box.
const char* const kCheckMark[7] = {
    "......B", ".....BB", "B...BBB", "BB.BBB.", "BBBBB..", ".BBB...", "..B....",
};

// The 12 x 12 radio button and its 4 x 4 mark at (4, 4).
const char* const kRadio[12] = {
    "....SSSS....", "..SSDDDDSS..", ".SDDwwwwDDH.", ".SDwwwwwwLH.", "SDwwwwwwwwLH", "SDwwwwwwwwLH",
    "SDwwwwwwwwLH", "SDwwwwwwwwLH", ".SDwwwwwwLH.", ".SLLwwwwLLH.", "..HHLLLLHH..", "....HHHH....",
};
const char* const kRadioMark[4] = {".BB.", "BBBB", "BBBB", ".BB."};

// The two colours that change with a control's state; the other letters of the bitmaps take shared
// pen and brush colours.
struct Colours {
    Pixel well, mark;
};

// Each row ends at its terminating zero, so rows may differ in length, but count must not exceed
// the rows in the table. The position is in device coordinates.
void Paint(SGraphicsContext* ctx, Int32 x, Int32 y, const char* const* rows, int count, const Colours& c)
{
    for (int row = 0; row < count; ++row)
        for (int col = 0; rows[row][col]; ++col) {
            Pixel p;
            switch (rows[row][col]) {
            case 'S': p = gShadowPen.color; break;
            case 'D': p = gDarkShadowPen.color; break;
            case 'H': p = gHighlightPen.color; break;
            case 'L': p = gFaceBrush.color; break;
            case 'w': p = c.well; break;
            case 'B': p = c.mark; break;
            // The continue moves on to the next column, so a dot leaves the pixel beneath alone.
            // That lets a mark be painted over a finished box.
            default: continue;
            }
            ctx->device->SetPixel({x + col, y + row}, p);
        }
}

Pixel TextPixel()
{
    // The answer needs no check: GetSystemColor knows this role.
    SColor c;
    UGraphics::GetSystemColor(kColorRoleButtonText, c);
    return UGraphics::ToPixel(c);
}

// One line of text in a colour, the device's colour put back after.
void Text(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length, Pixel colour, Uint32 align)
{
    if (!text || !length)
        return;
    const Pixel saved = ctx->device->TextColor();
    ctx->device->SetTextColor(colour);
    UGraphics::DrawTextLine(ctx, r, text, length, 0, align);
    ctx->device->SetTextColor(saved);
}

// The rectangle comes in by value, so the caller's own stays where it is.
SRect Moved(SRect r, Int32 d)
{
    URect::Offset(r, d, d);
    return r;
}

// Pixels are picked by the parity of x + y in device coordinates, not by distance from the corner.
// A second call on the same rectangle therefore finds the same pixels and restores them.
void FocusRect(SGraphicsContext* ctx, const SRect& r)
{
    if (r.IsEmpty())
        return;
    auto flip = [&](Int32 x, Int32 y) {
        if (((x + y) & 1) == 0)
            ctx->device->SetPixel({x, y}, ctx->device->GetPixel({x, y}) ^ 0xFFFFFF);
    };
    for (Int32 x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // In a rectangle one pixel high both rows are the same, and a second flip would undo the
        // first. The test on the right column does the same for one pixel of width.
        if (r.bottom - 1 > r.top)
            flip(x, r.bottom - 1);
    }
    // The rows above already covered the corners, so the columns leave out the first and last row
    // to avoid flipping them back.
    for (Int32 y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 > r.left)
            flip(r.right - 1, y);
    }
}

// One state at a time: a pressed or disabled control can't also be marked as focused.
enum class Look { Normal, Focused, Pressed, Disabled };

void CheckBox(SGraphicsContext* ctx, const SRect& rect, const SCheckBoxInfo& info, Look look)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    const Int32 half = r.Height() / 2;
    // The box is 13 pixels square, centred on the height: in a control 20 high, half is 10 and the
    // box runs from top + 4 to top + 17. The 12-pixel radio button uses the same corner.
    const SRect box{r.left + 2, r.top + half - 6, r.left + 15, r.top + half + 7};
    const Colours c{look == Look::Pressed || look == Look::Disabled ? gFaceBrush.color : kWhite,
                    look == Look::Disabled ? gShadowPen.color : TextPixel()};
    // A style other than 1 draws as a check box.
    if (info.style == 1) {
        Paint(ctx, box.left, box.top, kRadio, 12, c);
        if (info.value == 1)
            Paint(ctx, box.left + 4, box.top + 4, kRadioMark, 4, c);
    } else {
        Paint(ctx, box.left, box.top, kCheckBox, 13, c);
        if (info.value == 1)
            Paint(ctx, box.left + 3, box.top + 3, kCheckMark, 7, c);
    }
    // The mixed state is a dash two pixels thick, on rows 6 and 7 of the box, shared by both
    // styles. It comes after the box, whose well would cover it.
    if (info.value == 2) {
        const Pen dash{c.mark, 1};
        for (Int32 dy : {6, 7})
            UGraphics::DrawLineWith(ctx, dash, {box.left + 4, box.top + dy}, {box.right - 4, box.top + dy});
    }
    // The focus rectangle goes round the title, so a control with a null title shows no focus.
    if (!info.title)
        return;
    if (look == Look::Focused || look == Look::Pressed) {
        const Int32 w = UGraphics::GetTextWidth(ctx, info.title, info.titleLength);
        // The title starts at left + 19, so the rectangle begins 2 pixels before the text and ends
        // 4 after its measured width.
        FocusRect(ctx, {r.left + 17, r.top, r.left + 23 + w, r.bottom});
    }
    const Uint32 align = kAlignLeft | kAlignCenterV;
    const SRect titleRect{r.left + 19, r.top, r.right, r.bottom};
    // The light copy, one pixel down and right, must come first so that the grey text lies on top
    // and looks engraved.
    if (look == Look::Disabled) {
        Text(ctx, Moved(titleRect, 1), info.title, info.titleLength, gHighlightPen.color, align);
        Text(ctx, titleRect, info.title, info.titleLength, gShadowPen.color, align);
    } else {
        Text(ctx, titleRect, info.title, info.titleLength, TextPixel(), align);
    }
}

// The system's push-button frame: raised twice, filled with the face.
void PushFrame(SGraphicsContext* ctx, const SRect& R, bool pushed)
{
    // A pushed frame has two even rings, dark shadow and then shadow, with no light edge.
    if (pushed) {
        UGraphics::FrameRectWith(ctx, gDarkShadowBrush, R);
        SRect I = R;
        URect::Inset(I, 1, 1);
        UGraphics::FrameRectWith(ctx, gShadowBrush, I);
        URect::Inset(I, 1, 1);
        UGraphics::FillRectWith(ctx, gFaceBrush, I);
        return;
    }
    SRect I = R;
    const Pen* topLeft[2] = {&gHighlightPen, nullptr};
    const Pen* bottomRight[2] = {&gDarkShadowPen, &gShadowPen};
    const Pen face{gFaceBrush.color, 1};
    topLeft[1] = &face;
    // The outer ring is highlight against dark shadow, the inner one face against shadow. The dark
    // lines come second so that they win at the corners they share with the light ones.
    for (int ring = 0; ring < 2; ++ring) {
        UGraphics::DrawLineWith(ctx, *topLeft[ring], {I.left, I.top}, {I.right - 1, I.top});
        UGraphics::DrawLineWith(ctx, *topLeft[ring], {I.left, I.top}, {I.left, I.bottom - 1});
        UGraphics::DrawLineWith(ctx, *bottomRight[ring], {I.left, I.bottom - 1}, {I.right, I.bottom - 1});
        UGraphics::DrawLineWith(ctx, *bottomRight[ring], {I.right - 1, I.top}, {I.right - 1, I.bottom - 1});
        URect::Inset(I, 1, 1);
    }
    UGraphics::FillRectWith(ctx, gFaceBrush, I);
}

// The inset is 3 pixels at the left and top but 4 at the right and bottom: a button 84 by 20 at
// the origin gets 3, 3, 80, 16. FocusRect draws nothing if a small button leaves this empty.
SRect FocusOf(const SRect& R) { return {R.left + 3, R.top + 3, R.right - 4, R.bottom - 4}; }

constexpr Uint32 kCentred = kAlignCenterH | kAlignCenterV;

void PlainFace(SGraphicsContext* ctx, const SRect& R, const SPushButtonInfo& info, bool enabled, bool focused)
{
    PushFrame(ctx, R, false);
    // FocusRect inverts what is on the device, so it has to follow PushFrame, whose fill would
    // wipe it out.
    if (enabled && focused)
        FocusRect(ctx, FocusOf(R));
    if (enabled) {
        Text(ctx, R, info.title, info.titleLength, TextPixel(), kCentred);
    } else {
        Text(ctx, Moved(R, 1), info.title, info.titleLength, gHighlightPen.color, kCentred);
        Text(ctx, R, info.title, info.titleLength, gShadowPen.color, kCentred);
    }
}

// Draws a dark frame all round with the bevel inside it, so the right and bottom edges are two
// dark pixels and one of shadow. The focus rectangle goes on after the fill, for the same reason
// as in PlainFace.
void DefaultFace(SGraphicsContext* ctx, const SRect& R, const SPushButtonInfo& info, bool focused)
{
    UGraphics::FillRectWith(ctx, gFaceBrush, {R.left + 2, R.top + 2, R.right - 3, R.bottom - 3});
    UGraphics::FrameRectWith(ctx, gDarkShadowBrush, R);
    UGraphics::DrawLineWith(ctx, gHighlightPen, {R.right - 2, R.top + 1}, {R.left + 1, R.top + 1});
    UGraphics::DrawLineWith(ctx, gHighlightPen, {R.left + 1, R.top + 1}, {R.left + 1, R.bottom - 1});
    UGraphics::DrawLineWith(ctx, gShadowPen, {R.left + 2, R.bottom - 3}, {R.right - 3, R.bottom - 3});
    UGraphics::DrawLineWith(ctx, gShadowPen, {R.right - 3, R.bottom - 3}, {R.right - 3, R.top + 1});
    UGraphics::DrawLineWith(ctx, gDarkShadowPen, {R.left + 1, R.bottom - 2}, {R.right - 2, R.bottom - 2});
    UGraphics::DrawLineWith(ctx, gDarkShadowPen, {R.right - 2, R.bottom - 2}, {R.right - 2, R.top});
    if (focused)
        FocusRect(ctx, FocusOf(R));
    Text(ctx, R, info.title, info.titleLength, TextPixel(), kCentred);
}

void PushButton(SGraphicsContext* ctx, const SRect& rect, const SPushButtonInfo& info, Look look)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect R = off.Map(rect);
    const bool isDefault = info.flags & kPushButtonDefault;
    switch (look) {
    // The default flag matters only in these two states; pressed and disabled buttons look the
    // same with or without it.
    case Look::Normal:
    case Look::Focused:
        if (isDefault)
            DefaultFace(ctx, R, info, look == Look::Focused);
        else
            PlainFace(ctx, R, info, true, look == Look::Focused);
        break;
    case Look::Pressed:
        PushFrame(ctx, R, true);
        // A pressed button gets the focus rectangle without a test of whether it has the focus.
        FocusRect(ctx, FocusOf(R));
        // The title moves one pixel down and right with the pushed face.
        Text(ctx, Moved(R, 1), info.title, info.titleLength, TextPixel(), kCentred);
        break;
    case Look::Disabled:
        PlainFace(ctx, R, info, false, false);
        break;
    }
}

} // namespace

namespace UAppearance {

// This and the seven functions below only choose the Look; CheckBox and PushButton do the setup,
// the origin mapping and the painting.
void DrawCheckBox(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& i) { CheckBox(ctx, r, i, Look::Normal); }
void DrawCheckBoxFocused(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& i)
{
    CheckBox(ctx, r, i, Look::Focused);
}
void DrawCheckBoxPressed(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& i)
{
    CheckBox(ctx, r, i, Look::Pressed);
}
void DrawCheckBoxDisabled(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& i)
{
    CheckBox(ctx, r, i, Look::Disabled);
}

void DrawPushButton(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& i)
{
    PushButton(ctx, r, i, Look::Normal);
}
void DrawPushButtonFocused(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& i)
{
    PushButton(ctx, r, i, Look::Focused);
}
void DrawPushButtonPressed(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& i)
{
    PushButton(ctx, r, i, Look::Pressed);
}
void DrawPushButtonDisabled(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& i)
{
    PushButton(ctx, r, i, Look::Disabled);
}

void DrawPushButtonFrame(SGraphicsContext* ctx, const SRect& rect, bool pushed)
{
    // PushFrame reads the shared pens and brushes and takes a mapped rectangle, so both steps have
    // to come before it.
    UGraphics::Init();
    StOriginOffset off(ctx);
    PushFrame(ctx, off.Map(rect), pushed);
}

// Needs no UGraphics::Init for pens, as it only inverts device pixels. To take the rectangle away,
// call it again with the same rectangle and the same origin, before anything repaints those
// pixels.
void DrawFocusRect(SGraphicsContext* ctx, const SRect& rect)
{
    StOriginOffset off(ctx);
    FocusRect(ctx, off.Map(rect));
}

} // namespace UAppearance
