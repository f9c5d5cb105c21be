/*
 * Draws a framed colour patch and turns a completed click, Return or keypad Enter into a run of
 * the colour chooser. The mouse and state handlers let the base class go first, then update the
 * bits in mLook that Draw reads. Mouse and key paths both end in Choose, which alone reports to
 * the owner; SetColor changes the colour without a hit.
 */
#include "framework/views/CColorView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"

CColorView::CColorView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) { SetCanFocus(true); }

bool CColorView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CColorView::SetColor(const SColor& color)
{
    if (color == mColor)
        return;
    mColor = color;
    Refresh(GetBounds());
}

void CColorView::SetPressed(bool pressed)
{
    mLook = pressed ? (mLook | kPressed) : (mLook & ~kPressed);
    Refresh(GetBounds());
}

bool CColorView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    // Called even if the swatch was not pressed, because SetPressed also asks for the redraw that
    // the changed bevel needs.
    SetPressed(false);
    return true;
}

bool CColorView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    // The old bits are kept so that several changes below cost at most one redraw.
    const Uint8 old = mLook;
    const bool focused = IsEnabled() && state == kViewActive;
    if (focused != bool(mLook & kFocused)) {
        mLook = focused ? Uint8(mLook | kFocused) : Uint8(mLook & ~kFocused);
        if (focused)
            mLook &= Uint8(~kPressed);
    }
    if ((mLook & kPressed) && (!IsEnabled() || state == kViewBlocked))
        mLook &= Uint8(~kPressed);
    if (mLook != old)
        Refresh(GetBounds());
    return true;
}

void CColorView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    const SRect& b = GetBounds();
    UAppearance::DrawBevelBox(&context, b, nullptr, !IsEnabled(), false, false);
    UGraphics::SetColor(&context, kColorWhite);
    UGraphics::SetPenSize(&context, 2);
    UGraphics::FrameRect(&context, {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2});
    UGraphics::SetPenSize(&context, 1);
    UGraphics::SetColor(&context, mColor);
    UGraphics::FillRect(&context, {b.left + 4, b.top + 4, b.right - 4, b.bottom - 4});
    if (mLook & (kFocused | kPressed)) {
        UGraphics::SetColor(&context, kColorBlack);
        // The pen is back to 1, so the black line covers just the outer of the two white pixels
        // and one stays between it and the colour.
        UGraphics::FrameRect(&context, {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2});
    }
}

void CColorView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (IsLive())
        SetPressed(true);
}

void CColorView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (IsPressed())
        SetPressed(false);
}

void CColorView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const Uint8 buttons = kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown;
    // A button still held as the pointer comes back presses the swatch again, so dragging off and
    // back before the release still chooses.
    if (!IsPressed() && (GetFlags() & buttons) && IsLive())
        SetPressed(true);
}

void CColorView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!IsPressed())
        return;
    SetPressed(false);
    if (GetFlags() & kViewMouseInside)
        Choose();
}

bool CColorView::KeyDown(const SKeyEvent& event)
{
    if (!IsLive() || (event.keyCode != kKeyCodeReturn && event.keyCode != kKeyCodeKeypadEnter))
        return false;
    Choose();
    return true;
}

void CColorView::Choose()
{
    // The chooser works on a copy, so a cancelled run leaves mColor alone.
    SColor chosen = mColor;
    if (!UGraphics::ChooseColor(chosen))
        return;
    mColor = chosen;
    Refresh(GetBounds());
    Hit(kHitAction, 1, 0);
}
