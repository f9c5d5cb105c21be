// An items window whose content is one flat list with a status line (the
// file list and the news category list windows).
#pragma once

#include "client/windows/files/CMyItemsWin.h"

class CMyListStatusView;

class CMyItemsListWin : public CMyItemsWin {
public:
    CMyItemsListWin(CWindow* parent, const SRect& bounds, void* path, Uint32 length, Uint32 sum)
        : CMyItemsWin(parent, bounds, path, length, sum)
    {
    }

    void SetListState(Int32 status) override;
    void SetListStatusText(CPstr text) override;
    void HandleZoom() override;

    CMyListStatusView* GetListView() const { return mListView; }

protected:
    CMyListStatusView* mListView = nullptr; // made by the concrete window
};
