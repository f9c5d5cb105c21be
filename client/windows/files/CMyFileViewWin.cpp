#include "client/windows/files/CMyFileViewWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/StMyPathBlock.h"
#include "client/views/CMyFileListView.h"
#include "client/views/CMyFileTreeView.h"
#include "client/views/MyColumnPercents.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr SRect kBounds = {0, 0, 300, 260};

// The folder an action goes to: a block of the tree's, else the window's own.
struct SFolder {
    StMyPathBlock owned;
    const Uint8* bytes = nullptr;
    Uint32 length = 0;
};

enum class EFolder { kOfSelection, kSelected, kDropTarget };

void FindFolder(CMyFileListView&, const CMyItemsWin& window, EFolder, SFolder& out)
{
    out.bytes = window.GetPathBytes();
    out.length = window.GetPathLength();
}

void FindFolder(CMyFileTreeView& tree, const CMyItemsWin&, EFolder which, SFolder& out)
{
    switch (which) {
        // the folder holding the selected row
        case EFolder::kOfSelection: out.owned.bytes = tree.GetSelectedFolderPath(out.owned.size); break;
        // the selected row's own path
        case EFolder::kSelected: out.owned.bytes = tree.GetSelectedPath(out.owned.size); break;
        case EFolder::kDropTarget: out.owned.bytes = tree.TakeDropTargetPath(out.owned.size); break;
    }
    out.bytes = out.owned.bytes;
    out.length = out.owned.Length();
}

// The list is emptied and read again; the tree takes the listing into the
// folder it belongs to. Whether any row shows.
bool ReadListing(CMyFileListView& list, const void*, Uint32, UFieldData* listing)
{
    list.RemoveAllItems();
    return list.SetListing(listing);
}

bool ReadListing(CMyFileTreeView& tree, const void* path, Uint32 length, UFieldData* listing)
{
    tree.SetListing(static_cast<const Uint8*>(length ? path : nullptr), length, listing);
    return tree.GetNodeCount() != 0;
}

void SetColumns(CMyFileListView& list, const Uint8 (&percents)[2])
{
    list.SetColumnPercents(percents[0], percents[1]);
}

void SetColumns(CMyFileTreeView& tree, const Uint8 (&percents)[2]) { MyColumnPercents::Set(tree, percents); }

void GetColumns(CMyFileListView& list, Uint8 (&out)[2]) { list.GetColumnPercents(out[0], out[1]); }

void GetColumns(CMyFileTreeView& tree, Uint8 (&out)[2]) { MyColumnPercents::Get(tree, out); }

} // namespace

template <typename Base, typename View>
CMyFileViewWin<Base, View>::CMyFileViewWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : Base(parent, kBounds, path, length, sum), CMyFileWin(this->mContainer, kBounds)
{
    JoinFileWindows(*this, 280, 150);
    this->mScroller = this->MakeScroller(this->mViewBounds);
    this->mContainer->SetFocusView(this->mScroller);
}

template <typename Base, typename View>
CMyFileViewWin<Base, View>::~CMyFileViewWin()
{
    this->UnhookContentView();
    LeaveFileWindows(*this);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::TakeView(View* view, Uint32 viewID)
{
    this->mContentView = view;
    HookView(*this->mContentView, viewID);
    RestoreLayout();
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::LoadContents()
{
    this->mContentView->RemoveAllItems();
    this->SetListState(kListStatusLoading);
    ShowListing(this->GetPathBytes(), this->GetPathLength());
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::UpdateButtons()
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = this->mContentView->GetSelectedItemInfo(name, &type, &creator, nullptr);
    SFolder parent;
    FindFolder(*this->mContentView, *this, EFolder::kOfSelection, parent);
    CMyFileWin::UpdateButtons(name, parent.bytes, parent.length, type, folder);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::RestoreLayout()
{
    if (!gApp)
        return this->SetAutoBounds(2, 0);
    this->PlaceFromLayout(gApp->options.fileWinRect);
    SetColumns(*this->mContentView, gApp->options.fileListColumns);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::SaveLayout()
{
    if (!gApp)
        return;
    SRect r;
    UWindow::GetBounds(this->GetRecord(), r);
    gApp->options.fileWinRect = r;
    GetColumns(*this->mContentView, gApp->options.fileListColumns);
}

template <typename Base, typename View>
bool CMyFileViewWin<Base, View>::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character && event.character < 256 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::SelectBySearch(CPstr text)
{
    this->mContentView->SelectMatch(this->mContentView->SearchByText(text));
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::SetListing(const void* path, Uint32 length, UFieldData* listing, bool store)
{
    if (!path)
        length = 0;
    const bool rows = ReadListing(*this->mContentView, path, length, listing);
    this->SetListState(rows ? kListStatusRows : kListStatusEmpty);
    UpdateButtons();
    SetGoBackEnabled(!this->IsRoot());
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddFileList(length ? path : nullptr, length, listing);
}

template <typename Base, typename View>
bool CMyFileViewWin<Base, View>::GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press)
{
    return this->mContentView->GetSelectedItemInfo(name, type, creator, press);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::DoUploadFiles(Uint16 modifiers)
{
    SFolder folder;
    FindFolder(*this->mContentView, *this, EFolder::kSelected, folder);
    if (gApp)
        gApp->DoUploadFile(this, folder.bytes, folder.length, modifiers);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::DoUploadItems(bool)
{
    SFolder folder;
    FindFolder(*this->mContentView, *this, EFolder::kDropTarget, folder);
    if (gApp)
        gApp->DoUploadItems(this, &this->mContentView->GetDrops(), folder.bytes, folder.length);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::DoNewFolder()
{
    SFolder folder;
    FindFolder(*this->mContentView, *this, EFolder::kSelected, folder);
    if (gApp)
        gApp->DoNewFolder(this, folder.bytes, folder.length);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath,
                                               Uint32 sourceLength, bool)
{
    SFolder folder;
    FindFolder(*this->mContentView, *this, EFolder::kDropTarget, folder);
    if (gApp)
        gApp->DoMoveOrAliasFile(this, modifiers, name, sourcePath, sourceLength, folder.bytes, folder.length);
}

template <typename Base, typename View>
void CMyFileViewWin<Base, View>::DoOpenItem(Uint16 modifiers, bool)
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
    SFolder parent;
    FindFolder(*this->mContentView, *this, EFolder::kOfSelection, parent);
    gApp->DoOpenFolderWin(this, name, parent.bytes, parent.length, modifiers);
}

template <typename Base, typename View>
bool CMyFileViewWin<Base, View>::SelectItemByName(CPstr name)
{
    return this->mContentView->SelectItemByName(name) != 0;
}

template class CMyFileViewWin<CMyItemsListWin, CMyFileListView>;
template class CMyFileViewWin<CMyItemsTreeWin<SMyFileItem>, CMyFileTreeView>;
