#include "client/app/MyWindowFinders.h"

#include "client/app/CMyApplication.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

CMyItemsWin* FindItemsWinByPath(Uint16 kind, const void* path, Uint32 length, Uint32 checksum)
{
    // The file family keeps its own list; the news families are found among all windows.
    if (kind == kItemsFiles)
        return FindFileWinByPath(path, length, checksum);
    if (checksum == 0 && path && length)
        checksum = UMemory::AddBytes(path, length, 0);
    for (auto* win = FirstWindowOf<CMyItemsWin>(); win; win = FirstWindowFrom<CMyItemsWin>(win->GetNextWindow()))
        if (win->GetItemsKind() == kind && win->ShowsPath(path, length, checksum))
            return win;
    return nullptr;
}

CMyItemsWin* FindFileWinByPath(const void* path, Uint32 length, Uint32 checksum)
{
    return gApp ? CMyItemsWin::Find(gApp->fileWinList, path, length, checksum) : nullptr;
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
