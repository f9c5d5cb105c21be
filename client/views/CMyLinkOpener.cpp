/*
 * Copies a view's link into a local buffer and passes it to the host window.
 */
#include "client/views/CMyLinkOpener.h"

#include "framework/media/CLaunchUrlView.h"
#include "framework/ui/CWindow.h"

bool CMyLinkOpener::OpenLinkOf(CLaunchUrlView& view)
{
    if (!view.HasURL())
        return false;
    Uint8 url[256];
    const Uint32 n = view.GetURL(url, sizeof url);
    if (auto* opener = dynamic_cast<CMyLinkOpener*>(view.GetHostWindow()))
        opener->OpenLink(url, n);
    // True even when the window is no opener.
    return true;
}
