/*
 * Joins the item list to the tab row by offering each mouse event first to the tabs and then to
 * the item view. The item handlers then drop events that TabsTakeMouse claims, so a click on a tab
 * or a separator drag does not change the selection. The class also answers the tab row's
 * questions about bounds, scroll and repainting.
 */
#include "framework/views/CTabbedListView.h"

#include "framework/views/UItemsScroll.h"

CTabbedListView::CTabbedListView(CViewHandler* owner, const SRect& bounds, bool columnLines)
    : CListView(owner, bounds), CTabbedItemsView(columnLines)
{
}

bool CTabbedListView::SetBounds(const SRect& bounds)
{
    if (!CView::SetBounds(bounds))
        return false;
    // The column rectangles depend on the bounds, so they are laid out again after the new bounds
    // are in place.
    LayoutTabs();
    return true;
}

void CTabbedListView::MouseDown(const SMouseEvent& event)
{
    // The tabs go first so that GetResizeEdge is already set when the item handlers ask
    // TabsTakeMouse.
    TabsMouseDown(event);
    CItemsView::MouseDown(event);
    // With the capture, the separator drag goes on when the pointer leaves the view.
    if (GetResizeEdge() && !(GetOptions() & kViewHasCapture))
        TakeCapture();
}

void CTabbedListView::MouseUp(const SMouseEvent& event)
{
    TabsMouseUp(event);
    CItemsView::MouseUp(event);
    if (!GetResizeEdge() && (GetOptions() & kViewHasCapture))
        DropCapture();
}

void CTabbedListView::MouseMove(const SMouseEvent& event)
{
    TabsMouseMove(event);
    CItemsView::MouseMove(event);
}

void CTabbedListView::MouseLeave(const SMouseEvent& event)
{
    TabsMouseLeave(event);
    CItemsView::MouseLeave(event);
}

void CTabbedListView::DrawItem(Uint32 item, SGraphicsContext& context, const SRect& itemRect, const SRect& update,
                               Uint32 mode)
{
    if (item >= 1) {
        const CPtrList& columns = GetColumns();
        for (Uint32 i = 1; i <= columns.GetCount(); i++) {
            // The rows share one set of rectangles. LayoutTabs sets left and right, and top and
            // bottom are overwritten for each row, so DrawRow must not keep them after it returns.
            SRect* column = GetColumn(i);
            column->top = itemRect.top;
            column->bottom = itemRect.bottom;
        }
        // Drawn before the row, so the row's content lies over the lines.
        if (HasColumnLines())
            DrawColumnLines(context, itemRect.top, itemRect.bottom, itemRect.right);
        DrawRow(item, context, itemRect, columns, mode);
    }
    // After every row, so the pinned tab row stays above rows scrolled under it.
    DrawTabs(context, itemRect);
    (void)update;
}

bool CTabbedListView::TabsTakeMouse(const SMouseEvent& event)
{
    // A drag in progress claims the mouse wherever the pointer is.
    return GetResizeEdge() != 0 || PointInTabRow({event.x, event.y});
}

void CTabbedListView::ItemMouseDown(Uint32 item, const SMouseEvent& event)
{
    if (!TabsTakeMouse(event))
        CSelectableItemsView::ItemMouseDown(item, event);
}

void CTabbedListView::ItemMouseUp(Uint32 item, const SMouseEvent& event)
{
    if (!TabsTakeMouse(event))
        CSelectableItemsView::ItemMouseUp(item, event);
}

void CTabbedListView::ItemMouseEnter(Uint32 item, const SMouseEvent& event)
{
    if (!TabsTakeMouse(event))
        CSelectableItemsView::ItemMouseEnter(item, event);
}

void CTabbedListView::ItemMouseMove(Uint32 item, const SMouseEvent& event)
{
    if (!TabsTakeMouse(event))
        CSelectableItemsView::ItemMouseMove(item, event);
}

void CTabbedListView::ItemMouseLeave(Uint32 item, const SMouseEvent& event)
{
    if (!TabsTakeMouse(event))
        CSelectableItemsView::ItemMouseLeave(item, event);
}

Uint32 CTabbedListView::GetHeaderHeight() { return GetTabHeight(); }

void CTabbedListView::RefreshTabs() { Refresh(GetBounds()); }

void CTabbedListView::GetTabsBounds(SRect& out) { out = GetBounds(); }

void CTabbedListView::GetTabsScroll(Int32& h, Int32& v) { UItemsScroll::OfOwner(GetHandler(), h, v); }

void CTabbedListView::DrawRow(Uint32, SGraphicsContext&, const SRect&, const CPtrList&, Uint32) {}
