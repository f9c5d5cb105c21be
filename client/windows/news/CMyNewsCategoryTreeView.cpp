/*
 * Loads news listings into a tree, turns rows into paths and paths into rows, and passes the
 * user's moves on to the host. Opening a bundle without rows asks the host for its listing; a
 * listing is placed by its path, not by a remembered row number, which may have changed meanwhile.
 * Row 0 stands for the window's own path. The tree owns its item records and disposes of them
 * before their rows are removed. In explorer mode the time of the last arrow key decides whether a
 * selection is shown at once or delayed.
 */
#include "client/windows/news/CMyNewsCategoryTreeView.h"

#include "client/app/CMyApplication.h"
#include "client/views/MyRowNames.h"
#include "client/views/MyTreePaths.h"
#include "client/windows/news/CMyNewsCategoryHost.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"
#include "platform/event_loop.h"

namespace {

constexpr Uint32 kArrowQuietMs = 500;

bool IsBundleRow(const SNewsCatItm& item) { return item.IsBundle(); }

// Cut to 32 bits, the time wraps after about 49.7 days; unsigned subtraction still gives the right
// distance, such as 396 from 4294967200 to 300.
Uint32 NowMs() { return Uint32(platform::MainLoop().GetClock().NowMs()); }

} // namespace

CMyNewsCategoryTreeView::CMyNewsCategoryTreeView(CViewHandler* owner, const SRect& bounds,
                                                 const Uint8* const* windowPath, const Uint32* windowPathSize,
                                                 bool treeWindow)
    : Base(owner, bounds), mWindowPath(windowPath), mWindowPathSize(windowPathSize), mTreeWindow(treeWindow)
{
    SetIndent(10);
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab("Name"_pstr, Uint16(width > 0 ? width : 0), 80, 1);
    AddTab("Size"_pstr, 1, 1, 32);
}

CMyNewsCategoryTreeView::~CMyNewsCategoryTreeView() { RemoveAllItems(); }

// Disposes of the records but leaves the rows, which then hold dead pointers, so the caller must
// remove those rows next. Children follow their parent: for levels 1, 2, 3, 2, 1, row 1 frees rows
// 2 to 4 and row 2 frees only row 3.
void CMyNewsCategoryTreeView::FreeDescendants(Uint32 row)
{
    // row 0: every record; otherwise the run of deeper rows after it
    const Uint32 level = row ? GetItemLevel(row) : 0;
    for (Uint32 n = row + 1; n <= GetNodeCount(); ++n) {
        if (row && GetItemLevel(n) <= level)
            break;
        MyNewsCatItems::Dispose(GetItem(n));
    }
}

void CMyNewsCategoryTreeView::RemoveAllItems()
{
    FreeDescendants(0);
    Base::RemoveAllItems();
    mSelfExpandedRow = 0;
}

void CMyNewsCategoryTreeView::RemoveBundleChildren(const Uint8* path, Uint32 size)
{
    Uint32 row = 0;
    // A path that is not in the tree changes nothing; row 0 from a successful search means the
    // window's own bundle, not a failure.
    if (!FindBundleRow(path, size, row))
        return;
    if (row == 0) {
        RemoveAllItems();
        return;
    }
    FreeDescendants(row);
    CTreeViewBase::RemoveChildren(row);
}

Uint8* CMyNewsCategoryTreeView::GetRowPath(Uint32& row, Uint32& outSize)
{
    return MyTreePaths::PathOfRow(*this, row, WindowPath(), WindowPathSize(), IsBundleRow, outSize);
}

Uint8* CMyNewsCategoryTreeView::GetHoldingBundlePath(Uint32& outSize)
{
    Uint32 row = GetFirstSelectedNode();
    if (row)
        row = GetParentIndex(row);
    return GetRowPath(row, outSize);
}

Uint8* CMyNewsCategoryTreeView::GetSelectedBundlePath(Uint32& outSize)
{
    Uint32 row = GetFirstSelectedNode();
    return GetRowPath(row, outSize);
}

