/*
 * Keeps two parallel lists that it owns, the tabs with their widths in mTabs and their rectangles
 * in mColumns. LayoutTabs derives the rectangles from the widths and the host's bounds, and
 * drawing and hit tests read the result, so it must run after a change to either. A drag starts in
 * TabsMouseDown, which puts the number of the tab right of the separator into mResizeEdge.
 * TabsMouseMove then resizes the tab before it until TabsMouseUp sets the field back to 0.
 */
#include "framework/views/CTabbedItemsView.h"

#include "framework/ui/UCursor.h"
#include "framework/ui/UWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const SColor kSeparatorDark{0x6666, 0x6666, 0x6666};

void SetCursor(Int16 id)
{
    if (UCursor::Get() != id)
        UCursor::Set(id);
}

void VerticalLine(SGraphicsContext& ctx, Int32 x, Int32 top, Int32 bottom, const SColor& color)
{
    UGraphics::SetColor(&ctx, color);
    UGraphics::DrawLine(&ctx, {x, top, x, bottom}, 1);
}

} // namespace

CTabbedItemsView::CTabbedItemsView(bool columnLines) : mColumnLines(columnLines) {}

CTabbedItemsView::~CTabbedItemsView()
{
    // The lists hold plain pointers numbered from 1, so the objects have to be freed here.
    for (Uint32 i = 1; i <= mTabs.GetCount(); i++)
        delete Tab(i);
    for (Uint32 i = 1; i <= mColumns.GetCount(); i++)
        delete GetColumn(i);
}

Uint32 CTabbedItemsView::AddTab(CPstr title, Uint16 width, Uint16 minWidth, Uint8 alignment)
{
    if (!title || width == 0 || minWidth == 0)
        return 0;
    auto tab = std::make_unique<STabInfo>();
    // The title's first byte is its length. Only the first 63 bytes of a longer title are kept.
    const Uint8 length = std::min<Uint8>(title[0], 63);
    tab->title[0] = length;
    std::memcpy(tab->title + 1, title + 1, length);
    tab->width = std::max(width, minWidth);
    tab->minWidth = minWidth;
    tab->alignment = alignment;
    auto column = std::make_unique<SRect>();
    mTabs.AddItem(tab.get());
    try {
        mColumns.AddItem(column.get());
    } catch (...) {
        // If the second list cannot grow, the tab is taken out of the first, as its unique_ptr is
        // about to delete it. The two lists thus keep equal lengths, and ownership is released
        // only once both hold their item.
        mTabs.RemoveItemAt(mTabs.GetCount());
        throw;
    }
    tab.release();
    column.release();
    LayoutTabs();
    return mTabs.GetCount();
}

bool CTabbedItemsView::SetTabWidth(Uint32 index, Uint16 width)
{
    STabInfo* tab = Tab(index);
    if (!tab || width == 0)
        return false;
    tab->width = std::max(width, tab->minWidth);
    LayoutTabs();
    return true;
}

Uint16 CTabbedItemsView::GetTabWidth(Uint32 index) const
{
    const STabInfo* tab = GetTab(index);
    return tab ? tab->width : 0;
}

// The width the percentages share. The separators come off only when they
// are narrower than the bounds, so a bounds with a width never gives 0.
Int32 CTabbedItemsView::Avail()
{
    SRect b;
    GetTabsBounds(b);
    const Int64 width = Int64(b.right) - b.left;
    // Four tabs in a width of 409 have three separators, 9 pixels, which leaves 400 to share.
    const Int64 separators = 3 * (Int64(mTabs.GetCount()) - 1);
    return Int32(separators < width ? width - separators : width);
}

