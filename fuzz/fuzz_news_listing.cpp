// A news path and a bundle listing of any bytes through both category
// views: the list's and the tree's ReadCategoryList, the tree's
// FindBundleRow, GetRowPath and RemoveBundleChildren. Byte 0 picks the
// mode (bit 0: the tree, bit 1: the window shows the bundle "W"), byte 1 the
// path's length; the path follows, then the reply. The tree's top level
// holds the bundle "d" for the paths to reach.
#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>

namespace {

UFieldData* ListOf(const Uint8* data, size_t size)
{
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(data, Int32(size)), 0);
    return list;
}

// The rows the listing must give, counted apart from the reader; -1 when
// an older-form entry under 2 bytes ends it (after the rows before it).
Uint32 Expected(UFieldData* reply, bool& outEnded)
{
    outEnded = false;
    const Uint16 count = UFieldData::GetFieldCount(reply);
    const bool current = count >= 1 && UFieldData::GetFieldIDByIndex(reply, 1) == 323;
    Uint32 rows = 0;
    for (Uint32 i = 1; i <= count; ++i) {
        const Uint16 id = UFieldData::GetFieldIDByIndex(reply, i);
        const Uint16 size = UFieldData::GetFieldSizeByIndex(reply, i);
        if (!current) {
            if (id != 320)
                continue;
            if (size < 2) {
                outEnded = true;
                return rows;
            }
            ++rows;
            continue;
        }
        if (id != 323 || size < 5 || size > 300)
            continue;
        Uint8 type[2];
        UFieldData::ReadFieldByIndex(reply, i, type, 2);
        const Uint32 t = Uint32(type[0] << 8 | type[1]);
        if (t == 2 || (t == 3 && size >= 29))
            ++rows;
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 2 || size > 1 << 18)
        return 0;
    const bool tree = data[0] & 1;
    const bool windowPath = data[0] & 2;
    const size_t pathLength = std::min<size_t>(data[1], size - 2);
    const Uint8* path = data + 2;
    UFieldData* reply = ListOf(path + pathLength, size - 2 - pathLength);
    bool ended = false;
    const Uint32 expected = Expected(reply, ended);

    if (!tree) {
        CMyNewsCategoryListView list(nullptr, {0, 0, 300, 300});
        const bool added = list.ReadCategoryList(reply, nullptr);
        if (list.GetItemCount() != expected || added != (expected != 0 && !ended))
            std::abort();
        if (expected)
            FuzzReached();
        for (Uint32 i = 2; !ended && i <= list.GetItemCount(); ++i)
            if (CMyNewsCategoryListView::CompareRows(list.GetRow(i - 1), list.GetRow(i)) > 0)
                std::abort();
    } else {
        const Uint8 own[] = {0, 1, 0, 0, 1, 'W'};
        const Uint8* base = windowPath ? own : nullptr;
        Uint32 baseSize = windowPath ? sizeof own : 0;
        const Uint8 top[] = {0, 2, 0, 0, 1, 'd'};
        UFieldData* seed = ListOf(nullptr, 0);
        UFieldData::AddField(seed, 323, top, sizeof top);
        {
            CMyNewsCategoryTreeView view(nullptr, {0, 0, 300, 400}, &base, &baseSize, true);
            view.ReadCategoryList(base, baseSize, seed, nullptr);
            Uint32 row = 0;
            const bool found = view.FindBundleRow(path, Uint32(pathLength), row);
            if (found)
                FuzzReached();
            const Uint32 before = view.GetNodeCount();
            const bool added = view.ReadCategoryList(path, Uint32(pathLength), reply, nullptr);
            const Uint32 inserted = view.GetNodeCount() - before;
            if (inserted != (found ? expected : 0) || added != (found && expected != 0 && !ended))
                std::abort();
            // every bundle row with a name is found again by its path
            for (Uint32 n = 1; n <= view.GetNodeCount(); ++n) {
                const SNewsCatItm* item = view.GetItem(n);
                if (!item->IsBundle() || item->nameLength == 0)
                    continue;
                bool named = true;
                for (Uint32 up = view.GetParentIndex(n); up; up = view.GetParentIndex(up))
                    named = named && view.GetItem(up)->nameLength != 0;
                if (!named)
                    continue;
                Uint32 at = n, length = 0;
                Uint8* back = view.GetRowPath(at, length);
                Uint32 again = 0;
                // names may repeat: the first bundle of the name at that depth
                if (!back || !view.FindBundleRow(back, length, again) || again > n ||
                    view.GetItemLevel(again) != view.GetItemLevel(n) ||
                    view.GetItem(again)->nameLength != item->nameLength ||
                    !UMemory::Equal(view.GetItem(again)->Name(), item->Name(), item->nameLength))
                    std::abort();
                UMemory::Dispose(back);
            }
            view.RemoveBundleChildren(path, Uint32(pathLength));
            if (found && row != 0 && view.GetChildCount(row) != 0)
                std::abort();
        }
        UFieldData::Dispose(seed);
    }
    UFieldData::Dispose(reply);
    return 0;
}
