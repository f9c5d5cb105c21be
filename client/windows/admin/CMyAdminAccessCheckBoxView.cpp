#include "client/windows/admin/CMyAdminAccessCheckBoxView.h"

#include "client/windows/admin/CMyAdminUserAccessView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/SHitRecord.h"

CMyAdminAccessCheckBoxView::CMyAdminAccessCheckBoxView(CViewHandler* handler, const SRect& bounds, Uint32 bit,
                                                       CMyAdminUserAccessView* panel)
    : CCheckBoxView(handler, bounds), mBit(bit), mPanel(panel)
{
    SetToggles(false);
    SetStyle(kCheckBoxStyle);
}

CMyAdminAccessCheckBoxView::~CMyAdminAccessCheckBoxView() = default;

void CMyAdminAccessCheckBoxView::MouseUp(const SMouseEvent& event)
{
    const bool pressed = IsPressed();
    CCheckBoxView::MouseUp(event);
    if (pressed && (GetFlags() & kViewMouseInside))
        NextMark();
}

bool CMyAdminAccessCheckBoxView::KeyDown(const SKeyEvent& event)
{
    if (!CCheckBoxView::KeyDown(event))
        return false;
    NextMark();
    return true;
}

void CMyAdminAccessCheckBoxView::NextMark()
{
    const Uint8 m = GetMark();
    Uint8 next = kMarkOn;
    if (m >= kMarkMixed)
        next = kMarkClear;
    else if (m == kMarkOn)
        next = mShownMark >= kMarkMixed ? kMarkMixed : kMarkClear;
    SetMark(next);
    // A refusal's alert runs the loop; the window may be gone after it.
    CWindow* host = GetHostWindow();
    const Uint64 serial = host ? host->GetSerial() : 0;
    if (mPanel) {
        if (next >= kMarkMixed)
            mPanel->RestoreAccess(mBit);
        else
            mPanel->ChangeAccess(mBit);
    }
    if (host && !CWindow::IsLive(host, serial))
        return;
    Hit(kHitChanged, 1, 0);
}
