/*
 * Draws an icon button in the look its base class tracks. The icon and layout flags kept here are
 * packed into an SIconButtonInfo for each draw, and the base's DrawTitled receives the drawing
 * step as a callback.
 */
#include "framework/views/CIconButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UWindow.h"

namespace {
// A click never reports the alt action, and a click during a flash lets it go on.
using V = CIconButtonView;
// Draw tests four of these bits; kAlt changes nothing it draws.
constexpr CPressableView::SLookBits kLookBits = {V::kFocused, V::kPressed, V::kFlashing, V::kAlt, V::kDimmed, false, false};
}

// Starts without an icon; SetIconID supplies one.
CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds)
    : CTitledButtonView(owner, bounds, kLookBits)
{
}

CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds, Uint32 value, CPstr title, Int32 iconID,
                                 Uint16 layout, SFontDesc* font)
    : CTitledButtonView(owner, bounds, kLookBits, title, font), mLayout(layout)
{
    SetTag(value);
    URez::LoadItem(mIcon, kIconType, Uint32(iconID));
}

CIconButtonView::~CIconButtonView() { URez::ReleaseRef(mIcon); }

void CIconButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    SIconButtonInfo info;
    info.icon = mIcon.data;
    info.flags = mLayout;
    DrawTitled(context, info, [&] {
        // The first match wins: dimmed hides every other state, and focused with pressed (0x03)
        // draws as pressed. A keyboard flash shares the pressed look.
        if (GetLook() & kDimmed)
            UAppearance::DrawIconButtonDisabled(&context, GetBounds(), info);
        else if (GetLook() & (kPressed | kFlashing))
            UAppearance::DrawIconButtonPressed(&context, GetBounds(), info);
        else if (GetLook() & kFocused)
            UAppearance::DrawIconButtonFocused(&context, GetBounds(), info);
        else
            UAppearance::DrawIconButton(&context, GetBounds(), info);
    });
}

void CIconButtonView::SetLayoutOptions(Uint16 options)
{
    if (options == mLayout)
        return;
    mLayout = options;
    Refresh(GetBounds());
}

void CIconButtonView::SetIconID(Int32 id)
{
    URez::LoadItem(mIcon, kIconType, Uint32(id));
    Refresh(GetBounds());
}
