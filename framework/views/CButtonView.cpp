#include "framework/views/CButtonView.h"

#include "framework/base/UTimer.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

namespace {
constexpr Uint32 kFlashMs = 150;
}

CButtonView::CButtonView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    SetCanFocus(true);
}

CButtonView::~CButtonView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
    UTimer::Dispose(mFlashTimer);
}

bool CButtonView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CButtonView::UpdateLook()
{
    const Uint8 before = mLook;
    const bool focused = IsEnabled() && GetState() == kViewActive;
    if (focused != bool(mLook & kButtonFocused)) {
        SetLook(kButtonFocused, focused);
        if (focused)
            mLook &= ~(kButtonFlashing | kButtonPressed | kButtonDimmed);
    }
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed != bool(mLook & kButtonDimmed)) {
        SetLook(kButtonDimmed, dimmed);
        if (dimmed)
            mLook &= ~(kButtonFlashing | kButtonPressed);
    }
    if ((before ^ mLook) & (kButtonFocused | kButtonDimmed))
        Refresh(GetBounds());
}

bool CButtonView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateLook();
    return true;
}

bool CButtonView::SetState(Uint16 state)
{
    if (state == GetState())
        return false;
    CView::SetState(state);
    UpdateLook();
    return true;
}

void CButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UGraphics::SetFontDesc(&context, mFont);
    SPushButtonInfo info;
    info.flags = (mLook & kButtonDefault) ? Uint32(kPushButtonDefault) : 0u;
    if (mTitle) {
        info.title = UMemory::Lock(mTitle);
        info.titleLength = UMemory::GetHandleSize(mTitle);
    }
    try {
        if (mLook & kButtonDimmed)
            UAppearance::DrawPushButtonDisabled(&context, GetBounds(), info);
        else if (mLook & (kButtonPressed | kButtonFlashing))
            UAppearance::DrawPushButtonPressed(&context, GetBounds(), info);
        else if (mLook & kButtonFocused)
            UAppearance::DrawPushButtonFocused(&context, GetBounds(), info);
        else
            UAppearance::DrawPushButton(&context, GetBounds(), info);
    } catch (...) {
        if (mTitle)
            UMemory::Unlock(mTitle);
        throw;
    }
    if (mTitle)
        UMemory::Unlock(mTitle);
}

void CButtonView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!IsLive())
        return;
    mLook &= ~kButtonFlashing;
    SetLook(kButtonPressed, true);
    Refresh(GetBounds());
}

void CButtonView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (mLook & kButtonPressed) {
        SetLook(kButtonPressed, false);
        Refresh(GetBounds());
    }
}

void CButtonView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const bool held = GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown);
    if (!(mLook & kButtonPressed) && held && IsLive()) {
        SetLook(kButtonPressed, true);
        Refresh(GetBounds());
    }
}

void CButtonView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!(mLook & kButtonPressed))
        return;
    SetLook(kButtonPressed, false);
    Refresh(GetBounds());
    if (GetFlags() & kViewMouseInside)
        Hit((event.modifiers & kModifierAlt) ? kHitAltAction : kHitAction, event.button, event.modifiers);
}

bool CButtonView::PressByKey(const SKeyEvent& event)
{
    if (!IsLive())
        return false;
    if (!(mLook & kButtonFlashing)) {
        SetLook(kButtonAlt, event.modifiers & kModifierAlt);
        Flash();
    }
    return true;
}

bool CButtonView::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode != kKeyCodeReturn && event.keyCode != kKeyCodeEnter)
        return false;
    return PressByKey(event);
}

void CButtonView::Flash()
{
    if (mLook & kButtonFlashing)
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = UTimer::StartNew(&CView::TimerProc, this, kFlashMs, false);
    SetLook(kButtonFlashing, true);
    if (!(mLook & kButtonPressed))
        Refresh(GetBounds());
}

void CButtonView::Timer(STimer* timer)
{
    if (!timer || timer != mFlashTimer)
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = nullptr;
    if (!(mLook & kButtonFlashing))
        return;
    SetLook(kButtonFlashing, false);
    Refresh(GetBounds());
    Hit((mLook & kButtonAlt) ? kHitAltAction : kHitAction, 1, 0);
}

void CButtonView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CButtonView::SetFont(SFontDesc* font)
{
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CButtonView::SetDefault(bool on)
{
    if (on == bool(mLook & kButtonDefault))
        return;
    SetLook(kButtonDefault, on);
    Refresh(GetBounds());
}