bool CMyNewsCategoryTreeView::TakeListing(const Uint8* path, Uint32 size, UFieldData* listing)
{
    // ReadCategoryList only adds, so the old rows go first, or a second listing would double them.
    RemoveBundleChildren(path, size);
    return ReadCategoryList(path, size, listing);
}

bool CMyNewsCategoryTreeView::FindBundleRow(const Uint8* path, Uint32 size, Uint32& outRow)
{
    return MyTreePaths::FindRow(*this, path, size, WindowPath(), WindowPathSize(), IsBundleRow, outRow);
}

bool CMyNewsCategoryTreeView::ReadCategoryList(const Uint8* path, Uint32 size, UFieldData* listing,
                                               CMyNewsReadHistory* history)
{
    if (!history && gApp)
        history = gApp->newsHistory;
    Uint32 bundle = 0;
    if (!FindBundleRow(path, size, bundle))
        return false;
    const bool current = MyNewsCatItems::IsCurrentForm(listing);
    const Uint32 fields = UFieldData::GetFieldCount(listing);
    Uint32 added = 0;
    for (Uint32 i = 1; i <= fields; ++i) {
        bool end = false;
        SNewsCatItm* item = MyNewsCatItems::ReadEntry(listing, i, current, history, end);
        if (end)
            return false;
        if (!item)
            continue;
        try {
            // The item has no owner until InsertItem succeeds, so a zero result is turned into an
            // exception and the catch disposes of it.
            if (!InsertItem(bundle, item, item->IsBundle()))
                Fail(kErrorClassMemory, 101);
        } catch (...) {
            MyNewsCatItems::Dispose(item);
            throw;
        }
        ++added;
    }
    SortChildren(bundle, &CompareRows, nullptr);
    // A bundle's record keeps its number of children, corrected here after a load: a stored 3 with
    // 5 rows loaded becomes 5. The window's own bundle has no row to correct.
    if (bundle != 0) {
        SNewsCatItm* item = GetItem(bundle);
        const Uint32 children = GetChildCount(bundle);
        if (item && item->count != children) {
            item->count = Uint16(children);
            RefreshNode(bundle);
        }
    }
    return added != 0;
}

Uint8* CMyNewsCategoryTreeView::GetSelectedCategoryPath(Uint32& outSize, Uint8* outKey)
{
    outSize = 0;
    if (outKey)
        UMemory::Clear(outKey, 16);
    SNewsCatItm* item = nullptr;
    Uint32 row = GetFirstSelectedItem(&item);
    if (!item || item->kind != kNewsKindCategory || item->nameLength == 0)
        return nullptr;
    Uint8 name[256];
    name[0] = item->nameLength;
    UMemory::Copy(name + 1, item->Name(), item->nameLength);
    if (outKey)
        UMemory::Copy(outKey, item->key, 16);
    Uint32 bundleSize = 0;
    // GetRowPath moves row from the category to its bundle. Null with row 0 means the root, where
    // the name alone makes the path; null with another row is a failure, and going on would place
    // the category at the root.
    Uint8* bundle = GetRowPath(row, bundleSize);
    if (!bundle && row != 0)
        return nullptr;
    void* path = UPathData::AppendName(bundle, bundleSize, name, outSize);
    UMemory::Dispose(bundle);
    return static_cast<Uint8*>(path);
}

