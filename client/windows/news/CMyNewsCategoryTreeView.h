// News bundles and categories as a tree with the columns Name and Size.
// A bundle row unfolds into its own listing, asked of the window the first
// time it opens. Rows keep no paths: a row's path is built from the
// window's path and the names of its ancestors, and a listed path is found
// again by name. In explorer mode the explorer hears of selections, at
// once or once the arrow keys pause for 500 ms.
#pragma once

#include "client/views/CMyTreeStatusView.h"
#include "client/windows/news/SNewsCatItm.h"

class CMyNewsCategoryHost;
class CMyNewsReadHistory;
class UFieldData;

class CMyNewsCategoryTreeView : public CMyTreeStatusView<SNewsCatItm> {
    typedef CMyTreeStatusView<SNewsCatItm> Base;

public:
    // The window's path is read through its pointers at each use (no bytes
    // or size 0: the server's root bundle).
    CMyNewsCategoryTreeView(CViewHandler* owner, const SRect& bounds, const Uint8* const* windowPath,
                            const Uint32* windowPathSize, bool treeWindow);
    ~CMyNewsCategoryTreeView() override;

    void SetHost(CMyNewsCategoryHost* host) { mHost = host; }
    bool IsExplorerMode() const { return !mTreeWindow; }

    // Inserts the listing's entries under the listed bundle's row and sorts
    // them; false when the row is not in the tree or nothing was added.
    // Null history: the application's.
    bool ReadCategoryList(const Uint8* path, Uint32 size, UFieldData* listing, CMyNewsReadHistory* history = nullptr);
    void RemoveAllItems();
    // The listed bundle's loaded rows go (every row for the root).
    void RemoveBundleChildren(const Uint8* path, Uint32 size);

    // The bundle at a row (another kind stands for its parent, and row is
    // moved there); row 0 a copy of the window's path. A new block
    // (UMemory::Dispose) or null with size 0.
    Uint8* GetRowPath(Uint32& row, Uint32& outSize);
    // The bundle holding the selected row (for a bundle its parent), else
    // the window's path; a new block or null, as GetRowPath.
    Uint8* GetHoldingBundlePath(Uint32& outSize);
    // Where a new entry goes: the selected bundle itself, a selected
    // category's bundle, else the window's path.
    Uint8* GetSelectedBundlePath(Uint32& outSize);
    // A listing in place of the listed bundle's loaded rows (ReadCategoryList).
    bool TakeListing(const Uint8* path, Uint32 size, UFieldData* listing);
    // The row of the bundle a full path names: true with 0 for the window's own.
    bool FindBundleRow(const Uint8* path, Uint32 size, Uint32& outRow);
    // A selected category of kind 3: its bundle's path plus its name. Key
    // (16 bytes, zeroed first) when given.
    Uint8* GetSelectedCategoryPath(Uint32& outSize, Uint8* outKey);
    // For Refresh: the explorer's selected category (is-category set), else
    // the selected row's bundle, emptied, selected and expanded without a
    // request of its own. Null for the root.
    Uint8* OpenSelectedBundle(Uint32& outSize, bool& outIsCategory);

    // Visible rows in display order, ASCII case ignored; 0 none.
    Uint32 SelectItemByName(CPstr name);
    Uint32 SearchByText(CPstr text);
    // The first selected row's name (256 bytes) and key (kind 3); its kind, 0 none.
    Uint8 GetSelectedItem(Pstr outName, Uint8* outKey);

    static int CompareRows(SNewsCatItm* a, SNewsCatItm* b, void* = nullptr)
    {
        return a && b ? MyNewsCatItems::Compare(a, b) : 0;
    }

    bool KeyDown(const SKeyEvent& event) override;
    void NodeSelectionChanged(Uint32 node, SNewsCatItm* item, bool selected) override;
    void NodeDisclosureChanged(Uint32 node, SNewsCatItm* item, Uint8 state) override;
    void DrawNodeColumns(Uint32 node, Uint32 level, SNewsCatItm* item, STreeNode* record, SGraphicsContext& context,
                         const CPtrList& columns, Uint32 mode) override;

private:
    const Uint8* WindowPath() const { return *mWindowPath && *mWindowPathSize ? *mWindowPath : nullptr; }
    Uint32 WindowPathSize() const { return WindowPath() ? *mWindowPathSize : 0; }
    void FreeDescendants(Uint32 row);

    const Uint8* const* mWindowPath;
    const Uint32* mWindowPathSize;
    bool mTreeWindow;
    CMyNewsCategoryHost* mHost = nullptr;
    Uint32 mLastArrowKeyTime = 0;
    Uint32 mSelfExpandedRow = 0;
};
