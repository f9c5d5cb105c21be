#include "client/windows/files/CMyFileTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/views/CMyFileTreeView.h"
#include "framework/base/UMemory.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr SRect kBounds = {0, 0, 300, 260};

// A path block of the tree's, freed on every way out.
struct StPath {
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ~StPath() { UMemory::Dispose(bytes); }
};

// The Name and Size widths in percent; both 0 leave them as built.
void SetColumns(CMyFileTreeView* tree, const Uint8 (&percents)[2])
{
    if (percents[0] == 0 && percents[1] == 0)
        return;
    Uint8 first = percents[0], second = percents[1];
    CPtrList list;
    list.AddItem(&first);
    list.AddItem(&second);
    tree->SetTabPercents(list);
}

void GetColumns(CMyFileTreeView* tree, Uint8 (&out)[2])
{
    out[0] = tree->GetTabPercent(1);
    out[1] = tree->GetTabPercent(2);
}

} // namespace

CMyFileTreeWin::CMyFileTreeWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyItemsTreeWin<SMyFileItem>(parent, kBounds, path, length, sum), CMyFileWin(mContainer, kBounds)
{
    SetIcon(401);
    if (gApp) {
        gApp->SaveFileWinLayout();
        gApp->fileWinList.AddItem(static_cast<CMyItemsWin*>(this));
    }
    SetTitle(reinterpret_cast<CPstr>("\x05" "Files"));
    UWindow::SetSizeLimits(GetRecord(), 280, 150, 32767, 32767);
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
    mTree->SetHost(nullptr);
    mTree->SetDragHandler(nullptr);
    if (gApp)
        gApp->fileWinList.RemoveItem(static_cast<CMyItemsWin*>(this));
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
    StPath parent;
    parent.bytes = mTree->GetSelectedFolderPath(parent.length);
    CMyFileWin::UpdateButtons(name, parent.bytes, parent.bytes ? parent.length : 0, type, folder);
}

void CMyFileTreeWin::RestoreLayout()
{
    if (!gApp)
        return SetAutoBounds(2, 0);
    PlaceFromLayout(gApp->options.fileWinRect);
    SetColumns(mTree, gApp->options.fileListColumns);
}

void CMyFileTreeWin::SaveLayout()
{
    if (!gApp)
        return;
    SRect r;
    UWindow::GetBounds(GetRecord(), r);
    gApp->options.fileWinRect = r;
    GetColumns(mTree, gApp->options.fileListColumns);
}

bool CMyFileTreeWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character && event.character < 256 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyFileTreeWin::SelectBySearch(CPstr text)
{
    const Uint32 node = mTree->SearchByText(text);
    if (node == mTree->GetFirstSelectedNode())
        return;
    mTree->DeselectAll();
    if (node) {
        mTree->SelectItem(node, true);
        mTree->RevealNode(node, 0x180);
    }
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
    StPath folder;
    folder.bytes = mTree->GetSelectedPath(folder.length);
    if (gApp)
        gApp->DoUploadFile(this, folder.bytes, folder.bytes ? folder.length : 0, modifiers);
}

void CMyFileTreeWin::DoUploadItems(bool)
{
    StPath folder;
    folder.bytes = mTree->TakeDropTargetPath(folder.length);
    if (gApp)
        gApp->DoUploadItems(this, &mTree->GetDrops(), folder.bytes, folder.bytes ? folder.length : 0);
}

void CMyFileTreeWin::DoNewFolder()
{
    StPath folder;
    folder.bytes = mTree->GetSelectedPath(folder.length);
    if (gApp)
        gApp->DoNewFolder(this, folder.bytes, folder.bytes ? folder.length : 0);
}

void CMyFileTreeWin::DoRefresh(Uint16 modifiers)
{
    if (modifiers & kModifierAlt)
        mTree->DeselectAll();
    StPath folder;
    folder.bytes = mTree->OpenSelectedFolder(folder.length);
    if (mTree->GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestFileList(folder.bytes, folder.bytes ? folder.length : 0);
}

void CMyFileTreeWin::DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength, bool)
{
    StPath folder;
    folder.bytes = mTree->TakeDropTargetPath(folder.length);
    if (gApp)
        gApp->DoMoveOrAliasFile(this, modifiers, name, sourcePath, sourceLength, folder.bytes,
                                folder.bytes ? folder.length : 0);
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
    StPath parent;
    parent.bytes = mTree->GetSelectedFolderPath(parent.length);
    gApp->DoOpenFolderWin(this, name, parent.bytes, parent.bytes ? parent.length : 0, modifiers);
}

bool CMyFileTreeWin::SelectItemByName(CPstr name)
{
    return mTree->SelectItemByName(name) != 0;
}
