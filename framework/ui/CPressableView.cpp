#include "framework/ui/CPressableView.h"

#include "framework/base/UTimer.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"

namespace {
constexpr Uint32 kFlashMs = 150;
}

CPressableView::CPressableView(CViewHandler* owner, const SRect& bounds, const SLookBits& bits)
    : CView(owner, bounds), mBits(bits)
{
}

CPressableView::~CPressableView() { UTimer::Dispose(mFlashTimer); }

bool CPressableView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CPressableView::UpdateLook()
{
    const Uint8 before = mLook;
    const bool focused = IsEnabled() && GetState() == kViewActive;
    if (focused && !(mLook & mBits.focused))
        mLook &= ~(mBits.flashing | mBits.pressed | mBits.dimmed);
    SetLook(mBits.focused, focused);
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed && !(mLook & mBits.dimmed))
        mLook &= ~(mBits.flashing | mBits.pressed);
    SetLook(mBits.dimmed, dimmed);
    if ((before ^ mLook) & (mBits.focused | mBits.dimmed))
        Refresh(GetBounds());
}

bool CPressableView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateLook();
    return true;
}

bool CPressableView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateLook();
    return true;
}

void CPressableView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!IsLive())
        return;
    if (mBits.clickStopsFlash)
        mLook &= ~mBits.flashing;
    mLook |= mBits.pressed;
    Refresh(GetBounds());
}

void CPressableView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (mLook & mBits.pressed) {
        mLook &= ~mBits.pressed;
        Refresh(GetBounds());
    }
}

void CPressableView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const bool held = GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown);
    if (!(mLook & mBits.pressed) && held && IsLive()) {
        mLook |= mBits.pressed;
        Refresh(GetBounds());
    }
}

void CPressableView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!(mLook & mBits.pressed))
        return;
    mLook &= ~mBits.pressed;
    Refresh(GetBounds());
    if (!(GetFlags() & kViewMouseInside))
        return;
    const bool alt = mBits.altClick && (event.modifiers & kModifierAlt);
    Hit(alt ? kHitAltAction : kHitAction, event.button, event.modifiers);
}

bool CPressableView::PressByKey(const SKeyEvent& event)
{
    if (!IsLive())
        return false;
    if (!mBits.flashing) {
        Hit((event.modifiers & kModifierAlt) ? kHitAltAction : kHitAction, 1, 0);
        return true;
    }
    if (!(mLook & mBits.flashing)) {
        SetLook(mBits.alt, event.modifiers & kModifierAlt);
        Flash();
    }
    return true;
}

bool CPressableView::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode != kKeyCodeReturn && event.keyCode != kKeyCodeKeypadEnter)
        return false;
    return PressByKey(event);
}

void CPressableView::Flash()
{
    if (!mBits.flashing || (mLook & mBits.flashing))
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = UTimer::StartNew(&CView::TimerProc, this, kFlashMs, false);
    mLook |= mBits.flashing;
    if (!(mLook & mBits.pressed))
        Refresh(GetBounds());
}

void CPressableView::Timer(STimer* timer)
{
    if (!timer || timer != mFlashTimer)
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = nullptr;
    if (!(mLook & mBits.flashing))
        return;
    mLook &= ~mBits.flashing;
    Refresh(GetBounds());
    Hit((mLook & mBits.alt) ? kHitAltAction : kHitAction, 1, 0);
}
