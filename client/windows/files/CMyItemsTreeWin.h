// An items window whose content is one tree of T records with a status line
// (file tree and explorer, news category tree and explorer, article list).
#pragma once

#include "client/views/CMyTreeStatusView.h"
#include "client/windows/files/CMyItemsWin.h"

template <typename T>
class CMyItemsTreeWin : public CMyItemsWin {
public:
    CMyItemsTreeWin(CWindow* parent, const SRect& bounds, void* path, Uint32 length, Uint32 sum)
        : CMyItemsWin(parent, bounds, path, length, sum)
    {
    }

    void SetListState(Int32 status) override
    {
        if (mTreeView)
            mTreeView->SetStatus(status);
    }
    void SetListStatusText(CPstr text) override
    {
        if (!mTreeView)
            return;
        mTreeView->SetStatusText(text);
        mTreeView->SetStatus(kListStatusCustom);
        mTreeView->Refresh(mTreeView->GetBounds());
    }
    void HandleZoom() override { ZoomToHeight(mTreeView != nullptr, mTreeView ? mTreeView->GetFullHeight() : 0); }

    CMyTreeStatusView<T>* GetTreeView() const { return mTreeView; }

protected:
    CMyTreeStatusView<T>* mTreeView = nullptr; // made by the concrete window
};
