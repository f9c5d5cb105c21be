// Icon buttons: a push-button face with an icon and an optional title.
#include "framework/ui/UAppearance.h"
#include "framework/base/UError.h"
#include "framework/ui/UIcon.h"

#include <algorithm>

namespace {

enum class Look { Normal, Focused, Pressed, Disabled };

// Works on its own copy of the rectangle, so callers can pass title or icon and still use the
// unshifted one afterwards, as the disabled title does.
SRect Moved(SRect r)
{
    URect::Offset(r, 1, 1);
    return r;
}

// Gives the layout a usable width in each case: 16 without an icon, 16 when the size can't be
// read, else the width of the chosen member. The catch sets w again because GetSize may have
// written it before throwing.
Uint32 IconWidth(const SIconButtonInfo& info)
{
    if (!info.icon)
        return 16;
    Uint32 w = 16, h = 16;
    try {
        UIcon::GetSize(info.icon, info.member, &w, &h);
    } catch (const SError&) {
        w = 16; // a damaged list is drawn as the placeholder
    }
    return w;
}

// Draws the title in a system colour and then puts the device's former text colour back, so that
// later drawing on the same device is not tinted.
void Text(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info, Uint32 role, Uint32 align)
{
    SColor c;
    UGraphics::GetSystemColor(role, c);
    const auto saved = ctx->device->TextColor();
    ctx->device->SetTextColor(UGraphics::ToPixel(c));
    UGraphics::DrawTextLine(ctx, r, info.title, info.titleLength, 0, align);
    ctx->device->SetTextColor(saved);
}

// The one path behind the four public draw functions; look alone decides the colours, the
// one-pixel shift and the icon transform. The steps paint over each other, so their order matters:
// frame, title, icon, focus mark.
void IconButton(SGraphicsContext* ctx, const SRect& rect, const SIconButtonInfo& given, Look look)
{
    UGraphics::Init();
    StOriginOffset off(ctx);
    const SRect R = off.Map(rect);
    // A copy, because the member chosen below must not reach the caller's structure. Member 0
    // means "pick the best one for this rectangle", and it must be settled before the layout,
    // which measures that very member.
    SIconButtonInfo info = given;
    if (info.icon && info.member == 0)
        info.member = UIcon::GetBestIndex(info.icon, 0, R);
    SRect face, title, icon;
    UAppearance::GetIconButtonLayout(ctx, R, info, &face, &title, &icon);

    UAppearance::DrawPushButtonFrame(ctx, face, look == Look::Pressed);

    if (info.title && info.titleLength) {
        const Uint32 align = kAlignCenterV | ((info.flags & kIconButtonIconLeft) ? kAlignLeft : kAlignCenterH);
        switch (look) {
        case Look::Normal:
        case Look::Focused: Text(ctx, title, info, kColorRoleButtonText, align); break;
        case Look::Pressed: Text(ctx, Moved(title), info, kColorRoleButtonText, align); break;
        // The light copy goes first, one pixel down and right, and the dark one over it, which
        // gives an engraved look. In the other order the light text would cover the dark.
        case Look::Disabled:
            Text(ctx, Moved(title), info, kColorRoleHighlight, align);
            Text(ctx, title, info, kColorRoleShadow, align);
            break;
        }
    }

    const Uint16 centred = kAlignCenterH | kAlignCenterV;
    if (look == Look::Pressed)
        UIcon::Draw(info.icon, info.member, ctx, Moved(icon), centred, kIconTransformDarken);
    else
        UIcon::Draw(info.icon, info.member, ctx, icon, centred,
                    look == Look::Disabled ? kIconTransformLighten : kIconTransformNone);

    // Follows the face, not the whole button, so with a square face the title stays outside the
    // mark. A face of 0, 0, 80, 24 gets 1, 1, 78, 22.
    if (look == Look::Focused)
        UAppearance::DrawFocusRect(ctx, {face.left + 1, face.top + 1, face.right - 2, face.bottom - 2});
}

} // namespace

namespace UAppearance {

// Computes the rectangles in the coordinates of R, with no origin mapping of its own. Each output
// pointer may be null. When both flags are set, the icon-left layout wins. Without a title the
// font height counts as 0, so the icon gains that room and ctx is not used.
void GetIconButtonLayout(SGraphicsContext* ctx, const SRect& R, const SIconButtonInfo& info, SRect* outFace,
                         SRect* outTitle, SRect* outIcon)
{
    const bool hasTitle = info.title && info.titleLength > 0;
    const Int32 fh = hasTitle ? UGraphics::GetFontHeight(ctx) : 0;
    SRect face = R, title, icon;
    if (info.flags & kIconButtonIconLeft) {
        const Int32 w = Int32(IconWidth(info));
        // The title starts after a 6 pixel margin, the icon and a 4 pixel gap: with w = 16 the
        // icon spans 6 to 22 and the title begins at 26.
        title = {R.left + w + 10, R.top, R.right, R.bottom};
        icon = {R.left + 6, R.top + 4, R.left + 6 + w, R.bottom - 4};
    } else if (info.flags & kIconButtonSquareFace) {
        title = {R.left, R.bottom - fh, R.right, R.bottom};
        SRect square;
        // Centres a 44 pixel face in the space above the title, each axis on its own. For R 100 by
        // 80 and a font height of 12 it spans 28 to 72 across and 12 to 56 down. An axis with 44
        // pixels or less is filled whole, so the face need not be square.
        if (44 < R.Width()) {
            square.left = R.left + (R.Width() - 44) / 2;
            square.right = square.left + 44;
        } else {
            square.left = R.left;
            square.right = R.right;
        }
        const Int32 above = R.Height() - fh;
        if (44 < above) {
            square.top = R.top + (above - 44) / 2;
            square.bottom = square.top + 44;
        } else {
            square.top = R.top;
            square.bottom = R.bottom - fh;
        }
        face = icon = square;
    } else {
        // The title sits in a band 4 pixels above the bottom edge and the icon takes the rest: at
        // height 60 with a font height of 12, the icon spans 4 to 44 and the title 44 to 56.
        title = {R.left, R.bottom - fh - 4, R.right, R.bottom - 4};
        icon = {R.left, R.top + 4, R.right, R.bottom - fh - 4};
    }
    if (!hasTitle)
        title = kZeroRect;
    if (outFace)
        *outFace = face;
    if (outTitle)
        *outTitle = title;
    if (outIcon)
        *outIcon = icon;
}

void DrawIconButton(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& i)
{
    IconButton(ctx, r, i, Look::Normal);
}
void DrawIconButtonFocused(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& i)
{
    IconButton(ctx, r, i, Look::Focused);
}
void DrawIconButtonPressed(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& i)
{
    IconButton(ctx, r, i, Look::Pressed);
}
void DrawIconButtonDisabled(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& i)
{
    IconButton(ctx, r, i, Look::Disabled);
}

} // namespace UAppearance
