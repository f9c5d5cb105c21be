/*
 * Asks an item view's owner, through a dynamic_cast, for its scroll position or bounds; a null or
 * non-scroller owner yields zeros instead of failing.
 */
#include "framework/views/UItemsScroll.h"

#include "framework/views/CScrollerView.h"

void UItemsScroll::OfOwner(CViewHandler* owner, Int32& h, Int32& v)
{
    h = v = 0;
    if (auto* scroller = dynamic_cast<CScrollerView*>(owner))
        scroller->GetScrollPosition(h, v);
}

bool UItemsScroll::ScrollerBounds(CViewHandler* owner, SRect& out)
{
    auto* scroller = dynamic_cast<CScrollerView*>(owner);
    out = scroller ? scroller->GetBounds() : kZeroRect;
    return scroller != nullptr;
}
