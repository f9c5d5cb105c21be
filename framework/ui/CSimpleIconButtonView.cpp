#include "framework/ui/CSimpleIconButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

namespace {
constexpr Uint16 kKeyReturn = 113, kKeyEnter = 32;
}

CSimpleIconButtonView::CSimpleIconButtonView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    SetCanFocus(true);
}

CSimpleIconButtonView::~CSimpleIconButtonView()
{
    UIcon::Release(mNormal);
    UIcon::Release(mDimmed);
    UIcon::Release(mPressedIcon);
}

bool CSimpleIconButtonView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CSimpleIconButtonView::UpdateLook()
{
    const Uint8 before = mLook;
    const bool focused = IsEnabled() && GetState() == kViewActive;
    if (focused && !(mLook & kFocused))
        mLook &= ~(kPressed | kDimmed);
    mLook = focused ? (mLook | kFocused) : (mLook & ~kFocused);
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed && !(mLook & kDimmed))
        mLook &= ~kPressed;
    mLook = dimmed ? (mLook | kDimmed) : (mLook & ~kDimmed);
    if ((before ^ mLook) & (kFocused | kDimmed))
        Refresh(GetBounds());
}

bool CSimpleIconButtonView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateLook();
    return true;
}

bool CSimpleIconButtonView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateLook();
    return true;
}

void CSimpleIconButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    SIconRef icon = mNormal;
    Uint16 transform = kIconTransformNone;
    if (mLook & kDimmed) {
        if (mDimmed)
            icon = mDimmed;
        else
            transform = kIconTransformLighten;
    } else if (mLook & kPressed) {
        if (mPressedIcon)
            icon = mPressedIcon;
        else
            transform = kIconTransformDarken;
    }
    UGraphics::DrawIcon(icon, &context, GetBounds(), kAlignCenterH | kAlignCenterV, transform);
    if (mLook & kFocused)
        UAppearance::DrawFocusRect(&context, GetBounds());
}

void CSimpleIconButtonView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (IsLive()) {
        mLook |= kPressed;
        Refresh(GetBounds());
    }
}

void CSimpleIconButtonView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const bool held = GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown);
    if (!(mLook & kPressed) && held && IsLive()) {
        mLook |= kPressed;
        Refresh(GetBounds());
    }
}

void CSimpleIconButtonView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (mLook & kPressed) {
        mLook &= ~kPressed;
        Refresh(GetBounds());
    }
}

void CSimpleIconButtonView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!(mLook & kPressed))
        return;
    mLook &= ~kPressed;
    Refresh(GetBounds());
    if (GetFlags() & kViewMouseInside)
        Hit((event.modifiers & kModifierAlt) ? kHitAltAction : kHitAction, event.button, event.modifiers);
}

bool CSimpleIconButtonView::KeyDown(const SKeyEvent& event)
{
    if (!IsLive() || (event.keyCode != kKeyReturn && event.keyCode != kKeyEnter))
        return false;
    Hit((event.modifiers & kModifierAlt) ? kHitAltAction : kHitAction, 1, 0);
    return true;
}

void CSimpleIconButtonView::SetIcons(SIconRef normal, SIconRef dimmed, SIconRef pressed)
{
    UIcon::Release(mNormal);
    UIcon::Release(mDimmed);
    UIcon::Release(mPressedIcon);
    mNormal = normal;
    mDimmed = dimmed;
    mPressedIcon = pressed;
    Refresh(GetBounds());
}

void CSimpleIconButtonView::SetIconIDs(Int32 normal, Int32 dimmed, Int32 pressed)
{
    SetIcons(UIcon::Load(normal), UIcon::Load(dimmed), UIcon::Load(pressed));
}
