// The "Files" window in the paned layout: the folders in a tree on the left,
// the items of the folder selected there in a list on the right. A click on
// a folder lists it at once; arrow keys list the folder they rest on for
// 500 ms. Actions apply to the pane that holds (or last held) the focus.
#pragma once

#include "client/views/SMyFileItem.h"
#include "client/views/CMyFileExplHost.h"
#include "client/windows/files/CMyFileWin.h"
#include "client/windows/files/CMyItemsTreeWin.h"

class CMyFileListView;
class CMyFileTreeView;
class CPaneView;
class CScrollerView;
struct STimer;

class CMyFileExplWin : public CMyItemsTreeWin<SMyFileItem>, public CMyFileWin, public CMyFileExplHost {
public:
    static constexpr Uint32 kSelectionDelay = 500;

    // Takes over path (null for the root).
    CMyFileExplWin(CWindow* parent, void* path, Uint32 length, Uint32 sum);
    ~CMyFileExplWin() override;

    Uint16 GetItemsKind() const override { return kItemsFiles; }
    CWindow* GetFileWindow() override { return this; }
    CMyFileTreeView* GetFileTree() const { return mTree; }
    CMyFileListView* GetFileList() const { return mList; }
    CPaneView* GetSplit() const { return mSplit; }
    // Whether the list pane is the one the actions apply to.
    bool ListPaneFocused() const;

    // Items window.
    void LoadContents() override;
    void UpdateButtons() override;
    void RestoreLayout() override;
    void SaveLayout() override;
    bool HandleKeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;

    // The tree's selection.
    void ShowSelectedFolder() override;
    void StartSelectionTimer() override;
    void ShowListing(const Uint8* path, Uint32 length) override { CMyFileWin::ShowListing(path, length); }

    // File window.
    void SelectBySearch(CPstr text) override;
    void SetListing(const void* path, Uint32 length, UFieldData* listing, bool store) override;
    bool GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press) override;
    const Uint8* GetPath(Uint32& outLength, bool& outMustFree) override;
    void DoUploadFiles(Uint16 modifiers) override;
    void DoUploadItems(bool fromTree) override;
    void DoNewFolder() override;
    void DoRefresh(Uint16 modifiers) override;
    void DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength,
                       bool fromTree) override;
    void DoOpenItem(Uint16 modifiers, bool fromTree) override;
    bool SelectItemByName(CPstr name) override;

private:
    // A new block of the folder the tree has selected (the window's folder
    // when nothing is); null for the root.
    Uint8* TreeSelectionFolder(Uint32& outLength) const;
    void FillList(UFieldData* listing);

    CPaneView* mSplit = nullptr;
    CScrollerView* mTreeScroller = nullptr;
    CScrollerView* mListScroller = nullptr;
    CMyFileTreeView* mTree = nullptr;
    CMyFileListView* mList = nullptr;
    STimer* mSelectionTimer = nullptr;
};
