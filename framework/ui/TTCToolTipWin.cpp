#include "framework/ui/TTCToolTipWin.h"

#include "framework/ui/TTCToolTipView.h"
#include "framework/ui/UToolTipPrivate.h"
#include "framework/ui/UWindow.h"

namespace {
// The borderless popup style.
constexpr Int16 kTipStyle = 1;
const SRect kStartBounds{0, 0, 10, 10};
} // namespace

TTCToolTipWin::TTCToolTipWin()
{
    mRecord = UWindow::New(kStartBounds, kLayerPopup, 0, kTipStyle, nullptr);
    try {
        UWindow::SetRef(mRecord, this);
        UWindow::SetMessageProc(mRecord, &MessageProc, this);
        UWindow::SetBackColor(mRecord, kColorTipYellow);
        mTipView = new TTCToolTipView(this, {0, 0, kStartBounds.Width(), kStartBounds.Height()});
        mTipView->SetVisible(true);
    } catch (...) {
        UWindow::Dispose(mRecord);
        throw;
    }
}

TTCToolTipWin::~TTCToolTipWin()
{
    UToolTipPrivate::WindowGone(this);
    UWindow::Dispose(mRecord);
    mRecord = nullptr;
    SetView(nullptr);
}

void TTCToolTipWin::SetWindowBounds(const SRect& content)
{
    UWindow::SetBounds(mRecord, content);
    mTipView->SetBounds({0, 0, content.Width(), content.Height()});
}

void TTCToolTipWin::RefreshView(CView*, const SRect& rect)
{
    if (mRecord)
        UWindow::InvalidateRect(mRecord, rect);
}

void TTCToolTipWin::GetViewOrigin(CView*, Int32& h, Int32& v)
{
    SRect r;
    UWindow::GetBounds(mRecord, r);
    h = r.left;
    v = r.top;
}

void TTCToolTipWin::GetViewVisibleBounds(CView*, SRect& out)
{
    SRect r;
    UWindow::GetBounds(mRecord, r);
    out = {0, 0, r.Width(), r.Height()};
}

void TTCToolTipWin::MessageProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* self = static_cast<TTCToolTipWin*>(object);
    if (id == kMsgDraw)
        self->Draw();
    else if (id == kMsgStateChanged)
        self->mTipView->SetState(UWindow::GetState(self->mRecord));
}

void TTCToolTipWin::Draw()
{
    mTipView->SetState(UWindow::GetState(mRecord));
    SRect update;
    while (UWindow::GetUpdateRect(mRecord, update)) {
        if (!UWindow::IsVisible(mRecord))
            continue;
        SGraphicsContext* ctx = UWindow::BeginDraw(mRecord, update);
        try {
            mTipView->Draw(*ctx, update, UWindow::GetDepth(mRecord));
        } catch (...) {
            UWindow::AbortDraw(mRecord);
            throw;
        }
        UWindow::EndDraw(mRecord);
    }
}
