// The "Files" window in the list layout: one server folder as a flat list
// under the file toolbar. Double-clicking a folder opens it, a file downloads;
// Backspace and Go Back go up.
#pragma once

#include "client/windows/files/CMyFileWin.h"
#include "client/windows/files/CMyItemsListWin.h"

class CMyFileListView;
class CScrollerView;

class CMyFileListWin : public CMyItemsListWin, public CMyFileWin {
public:
    // Takes over path (null for the root).
    CMyFileListWin(CWindow* parent, void* path, Uint32 length, Uint32 sum);
    ~CMyFileListWin() override;

    Uint16 GetItemsKind() const override { return kItemsFiles; }
    CWindow* GetFileWindow() override { return this; }
    CMyFileListView* GetFileList() const { return mList; }

    // Items window.
    void LoadContents() override;
    void UpdateButtons() override;
    void RestoreLayout() override;
    void SaveLayout() override;
    bool HandleKeyDown(const SKeyEvent& event) override;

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
    CScrollerView* mScroller = nullptr;
    CMyFileListView* mList = nullptr;
};
