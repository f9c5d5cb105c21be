#include "client/windows/files/CMyItemsWin.h"

#include "client/app/CMyApplication.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"
#include "client/windows/news/CMyNewsCategoryTreeWin.h"

CMyItemsWin* CMyItemsWin::New(Uint16 kind, Uint8 layout, CWindow* parent, Uint8* path, Uint32 size, Uint32 sum,
                              CNZReadList* readList)
{
    if (kind == kItemsFiles) {
        if (sMaker)
            return sMaker(kind, layout, parent, path, size, sum, readList);
        UMemory::Dispose(path);
        return nullptr;
    }
    if (!path)
        size = 0;
    // The windows own the path from here on.
    if (kind == kItemsArticles)
        return new CMyNewsArticleTreeWin(parent, readList, path, size, sum);
    if (kind != kItemsNewsCategories) {
        UMemory::Dispose(path);
        return nullptr;
    }
    // the explorer is not built yet: its layout shows the tree
    if (layout == kLayoutList)
        return new CMyNewsCategoryListWin(parent, path, size, sum);
    return new CMyNewsCategoryTreeWin(parent, path, size, sum);
}
