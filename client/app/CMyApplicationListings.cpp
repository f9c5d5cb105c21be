// Listings from the server on their way to the windows that show them and
// to the listing cache.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyItemsWin.h"

#if __has_include("client/app/CMyCacheList.h")
#include "client/app/CMyCacheList.h"
#define MY_HAVE_CACHE_LIST 1
#endif

namespace {

const void* Key(const void* path, Uint32 size)
{
    return size ? path : nullptr;
}

} // namespace

void CMyApplication::SetFileList(const void* path, Uint32 size, UFieldData* listing)
{
#ifdef MY_HAVE_CACHE_LIST
    if (cacheList && listing)
        cacheList->AddFileList(Key(path, size), size, listing);
#endif
    // The files windows read the cache when they are shown; an open one of
    // this path refreshes its buttons.
    if (CMyItemsWin* win = FindFileWinByPath(fileWindows, path, size, 0))
        win->UpdateButtons();
}

void CMyApplication::SetNewsCategoryList(const void* path, Uint32 size, UFieldData* listing)
{
#ifdef MY_HAVE_CACHE_LIST
    if (cacheList && listing)
        cacheList->AddNewsCatList(Key(path, size), size, listing);
#endif
    if (CMyItemsWin* win = FindNewsCategoryWinByPath(newsCategoryWindows, path, size, 0))
        win->UpdateButtons();
}

void CMyApplication::SetArticleList(const void* path, Uint32 size, UFieldData* listing)
{
#ifdef MY_HAVE_CACHE_LIST
    if (cacheList && listing)
        cacheList->AddArticleList(Key(path, size), size, listing);
#endif
    if (CMyItemsWin* win = FindArticleWinByPath(articleListWindows, path, size, 0))
        win->UpdateButtons();
}

void CMyApplication::SetArticleText(const void* path, Uint32 size, Uint32 articleID, UFieldData* article)
{
    // The article text windows come with the news windows.
}

void CMyApplication::ShowStartupListing(bool news, const void* path, Uint32 size, CPstr itemName,
                                        UFieldData* listing)
{
    if (news)
        SetNewsCategoryList(path, size, listing);
    else
        SetFileList(path, size, listing);
    // Selecting and fetching the named item is the files and news windows'
    // work; without them the listing waits in the cache.
}
