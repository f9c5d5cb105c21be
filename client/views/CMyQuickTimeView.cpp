#include "client/views/CMyQuickTimeView.h"

#include "client/tasks/CMyLaunchUrlTask.h"
#include "client/windows/preview/CMySaveFileWin.h"

bool CMyQuickTimeView::LaunchURL()
{
    if (!HasURL())
        return false;
    Uint8 url[256];
    const Uint32 n = GetURL(url, sizeof url);
    // The task registers itself with the application, which owns it.
    new CMyLaunchUrlTask(url, n);
    return true;
}

bool CMyQuickTimeView::SaveMovieAs()
{
    return mClient ? mClient->SaveAs() : false;
}
