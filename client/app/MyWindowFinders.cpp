#include "client/app/MyWindowFinders.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

namespace {

// A root is null bytes, length 0, or just a zero level count.
bool IsRootPath(const void* path, Uint32 length)
{
    return !path || length == 0 || (length == 2 && static_cast<const Uint8*>(path)[0] == 0
                                     && static_cast<const Uint8*>(path)[1] == 0);
}

} // namespace

CMyItemsWin* FindItemsWinByPath(Uint16 kind, const void* path, Uint32 length, Uint32 checksum)
{
    bool root = IsRootPath(path, length);
    if (checksum == 0 && !root)
        checksum = UMemory::AddBytes(path, length, 0);
    for (auto* win = FirstWindowOf<CMyItemsWin>(); win; win = FirstWindowFrom<CMyItemsWin>(win->GetNextWindow())) {
        if (win->GetItemsKind() != kind)
            continue;
        Uint32 winLength = win->GetPathLength();
        const Uint8* winPath = win->GetPathBytes();
        if (root) {
            if (IsRootPath(winPath, winLength))
                return win;
            continue;
        }
        if (win->GetPathChecksum() == checksum && winLength == length && winPath
            && UMemory::Equal(winPath, path, length))
            return win;
    }
    return nullptr;
}

CMyItemsWin* FindFileWinByPath(const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(kItemsFiles, path, length, checksum);
}

CMyItemsWin* FindNewsCategoryWinByPath(const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(kItemsNewsCategories, path, length, checksum);
}

CMyItemsWin* FindArticleWinByPath(const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(kItemsArticles, path, length, checksum);
}

CMyItemsWin* FirstItemsWin(Uint16 kind)
{
    for (auto* win = FirstWindowOf<CMyItemsWin>(); win; win = FirstWindowFrom<CMyItemsWin>(win->GetNextWindow()))
        if (win->GetItemsKind() == kind)
            return win;
    return nullptr;
}

CMyItemsWin* FirstRootOrFirstItemsWin(Uint16 kind)
{
    for (auto* win = FirstWindowOf<CMyItemsWin>(); win; win = FirstWindowFrom<CMyItemsWin>(win->GetNextWindow()))
        if (win->GetItemsKind() == kind && win->GetPathLength() <= 2)
            return win;
    return FirstItemsWin(kind);
}
