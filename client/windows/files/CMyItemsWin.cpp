/*
 * Builds the frame that items windows share, creates the concrete window for a kind and layout,
 * and finds open windows by path. New constructs each window on an empty path and hands it the
 * real one only afterwards. ShowsPath settles root paths first, then compares checksum, length and
 * bytes; Find asks it of one window after another. The other helpers place the window, make its
 * scroller and prepare the view, which is to be made at the bounds the scroller helpers give back.
 */
#include "client/windows/files/CMyItemsWin.h"

#include "client/app/CMyApplication.h"
#include "client/windows/files/CMyFileExplWin.h"
#include "client/windows/files/CMyFileListWin.h"
#include "client/windows/files/CMyFileTreeWin.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"
#include "client/windows/news/CMyNewsCategoryTreeWin.h"
#include "framework/base/UMemory.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CSelectableItemsView.h"

CMyItemsWin::CMyItemsWin(CWindow* parent, const SRect& bounds, void* path, Uint32 length, Uint32 sum)
    : CWindow(bounds, kWindowLayerDocument, 7, 0, parent), CMyPathData(path, length, sum)
{
    mContainer = new CContainerView(this, bounds);
    mContainer->SetVisible(true);
    mHeader = new CBoxView(mContainer, {0, 0, bounds.right, kHeaderHeight});
    mHeader->SetStyle(2);
    mHeader->SetSizing(kSizeRightFollowsRight);
    mHeader->SetVisible(true);
}

CMyItemsWin::~CMyItemsWin() = default;

CMyItemsWin* CMyItemsWin::New(Uint16 kind, Uint8 layout, CWindow* parent, Uint8* path, Uint32 size, Uint32 sum,
                              CNZReadList* readList)
{
    // Even an unknown kind consumes path, so the caller must not free it after a null result.
    if (kind != kItemsFiles && kind != kItemsNewsCategories && kind != kItemsArticles) {
        UMemory::Dispose(path);
        return nullptr;
    }
    // The path is taken over once the window stands: a window that fails to
    // build frees it here, never twice.
    CMyItemsWin* win = nullptr;
    try {
        // The news family's open windows write their layouts first, so the
        // new one restores the latest.
        if (kind != kItemsFiles && gApp)
            gApp->SaveNewsCategoryWinLayout();
        // An article list saves two layouts, the news categories' above and its own here; a files
        // window saves neither in this function.
        if (kind == kItemsArticles && gApp)
            gApp->SaveArticleListWinLayout();
        if (kind == kItemsArticles)
            win = new CMyNewsArticleTreeWin(parent, readList, nullptr, 0, 0);
        else if (kind == kItemsNewsCategories && layout == kLayoutList)
            win = new CMyNewsCategoryListWin(parent, nullptr, 0, 0);
        else if (kind == kItemsNewsCategories && layout == kLayoutTree)
            win = new CMyNewsCategoryTreeWin(parent, nullptr, 0, 0);
        else if (kind == kItemsNewsCategories)
            win = new CMyNewsCategoryExplWin(parent, nullptr, 0, 0);
        else if (layout == kLayoutList)
            win = new CMyFileListWin(parent, nullptr, 0, 0);
        else if (layout == kLayoutTree)
            win = new CMyFileTreeWin(parent, nullptr, 0, 0);
        else
            win = new CMyFileExplWin(parent, nullptr, 0, 0);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    // A null path is stored with length 0 whatever size says, so it counts as a root.
    win->SetPath(path, path ? size : 0, sum);
    // The article list's buttons follow its path, which it has only now.
    if (kind == kItemsArticles)
        win->UpdateButtons();
    return win;
}

namespace {

// A root is null bytes, length 0, or just a zero level count.
bool IsRootPath(const void* path, Uint32 length)
{
    // The bytes 0, 0 with length 2 are a root; the same bytes with length 3 are not.
    return !path || length == 0
           || (length == 2 && static_cast<const Uint8*>(path)[0] == 0 && static_cast<const Uint8*>(path)[1] == 0);
}

} // namespace

bool CMyItemsWin::ShowsPath(const void* path, Uint32 length, Uint32 sum) const
{
    // A root has several spellings of different length, so comparing sums and lengths would miss a
    // match between null and two zero bytes.
    if (IsRootPath(path, length))
        return IsRootPath(GetPath(), GetLength());
    if (sum == 0)
        sum = UMemory::AddBytes(path, length, 0);
    return GetSum() == sum && GetLength() == length && IsSamePath(path, length);
}

CMyItemsWin* CMyItemsWin::Find(const CPtrList& list, const void* path, Uint32 length, Uint32 sum)
{
    // Summed once here rather than again in each window; a root needs no sum, since ShowsPath
    // answers for it before using one.
    if (sum == 0 && !IsRootPath(path, length))
        sum = UMemory::AddBytes(path, length, 0);
    const Uint32 count = list.GetCount();
    // Null entries are skipped. The cast relies on entries stored as CMyItemsWin pointers, because
    // another base of the same window may lie at a different address.
    for (Uint32 i = 1; i <= count; ++i) {
        auto* w = static_cast<CMyItemsWin*>(list.GetItem(i));
        if (w && w->ShowsPath(path, length, sum))
            return w;
    }
    return nullptr;
}

void CMyItemsWin::PlaceFromLayout(const SRect& stored)
{
    if (stored.right > stored.left && stored.bottom > stored.top) {
        SetWindowBounds(stored);
        SetAutoBounds(1, 0);
    } else {
        SetAutoBounds(2, 0);
    }
}

CScrollerView* CMyItemsWin::MakeScroller(SRect& outViewBounds)
{
    const SRect& content = mContainer->GetBounds();
    // The scroller reaches one pixel past the container at the left, right and bottom: a 400 by
    // 300 content gives {-1, 30, 401, 301}.
    return NewScroller(mContainer, {-1, kHeaderHeight, content.right + 1, content.bottom + 1}, outViewBounds);
}

CScrollerView* CMyItemsWin::NewScroller(CViewHandler* owner, const SRect& r, SRect& outViewBounds, Uint16 sizing)
{
    auto* scroller = new CScrollerView(owner, r, kScrollerVerticalBar | kScrollerPlainFrame | kScrollerNoFocusRing, 0);
    scroller->SetSizing(sizing);
    scroller->SetCanFocus(true);
    scroller->SetVisible(true);
    SRect visible;
    scroller->GetViewVisibleBounds(nullptr, visible);
    // Only the size is kept, moved to the origin: a visible area of {1, 1, 386, 271} becomes {0,
    // 0, 385, 270}.
    outViewBounds = {0, 0, visible.right - visible.left, visible.bottom - visible.top};
    return scroller;
}

void CMyItemsWin::SetUpView(CSelectableItemsView& view, Uint32 viewID, Uint16 behaviour)
{
    view.SetItemBehaviour(behaviour);
    view.SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    view.SetCanFocus(true);
    view.SetID(viewID);
    view.SetVisible(true);
}

void CMyItemsWin::ZoomToHeight(bool hasView, Int32 fullHeight)
{
    SRect r;
    GetBounds(r);
    // The width stays as it is; a full height of 200 asks for 231.
    const SPoint ideal = {r.right - r.left, hasView ? fullHeight + 31 : 60};
    SRect zoomed;
    if (UWindow::GetZoomBounds(GetRecord(), ideal, zoomed))
        SetWindowBounds(zoomed);
}
