// Listings from the server on their way to the windows that show them and
// to the listing cache.
#include "client/app/CMyApplication.h"

#include "client/app/CMyCacheList.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/files/CMyFileExplWin.h"
#include "client/windows/files/CMyFileListWin.h"
#include "client/windows/files/CMyFileTreeWin.h"
#include "client/windows/files/CMyFileWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAlert.h"

#include <cstring>

namespace {

// Gives an empty path one single form, null, so that windows and cache do not see a stray pointer
// with size 0.
const void* Key(const void* path, Uint32 size)
{
    return size ? path : nullptr;
}

} // namespace

// Hands a folder listing to the windows and sees that it is cached once. In the list layout the
// one window of that path stores it; in the others the windows are told not to, and it is stored
// here after the loop. With three explorer windows open that makes one entry instead of three.
void CMyApplication::SetFileList(const void* path, Uint32 size, UFieldData* listing)
{
    // A null path must not come with a size, because the pair is used as the key for both the
    // search and the cache.
    if (!path)
        size = 0;
    if (options.fileLayout == kLayoutList) {
        // Only the window of the path, which caches it; none: dropped.
        if (auto* win = dynamic_cast<CMyFileWin*>(FindFileWinByPath(path, size, 0)))
            win->SetListing(Key(path, size), size, listing, true);
        return;
    }
    // Every tree and explorer window fills whatever node the listing is of.
    for (Uint32 i = 1; i <= fileWinList.GetCount(); ++i)
        if (auto* win = dynamic_cast<CMyFileWin*>(static_cast<CMyItemsWin*>(fileWinList.GetItem(i))))
            win->SetListing(Key(path, size), size, listing, false);
    // A null listing still reaches the windows above but is kept out of the cache.
    if (cacheList && listing)
        cacheList->AddFileList(Key(path, size), size, listing);
}

// Puts the reason for a refused listing in the status text of the window for that path; without
// such a window it is dropped.
void CMyApplication::FileListRefused(const void* path, Uint32 size, UFieldData* reply)
{
    if (!path)
        size = 0;
    CMyItemsWin* win = FindFileWinByPath(path, size, 0);
    if (!win)
        return;
    // The server's own words, else a plain one: never "Loading..." for ever.
    Uint8 text[256];
    UFieldData::GetPString(reply, kFieldErrorText, text, sizeof(text));
    // The 30 bytes are the length byte and the 29 characters of the sentence.
    if (text[0] == 0)
        UMemory::Copy(text, "This folder cannot be listed."_pstr, 30);
    win->SetListStatusText(text);
}

// Works like SetFileList for news bundles, except that a null listing is ignored altogether.
void CMyApplication::SetNewsCategoryList(const void* path, Uint32 size, UFieldData* listing)
{
    if (!listing)
        return;
    const auto* bytes = static_cast<const Uint8*>(Key(path, size));
    // The list layout: the window of that path, which caches it; the trees:
    // every window, each taking the bundles it holds, and one cache entry.
    if (options.newsLayout == kLayoutList) {
        // The cast gives null both when no window is found and when it is of another kind, so one
        // test covers the two.
        if (auto* win = dynamic_cast<CMyNewsCategoryWin*>(FindNewsCategoryWinByPath(path, size, 0)))
            win->SetListing(bytes, size, listing, true);
        return;
    }
    ForEachWindow<CMyItemsWin>([&](CMyItemsWin* w) {
        if (auto* win = dynamic_cast<CMyNewsCategoryWin*>(w))
            win->SetListing(bytes, size, listing, false);
    });
    if (cacheList)
        cacheList->AddNewsCatList(bytes, size, listing);
}

// Unlike the two methods above, this one stores the listing itself in every layout, whether or not
// a window took it.
void CMyApplication::SetArticleList(const void* path, Uint32 size, UFieldData* listing)
{
    if (!listing)
        return;
    const auto* bytes = static_cast<const Uint8*>(Key(path, size));
    if (auto* win = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(path, size, 0)))
        win->SetArticleList(bytes, size, listing);
    // The explorer windows are offered the list in addition to the article window, and the path
    // tells them which node it belongs to.
    if (options.newsLayout == kLayoutExplorer)
        ForEachWindow<CMyNewsCategoryExplWin>(
            [&](CMyNewsCategoryExplWin* w) { w->SetArticleList(bytes, size, listing, false); });
    if (cacheList)
        cacheList->AddArticleList(Key(path, size), size, listing);
}

