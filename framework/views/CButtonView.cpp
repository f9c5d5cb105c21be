#include "framework/views/CButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

namespace {
constexpr CPressableView::SLookBits kLookBits = {
    kButtonFocused, kButtonPressed, kButtonFlashing, kButtonAlt, kButtonDimmed, true, true,
};
}

CButtonView::CButtonView(CViewHandler* owner, const SRect& bounds) : CTitledButtonView(owner, bounds, kLookBits)
{
    SetCanFocus(true);
}

void CButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    SPushButtonInfo info;
    info.flags = (GetLook() & kButtonDefault) ? Uint32(kPushButtonDefault) : 0u;
    DrawTitled(context, info, [&] {
        if (GetLook() & kButtonDimmed)
            UAppearance::DrawPushButtonDisabled(&context, GetBounds(), info);
        else if (GetLook() & (kButtonPressed | kButtonFlashing))
            UAppearance::DrawPushButtonPressed(&context, GetBounds(), info);
        else if (GetLook() & kButtonFocused)
            UAppearance::DrawPushButtonFocused(&context, GetBounds(), info);
        else
            UAppearance::DrawPushButton(&context, GetBounds(), info);
    });
}

void CButtonView::SetDefault(bool on)
{
    if (on == bool(GetLook() & kButtonDefault))
        return;
    SetLook(kButtonDefault, on);
    Refresh(GetBounds());
}
