/*
 * Shows one private message, with the user's own earlier message quoted above it if there is one.
 * The constructor builds the views for both layouts and hides the quote's. SetUser must come
 * before ShowQuote, which writes the name into a label, and SetMessageText too, since the height
 * it sets leaves no room for a quote. A timer enables Dismiss after half a second.
 */
#include "client/windows/chat/CMyPrivMsgWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UAccessBits.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>

using namespace MyMessageFields;

namespace {

constexpr Int32 kWidth = 320, kHeight = 160;
// The message field is 70 less high than the window, so kAroundText leaves 4 to spare around the
// text.
constexpr Int32 kMaxGrowth = 250, kAroundText = 74, kQuoteHeight = 100;
// All four edges follow the right and bottom of the window, so a button keeps its size and moves
// with the corner.
constexpr Uint8 kFollowAll = kSizeLeftFollowsRight | kSizeTopFollowsBottom | kSizeRightFollowsRight |
                             kSizeBottomFollowsBottom;

CIconButtonView* NewIconButton(CContainerView* root, const SRect& r, Int32 icon, Uint32 id, const char* tip,
                               const char* keyTip)
{
    auto* b = new CIconButtonView(root, r);
    b->SetIconID(icon);
    b->SetID(id);
    b->SetSizing(kSizeTopFollowsBottom | kSizeBottomFollowsBottom);
    // The tooltip takes Pascal strings; 64 bytes hold the length and up to 63 characters.
    Uint8 t[64], k[64];
    UText::FormatPString(t, sizeof(t), "%s", tip);
    UText::FormatPString(k, sizeof(k), "%s", keyTip);
    b->SetTooltipText(t, k);
    b->SetVisible(true);
    return b;
}

} // namespace

