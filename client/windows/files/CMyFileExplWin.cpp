/*
 * Shows folders as a tree in one pane and the contents of the selected folder as a list in the
 * other. SetListing gives each listing to the tree, and to the list as well when it belongs to the
 * selected folder. After a selection a timer runs ShowSelectedFolder, which fills the list from
 * the cache or starts a task to get the listing. The focused pane decides which item, path and
 * search apply. Paths obtained from the tree belong to the caller, and StMyPathBlock holds them
 * for the length of a method.
 */
#include "client/windows/files/CMyFileExplWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/StMyPathBlock.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/views/CMyFileListView.h"
#include "client/views/CMyFileTreeView.h"
#include "client/views/MyColumnPercents.h"
#include "framework/base/UMemory.h"
#include "framework/base/UTimer.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CPaneView.h"
#include "framework/net/UPathData.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr SRect kBounds = {0, 0, 520, 320};

CScrollerView* NewPane(CPaneView* split, const SRect& r, SRect& outViewBounds, Uint16 sizing)
{
    CScrollerView* scroller = CMyItemsWin::NewScroller(split, r, outViewBounds, sizing);
    split->SetPaneLimits(scroller, 150, 0);
    return scroller;
}

} // namespace

CMyFileExplWin::CMyFileExplWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyItemsTreeWin<SMyFileItem>(parent, kBounds, path, length, sum), CMyFileWin(mContainer, kBounds)
{
    JoinFileWindows(*this, 350, 200);
    mSplit = new CPaneView(mContainer, {0, kHeaderHeight, kBounds.right, kBounds.bottom});
    mSplit->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mSplit->SetVisible(true);
    mContainer->SetFocusView(mSplit);
    // Each NewPane call overwrites viewBounds, so a pane's view must be made before the next pane.
    SRect viewBounds;
    // A wider window widens the tree; the list keeps its width and moves.
    mTreeScroller = NewPane(mSplit, {-1, 0, 250, 291}, viewBounds, kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mSplit->SetFocusView(mTreeScroller);
    mTree = new CMyFileTreeView(mTreeScroller, viewBounds, GetPathField(), GetLengthField(), false);
    HookView(*mTree, kCmdFileExplTreeHit);
    mTreeView = mTree;
    // The panes reach one unit past the sides of the split, to -1 and to 521 for a width of 520,
    // and leave a gap from 250 to 255 between them.
    mListScroller = NewPane(mSplit, {255, 0, 521, 291}, viewBounds,
                            kSizeLeftFollowsRight | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mList = new CMyFileListView(mListScroller, viewBounds);
    HookView(*mList, kCmdFileExplListHit);
    mList->SetStatus(CMyListStatusView::kStatusEmpty);
    // This comes last because it sets the split and the columns of both views, which must exist by
    // then.
    RestoreLayout();
}

CMyFileExplWin::~CMyFileExplWin()
{
    // The timer calls back into this window and its handler uses both views, so it goes before
    // anything else is taken down.
    UTimer::Dispose(mSelectionTimer);
    mSelectionTimer = nullptr;
    UnhookView(*mTree);
    UnhookView(*mList);
    LeaveFileWindows(*this);
}

bool CMyFileExplWin::ListPaneFocused() const
{
    // The pane that holds the focus, or held it last while the window was
    // inactive: item and folder always come from the same pane.
    return mSplit->GetFocusView() == mListScroller;
}

// The caller owns the returned block. The length is 0 whenever the path is null, so the two always
// agree.
Uint8* CMyFileExplWin::TreeSelectionFolder(Uint32& outLength) const
{
    outLength = 0;
    Uint8* path = mTree->GetSelectedPath(outLength);
    if (!path)
        outLength = 0;
    return path;
}

void CMyFileExplWin::FillList(UFieldData* listing)
{
    mList->RemoveAllItems();
    const bool added = mList->SetListing(listing);
    mList->SetStatus(added ? CMyListStatusView::kStatusRows : CMyListStatusView::kStatusEmpty);
}

// Empties both panes before asking for the window's own path. The tree shows loading but the list
// shows empty, since without tree rows no folder is selected whose contents could be on the way.
void CMyFileExplWin::LoadContents()
{
    mTree->RemoveAllItems();
    SetListState(kListStatusLoading);
    mList->RemoveAllItems();
    mList->SetStatus(CMyListStatusView::kStatusEmpty);
    ShowListing(GetPathBytes(), GetPathLength());
}

void CMyFileExplWin::UpdateButtons()
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    const bool folder = GetSelectedItem(name, &type, &creator, nullptr);
    Uint32 length = 0;
    bool mustFree = false;
    StMyPathBlock path;
    // GetPath hands out a block the caller must free, so the cast lets the path block take it
    // over. mustFree is not consulted because GetPath here sets it to true in every case.
    path.bytes = const_cast<Uint8*>(GetPath(length, mustFree));
    path.size = length;
    CMyFileWin::UpdateButtons(name, path.bytes, path.Length(), type, folder);
}

void CMyFileExplWin::RestoreLayout()
{
    if (!gApp)
        return SetAutoBounds(2, 0);
    PlaceFromLayout(gApp->options.fileExplWinRect);
    // A stored split of 0 leaves the panes as the constructor placed them.
    if (gApp->options.fileExplSplit)
        mSplit->SetSplitPercent(gApp->options.fileExplSplit);
    // SaveLayout must keep the same pairing of view and option, or the two panes would swap their
    // column widths.
    MyColumnPercents::Set(*mTree, gApp->options.fileListColumns);
    MyColumnPercents::Set(*mList, gApp->options.fileExplColumns);
}

void CMyFileExplWin::SaveLayout()
{
    if (!gApp)
        return;
    SRect r;
    UWindow::GetBounds(GetRecord(), r);
    gApp->options.fileExplWinRect = r;
    gApp->options.fileExplSplit = mSplit->GetSplitPercent();
    MyColumnPercents::Get(*mTree, gApp->options.fileListColumns);
    MyColumnPercents::Get(*mList, gApp->options.fileExplColumns);
}

bool CMyFileExplWin::HandleKeyDown(const SKeyEvent& event)
{
    // Only characters 1 to 255 go to the name search. The cast would cut a larger one to its low
    // byte: 0x141 would arrive as 0x41, the letter A.
    if (event.character && event.character < 256 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyFileExplWin::Timer(STimer* timer)
{
    // mSelectionTimer is null until the first use, so a null timer must not count as a match.
    if (timer && timer == mSelectionTimer)
        ShowSelectedFolder();
}

void CMyFileExplWin::StartSelectionTimer()
{
    // One timer is made on first use and kept until the destructor. TimerProc belongs to CWindow
    // and this class has several bases, so the pointer handed over must be the one to the CWindow
    // part.
    if (!mSelectionTimer)
        mSelectionTimer = UTimer::New(&CWindow::TimerProc, static_cast<CWindow*>(this));
    UTimer::Start(mSelectionTimer, kSelectionDelay, false);
}

void CMyFileExplWin::ShowSelectedFolder()
{
    // A run still pending would only repeat the work done here.
    if (mSelectionTimer)
        UTimer::Stop(mSelectionTimer);
    // The old rows go first, so the contents of the previous folder never stand under the new
    // selection.
    mList->RemoveAllItems();
    if (!mTree->GetFirstSelectedNode()) {
        mList->SetStatus(CMyListStatusView::kStatusEmpty);
        return;
    }
    mList->SetStatus(CMyListStatusView::kStatusLoading);
    StMyPathBlock folder;
    folder.bytes = TreeSelectionFolder(folder.size);
    // A cached listing fills the list at once and no task is started. Otherwise the loading status
    // stays until SetListing receives a listing for this same folder.
    if (gApp && gApp->cacheList)
        if (UFieldData* cached = gApp->cacheList->GetFileList(folder.bytes, folder.Length())) {
            FillList(cached);
            return;
        }
    if (gApp && gApp->IsLoggedIn())
        new CMyGetFileListTask(folder.bytes, folder.Length(), true);
}

void CMyFileExplWin::SelectBySearch(CPstr text)
{
    if (ListPaneFocused())
        mList->SelectMatch(mList->SearchByText(text));
    else
        mTree->SelectMatch(mTree->SearchByText(text));
}

void CMyFileExplWin::SetListing(const void* path, Uint32 length, UFieldData* listing, bool store)
{
    // A null path and a zero length are treated alike: either one reaches the tree and the cache
    // as null with length 0.
    if (!path)
        length = 0;
    mTree->SetListing(static_cast<const Uint8*>(length ? path : nullptr), length, listing);
    SetListState(mTree->GetNodeCount() ? kListStatusRows : kListStatusEmpty);
    // A listing may be for a folder other than the selected one. With B inside A selected, a
    // listing of A changes the tree only, and the list keeps showing B.
    if (mTree->GetFirstSelectedNode()) {
        StMyPathBlock folder;
        folder.bytes = TreeSelectionFolder(folder.size);
        if (UPathData::IsSame(folder.bytes, folder.Length(), path, length))
            FillList(listing);
    }
    UpdateButtons();
    SetGoBackEnabled(!IsRoot());
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddFileList(length ? path : nullptr, length, listing);
}

bool CMyFileExplWin::GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press)
{
    if (ListPaneFocused())
        return mList->GetSelectedItemInfo(name, type, creator, press);
    return mTree->GetSelectedItemInfo(name, type, creator, press);
}

const Uint8* CMyFileExplWin::GetPath(Uint32& outLength, bool& outMustFree)
{
    outMustFree = true;
    outLength = 0;
    // A list row lies in the folder selected in the tree, so that folder is its path. For a tree
    // row the path is that of the folder around it, which DoOpenItem likewise pairs with the row's
    // name.
    Uint8* path = ListPaneFocused() ? TreeSelectionFolder(outLength) : mTree->GetSelectedFolderPath(outLength);
    if (!path)
        outLength = 0;
    return path;
}

void CMyFileExplWin::DoUploadFiles(Uint16 modifiers)
{
    StMyPathBlock folder;
    folder.bytes = TreeSelectionFolder(folder.size);
    if (ListPaneFocused()) {
        Uint8 name[256];
        // With a folder selected in the list, the upload goes into that folder: tree folder A and
        // list row B give the path A, B. For a file or no row, the target stays the tree's folder.
        if (mList->GetSelectedItemInfo(name, nullptr, nullptr, nullptr) && name[0]) {
            Uint32 inside = 0;
            Uint8* folderInside = static_cast<Uint8*>(UPathData::AppendName(folder.bytes, folder.Length(), name, inside));
            // The old path is released only after AppendName has read it, and the block then takes
            // over the new one.
            UMemory::Dispose(folder.bytes);
            folder.bytes = folderInside;
            folder.size = inside;
        }
    }
    if (gApp)
        gApp->DoUploadFile(this, folder.bytes, folder.Length(), modifiers);
}

void CMyFileExplWin::DoUploadItems(bool fromTree)
{
    StMyPathBlock folder;
    // A drop on the tree goes to the row it fell on, and a drop on the list goes to the folder
    // selected in the tree.
    folder.bytes = fromTree ? mTree->TakeDropTargetPath(folder.size) : TreeSelectionFolder(folder.size);
    if (gApp)
        gApp->DoUploadItems(this, fromTree ? &mTree->GetDrops() : &mList->GetDrops(), folder.bytes, folder.Length());
}

void CMyFileExplWin::DoNewFolder()
{
    StMyPathBlock folder;
    // The tree's selection is the place for the new folder, whichever pane has the focus.
    folder.bytes = TreeSelectionFolder(folder.size);
    if (gApp)
        gApp->DoNewFolder(this, folder.bytes, folder.Length());
}

void CMyFileExplWin::DoRefresh(Uint16 modifiers)
{
    mList->RemoveAllItems();
    mList->SetStatus(CMyListStatusView::kStatusLoading);
    // With Alt the selection is dropped first, so OpenSelectedFolder works without a selected
    // folder.
    if (modifiers & kModifierAlt)
        mTree->DeselectAll();
    StMyPathBlock folder;
    folder.bytes = mTree->OpenSelectedFolder(folder.size);
    // With no tree rows left, the tree is what is being loaded, so the loading status moves there
    // and the list goes back to empty.
    if (mTree->GetNodeCount() == 0) {
        SetListState(kListStatusLoading);
        mList->SetStatus(CMyListStatusView::kStatusEmpty);
    }
    if (gApp)
        gApp->DoRequestFileList(folder.bytes, folder.Length());
}

void CMyFileExplWin::DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength,
                                   bool fromTree)
{
    StMyPathBlock folder;
    if (fromTree) {
        folder.bytes = mTree->TakeDropTargetPath(folder.size);
    } else {
        // The list shows the selected folder's contents, so without a selection a drop on it has
        // no target and nothing is sent.
        if (!mTree->GetFirstSelectedNode())
            return;
        folder.bytes = TreeSelectionFolder(folder.size);
    }
    if (gApp)
        gApp->DoMoveOrAliasFile(this, modifiers, name, sourcePath, sourceLength, folder.bytes, folder.Length());
}

void CMyFileExplWin::DoOpenItem(Uint16 modifiers, bool fromTree)
{
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    // The pane the hit came from: its row, never the other pane's.
    const bool folder = fromTree ? mTree->GetSelectedItemInfo(name, &type, &creator, nullptr)
                                 : mList->GetSelectedItemInfo(name, &type, &creator, nullptr);
    // An empty name means that the pane has no selected row.
    if (name[0] == 0 || !gApp)
        return;
    if (fromTree) {
        // In the tree only a folder opens, in a window of its own; a file there does nothing.
        if (!folder)
            return;
        StMyPathBlock parent;
        parent.bytes = mTree->GetSelectedFolderPath(parent.size);
        gApp->DoOpenFolderWin(this, name, parent.bytes, parent.Length(), modifiers);
        return;
    }
    // A folder in the list is not opened in a new window but selected in the tree, whose selection
    // the list follows.
    if (folder) {
        mTree->SelectItemInSelectedFolder(name);
        return;
    }
    // GetSelectedItem reads the focused pane, so the list must hold the focus before the download
    // asks for the item.
    mSplit->SetFocusView(mListScroller);
    DoDownload(0);
}

bool CMyFileExplWin::SelectItemByName(CPstr name)
{
    // Only the tree is searched; any result other than 0 counts as found.
    return mTree->SelectItemByName(name) != 0;
}
