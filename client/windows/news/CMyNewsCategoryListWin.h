// The entries of one news bundle as a flat list under the news toolbar.
#pragma once

#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/CMyNewsCategoryViewWin.h"

class CMyNewsCategoryListWin : public CMyNewsCategoryViewWin<CMyItemsListWin, CMyNewsCategoryListView> {
public:
    // Takes over the path bytes; a sum of 0 is computed.
    CMyNewsCategoryListWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);

    CMyNewsCategoryListView* GetListView() const { return GetContentView(); }

    // New entries, deletions and a refresh all go to the window's own bundle.
    Uint8* GetPath(Uint32& outSize, bool& outDispose) override;
    using CMyPathData::GetPath;
    void DoNewCategory() override;
    void DoNewBundle() override;
    void DoRefresh(Uint16 modifiers) override;
};
