// News bundles and categories as a tree whose bundle rows unfold in place,
// under the news toolbar. It takes the listings of its own bundle and of
// every bundle below it that it has loaded.
#pragma once

#include "client/windows/files/CMyItemsTreeWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"
#include "client/windows/news/SNewsCatItm.h"

class CMyNewsCategoryTreeView;
class CScrollerView;

class CMyNewsCategoryTreeWin : public CMyItemsTreeWin<SNewsCatItm>, public CMyNewsCategoryWin {
public:
    // Takes over the path bytes; a sum of 0 is computed.
    CMyNewsCategoryTreeWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);
    ~CMyNewsCategoryTreeWin() override;

    CMyNewsCategoryTreeView* GetTreeView() const { return mTree; }

    Uint16 GetItemsKind() const override;
    void UpdateButtons() override;
    void SaveLayout() override;
    void RestoreLayout() override;

    CWindow* GetWindow() override { return this; }
    const Uint8* GetNewsPath() const override { return GetPath(); }
    Uint32 GetNewsPathSize() const override { return GetLength(); }
    void LoadContents() override;
    void SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store) override;
    Uint8 GetSelectedItem(Pstr outName, Uint8* outKey) override;
    Uint8* GetPath(Uint32& outSize, bool& outDispose) override;
    using CMyPathData::GetPath;
    void DoNewCategory() override;
    void DoNewBundle() override;
    void DoRefresh(Uint16 modifiers) override;
    void DoDelete() override;
    void SelectBySearch(CPstr text) override;
    Uint32 SelectItemByName(CPstr name) override;

    bool HandleKeyDown(const SKeyEvent& event) override;

private:
    CScrollerView* mScroller = nullptr;
    CMyNewsCategoryTreeView* mTree = nullptr;
};
