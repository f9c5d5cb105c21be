/*
 * Hands the view's link to the opener shared with movies.
 */
#include "client/views/CMyImageView.h"

#include "client/views/CMyLinkOpener.h"

bool CMyImageView::LaunchURL()
{
    return CMyLinkOpener::OpenLinkOf(*this);
}
