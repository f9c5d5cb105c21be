// A file window whose content is one file view under the file toolbar: the
// list window (the folder's items) and the tree window (folders unfold in
// place) differ only in Base and View, in the folder their actions go to
// (the window's own, or the one the tree's selection or drop names) and in
// Refresh.
#pragma once

#include "client/views/SMyFileItem.h"
#include "client/windows/files/CMyFileWin.h"
#include "client/windows/files/CMyItemsListWin.h"
#include "client/windows/files/CMyItemsViewPlace.h"
#include "client/windows/files/CMyItemsTreeWin.h"

template <typename Base, typename View>
class CMyFileViewWin : public Base, public CMyFileWin, protected CMyItemsViewPlace<View> {
public:
    ~CMyFileViewWin() override;

    Uint16 GetItemsKind() const override { return kItemsFiles; }
    CWindow* GetFileWindow() override { return this; }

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
    void DoUploadFiles(Uint16 modifiers) override;
    void DoUploadItems(bool fromTree) override;
    void DoNewFolder() override;
    void DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength,
                       bool fromTree) override;
    void DoOpenItem(Uint16 modifiers, bool fromTree) override;
    bool SelectItemByName(CPstr name) override;

protected:
    // Joins the file windows and makes the scroller; the window then makes
    // its view in GetScroller() and hands it to TakeView. Takes over path
    // (null for the root).
    CMyFileViewWin(CWindow* parent, void* path, Uint32 length, Uint32 sum);
    // The view made at GetViewBounds(): hooked with its hit id; then the
    // stored layout.
    void TakeView(View* view, Uint32 viewID);
};

class CMyFileListView;
class CMyFileTreeView;
extern template class CMyFileViewWin<CMyItemsListWin, CMyFileListView>;
extern template class CMyFileViewWin<CMyItemsTreeWin<SMyFileItem>, CMyFileTreeView>;
