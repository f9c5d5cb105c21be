/*
 * Fills, sorts, searches and draws the rows of one news listing. Row numbers start at 1 and index
 * a vector that owns the records; searches, selection and drawing all work through them. A listing
 * is read into the vector first and sorted, and the base list hears of the new rows last.
 * Selection changes go on to the host, if one is set.
 */
#include "client/windows/news/CMyNewsCategoryListView.h"

#include "client/app/CMyApplication.h"
#include "client/views/MyRowNames.h"
#include "client/windows/news/CMyNewsCategoryHost.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>

CMyNewsCategoryListView::CMyNewsCategoryListView(CViewHandler* owner, const SRect& bounds, Uint16 nameMinimum)
    : CMyListStatusView(owner, bounds)
{
    // 40 units are held back from the Name column: bounds 300 wide give 260, and bounds 30 wide
    // give 0, since a negative width would wrap in the Uint16 cast.
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab("Name"_pstr, Uint16(width > 0 ? width : 0), nameMinimum, 1);
    AddTab("Size"_pstr, 1, 1, 32);
}

CMyNewsCategoryListView::~CMyNewsCategoryListView()
{
    for (SNewsCatItm* row : mRows)
        MyNewsCatItems::Dispose(row);
}

Uint32 CMyNewsCategoryListView::GetItemCount() { return Uint32(mRows.size()); }

const SNewsCatItm* CMyNewsCategoryListView::GetRow(Uint32 row) const
{
    // Row 0, which the searches return for none, and rows past the end give null; row 1 is
    // mRows[0].
    return row && row <= mRows.size() ? mRows[row - 1] : nullptr;
}

bool CMyNewsCategoryListView::ReadCategoryList(UFieldData* listing, CMyNewsReadHistory* history)
{
    if (!history && gApp)
        history = gApp->newsHistory;
    const Uint32 former = Uint32(mRows.size());
    const bool current = MyNewsCatItems::IsCurrentForm(listing);
    const Uint32 count = UFieldData::GetFieldCount(listing);
    // Room for every field is taken up front, so that no record can be lost between being read and
    // being stored.
    mRows.reserve(mRows.size() + count);
    // Rows kept after an early end or a failure are announced all the same,
    // so that the list's numbering and height match its rows.
    auto announce = [&] {
        if (mRows.size() != former)
            ItemsInserted(former + 1, Uint32(mRows.size()) - former);
    };
    try {
        for (Uint32 i = 1; i <= count; ++i) {
            bool end = false;
            SNewsCatItm* row = MyNewsCatItems::ReadEntry(listing, i, current, history, end);
            if (end) {
                announce();
                return false;
            }
            if (row)
                mRows.push_back(row); // reserved: never throws
        }
    } catch (...) {
        announce();
        throw;
    }
    // Only the new tail is sorted, then merged with the earlier rows, which must already be in
    // order. With B, D held and C, A arriving, the tail becomes A, C and the merge gives A, B, C,
    // D. Rows that compare equal keep their order, earlier ones first.
    std::stable_sort(mRows.begin() + former, mRows.end(),
                     [](const SNewsCatItm* a, const SNewsCatItm* b) { return CompareRows(a, b) < 0; });
    std::inplace_merge(mRows.begin(), mRows.begin() + former, mRows.end(),
                       [](const SNewsCatItm* a, const SNewsCatItm* b) { return CompareRows(a, b) < 0; });
    announce();
    return mRows.size() != former;
}

void CMyNewsCategoryListView::RemoveAllItems()
{
    const Uint32 former = Uint32(mRows.size());
    for (SNewsCatItm* row : mRows)
        MyNewsCatItems::Dispose(row);
    mRows.clear();
    if (former)
        ItemsRemoved(1, former);
}

Uint32 CMyNewsCategoryListView::SelectItemByName(CPstr name)
{
    const Uint32 row = MyRowNames::FirstRow(mRows, [&](const SNewsCatItm& r) { return MyRowNames::IsNamed(r, name); });
    if (row)
        SelectAlone(row);
    return row;
}

Uint32 CMyNewsCategoryListView::SearchByText(CPstr text)
{
    return MyRowNames::FirstRow(mRows, [&](const SNewsCatItm& r) { return MyRowNames::Holds(r, text); });
}

Uint8 CMyNewsCategoryListView::GetSelectedItem(Pstr outName, Uint8* outKey)
{
    outName[0] = 0;
    if (outKey)
        UMemory::Clear(outKey, 16);
    const SNewsCatItm* row = GetRow(GetFirstSelected());
    if (!row)
        return 0;
    // The length byte goes first, so "News" is stored as 4 and then its four letters; no
    // terminator is added.
    outName[0] = row->nameLength;
    UMemory::Copy(outName + 1, row->Name(), row->nameLength);
    if (outKey && row->kind == kNewsKindCategory)
        UMemory::Copy(outKey, row->key, 16);
    return row->kind;
}

void CMyNewsCategoryListView::SetItemSelected(Uint32 row, bool selected)
{
    // The base goes first, so that the host finds the new selection when it updates its buttons.
    CMyListStatusView::SetItemSelected(row, selected);
    if (mHost)
        mHost->UpdateButtons();
}

void CMyNewsCategoryListView::DrawRow(Uint32 row, SGraphicsContext& context, const SRect& r,
                                      const CPtrList& columns, Uint32)
{
    const SNewsCatItm* item = GetRow(row);
    if (!item)
        return;
    const bool hilited = DrawRowBackground(row, context, r);
    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* size = columns.GetCount() >= 2 ? static_cast<const SRect*>(columns.GetItem(2)) : nullptr;
    MyNewsCatItems::DrawColumns(*item, context, name, size, hilited);
}
