/*
 * Lets the base class finish the release before reporting the hit.
 */
#include "client/views/CMyClickPicView.h"

void CMyClickPicView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    Hit(kHitAction, 1, 0);
}