Uint8* CMyNewsCategoryTreeView::OpenSelectedBundle(Uint32& outSize, bool& outIsCategory)
{
    outIsCategory = false;
    outSize = 0;
    if (IsExplorerMode())
        if (Uint8* category = GetSelectedCategoryPath(outSize, nullptr)) {
            outIsCategory = true;
            return category;
        }
    Uint32 row = GetFirstSelectedNode();
    Uint8* path = GetRowPath(row, outSize);
    if (!path && row != 0)
        return nullptr; // never taken for the root
    RemoveBundleChildren(path, outSize);
    if (row == 0)
        return path;
    // The bundle's row number still holds, as only rows after it were removed. It is selected anew
    // because the selection may have been an entry in it that is now gone.
    DeselectAll();
    SelectItem(row, true);
    if (GetDisclosure(row) != 2) {
        // Marks the row so that NodeDisclosureChanged sends no request for it; the caller makes
        // its own.
        mSelfExpandedRow = row;
        SetDisclosure(row, 2);
    }
    // Cleared here too, in case no change was reported; a mark left behind would keep the user's
    // next unfolding of this row from loading it.
    mSelfExpandedRow = 0;
    return path;
}

void CMyNewsCategoryTreeView::NodeDisclosureChanged(Uint32 row, SNewsCatItm*, Uint8 state)
{
    // Only an opening row without children needs a listing: folding, or reopening a loaded bundle,
    // asks for nothing, while a bundle that came back empty is asked for again when reopened.
    if (row != mSelfExpandedRow && state == 2 && GetChildCount(row) == 0) {
        Uint32 bundle = row, size = 0;
        Uint8* path = GetRowPath(bundle, size);
        if (!path)
            return;
        try {
            RemoveBundleChildren(path, size);
            if (mHost)
                mHost->RequestListing(path, size);
        } catch (...) {
            UMemory::Dispose(path);
            throw;
        }
        UMemory::Dispose(path);
    }
    mSelfExpandedRow = 0;
}

Uint32 CMyNewsCategoryTreeView::SelectItemByName(CPstr name)
{
    const Uint32 row = FirstVisible([&](const SNewsCatItm& item) { return MyRowNames::IsNamed(item, name); });
    if (row)
        SelectAlone(row);
    return row;
}

Uint32 CMyNewsCategoryTreeView::SearchByText(CPstr text)
{
    return FirstVisible([&](const SNewsCatItm& item) { return MyRowNames::Holds(item, text); });
}

Uint8 CMyNewsCategoryTreeView::GetSelectedItem(Pstr outName, Uint8* outKey)
{
    outName[0] = 0;
    if (outKey)
        UMemory::Clear(outKey, 16);
    SNewsCatItm* item = nullptr;
    GetFirstSelectedItem(&item);
    if (!item)
        return 0;
    outName[0] = item->nameLength;
    UMemory::Copy(outName + 1, item->Name(), item->nameLength);
    if (outKey && item->kind == kNewsKindCategory)
        UMemory::Copy(outKey, item->key, 16);
    return item->kind;
}

bool CMyNewsCategoryTreeView::KeyDown(const SKeyEvent& event)
{
    // Noted before the base acts on the key, since the selection change it causes reads this time.
    if (IsExplorerMode() && event.keyCode >= kItemKeyUp && event.keyCode <= kItemKeyRight)
        mLastArrowKeyTime = NowMs();
    return Base::KeyDown(event);
}

void CMyNewsCategoryTreeView::NodeSelectionChanged(Uint32, SNewsCatItm*, bool)
{
    if (!mHost)
        return;
    mHost->UpdateButtons();
    if (!IsExplorerMode())
        return;
    // With the last arrow key at 10000, a selection at 10500 is still delayed and one at 10501 is
    // shown at once. A click this soon after an arrow key waits as well.
    if (NowMs() - mLastArrowKeyTime > kArrowQuietMs)
        mHost->ShowCategoryArticles();
    else
        mHost->DelayShowCategoryArticles();
}

void CMyNewsCategoryTreeView::DrawNodeColumns(Uint32 row, Uint32, SNewsCatItm* item, STreeNode*,
                                              SGraphicsContext& context, const CPtrList& columns, Uint32)
{
    if (!item)
        return;
    const bool active = GetState() == kViewActive && IsEnabled() && IsNodeSelected(row);
    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* size = columns.GetCount() >= 2 ? static_cast<const SRect*>(columns.GetItem(2)) : nullptr;
    MyNewsCatItems::DrawColumns(*item, context, name, size, active);
}
