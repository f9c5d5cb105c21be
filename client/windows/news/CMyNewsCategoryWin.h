// What every news category window carries beside its window: the toolbar
// (Open Parent, Create New Category, Create New Bundle, Refresh, Delete),
// the buttons that follow the selection and the user's rights, type-ahead,
// and the news actions, which go to the application's commands. The list
// window, the tree window and the explorer implement the rest.
#pragma once

#include "client/app/CMySearchText.h"
#include "client/windows/news/CMyNewsCategoryHost.h"
#include "framework/ui/CView.h"
#include "framework/ui/URect.h"

class CContainerView;
class CIconButtonView;
class CLabelView;
class CMyItemsWin;
class CMyNewsCategoryTreeView;
class CWindow;
class UFieldData;

class CMyNewsCategoryWin : public CMyNewsCategoryHost, public CMySearchText {
public:
    // window: the items window this is part of (only its reference is kept).
    explicit CMyNewsCategoryWin(CMyItemsWin& window) : mWindow(window) {}
    ~CMyNewsCategoryWin() override;

    CWindow* GetWindow() const;
    // The shown bundle's path (no bytes for the root).
    const Uint8* GetNewsPath() const;
    Uint32 GetNewsPathSize() const;
    // Frees every row, shows "Loading..." and asks for the path's listing.
    virtual void LoadContents() = 0;

    // A bundle listing is here: the rows, the list state, the buttons; with
    // store, the listing cache keeps a copy.
    virtual void SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store) = 0;
    // The selected row's name (256 bytes) and key (16 bytes, kind 3; zeroed
    // first); its kind, 0 when nothing is selected.
    virtual Uint8 GetSelectedItem(Pstr outName, Uint8* outKey) = 0;
    // The bundle holding the selected row, else the window's own; outDispose
    // says whether the caller frees it.
    virtual Uint8* GetPath(Uint32& outSize, bool& outDispose) = 0;
    virtual void DoNewCategory() = 0;
    virtual void DoNewBundle() = 0;
    virtual void DoRefresh(Uint16 modifiers) = 0;
    virtual void DoDelete() = 0;
    // Selects and reveals the row of that name, ASCII case ignored (the
    // tree: among visible rows); 0 when none.
    virtual Uint32 SelectItemByName(CPstr name) = 0;

    void DoOpenFolder(Uint16 modifiers);
    void DoOpenItem(Uint16 modifiers);
    // The selected bundle or category out of the bundle holding it, after
    // the question; nothing without a named selection.
    void DeleteSelectedItem();

    // Create New Category and Create New Bundle by the rights; Delete shown
    // only for a current-form bundle (bit 37) or category (bit 35).
    void UpdateButtons(Uint8 kind);
    using CMyNewsCategoryHost::UpdateButtons;
    void RequestListing(const Uint8* path, Uint32 size) override;
    void ShowSearchText(CPstr text) override;

    CIconButtonView* GetOpenParentButton() const { return mOpenParent; }
    CIconButtonView* GetNewCategoryButton() const { return mNewCategory; }
    CIconButtonView* GetNewBundleButton() const { return mNewBundle; }
    CIconButtonView* GetRefreshButton() const { return mRefresh; }
    CIconButtonView* GetDeleteButton() const { return mDelete; }

protected:
    // The label of the typed text, at the rectangle in the container; by
    // default its right edge follows the window's.
    void MakeSearchLabel(CContainerView* container, const SRect& rect, Uint8 sizing = kSizeRightFollowsRight);
    void MakeToolbar(const SRect& rect, CContainerView* container);
    // Open Parent follows the path: enabled exactly below the root.
    void EnableOpenParent();
    // Create New Category or Create New Bundle into the bundle the tree's
    // selection names (the selected bundle, a category's bundle, else the
    // window's own).
    void NewEntryFromTree(CMyNewsCategoryTreeView& tree, bool bundle);
    // The typed key to the type-ahead first; whether it took it.
    bool SearchKey(Uint8 character);

private:
    CMyItemsWin& mWindow;
    CIconButtonView* mOpenParent = nullptr;
    CIconButtonView* mNewCategory = nullptr;
    CIconButtonView* mNewBundle = nullptr;
    CIconButtonView* mRefresh = nullptr;
    CIconButtonView* mDelete = nullptr;
    CLabelView* mSearchLabel = nullptr;
};
