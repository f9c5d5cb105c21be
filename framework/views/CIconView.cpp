/*
 * Draws one icon centred and owns its reference, releasing it when a different icon arrives or the
 * view is destroyed.
 */
#include "framework/views/CIconView.h"

CIconView::~CIconView() { UIcon::Release(mIcon); }

void CIconView::SetIcon(SIconRef icon)
{
    if (icon == mIcon)
        return;
    UIcon::Release(mIcon);
    mIcon = icon;
    Refresh(GetBounds());
}

void CIconView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    if (mIcon)
        UGraphics::DrawIcon(mIcon, &context, GetBounds(), kAlignCenterH | kAlignCenterV, 0);
}
