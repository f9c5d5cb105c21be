/*
 * Draws a push button in the look its state bits call for, and builds ready-made dialog buttons.
 * Press, focus and title handling come from the base class, which is given the bits to use. The
 * two factories check their infos before making anything, then hand each one to MakeButton, which
 * creates the view and registers it with the container.
 */
#include "framework/views/CButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"

#include <algorithm>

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
        // The order is the priority: dimmed hides a press, and a press or flash hides the focus.
        // The default mark is a flag in info, so it goes along with each of the four looks.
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

namespace {

constexpr Int32 kFactoryWidth = 80;
constexpr Int32 kFactoryHeight = 24;

// A room of 200 for a width of 80 gives 60; a room of 60 would give -10 and is held at 0, so the
// button then sticks out at the right or bottom.
Int32 CentreOffset(Int32 room, Int32 size) { return std::max<Int32>((room - size) / 2, 0); }

bool IsDefaultInfo(const CButtonView::SButtonInfo& info) { return info.flags & kButtonInfoDefault; }

bool IsCancelInfo(const CButtonView::SButtonInfo& info)
{
    // An info with both flags counts as default, so one info can never fill both roles in NewPair.
    return !(info.flags & kButtonInfoDefault) && (info.flags & kButtonInfoCancel);
}

void MakeButton(CContainerView* container, Int32 left, Int32 top, const CButtonView::SButtonInfo& info)
{
    auto* button = new CButtonView(container, {left, top, left + kFactoryWidth, top + kFactoryHeight});
    if (info.flags & kButtonInfoTag)
        button->SetTag(Uint32(info.value));
    else
        button->SetID(Uint32(info.value));
    if (info.title)
        button->SetTitle(info.title + 1, info.title[0]);
    // SetDefault changes the button's look, while SetDefaultButton tells the container which
    // button it is; a default button needs both.
    if (IsDefaultInfo(info)) {
        button->SetDefault(true);
        container->SetDefaultButton(button);
    } else if (IsCancelInfo(info)) {
        container->SetCancelButton(button);
    }
    button->SetVisible(true);
    if (info.result)
        *info.result = button;
}

} // namespace

bool CButtonView::NewCentered(CContainerView* container, const SRect& rect, const SButtonInfo* info)
{
    if (!container || !info || !(info->flags & (kButtonInfoPlain | kButtonInfoDefault | kButtonInfoCancel)))
        return false;
    MakeButton(container, rect.left + CentreOffset(rect.Width(), kFactoryWidth),
               rect.top + CentreOffset(rect.Height(), kFactoryHeight), *info);
    return true;
}

bool CButtonView::NewPair(CContainerView* container, const SRect& rect, const SButtonInfo* infos)
{
    if (!container || !infos)
        return false;
    // Reads two entries, so infos must point to at least two.
    const SButtonInfo* ok = IsDefaultInfo(infos[0]) ? &infos[0] : IsDefaultInfo(infos[1]) ? &infos[1] : nullptr;
    const SButtonInfo* cancel = IsCancelInfo(infos[0]) ? &infos[0] : IsCancelInfo(infos[1]) ? &infos[1] : nullptr;
    if (!ok || !cancel)
        return false;
    const Int32 top = rect.top + CentreOffset(rect.Height(), kFactoryHeight);
    // The default button goes left whatever the order of the infos. A rect from 0 to 200 gives
    // 0..80 and 120..200; one narrower than 160 makes them overlap.
    MakeButton(container, rect.left, top, *ok);
    MakeButton(container, rect.right - kFactoryWidth, top, *cancel);
    return true;
}
