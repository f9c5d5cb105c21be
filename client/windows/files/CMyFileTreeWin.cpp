#include "client/windows/files/CMyFileTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/StMyPathBlock.h"
#include "framework/views/CScrollerView.h"

CMyFileTreeWin::CMyFileTreeWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyFileViewWin(parent, path, length, sum)
{
    // The tree's root is always the window's current folder.
    auto* tree = new CMyFileTreeView(GetScroller(), GetViewBounds(), GetPathField(), GetLengthField(), true);
    mTreeView = tree;
    TakeView(tree, kCmdFileTreeHit);
}

const Uint8* CMyFileTreeWin::GetPath(Uint32& outLength, bool& outMustFree)
{
    outMustFree = true;
    outLength = 0;
    Uint8* path = GetContentView()->GetSelectedFolderPath(outLength);
    if (!path)
        outLength = 0;
    return path;
}

void CMyFileTreeWin::DoRefresh(Uint16 modifiers)
{
    CMyFileTreeView& tree = *GetContentView();
    if (modifiers & kModifierAlt)
        tree.DeselectAll();
    StMyPathBlock folder;
    folder.bytes = tree.OpenSelectedFolder(folder.size);
    if (tree.GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestFileList(folder.bytes, folder.Length());
}