bool CTabbedItemsView::SetTabPercents(const CPtrList& percents)
{
    if (percents.GetCount() == 0 || mTabs.GetCount() == 0)
        return false;
    SRect b;
    GetTabsBounds(b);
    const Int64 whole = Int64(b.right) - b.left;
    const Int64 avail = Avail();
    for (Uint32 i = 1; i <= percents.GetCount(); i++) {
        STabInfo* tab = Tab(i);
        // Percentages beyond the last tab are ignored, and tabs beyond the last percentage keep
        // their width.
        if (!tab)
            break;
        const Uint8* byte = static_cast<const Uint8*>(percents.GetItem(i));
        const Int64 p = std::min<Int64>(*byte, 100);
        // Adding 50 rounds to the nearest pixel: 33 percent of 405 is 133.65 and gives 134. A tab
        // with 100 percent gets the whole bounds, separators included.
        Int64 width = p == 100 ? whole : (avail * p + 50) / 100;
        width = std::clamp<Int64>(width, tab->minWidth, 0xFFFF);
        tab->width = Uint16(width);
    }
    LayoutTabs();
    return true;
}

Uint8 CTabbedItemsView::GetTabPercent(Uint32 index)
{
    const STabInfo* tab = Tab(index);
    SRect b;
    GetTabsBounds(b);
    // An empty bounds returns here, which keeps the division below from meeting a zero.
    if (!tab || b.right <= b.left)
        return 0;
    const Int64 avail = Avail();
    // A width of 134 in 405 gives back 33. The cap is needed because a tab can be wider than the
    // share: 409 in 400 would give 102.
    return Uint8(std::min<Int64>((Int64(tab->width) * 100 + avail / 2) / avail, 100));
}

void CTabbedItemsView::LayoutTabs()
{
    const Uint32 n = mTabs.GetCount();
    if (n == 0)
        return;
    SRect b;
    GetTabsBounds(b);
    Int64 x = b.left;
    for (Uint32 i = 1; i <= n; i++) {
        SRect* column = GetColumn(i);
        if (!column)
            break;
        // The last column runs to the right edge whatever its tab's width. In bounds from 0 to
        // 200, widths of 50, 60 and 40 give columns 0 to 50, 53 to 113 and 116 to 200. The sums
        // are 64-bit so that large widths cannot overflow.
        Int64 right = i == n ? b.right : x + Tab(i)->width;
        right = std::min<Int64>(right, b.right);
        Int64 left = x;
        // Once the bounds are used up, x lies past the edge, and the remaining columns collapse to
        // zero width there.
        if (right < left)
            left = right;
        column->left = Int32(left);
        column->right = Int32(right);
        x = right + 3;
    }
}

void CTabbedItemsView::DrawTabs(SGraphicsContext& context, const SRect& update)
{
    if (mTabHeight == 0)
        return;
    Int32 sx = 0, sy = 0;
    GetTabsScroll(sx, sy);
    SRect b;
    GetTabsBounds(b);
    // Adding the scroll offset moves the row down with the visible area, which keeps it pinned.
    const Int32 top = b.top + sy;
    const Int32 bottom = top + mTabHeight;
    if (bottom < update.top)
        return;
    SGraphicsContext* ctx = &context;
    UGraphics::ResetPen(ctx);
    UGraphics::SetColor(ctx, tabColor);
    UGraphics::FillRect(ctx, {b.left, top, b.right, bottom});
    UGraphics::SetFont(ctx, SFontFace(0), 0, 9, 1);
    for (Uint32 i = 1; i <= mTabs.GetCount(); i++) {
        const SRect* column = GetColumn(i);
        if (!column)
            break;
        if (i > 1) {
            if (column->left - 3 > b.right)
                break;
            VerticalLine(context, column->left - 3, top, bottom, kSeparatorDark);
            VerticalLine(context, column->left - 2, top, bottom, kColorBlack);
            VerticalLine(context, column->left - 1, top, bottom, kColorWhite);
        }
        if (mTabHeight > 4) {
            // Narrow columns get a smaller inset, so the text rectangle never turns inside out: a
            // width of 4 gives 2 on each side and no room for text.
            const Int32 inset = std::min((column->right - column->left) / 2, 3);
            if (column->left + inset > b.right)
                break;
            const STabInfo* tab = Tab(i);
            UGraphics::SetColor(ctx, tabTextColor);
            UGraphics::DrawTruncText(ctx, {column->left + inset, top, std::min(column->right - inset, b.right), bottom},
                                     tab->title + 1, tab->title[0], 0, tab->alignment);
        }
    }
    UGraphics::SetColor(ctx, kSeparatorDark);
    UGraphics::DrawLine(ctx, {b.left, bottom - 1, b.right, bottom - 1}, 1);
    UGraphics::SetColor(ctx, kColorBlack);
    UGraphics::DrawLine(ctx, {b.left, bottom, b.right, bottom}, 1);
}

