#include "client/windows/news/CMyNewsCategoryListView.h"

#include "client/app/CMyApplication.h"
#include "client/windows/news/CMyNewsCategoryHost.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>

CMyNewsCategoryListView::CMyNewsCategoryListView(CViewHandler* owner, const SRect& bounds, Uint16 nameMinimum)
    : CMyListStatusView(owner, bounds)
{
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab(reinterpret_cast<const Uint8*>("\x04Name"), Uint16(width > 0 ? width : 0), nameMinimum, 1);
    AddTab(reinterpret_cast<const Uint8*>("\x04Size"), 1, 1, 32);
}

CMyNewsCategoryListView::~CMyNewsCategoryListView()
{
    for (SNewsCatItm* row : mRows)
        MyNewsCatItems::Dispose(row);
}

Uint32 CMyNewsCategoryListView::GetItemCount() { return Uint32(mRows.size()); }

const SNewsCatItm* CMyNewsCategoryListView::GetRow(Uint32 row) const
{
    return row && row <= mRows.size() ? mRows[row - 1] : nullptr;
}

bool CMyNewsCategoryListView::ReadCategoryList(UFieldData* listing, CMyNewsReadHistory* history)
{
    if (!history && gApp)
        history = gApp->newsHistory;
    const Uint32 former = Uint32(mRows.size());
    const bool current = MyNewsCatItems::IsCurrentForm(listing);
    const Uint32 count = UFieldData::GetFieldCount(listing);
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
    for (size_t i = 0; i < mRows.size(); ++i)
        if (UText::CompareNoCase(mRows[i]->Name(), mRows[i]->nameLength, name + 1, name[0]) == 0) {
            const Uint32 row = Uint32(i + 1);
            DeselectAll();
            SetItemSelected(row, true);
            RevealItem(row, 0x180);
            return row;
        }
    return 0;
}

Uint32 CMyNewsCategoryListView::SearchByText(CPstr text)
{
    if (!text || !text[0])
        return 0;
    for (size_t i = 0; i < mRows.size(); ++i)
        if (UText::SearchNoCase(text + 1, text[0], mRows[i]->Name(), mRows[i]->nameLength))
            return Uint32(i + 1);
    return 0;
}

Uint8 CMyNewsCategoryListView::GetSelectedItem(Pstr outName, Uint8* outKey)
{
    outName[0] = 0;
    if (outKey)
        UMemory::Clear(outKey, 16);
    const SNewsCatItm* row = GetRow(GetFirstSelected());
    if (!row)
        return 0;
    outName[0] = row->nameLength;
    UMemory::Copy(outName + 1, row->Name(), row->nameLength);
    if (outKey && row->kind == kNewsKindCategory)
        UMemory::Copy(outKey, row->key, 16);
    return row->kind;
}

void CMyNewsCategoryListView::SetItemSelected(Uint32 row, bool selected)
{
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
    const bool selected = IsItemSelected(row);
    const bool active = GetState() == kViewActive && IsEnabled();
    if (selected) {
        SColor hilite;
        UGraphics::GetHiliteColors(&hilite, nullptr);
        UGraphics::SetColor(&context, hilite);
        const SRect band = {r.left + 1, r.top + 1, r.right - 1, r.bottom};
        if (active)
            UGraphics::FillRect(&context, band);
        else
            UGraphics::FrameRect(&context, band);
    }
    SColor c;
    UGraphics::GetSystemColor(kColorRoleHighlight, c);
    UGraphics::SetColor(&context, c);
    UGraphics::FrameRect(&context, {r.left, r.top, r.right, r.bottom + 1});
    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* size = columns.GetCount() >= 2 ? static_cast<const SRect*>(columns.GetItem(2)) : nullptr;
    MyNewsCatItems::DrawColumns(*item, context, name, size, selected && active);
}
