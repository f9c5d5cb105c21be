// Moving through the news tree: a bundle opened in its window or a new
// one (Alt and "Browse folders using a separate window"), a category in its
// article list with its read list, up one level from each kind of window,
// and the two listings asked for again.
#include "client/app/CMyApplication.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyWindowPlacing.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UWindow.h"

#include <new>

namespace {

bool InPlace(const CMyApplication& app, Uint16 modifiers)
{
    const bool separate = (app.options.opt & kOptSeparateFolderWindows) != 0;
    return ((modifiers & kModifierAlt) != 0) == separate;
}

// Titled with its path's last name, moved to the reference window's content
// position, staggered, clear of floating windows, shown and loaded.
void PlaceAndLoad(CMyItemsWin* w, CWindow* reference, CPstr title)
{
    SRect from;
    reference->GetBounds(from);
    MyWindowPlacing::ShowAt(w, title, from);
    w->LoadContents();
}

void LastName(const void* path, Uint32 size, Pstr out)
{
    out[0] = Uint8(UPathData::GetLastName(path, size, out + 1, 255));
}

// A bundle's path (owned from here on) in the window that shows it, in
// place, or in a new category window.
void ShowBundle(CMyApplication& app, CMyItemsWin* source, Uint8* path, Uint32 size, bool inPlace)
{
    const Uint32 sum = UMemory::AddBytes(path, size, 0);
    if (CMyItemsWin* shown = FindNewsCategoryWinByPath(path, size, sum)) {
        UMemory::Dispose(path);
        shown->BringToFront(true);
        return;
    }
    Uint8 title[256];
    LastName(path, size, title);
    if (inPlace) {
        source->SetPath(path, size, sum);
        source->SetTitle(title);
        source->LoadContents();
        return;
    }
    if (CMyItemsWin* w = CMyItemsWin::New(kItemsNewsCategories, app.options.newsLayout, app.mainWindow, path, size, sum))
        PlaceAndLoad(w, source, title);
}

// The parent of a news path, or null for the root.
Uint8* ParentOf(const Uint8* path, Uint32 size, Uint32& outSize)
{
    outSize = 0;
    Uint8* parent = static_cast<Uint8*>(UPathData::GetParent(path, size, outSize));
    if (parent && outSize <= 2) {
        UMemory::Dispose(parent);
        parent = nullptr;
        outSize = 0;
    }
    return parent;
}

} // namespace

void CMyApplication::DoOpenNewsWin(CMyItemsWin* source, CPstr name, const void* path, Uint32 pathSize, Uint16 type,
                                   const Uint8* categoryID, Uint16 modifiers)
{
    if (!IsLoggedIn() || !source || !name || name[0] == 0)
        return;
    const bool bundle = type == 1 || type == 2;
    if (!bundle && type != 10 && type != 3)
        return;
    Uint32 size = 0;
    auto* itemPath = static_cast<Uint8*>(UPathData::AppendName(path, path ? pathSize : 0, name, size));
    if (!itemPath)
        return;
    if (bundle) {
        ShowBundle(*this, source, itemPath, size, InPlace(*this, modifiers));
        return;
    }
    const Uint32 sum = UMemory::AddBytes(itemPath, size, 0);
    if (CMyItemsWin* shown = FindArticleWinByPath(itemPath, size, sum)) {
        UMemory::Dispose(itemPath);
        shown->BringToFront(true);
        return;
    }
    // Only the newer listing names its category for the read history; a
    // damaged history leaves the list without read marks.
    CNZReadList* readList = nullptr;
    if (type == 3 && categoryID && newsHistory) {
        try {
            readList = newsHistory->GetReadList(categoryID);
        } catch (const SError&) {
            readList = nullptr;
        } catch (const std::bad_alloc&) {
            readList = nullptr;
        }
    }
    if (CMyItemsWin* w = CMyItemsWin::New(kItemsArticles, 0, mainWindow, itemPath, size, sum, readList))
        PlaceAndLoad(w, source, name);
}

void CMyApplication::DoOpenParentNewsWin(CMyItemsWin* window, Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || window->GetPathLength() <= 2 || !window->GetPathBytes())
        return;
    const bool inPlace = InPlace(*this, modifiers);
    Uint32 size = 0;
    Uint8* parent = ParentOf(window->GetPathBytes(), window->GetPathLength(), size);
    if (parent) {
        ShowBundle(*this, window, parent, size, inPlace);
        return;
    }
    if (!inPlace) {
        DoShowNews();
        return;
    }
    if (CMyItemsWin* root = FindNewsCategoryWinByPath(nullptr, 0, 0)) {
        root->BringToFront(true);
        return;
    }
    static constexpr CPstr kTitle = "News"_pstr;
    window->SetPath(nullptr, 0, 0);
    window->SetTitle(kTitle);
    window->LoadContents();
}

void CMyApplication::DoOpenArticleListParent(CMyItemsWin* window)
{
    if (!IsLoggedIn() || !window || window->GetPathLength() <= 2 || !window->GetPathBytes())
        return;
    Uint32 size = 0;
    Uint8* parent = ParentOf(window->GetPathBytes(), window->GetPathLength(), size);
    if (!parent) {
        DoShowNews();
        return;
    }
    ShowBundle(*this, window, parent, size, false); // never in place: an article list is not re-targeted
}

void CMyApplication::DoOpenArticleTextParent(CMyNewsArticTextWin* window)
{
    if (!IsLoggedIn() || !window || !window->GetPath() || window->GetLength() == 0)
        return;
    if (window->GetLength() <= 2) {
        DoShowNews();
        return;
    }
    if (CMyItemsWin* shown = FindArticleWinByPath(window->GetPath(), window->GetLength(), window->GetSum())) {
        shown->BringToFront(true);
        return;
    }
    auto* path = static_cast<Uint8*>(UMemory::NewCopy(window->GetPath(), window->GetLength()));
    Uint8 title[256];
    LastName(path, window->GetLength(), title);
    if (CMyItemsWin* w = CMyItemsWin::New(kItemsArticles, 0, mainWindow, path, window->GetLength(), window->GetSum(),
                                          window->GetReadList()))
        PlaceAndLoad(w, window, title);
}

void CMyApplication::DoRequestNewsCategoryList(const void* path, Uint32 pathSize)
{
    if (IsLoggedIn())
        new CMyGetNewsCatListTask(path, path ? pathSize : 0, true);
}

void CMyApplication::DoRequestArticleList(const void* path, Uint32 pathSize)
{
    if (IsLoggedIn())
        new CMyGetNewsArtListTask(path, path ? pathSize : 0);
}
