/*
 * Builds the modal window for writing a private message. The quotation field is made hidden in the
 * same place as the entry field, and SetQuotedText makes room for it when the message is a reply.
 */
#include "client/windows/chat/CMySendPrivMsgWin.h"

#include "client/windows/chat/MyMessageDialogs.h"
#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

using namespace MyMessageFields;

namespace {

// The quotation is 63 pixels high (70 to 133), and 7 more separate it from the entry field.
constexpr Int32 kQuoteGrowth = 70;
constexpr char kPrompt[] = "Type a message and click the 'Send' button to send it privately to:";

} // namespace

CMySendPrivMsgWin::CMySendPrivMsgWin() : CWindow({0, 0, 340, 264}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Send Message"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    CContainerView* root = MyMessageDialogs::NewRoot(this, 340, 264, {50, 10, 294, 44}, kPrompt);
    mRecipient = NewLabel(root, {50, 47, 320, 63}, nullptr);
    mQuoteScroller = NewField(root, {10, 70, 330, 133}, kFieldReadOnly | kFieldGrey | kFieldNoSelectAll | kFieldHidden,
                              &mQuote, kSizeRightFollowsRight);
    mEntryScroller = NewField(root, {10, 70, 330, 220}, kFieldNoSelectAll, &mEntry, kSizeBottomFollowsBottom);
    MyMessageDialogs::AddSendCancel(root, {150, 230, 330, 256}, kSizeTopFollowsBottom | kSizeBottomFollowsBottom);
    root->SetFocusView(mEntryScroller);
}

void CMySendPrivMsgWin::SetRecipient(CPstr name)
{
    mRecipient->SetText(name ? name + 1 : nullptr, name ? name[0] : 0);
}

// Meant for one call per window, since each call adds another 70 pixels.
void CMySendPrivMsgWin::SetQuotedText(SHandle text)
{
    mQuote->SetTextHandle(text);
    mQuote->SizeToFullHeight();
    SRect win;
    GetBounds(win);
    win.bottom += kQuoteGrowth;
    SetWindowBounds(win);
    // Read after the window has grown: the field's bottom has followed from 220 to 290, and moving
    // its top from 70 to 140 gives it back its height of 150.
    SRect entry = mEntryScroller->GetBounds();
    entry.top += kQuoteGrowth;
    mEntryScroller->SetBounds(entry);
    mQuoteScroller->SetVisible(true);
    // The window grew downwards only, so it is centred again.
    SetAutoBounds(kPlaceCentre, 0);
}
