#include "client/windows/files/CMyFileListWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/views/CMyFileListView.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr SRect kBounds = {0, 0, 300, 260};
constexpr Uint16 kKeyCodeBackspace = 145;

} // namespace

CMyFileListWin::CMyFileListWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyItemsListWin(parent, kBounds, path, length, sum), CMyFileWin(mContainer, kBounds)
{
    JoinFileWindows(*this, 280, 150);
    SRect viewBounds;
    mScroller = MakeScroller(viewBounds);
    mContainer->SetFocusView(mScroller);
    mList = new CMyFileListView(mScroller, viewBounds);
    HookView(*mList, kCmdFileListHit);
    mListView = mList;
    RestoreLayout();
}

CMyFileListWin::~CMyFileListWin()
{
    UnhookView(*mList);
    LeaveFileWindows(*this);
}

void CMyFileListWin::LoadContents()
{
    mList->RemoveAllItems();
    SetListState(CMyListStatusView::kStatusLoading);
    ShowListing(GetPathBytes(), GetPathLength());
}

void CMyFileListWin::UpdateButtons()
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = mList->GetSelectedItemInfo(name, &type, &creator, nullptr);
    CMyFileWin::UpdateButtons(name, GetPathBytes(), GetPathLength(), type, folder);
}

void CMyFileListWin::RestoreLayout()
{
    if (!gApp)
        return SetAutoBounds(2, 0);
    PlaceFromLayout(gApp->options.fileWinRect);
    mList->SetColumnPercents(gApp->options.fileListColumns[0], gApp->options.fileListColumns[1]);
}

void CMyFileListWin::SaveLayout()
{
    if (!gApp)
        return;
    SRect r;
    UWindow::GetBounds(GetRecord(), r);
    gApp->options.fileWinRect = r;
    mList->GetColumnPercents(gApp->options.fileListColumns[0], gApp->options.fileListColumns[1]);
}

bool CMyFileListWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.keyCode == kKeyCodeBackspace) {
        if (gApp)
            gApp->DoOpenParentFolderWin(this, event.modifiers);
        return true;
    }
    if (event.character && event.character < 256 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyFileListWin::SelectBySearch(CPstr text)
{
    mList->SelectMatch(mList->SearchByText(text));
}

void CMyFileListWin::SetListing(const void* path, Uint32 length, UFieldData* listing, bool store)
{
    if (!path)
        length = 0;
    mList->RemoveAllItems();
    const bool added = mList->SetListing(listing);
    SetListState(added ? CMyListStatusView::kStatusRows : CMyListStatusView::kStatusEmpty);
    UpdateButtons();
    SetGoBackEnabled(!IsRoot());
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddFileList(length ? path : nullptr, length, listing);
}

bool CMyFileListWin::GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press)
{
    return mList->GetSelectedItemInfo(name, type, creator, press);
}

const Uint8* CMyFileListWin::GetPath(Uint32& outLength, bool& outMustFree)
{
    outMustFree = false;
    outLength = GetPathLength();
    return GetPathBytes();
}

void CMyFileListWin::DoUploadFiles(Uint16 modifiers)
{
    if (gApp)
        gApp->DoUploadFile(this, GetPathBytes(), GetPathLength(), modifiers);
}

void CMyFileListWin::DoUploadItems(bool)
{
    if (gApp)
        gApp->DoUploadItems(this, &mList->GetDrops(), GetPathBytes(), GetPathLength());
}

void CMyFileListWin::DoNewFolder()
{
    if (gApp)
        gApp->DoNewFolder(this, GetPathBytes(), GetPathLength());
}

void CMyFileListWin::DoRefresh(Uint16)
{
    mList->RemoveAllItems();
    SetListState(CMyListStatusView::kStatusLoading);
    if (gApp)
        gApp->DoRequestFileList(GetPathBytes(), GetPathLength());
}

void CMyFileListWin::DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength, bool)
{
    if (gApp)
        gApp->DoMoveOrAliasFile(this, modifiers, name, sourcePath, sourceLength, GetPathBytes(), GetPathLength());
}

void CMyFileListWin::DoOpenItem(Uint16 modifiers, bool)
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = GetSelectedItem(name, &type, &creator, nullptr);
    if (name[0] == 0 || !gApp)
        return;
    if (folder)
        gApp->DoOpenFolderWin(this, name, GetPathBytes(), GetPathLength(), modifiers);
    else
        DoDownload(0);
}

bool CMyFileListWin::SelectItemByName(CPstr name)
{
    return mList->SelectItemByName(name) != 0;
}
