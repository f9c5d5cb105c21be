#include "client/views/CMyAnimatedGifView.h"

#include "client/tasks/CMyLaunchUrlTask.h"

bool CMyAnimatedGifView::LaunchURL()
{
    if (!HasURL())
        return false;
    Uint8 url[256];
    const Uint32 n = GetURL(url, sizeof url);
    // The task registers itself with the application, which owns it.
    new CMyLaunchUrlTask(url, n);
    return true;
}