void CTabbedItemsView::DrawColumnLines(SGraphicsContext& context, Int32 top, Int32 bottom, Int32 right)
{
    for (Uint32 i = 2; i <= mColumns.GetCount(); i++) {
        // The middle of the three separator pixels. The first column has no separator, so the loop
        // starts at 2.
        const Int32 x = GetColumn(i)->left - 2;
        if (x > right)
            break;
        VerticalLine(context, x, top, bottom, lineColor);
    }
}

bool CTabbedItemsView::PointInTabRow(const SPoint& point)
{
    if (mTabHeight == 0)
        return false;
    Int32 sx = 0, sy = 0;
    GetTabsScroll(sx, sy);
    SRect b;
    GetTabsBounds(b);
    const Int64 top = Int64(b.top) + sy;
    return point.y >= top && point.y <= top + mTabHeight;
}

Uint32 CTabbedItemsView::TabEdgeAtPoint(const SPoint& point)
{
    for (Uint32 i = 2; i <= mColumns.GetCount(); i++) {
        const Int32 left = GetColumn(i)->left;
        // A column starting at 53 answers for x from 50 to 52. Where collapsed columns share an
        // edge, the lowest number wins.
        if (point.x >= left - 3 && point.x <= left - 1)
            return i;
    }
    return 0;
}

bool CTabbedItemsView::OverSeparator(const SPoint& point)
{
    return (mColumnLines || PointInTabRow(point)) && TabEdgeAtPoint(point) != 0;
}

void CTabbedItemsView::TabsMouseDown(const SMouseEvent& event)
{
    // Another button pressed during a drag must not change which separator is held.
    if (mResizeEdge)
        return;
    const SPoint p{event.x, event.y};
    if (!mColumnLines && !PointInTabRow(p))
        return;
    mResizeEdge = TabEdgeAtPoint(p);
    if (mResizeEdge) {
        SetCursor(kCursorResizeColumn);
        RefreshTabs();
    }
}

void CTabbedItemsView::TabsMouseMove(const SMouseEvent& event)
{
    const SPoint p{event.x, event.y};
    if (!mResizeEdge) {
        SetCursor(OverSeparator(p) ? kCursorResizeColumn : 0);
        return;
    }
    STabInfo* tab = Tab(mResizeEdge - 1);
    SRect* column = GetColumn(mResizeEdge - 1);
    if (!tab || !column) {
        mResizeEdge = 0;
        return;
    }
    SRect b;
    GetTabsBounds(b);
    // The upper limit is raised to the column's left where needed, since std::clamp requires its
    // limits in order.
    const Int64 x = std::clamp<Int64>(p.x, column->left, std::max(column->left, b.right));
    // The 1 puts the separator's middle pixel under the pointer. For a column at 0 and the pointer
    // at 60 the width is 59, and the separator covers 59 to 61.
    const Uint16 width = Uint16(std::clamp<Int64>(x - column->left - 1, tab->minWidth, 0xFFFF));
    if (width == tab->width)
        return;
    tab->width = width;
    LayoutTabs();
    RefreshTabs();
}

void CTabbedItemsView::TabsMouseUp(const SMouseEvent& event)
{
    if (!mResizeEdge)
        return;
    mResizeEdge = 0;
    // The resize cursor stays if the pointer is still over a separator when the button comes up.
    if (!OverSeparator({event.x, event.y}))
        SetCursor(0);
    RefreshTabs();
}

void CTabbedItemsView::TabsMouseLeave(const SMouseEvent&) { SetCursor(0); }
