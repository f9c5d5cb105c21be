/*
 * Builds the notice around the text that could not be delivered and keeps Ok disabled until a
 * timer fires. The constructor starts the timer last, when the button it will enable exists, and
 * the destructor disposes of it.
 */
#include "client/windows/chat/CMyCouldNotSendPrivMsgWin.h"

#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"

using namespace MyMessageFields;

CMyCouldNotSendPrivMsgWin::CMyCouldNotSendPrivMsgWin(CPstr name, SHandle text)
    : CWindow({0, 0, 340, 240}, kWindowLayerModal, 0, 0, nullptr)
{
    // Holds the handle while the views are built, so leaving the constructor early does not leak
    // it; Release below passes it on to the text view.
    StHandle owner(text);
    SetTitle("User has Disconnected"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, 340, 240});
    root->SetVisible(true);
    char message[255];
    // An empty Pascal string, its length byte 0, stands in for a null name in the format.
    const Uint8 kNone[1] = {0};
    const Uint32 n = UText::Format(message, sizeof(message),
                                   "Could not send the private message to user %#s because the user is no longer "
                                   "connected to the Server.\r\rA copy of your original message is below:",
                                   name ? name : kNone);
    mLabel = NewLabel(root, {10, 10, 321, 94}, nullptr);
    mLabel->SetText(message, n);
    NewField(root, {10, 96, 330, 196}, kFieldReadOnly | kFieldGrey | kFieldNoSelectAll, &mText);
    mText->SetTextHandle(owner.Release());
    mText->SizeToFullHeight();
    const CButtonView::SButtonInfo ok = {1, "Ok"_pstr, kButtonInfoDefault, &mOk};
    CButtonView::NewCentered(root, {247, 206, 327, 230}, &ok);
    mOk->SetEnabled(false);
    mEnableTimer = UTimer::StartNew(CWindow::TimerProc, this, 500, false);
}

CMyCouldNotSendPrivMsgWin::~CMyCouldNotSendPrivMsgWin()
{
    // The timer was started with this window as its target and must not fire once the window is
    // gone.
    UTimer::Dispose(mEnableTimer);
}

void CMyCouldNotSendPrivMsgWin::Timer(STimer* timer)
{
    // Other timers are ignored, and a button already enabled is left alone.
    if (timer == mEnableTimer && !mOk->IsEnabled())
        mOk->SetEnabled(true);
}