// Fills the open reader for this article, found by ID and path together, and in the explorer
// layout the explorer windows too. The text is not added to the cache here.
void CMyApplication::SetArticleText(const void* path, Uint32 size, Uint32 articleID, UFieldData* article)
{
    if (!article)
        return;
    if (CMyNewsArticTextWin* reader = CMyNewsArticTextWin::FindOpen(articleID, path, path ? size : 0, 0))
        reader->SetContentsFromFields(article);
    if (options.newsLayout == kLayoutExplorer)
        ForEachWindow<CMyNewsCategoryExplWin>([&](CMyNewsCategoryExplWin* w) {
            w->SetArticleText(static_cast<const Uint8*>(Key(path, size)), size, articleID, article);
        });
}

// Selects an article by ID in the article window of the path and, in the explorer layout, in the
// explorer windows. The sum only takes part in the search for the article window.
void CMyApplication::SelectArticleInLists(const void* path, Uint32 size, Uint32 sum, Uint32 articleID)
{
    if (auto* win = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(path, path ? size : 0, sum)))
        win->GetTreeView()->SelectArticle(articleID);
    if (options.newsLayout == kLayoutExplorer)
        ForEachWindow<CMyNewsCategoryExplWin>([&](CMyNewsCategoryExplWin* w) {
            w->SelectArticleById(static_cast<const Uint8*>(Key(path, size)), size, articleID);
        });
}

void CMyApplication::MoveArticleSelection(const void* path, Uint32 size, Uint32 sum, Uint32 oldID, Uint32 newID)
{
    // The selection moves only if it is still on the old article. Going from 7 to 8, a window with
    // 7 selected changes to 8, while one where the user has meanwhile picked 5 stays there.
    if (auto* win = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(path, path ? size : 0, sum)))
        if (win->GetTreeView()->GetSelectedArticle(nullptr) == oldID)
            win->GetTreeView()->SelectArticleMarkRead(newID);
    // The explorer windows get both IDs, as the test against the old one is not made here for
    // them.
    if (options.newsLayout == kLayoutExplorer)
        ForEachWindow<CMyNewsCategoryExplWin>([&](CMyNewsCategoryExplWin* w) {
            w->SelectArticle(static_cast<const Uint8*>(Key(path, size)), size, oldID, newID);
        });
}

// Shows the place the user starts at: the folder's window is found or made and filled, and an item
// name, if given, is selected in it and downloaded. News goes to ShowStartupNews instead.
void CMyApplication::ShowStartupListing(bool news, const void* path, Uint32 size, CPstr itemName,
                                        UFieldData* listing)
{
    if (news) {
        ShowStartupNews(path, size, itemName, listing);
        return;
    }
    if (!path)
        size = 0;
    // The folder's window, found or made, takes the listing and stores it.
    CMyItemsWin* win = FindFileWinByPath(path, size, 0);
    if (!win) {
        // The new window is given a copy of the path, not the caller's own memory, and that copy
        // is not freed here. An empty path is passed as null.
        auto* copy = static_cast<Uint8*>(size ? UMemory::NewCopy(path, size) : nullptr);
        win = CMyItemsWin::New(kItemsFiles, options.fileLayout, mainWindow, copy, size, 0);
        Uint8 title[256];
        // The last part of the path becomes the title. If it is empty the window keeps the title
        // it was made with.
        title[0] = Uint8(UPathData::GetLastName(path, size, title + 1, 255));
        if (title[0])
            win->SetTitle(title);
        win->SetAutoBounds(2, 0);
        win->SetVisible(1);
    } else {
        win->BringToFront(true);
    }
    auto* files = dynamic_cast<CMyFileWin*>(win);
    // The last argument has the window store the listing, which is why this method does not touch
    // the cache.
    files->SetListing(size ? path : nullptr, size, listing, true);
    if (!itemName || itemName[0] == 0)
        return;
    // Depends on the listing having been set above, since the item is looked up by name among the
    // window's rows. If it is missing the user is told, and the window stays open.
    if (!files->SelectItemByName(itemName)) {
        ShowAlert("Server Message"_pstr, "The specified file could not be found."_pstr, kAlertIconCaution,
                  kAlertSoundBeep);
        return;
    }
    // Comes after the selection, which decides what is downloaded.
    files->DoDownload(0);
}
