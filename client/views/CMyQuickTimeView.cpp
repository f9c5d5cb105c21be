/*
 * Passes link clicks to the shared opener and saving to the client window.
 */
#include "client/views/CMyQuickTimeView.h"

#include "client/views/CMyLinkOpener.h"
#include "client/views/CMyMovieClient.h"

bool CMyQuickTimeView::LaunchURL()
{
    return CMyLinkOpener::OpenLinkOf(*this);
}

bool CMyQuickTimeView::SaveMovieAs()
{
    return mClient ? mClient->SaveAs() : false;
}
