// News bundles and categories as a tree whose bundle rows unfold in place,
// under the news toolbar. It takes the listings of its own bundle and of
// every bundle below it that it has loaded.
#pragma once

#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/CMyNewsCategoryViewWin.h"
#include "client/windows/news/SNewsCatItm.h"

class CMyNewsCategoryTreeWin : public CMyNewsCategoryViewWin<CMyItemsTreeWin<SNewsCatItm>, CMyNewsCategoryTreeView> {
public:
    // Takes over the path bytes; a sum of 0 is computed.
    CMyNewsCategoryTreeWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);

    CMyNewsCategoryTreeView* GetTreeView() const { return GetContentView(); }

    // The selection names the bundle: the selected one or a category's;
    // with nothing selected, the window's own.
    Uint8* GetPath(Uint32& outSize, bool& outDispose) override;
    using CMyPathData::GetPath;
    void DoNewCategory() override { NewEntryFromTree(*GetContentView(), false); }
    void DoNewBundle() override { NewEntryFromTree(*GetContentView(), true); }
    // With Alt, the whole tree from the window's own bundle.
    void DoRefresh(Uint16 modifiers) override;
};
