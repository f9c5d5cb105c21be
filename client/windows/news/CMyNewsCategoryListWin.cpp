/*
 * Shows one bundle's entries in a flat list; new entries and refreshes use the window's own path,
 * whatever row is selected.
 */
#include "client/windows/news/CMyNewsCategoryListWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "framework/views/CScrollerView.h"

CMyNewsCategoryListWin::CMyNewsCategoryListWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : CMyNewsCategoryViewWin(owner, path, size, sum)
{
    auto* list = new CMyNewsCategoryListView(GetScroller(), GetViewBounds(), 60);
    mListView = list;
    TakeView(list, kCmdCategoryListHit);
}

Uint8* CMyNewsCategoryListWin::GetPath(Uint32& outSize, bool& outDispose)
{
    // The caller gets the window's own bytes, not a copy, and must not free them.
    outDispose = false;
    outSize = GetLength();
    return const_cast<Uint8*>(GetPath());
}

void CMyNewsCategoryListWin::DoNewCategory()
{
    if (gApp)
        gApp->DoNewNewsCategory(this, GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::DoNewBundle()
{
    if (gApp)
        gApp->DoNewNewsBundle(this, GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::DoRefresh(Uint16)
{
    // The old rows go before the request, since a listing is appended to the rows already there
    // and would otherwise show twice.
    GetContentView()->RemoveAllItems();
    SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestNewsCategoryList(GetNewsPath(), GetNewsPathSize());
}
