#include "framework/views/CListView.h"

#include "framework/base/UError.h"

#include <algorithm>

CListView::CListView(CViewHandler* owner, const SRect& bounds) : CSelectableItemsView(owner, bounds) {}

bool CListView::IsValidItem(Uint32 item) { return item >= 1 && item <= GetItemCount(); }

bool CListView::GetNextItem(Uint32& item)
{
    item++;
    return item <= GetItemCount();
}

bool CListView::GetPrevItem(Uint32& item)
{
    const Uint32 n = GetItemCount();
    if (item == 0) {
        item = n;
        return n != 0;
    }
    item--;
    return item >= 1 && item <= n;
}

void CListView::GetItemRect(Uint32 item, SRect& out)
{
    const SRect& b = GetBounds();
    out.left = b.left;
    out.right = b.right;
    out.top = Int32(Int64(b.top) + GetHeaderHeight() + Int64(mRowHeight) * (Int64(item) - 1));
    out.bottom = out.top + mRowHeight;
}

Uint32 CListView::PointToItem(const SPoint& point)
{
    const Uint32 n = GetItemCount();
    if (n == 0)
        return 0;
    const Int64 d = Int64(point.y) - GetBounds().top - GetHeaderHeight();
    const Int64 row = d < 1 ? 1 : d / mRowHeight + 1;
    return Uint32(std::min<Int64>(row, n));
}

Int32 CListView::GetFullHeight()
{
    const Uint32 n = GetItemCount();
    if (n == 0)
        return GetBounds().Height();
    return Int32(GetHeaderHeight() + Int64(n) * mRowHeight);
}

Int32 CListView::GetFullWidth() { return GetBounds().Width(); }

void CListView::GetFullSize(Int32& width, Int32& height)
{
    width = GetFullWidth();
    height = GetFullHeight();
}

// The rows to draw are found by division, so drawing costs the same for a
// list of any length.
void CListView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    const Uint32 h = GetHeaderHeight();
    if (h != 0)
        DrawItem(0, context, kZeroRect, kZeroRect, 0);
    const Uint32 n = GetItemCount();
    if (n == 0)
        return;
    const SRect& b = GetBounds();
    const Int64 top = Int64(b.top) + h;
    Int64 first = 1;
    if (update.top > top) {
        first = (update.top - top) / mRowHeight + 1;
        if (first > n)
            return;
    }
    const Int64 bottom = std::min(b.bottom, update.bottom);
    const Int64 last = std::min<Int64>((bottom - top) / mRowHeight + 1, n);
    SRect r;
    for (Int64 row = first; row <= last; row++) {
        GetItemRect(Uint32(row), r);
        DrawItem(Uint32(row), context, r, update, 0);
    }
}

void CListView::SetItemSelected(Uint32 item, bool selected)
{
    if (!IsValidItem(item))
        Fail(kErrorClassGeneral, kErrorNilArgument);
    if (mSelection.GetItem(item) == selected)
        return;
    mSelection.SetItem(item, selected);
    RefreshItem(item);
}

bool CListView::IsItemSelected(Uint32 item) const { return mSelection.GetItem(item); }
Uint32 CListView::GetFirstSelected() { return mSelection.GetFirstSet(); }
Uint32 CListView::GetLastSelected() { return mSelection.GetLastSet(); }

void CListView::SelectRange(Uint32 from, Uint32 to, bool selected)
{
    if (to < from)
        std::swap(from, to);
    const Uint32 n = GetItemCount();
    if (n == 0)
        return;
    from = std::max<Uint32>(from, 1);
    to = std::min(to, n);
    SRect changed, r;
    for (Uint32 row = from; row <= to; row++) {
        if (mSelection.GetItem(row) == selected)
            continue;
        mSelection.SetItem(row, selected);
        // Subclasses hear of each change; the list's own finds it done.
        SetItemSelected(row, selected);
        GetItemRect(row, r);
        URect::Union(changed, r);
    }
    if (!changed.IsEmpty())
        Refresh(changed);
}

void CListView::GetSelectionRect(SRect& out)
{
    const Uint32 first = mSelection.GetFirstSet();
    if (!first) {
        out = kZeroRect;
        return;
    }
    SRect last;
    GetItemRect(first, out);
    GetItemRect(mSelection.GetLastSet(), last);
    out.bottom = last.bottom;
}

void CListView::RefreshFromRow(Uint32 row)
{
    SRect r;
    GetItemRect(row, r);
    r.bottom = GetBounds().bottom;
    Refresh(r);
}

void CListView::ItemsInserted(Uint32 index, Uint32 count)
{
    mSelection.InsertItems(index, count, false);
    RefreshFromRow(index);
    CItemsView::ItemsInserted(index, count);
}

void CListView::ItemsRemoved(Uint32 index, Uint32 count)
{
    mSelection.RemoveItems(index, count);
    RefreshFromRow(index);
    CItemsView::ItemsRemoved(index, count);
}

void CListView::ItemsMoved(Uint32 to, Uint32 from, Uint32 count)
{
    mSelection.MoveItems(to, from, count);
    SRect r, last;
    GetItemRect(std::min(to, from), r);
    GetItemRect(std::max(to, from) + count - 1, last);
    r.bottom = last.bottom;
    Refresh(r);
}

// More than one flag fails with 1/4 from the bit array, as a move does.
void CListView::ItemsSwapped(Uint32 a, Uint32 b, Uint32 count)
{
    mSelection.SwapItems(a, b, count);
    SRect r, last;
    GetItemRect(std::min(a, b), r);
    GetItemRect(std::max(a, b) + count - 1, last);
    r.bottom = last.bottom;
    Refresh(r);
}
