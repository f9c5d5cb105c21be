/*
 * Hands the view itself to CMyLinkOpener and returns its answer.
 */
#include "client/views/CMyAnimatedGifView.h"

#include "client/views/CMyLinkOpener.h"

bool CMyAnimatedGifView::LaunchURL()
{
    return CMyLinkOpener::OpenLinkOf(*this);
}
