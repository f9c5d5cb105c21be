/*
 * Owns the rows in mRows and keeps them sorted, so item n of the list is mRows[n - 1]. The base
 * class knows rows by number alone and must hear of each change through ItemsInserted or
 * ItemsRemoved. SetListing adds to the rows already present, so a fresh listing needs
 * RemoveAllItems first. Drags go to the base class and then to the drag handler, while the drop
 * itself is left to mDrops.
 */
#include "client/views/CMyFileListView.h"

#include "client/views/MyRowNames.h"
#include "client/views/CMyFileViewHost.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>

namespace {
constexpr Int32 kIconLeft = 10;
constexpr Int32 kNameLeft = kIconLeft + 26;
} // namespace

CMyFileListView::CMyFileListView(CViewHandler* owner, const SRect& bounds) : CMyListStatusView(owner, bounds)
{
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab("Name"_pstr, Uint16(width), 60, 1);
    AddTab("Size"_pstr, 1, 1, 32);
}

CMyFileListView::~CMyFileListView()
{
    for (SMyFileItem* row : mRows)
        MyFileItems::Dispose(row);
}

Uint32 CMyFileListView::GetItemCount() { return Uint32(mRows.size()); }

const SMyFileItem* CMyFileListView::GetRow(Uint32 item) const
{
    // Item 0 and numbers past the end give null, so the result of GetFirstSelected can be passed
    // in unchecked.
    return item && item <= mRows.size() ? mRows[item - 1] : nullptr;
}

bool CMyFileListView::SetListing(UFieldData* reply)
{
    const Uint32 former = Uint32(mRows.size());
    // Rows appended before a failure are sorted and announced too, so that
    // the selection always numbers the rows.
    auto announce = [&] {
        // Stable, so rows that compare equal keep the order in which they arrived.
        std::stable_sort(mRows.begin(), mRows.end(),
                         [](const SMyFileItem* a, const SMyFileItem* b) { return MyFileItems::Compare(a, b) < 0; });
        ItemsInserted(former + 1, Uint32(mRows.size()) - former);
    };
    try {
        const Uint32 count = UFieldData::GetFieldCount(reply);
        mRows.reserve(mRows.size() + count);
        SMyFileListEntry entry;
        for (Uint32 i = 1; i <= count; ++i) {
            // Fields that do not yield an entry are passed over, so there may be fewer rows than
            // fields.
            if (!MyFileItems::ReadEntry(reply, i, entry))
                continue;
            SMyFileItem* row = NewRow(entry);
            try {
                mRows.push_back(row);
            } catch (...) {
                // The row is not in mRows yet, so nothing else would free it.
                MyFileItems::Dispose(row);
                throw;
            }
        }
    } catch (...) {
        announce();
        throw;
    }
    announce();
    return mRows.size() != former;
}

void CMyFileListView::RemoveAllItems()
{
    // Taken before the clear, because ItemsRemoved needs the old number of rows.
    const Uint32 former = Uint32(mRows.size());
    for (SMyFileItem* row : mRows)
        MyFileItems::Dispose(row);
    mRows.clear();
    ItemsRemoved(1, former);
}

Uint32 CMyFileListView::SelectItemByName(CPstr name)
{
    const Uint32 row = MyRowNames::FirstRow(mRows, [&](const SMyFileItem& r) { return MyRowNames::IsNamed(r, name); });
    if (row)
        SelectAlone(row);
    return row;
}

Uint32 CMyFileListView::SearchByText(CPstr text)
{
    return MyRowNames::FirstRow(mRows, [&](const SMyFileItem& r) { return MyRowNames::Holds(r, text); });
}

// The outputs are reset before any return. False covers a file, no selection and a press beside
// the name; a filled name tells the file from the other two.
bool CMyFileListView::GetSelectedItemInfo(Pstr outName, Uint32* outType, Uint32* outCreator, const SMouseEvent* press)
{
    outName[0] = 0;
    if (outType)
        *outType = 0;
    if (outCreator)
        *outCreator = 0;
    const Uint32 item = GetFirstSelected();
    const SMyFileItem* row = GetRow(item);
    if (!row)
        return false;
    if (press) {
        SRect r;
        GetItemRect(item, r);
        const Uint32 x = Uint32(press->x);
        // With r.left = 0 and a name 50 wide, x from 10 to 86 counts. A negative x turns into a
        // huge unsigned value and fails the second test.
        if (x < Uint32(r.left + kIconLeft) || x > Uint32(r.left + kNameLeft + row->nameWidth))
            return false;
    }
    outName[0] = row->nameLength;
    UMemory::Copy(outName + 1, row->Name(), row->nameLength);
    if (outType)
        *outType = row->type;
    if (outCreator)
        *outCreator = row->creator;
    return row->IsFolder();
}

bool CMyFileListView::FindItem(CPstr name, bool folder)
{
    for (const SMyFileItem* row : mRows)
        if (MyFileItems::Matches(*row, name + 1, name[0], folder))
            return true;
    return false;
}

void CMyFileListView::DragEnter(const SMouseEvent& event)
{
    // The base class goes first in both drag steps, so the handler has the last word on the event.
    CMyListStatusView::DragEnter(event);
    if (CDragAndDropHandler* handler = GetDragHandler())
        handler->DragWithin(this, event);
}

void CMyFileListView::DragMove(const SMouseEvent& event)
{
    CMyListStatusView::DragMove(event);
    if (CDragAndDropHandler* handler = GetDragHandler())
        handler->DragWithin(this, event);
}

bool CMyFileListView::Drop(const SMouseEvent& event) { return mDrops.Drop(*this, *this, event); }

void CMyFileListView::SetItemSelected(Uint32 item, bool selected)
{
    // The selection changes before the host is told, so the buttons are set from the new state.
    CMyListStatusView::SetItemSelected(item, selected);
    if (mHost)
        mHost->UpdateButtons();
}

void CMyFileListView::DrawRow(Uint32 item, SGraphicsContext& context, const SRect& r, const CPtrList& columns,
                              Uint32)
{
    if (item == 0 || item > mRows.size())
        return;
    SMyFileItem& row = *mRows[item - 1];
    const bool hilited = DrawRowBackground(item, context, r);
    // Columns are numbered from 1 in the order of the AddTab calls: name, then size.
    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* size = static_cast<const SRect*>(columns.GetItem(2));
    MyFileItems::DrawColumns(row, context, name, kIconLeft, size, hilited, hilited);
}
