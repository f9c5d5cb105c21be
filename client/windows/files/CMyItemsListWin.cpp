/*
 * Passes status, text and zoom requests to the list view; before the concrete window makes one,
 * the first two do nothing and zooming uses a fixed height.
 */
#include "client/windows/files/CMyItemsListWin.h"

#include "client/views/CMyListStatusView.h"

void CMyItemsListWin::SetListState(Int32 status)
{
    if (mListView)
        mListView->SetStatus(status);
}

void CMyItemsListWin::HandleZoom()
{
    ZoomToHeight(mListView != nullptr, mListView ? mListView->GetFullHeight() : 0);
}

void CMyItemsListWin::SetListStatusText(CPstr text)
{
    if (!mListView)
        return;
    mListView->SetStatusText(text);
    mListView->SetStatus(CMyListStatusView::kStatusCustom);
}
