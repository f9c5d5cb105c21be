#include "client/windows/files/CMyFileTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/StMyPathBlock.h"
#include "client/views/CMyFileTreeView.h"
#include "client/views/MyColumnPercents.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr SRect kBounds = {0, 0, 300, 260};

} // namespace

CMyFileTreeWin::CMyFileTreeWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyItemsTreeWin<SMyFileItem>(parent, kBounds, path, length, sum), CMyFileWin(mContainer, kBounds)
{
    JoinFileWindows(*this, 280, 150);
    SRect viewBounds;
    mScroller = MakeScroller(viewBounds);
    mContainer->SetFocusView(mScroller);
    // The tree's root is always the window's current folder.
    mTree = new CMyFileTreeView(mScroller, viewBounds, GetPathField(), GetLengthField(), true);
    HookView(*mTree, kCmdFileTreeHit);
    mTreeView = mTree;
    RestoreLayout();
}

CMyFileTreeWin::~CMyFileTreeWin()
{
    UnhookView(*mTree);
    LeaveFileWindows(*this);
}

void CMyFileTreeWin::LoadContents()
{
    mTree->RemoveAllItems();
    SetListState(kListStatusLoading);
    ShowListing(GetPathBytes(), GetPathLength());
}

void CMyFileTreeWin::UpdateButtons()
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = mTree->GetSelectedItemInfo(name, &type, &creator, nullptr);
    StMyPathBlock parent;
    parent.bytes = mTree->GetSelectedFolderPath(parent.size);
    CMyFileWin::UpdateButtons(name, parent.bytes, parent.Length(), type, folder);
}

void CMyFileTreeWin::RestoreLayout()
{
    if (!gApp)
        return SetAutoBounds(2, 0);
    PlaceFromLayout(gApp->options.fileWinRect);
    MyColumnPercents::Set(*mTree, gApp->options.fileListColumns);
}

void CMyFileTreeWin::SaveLayout()
{
    if (!gApp)
        return;
    SRect r;
    UWindow::GetBounds(GetRecord(), r);
    gApp->options.fileWinRect = r;
    MyColumnPercents::Get(*mTree, gApp->options.fileListColumns);
}

bool CMyFileTreeWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character && event.character < 256 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyFileTreeWin::SelectBySearch(CPstr text)
{
    mTree->SelectMatch(mTree->SearchByText(text));
}

void CMyFileTreeWin::SetListing(const void* path, Uint32 length, UFieldData* listing, bool store)
{
    if (!path)
        length = 0;
    mTree->SetListing(static_cast<const Uint8*>(length ? path : nullptr), length, listing);
    SetListState(mTree->GetNodeCount() ? kListStatusRows : kListStatusEmpty);
    UpdateButtons();
    SetGoBackEnabled(!IsRoot());
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddFileList(length ? path : nullptr, length, listing);
}

bool CMyFileTreeWin::GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press)
{
    return mTree->GetSelectedItemInfo(name, type, creator, press);
}

const Uint8* CMyFileTreeWin::GetPath(Uint32& outLength, bool& outMustFree)
{
    outMustFree = true;
    outLength = 0;
    Uint8* path = mTree->GetSelectedFolderPath(outLength);
    if (!path)
        outLength = 0;
    return path;
}

void CMyFileTreeWin::DoUploadFiles(Uint16 modifiers)
{
    StMyPathBlock folder;
    folder.bytes = mTree->GetSelectedPath(folder.size);
    if (gApp)
        gApp->DoUploadFile(this, folder.bytes, folder.Length(), modifiers);
}

void CMyFileTreeWin::DoUploadItems(bool)
{
    StMyPathBlock folder;
    folder.bytes = mTree->TakeDropTargetPath(folder.size);
    if (gApp)
        gApp->DoUploadItems(this, &mTree->GetDrops(), folder.bytes, folder.Length());
}

void CMyFileTreeWin::DoNewFolder()
{
    StMyPathBlock folder;
    folder.bytes = mTree->GetSelectedPath(folder.size);
    if (gApp)
        gApp->DoNewFolder(this, folder.bytes, folder.Length());
}

void CMyFileTreeWin::DoRefresh(Uint16 modifiers)
{
    if (modifiers & kModifierAlt)
        mTree->DeselectAll();
    StMyPathBlock folder;
    folder.bytes = mTree->OpenSelectedFolder(folder.size);
    if (mTree->GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestFileList(folder.bytes, folder.Length());
}

void CMyFileTreeWin::DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength, bool)
{
    StMyPathBlock folder;
    folder.bytes = mTree->TakeDropTargetPath(folder.size);
    if (gApp)
        gApp->DoMoveOrAliasFile(this, modifiers, name, sourcePath, sourceLength, folder.bytes,
                                folder.Length());
}

void CMyFileTreeWin::DoOpenItem(Uint16 modifiers, bool)
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = GetSelectedItem(name, &type, &creator, nullptr);
    if (name[0] == 0 || !gApp)
        return;
    if (!folder) {
        DoDownload(0);
        return;
    }
    StMyPathBlock parent;
    parent.bytes = mTree->GetSelectedFolderPath(parent.size);
    gApp->DoOpenFolderWin(this, name, parent.bytes, parent.Length(), modifiers);
}

bool CMyFileTreeWin::SelectItemByName(CPstr name)
{
    return mTree->SelectItemByName(name) != 0;
}