CMyPrivMsgWin::CMyPrivMsgWin(CWindow* parent, bool noReply)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 5, 0, parent)
{
    SetIcon(206);
    UWindow::SetSizeLimits(GetRecord(), 266, 120, 0x7FFF, 0x7FFF);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    // The focus sits in the message field, yet HandleKeyDown still has to see R and Escape, so the
    // fields pass keys on.
    const Uint32 textFlags = kFieldReadOnly | kFieldPassKeys | kFieldNoSelectAll;
    mQuoteScroller = NewField(root, {10, 25, 310, 88}, textFlags | kFieldGrey | kFieldHidden, &mQuote,
                              kSizeRightFollowsRight);
    mMessageScroller = NewField(root, {10, 10, 310, 100}, textFlags, &mMessage,
                                kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mQuoteLabel = NewLabel(root, {10, 6, 310, 22}, nullptr, kSizeRightFollowsRight);
    mQuoteLabel->SetVisible(false);
    mReplyLabel = NewLabel(root, {10, 90, 310, 106}, nullptr, kSizeRightFollowsRight);
    mReplyLabel->SetVisible(false);

    char received[64] = "Received: ";
    // The prefix takes 10 characters, which leaves 54 of the 64 bytes for the time; the limit of
    // 63 below keeps the label's length inside the buffer.
    const Uint32 n = 10 + UDateTime::NowToText(received + 10, 54, 0x01 | 0x20);
    CLabelView* when = NewLabel(root, {10, 106, 310, 122}, nullptr,
                                kSizeTopFollowsBottom | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    when->SetText(received, std::min<Uint32>(n, 63));

    mChat = NewIconButton(root, {10, 128, 34, 152}, 415, kCmdPrivateChat, "Private Chat", "Ctrl-F4");
    mInfo = NewIconButton(root, {37, 128, 61, 152}, 215, kCmdGetInfo, "Get Client Info", "Ctrl-I");
    // Without a Reply button mReply stays null, which HandleKeyDown tests before it uses it.
    if (!noReply) {
        const CButtonView::SButtonInfo reply = {Int32(kCmdReplyPrivateMessage),
                                                "Reply..."_pstr, kButtonInfoPlain,
                                                &mReply};
        CButtonView::NewCentered(root, {124, 128, 194, 154}, &reply);
        mReply->SetSizing(kFollowAll);
    }
    const CButtonView::SButtonInfo dismiss = {Int32(kCmdDismiss), "Dismiss"_pstr,
                                              kButtonInfoDefault, &mDismiss};
    CButtonView::NewCentered(root, {216, 128, 302, 154}, &dismiss);
    mDismiss->SetSizing(kFollowAll);
    // Dismiss is the default button; while it is disabled, a Return typed for something else does
    // not close a message that has just appeared.
    mDismiss->SetEnabled(false);
    root->SetFocusView(mMessageScroller);
    mEnableTimer = UTimer::StartNew(CWindow::TimerProc, this, 500, false);
}

CMyPrivMsgWin::~CMyPrivMsgWin()
{
    // The timer holds a pointer to this window and must not outlive it.
    UTimer::Dispose(mEnableTimer);
}

void CMyPrivMsgWin::SetUser(Uint16 userID, CPstr name)
{
    mUserID = userID;
    // A name of 80 characters is cut to 63, and a null name becomes the empty string. The window
    // keeps its own copy for the reply label and GetClientInfo.
    mUserName[0] = Uint8(name ? std::min<Uint8>(name[0], 63) : 0);
    if (name)
        UMemory::Copy(mUserName + 1, name + 1, mUserName[0]);
}

void CMyPrivMsgWin::UpdateButtons()
{
    // Below kServerVersionAccessChecks the access right is not consulted and the button stays
    // enabled. The null test comes first, so the window also works without an application.
    const bool chat = !gApp || gApp->GetServerVersion() < kServerVersionAccessChecks ||
                      gApp->HasAccess(kAccessInitiatePrivateChat);
    mChat->SetEnabled(chat);
    mInfo->SetEnabled(!gApp || gApp->HasAccess(kAccessGetUserInfo));
}

void CMyPrivMsgWin::SetMessageText(SHandle text)
{
    mMessage->SetTextHandle(text);
    mMessage->SizeToFullHeight();
    const Int32 h = mMessage->GetFullHeight();
    // The window only grows here: a text that fits leaves its height as it was.
    if (h > mMessageScroller->GetVisibleHeight()) {
        SRect win;
        GetBounds(win);
        // A text of 200 gives a window 274 high and a field of 204. One of 600 counts as 250,
        // which gives 324, and the rest is scrolled.
        win.bottom = win.top + std::min(h, kMaxGrowth) + kAroundText;
        SetWindowBounds(win);
    }
    SetAutoBounds(kPlaceCentre, 0);
}

void CMyPrivMsgWin::ShowQuote(SHandle quote)
{
    mQuote->SetTextHandle(quote);
    mQuote->SizeToFullHeight();
    static const char kOriginal[] = "Your original message:";
    mQuoteLabel->SetText(kOriginal, sizeof(kOriginal) - 1);
    char reply[63];
    const Uint32 n = UText::Format(reply, sizeof(reply), "<%#s> reply:", mUserName);
    mReplyLabel->SetText(reply, n);
    SRect win;
    GetBounds(win);
    win.bottom += kQuoteHeight;
    SetWindowBounds(win);
    // Read the bounds only after the window has grown, because the field's bottom follows the
    // window's. A field from 10 to 100 then reaches 200, and moving its top to 110 keeps it 90
    // high, just below the reply label, which ends at 106.
    SRect field = mMessageScroller->GetBounds();
    field.top += kQuoteHeight;
    mMessageScroller->SetBounds(field);
    mQuoteLabel->SetVisible(true);
    mQuoteScroller->SetVisible(true);
    mReplyLabel->SetVisible(true);
    // With the quote shown, the smallest height rises from 120 to 230, so the message field keeps
    // some room below it.
    UWindow::SetSizeLimits(GetRecord(), 266, 230, 0x7FFF, 0x7FFF);
    SetAutoBounds(kPlaceCentre, 0);
}

SHandle CMyPrivMsgWin::GetMessageText()
{
    return UEditText::GetTextHandle(mMessage->GetEngine());
}

bool CMyPrivMsgWin::HandleKeyDown(const SKeyEvent& event)
{
    // Behind a modal dialog the window takes no keys of its own.
    if (GetState() == kStateBlocked)
        return false;
    // Lower-casing lets r and R both work. In a window without Reply the key goes on to CWindow
    // like any other.
    if (mReply && UText::ToLower(Uint8(event.character)) == 'r') {
        mReply->Flash();
        return true;
    }
    if (event.keyCode == kKeyCodeEscape) {
        HandleClose();
        return true;
    }
    return CWindow::HandleKeyDown(event);
}

void CMyPrivMsgWin::Timer(STimer* timer)
{
    // Only this window's own timer counts, and it does nothing once Dismiss is enabled.
    if (timer == mEnableTimer && !mDismiss->IsEnabled())
        mDismiss->SetEnabled(true);
}

void CMyPrivMsgWin::StartPrivateChat()
{
    if (gApp)
        gApp->InviteToNewChat(mUserID);
}

// Passes on the ID and the name stored by SetUser; without an application it does nothing.
void CMyPrivMsgWin::GetClientInfo()
{
    if (gApp)
        gApp->DoGetClientInfo(mUserID, mUserName);
}
