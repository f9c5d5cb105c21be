/*
 * Builds drawing, sizing and mouse tracking on the subclass's item walk and rectangles. Mouse
 * events are turned into item numbers by PointToItem and passed on as item calls, with mHoverItem
 * and mPressedItem remembering which item is owed a leave or an up. After changing its items, the
 * subclass calls the notices, which resize the view where needed.
 */
#include "framework/views/CItemsView.h"

#include "framework/views/CScrollerView.h"

CItemsView::CItemsView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

void CItemsView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    Uint32 item = 0;
    SRect r;
    while (GetNextItem(item)) {
        GetItemRect(item, r);
        if (URect::Intersects(r, update))
            DrawItem(item, context, r, update, 0);
    }
}

void CItemsView::GetFullSize(Int32& width, Int32& height)
{
    width = GetFullWidth();
    height = GetFullHeight();
}

Int32 CItemsView::GetFullHeight()
{
    const SRect& b = GetBounds();
    // Starting from the view's own edge makes this the minimum: with bounds 0 to 200, rows ending
    // at 180 give 200 and rows ending at 360 give 360.
    Int32 bottom = b.bottom;
    Uint32 item = 0;
    SRect r;
    while (GetNextItem(item)) {
        GetItemRect(item, r);
        if (r.bottom > bottom)
            bottom = r.bottom;
    }
    return bottom - b.top;
}

Int32 CItemsView::GetFullWidth()
{
    const SRect& b = GetBounds();
    Int32 right = b.right;
    Uint32 item = 0;
    SRect r;
    while (GetNextItem(item)) {
        GetItemRect(item, r);
        if (r.right > right)
            right = r.right;
    }
    return right - b.left;
}

// Leaves the old item before entering the new one. mHoverItem is 0 during both calls, so
// GetHoverItem names no item inside them.
void CItemsView::TrackHover(Uint32 item, const SMouseEvent& event)
{
    if (item == mHoverItem)
        return;
    if (Uint32 old = mHoverItem) {
        mHoverItem = 0;
        ItemMouseLeave(old, event);
    }
    if (item) {
        ItemMouseEnter(item, event);
        mHoverItem = item;
    }
}

void CItemsView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    // While one item is held, a further button press starts no second one.
    if (mPressedItem)
        return;
    const Uint32 item = PointToItem({event.x, event.y});
    TrackHover(item, event);
    if (item) {
        mPressedItem = item;
        ItemMouseDown(item, event);
    }
}

void CItemsView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    // The up goes to the item that was pressed, even if the pointer has moved off it.
    if (Uint32 item = mPressedItem) {
        mPressedItem = 0;
        ItemMouseUp(item, event);
    }
}

void CItemsView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    // The qualified call skips a subclass's MouseMove override.
    CItemsView::MouseMove(event);
}

void CItemsView::MouseMove(const SMouseEvent& event)
{
    CView::MouseMove(event);
    const Uint32 item = PointToItem({event.x, event.y});
    if (item == mHoverItem) {
        if (item)
            ItemMouseMove(item, event);
    } else {
        TrackHover(item, event);
    }
}

void CItemsView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (Uint32 item = mHoverItem) {
        mHoverItem = 0;
        ItemMouseLeave(item, event);
    }
}

void CItemsView::GetItemRegion(Uint32 item, SRegion region)
{
    SRect r;
    GetItemRect(item, r);
    URegion::SetRect(region, r);
}

Uint32 CItemsView::PointToItem(const SPoint& point)
{
    Uint32 item = 0;
    SRect r;
    while (GetNextItem(item)) {
        GetItemRect(item, r);
        if (URect::ContainsPoint(r, point))
            return item;
    }
    return 0;
}

void CItemsView::DrawItem(Uint32, SGraphicsContext&, const SRect&, const SRect&, Uint32) {}
void CItemsView::ItemMouseDown(Uint32, const SMouseEvent&) {}
void CItemsView::ItemMouseUp(Uint32, const SMouseEvent&) {}
void CItemsView::ItemMouseEnter(Uint32, const SMouseEvent&) {}
void CItemsView::ItemMouseMove(Uint32, const SMouseEvent&) {}
void CItemsView::ItemMouseLeave(Uint32, const SMouseEvent&) {}
// Insertions and removals change the content's extent, so they resize; moves and swaps do not by
// default.
void CItemsView::ItemsInserted(Uint32, Uint32) { SizeToContent(); }
void CItemsView::ItemsRemoved(Uint32, Uint32) { SizeToContent(); }
void CItemsView::ItemsMoved(Uint32, Uint32, Uint32) {}
void CItemsView::ItemsSwapped(Uint32, Uint32, Uint32) {}
Uint32 CItemsView::GetHeaderHeight() { return 0; }

void CItemsView::SizeToContent()
{
    const Uint8 sizing = GetSizing();
    const bool height = sizing & kSizeHeightFollowsContent;
    const bool width = sizing & kSizeWidthFollowsContent;
    if (height && width)
        SizeToFull();
    else if (height)
        SizeToFullHeight();
    else if (width)
        SizeToFullWidth();
}

void CItemsView::RefreshItem(Uint32 item)
{
    SRect r;
    GetItemRect(item, r);
    Refresh(r);
}

void CItemsView::RevealItem(Uint32 item, Uint16 options)
{
    if (!IsValidItem(item))
        return;
    SRect r;
    GetItemRect(item, r);
    const Uint32 header = GetHeaderHeight();
    // Extends the rectangle upward to keep the header's height clear: top 36 with header 20
    // becomes 16. A top of 10 stays, as it would turn negative. The 64-bit comparison keeps a
    // negative top from being read as a large unsigned number.
    if (header != 0 && Int64(header) <= Int64(r.top))
        r.top -= Int32(header);
    RevealRect(r, options);
}
