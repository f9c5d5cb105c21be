#include "framework/ui/CSimpleIconButtonView.h"

#include "framework/ui/UAppearance.h"

namespace {
// No flash: a key press reports at once.
constexpr CPressableView::SLookBits kLookBits = {
    CSimpleIconButtonView::kFocused, CSimpleIconButtonView::kPressed, 0, 0, CSimpleIconButtonView::kDimmed, false, true,
};
}

CSimpleIconButtonView::CSimpleIconButtonView(CViewHandler* owner, const SRect& bounds)
    : CPressableView(owner, bounds, kLookBits)
{
    SetCanFocus(true);
}

CSimpleIconButtonView::~CSimpleIconButtonView()
{
    UIcon::Release(mNormal);
    UIcon::Release(mDimmed);
    UIcon::Release(mPressedIcon);
}

void CSimpleIconButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    SIconRef icon = mNormal;
    Uint16 transform = kIconTransformNone;
    if (GetLook() & kDimmed) {
        if (mDimmed)
            icon = mDimmed;
        else
            transform = kIconTransformLighten;
    } else if (GetLook() & kPressed) {
        if (mPressedIcon)
            icon = mPressedIcon;
        else
            transform = kIconTransformDarken;
    }
    UGraphics::DrawIcon(icon, &context, GetBounds(), kAlignCenterH | kAlignCenterV, transform);
    if (GetLook() & kFocused)
        UAppearance::DrawFocusRect(&context, GetBounds());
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
