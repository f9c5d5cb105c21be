/*
 * Shows bundles and categories as a tree without the explorer's article display; the view reads
 * the window's path through pointers to its fields.
 */
#include "client/windows/news/CMyNewsCategoryTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/app/StMyPathBlock.h"
#include "framework/views/CScrollerView.h"

namespace {
constexpr Uint16 kModifierAltMask = 2;
}

CMyNewsCategoryTreeWin::CMyNewsCategoryTreeWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : CMyNewsCategoryViewWin(owner, path, size, sum)
{
    auto* tree = new CMyNewsCategoryTreeView(GetScroller(), GetViewBounds(), GetPathField(), GetLengthField(), true);
    mTreeView = tree;
    TakeView(tree, kCmdCategoryTreeHit);
}

Uint8* CMyNewsCategoryTreeWin::GetPath(Uint32& outSize, bool& outDispose)
{
    // The path is a new block, so the caller is told to free it.
    outDispose = true;
    return GetContentView()->GetHoldingBundlePath(outSize);
}

void CMyNewsCategoryTreeWin::DoRefresh(Uint16 modifiers)
{
    CMyNewsCategoryTreeView& tree = *GetContentView();
    // With Alt the selection is dropped first, so that row 0 is opened and the whole window is
    // refreshed.
    if (modifiers & kModifierAltMask)
        tree.DeselectAll();
    bool isCategory = false;
    StMyPathBlock path;
    path.bytes = tree.OpenSelectedBundle(path.size, isCategory);
    // Only an emptied tree shows the loading state; refreshing one bundle leaves its row, and the
    // rows outside it, in view.
    if (tree.GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestNewsCategoryList(path.bytes, path.size);
}
