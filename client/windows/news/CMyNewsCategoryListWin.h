// The entries of one news bundle as a flat list under the news toolbar.
#pragma once

#include "client/windows/files/CMyItemsListWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"

class CMyNewsCategoryListView;
class CScrollerView;

class CMyNewsCategoryListWin : public CMyItemsListWin, public CMyNewsCategoryWin {
public:
    // Takes over the path bytes; a sum of 0 is computed.
    CMyNewsCategoryListWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);
    ~CMyNewsCategoryListWin() override;

    CMyNewsCategoryListView* GetListView() const { return mList; }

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
    CMyNewsCategoryListView* mList = nullptr;
};
