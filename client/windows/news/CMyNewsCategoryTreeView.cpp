#include "client/windows/news/CMyNewsCategoryTreeView.h"

#include "client/app/CMyApplication.h"
#include "client/windows/news/CMyNewsCategoryHost.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"
#include "platform/event_loop.h"

namespace {

constexpr Uint32 kArrowQuietMs = 500;

Uint32 Be16(const Uint8* p) { return Uint32(p[0] << 8 | p[1]); }

Uint32 NowMs() { return Uint32(platform::MainLoop().GetClock().NowMs()); }

} // namespace

CMyNewsCategoryTreeView::CMyNewsCategoryTreeView(CViewHandler* owner, const SRect& bounds,
                                                 const Uint8* const* windowPath, const Uint32* windowPathSize,
                                                 bool treeWindow)
    : Base(owner, bounds), mWindowPath(windowPath), mWindowPathSize(windowPathSize), mTreeWindow(treeWindow)
{
    SetIndent(10);
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab(reinterpret_cast<const Uint8*>("\x04Name"), Uint16(width > 0 ? width : 0), 80, 1);
    AddTab(reinterpret_cast<const Uint8*>("\x04Size"), 1, 1, 32);
}

CMyNewsCategoryTreeView::~CMyNewsCategoryTreeView() { RemoveAllItems(); }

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
    if (!FindBundleRow(path, size, row))
        return;
    if (row == 0) {
        RemoveAllItems();
        return;
    }
    FreeDescendants(row);
    CTreeViewBase::RemoveChildren(row);
}

Uint8* CMyNewsCategoryTreeView::CopyWindowPath(Uint32& outSize) const
{
    outSize = 0;
    if (!WindowPath())
        return nullptr;
    outSize = WindowPathSize();
    return static_cast<Uint8*>(UMemory::NewCopy(WindowPath(), outSize));
}

Uint8* CMyNewsCategoryTreeView::GetRowPath(Uint32& row, Uint32& outSize)
{
    outSize = 0;
    if (row == 0)
        return CopyWindowPath(outSize);
    const SNewsCatItm* item = GetItem(row);
    if (!item)
        return nullptr;
    if (!item->IsBundle()) {
        row = GetParentIndex(row);
        if (row == 0)
            return CopyWindowPath(outSize);
        if (!GetItem(row))
            return nullptr;
    }
    const Uint32 prefix = WindowPath() ? WindowPathSize() : 2;
    Uint32 total = prefix;
    for (Uint32 n = row; n; n = GetParentIndex(n))
        total += GetItem(n)->nameLength + 3;
    if (total < 6)
        return nullptr;
    auto* path = static_cast<Uint8*>(UMemory::NewClear(total));
    if (WindowPath())
        UMemory::Copy(path, WindowPath(), prefix);
    Uint32 end = total;
    for (Uint32 n = row; n; n = GetParentIndex(n)) {
        const SNewsCatItm* level = GetItem(n);
        const Uint32 start = end - (level->nameLength + 3);
        if (start < prefix) {
            UMemory::Dispose(path);
            return nullptr;
        }
        path[start + 2] = level->nameLength;
        UMemory::Copy(path + start + 3, level->Name(), level->nameLength);
        const Uint32 count = Be16(path) + 1;
        path[0] = Uint8(count >> 8);
        path[1] = Uint8(count);
        end = start;
    }
    outSize = total;
    return path;
}

bool CMyNewsCategoryTreeView::FindBundleRow(const Uint8* path, Uint32 size, Uint32& outRow)
{
    outRow = 0;
    if (!path || size == 0)
        return WindowPath() == nullptr;
    if (size < 6)
        return false;
    Uint32 levels = Be16(path), at = 2;
    if (WindowPath()) {
        const Uint32 own = WindowPathSize();
        if (size < own || own < 2 || !UMemory::Equal(path + 2, WindowPath() + 2, own - 2))
            return false;
        const Uint32 ownLevels = Be16(WindowPath());
        if (levels < ownLevels)
            return false;
        levels -= ownLevels;
        at = own;
    }
    Uint32 current = 0;
    for (Uint32 i = 0; i < levels; ++i) {
        if (GetChildCount(current) == 0 || at + 3 > size)
            return false;
        const Uint32 nameLength = path[at + 2];
        if (nameLength == 0 || at + 3 + nameLength > size)
            return false;
        const Uint8* name = path + at + 3;
        Uint32 child = current + 1, found = 0;
        SNewsCatItm* item = GetItem(child);
        for (;;) {
            if (item && item->IsBundle() && item->nameLength == nameLength &&
                UMemory::Equal(item->Name(), name, nameLength)) {
                found = child;
                break;
            }
            if (!GetNextItem(&item, &child, true))
                break;
        }
        if (!found)
            return false;
        current = found;
        at += 3 + nameLength;
    }
    outRow = current;
    return true;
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
            if (!InsertItem(bundle, item, item->IsBundle()))
                Fail(kErrorClassMemory, 101);
        } catch (...) {
            MyNewsCatItems::Dispose(item);
            throw;
        }
        ++added;
    }
    SortChildren(bundle, &CompareRows, nullptr);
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
    DeselectAll();
    SelectItem(row, true);
    if (GetDisclosure(row) != 2) {
        mSelfExpandedRow = row;
        SetDisclosure(row, 2);
    }
    mSelfExpandedRow = 0;
    return path;
}

void CMyNewsCategoryTreeView::NodeDisclosureChanged(Uint32 row, SNewsCatItm*, Uint8 state)
{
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
    SNewsCatItm* item = nullptr;
    Uint32 row = 0;
    while (GetNextVisibleItem(&item, &row))
        if (item && UText::CompareNoCase(item->Name(), item->nameLength, name + 1, name[0]) == 0) {
            DeselectAll();
            SelectItem(row, true);
            RevealNode(row, 0x180);
            return row;
        }
    return 0;
}

Uint32 CMyNewsCategoryTreeView::SearchByText(CPstr text)
{
    if (!text || !text[0])
        return 0;
    SNewsCatItm* item = nullptr;
    Uint32 row = 0;
    while (GetNextVisibleItem(&item, &row))
        if (item && UText::SearchNoCase(text + 1, text[0], item->Name(), item->nameLength))
            return row;
    return 0;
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
