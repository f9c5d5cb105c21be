/*
 * Shows one user's client information as read-only text under a strip of buttons. SetInfo does the
 * main work: it keeps the user for the later actions, sets the title and, given a reply, replaces
 * the text. StartPrivateChat and SendPrivateMessage act on the kept user, so they do nothing until
 * SetInfo has stored an id other than 0.
 */
#include "client/windows/chat/CMyUserInfoWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/chat/MyUserAccess.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>

namespace {

constexpr Int32 kWidth = 260, kHeight = 280;
constexpr Int32 kMaxFirstTextHeight = 280, kStripAndFrame = 40;

} // namespace

CMyUserInfoWin::CMyUserInfoWin(CWindow* parent)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0x04, 0, parent)
{
    SetIcon(215);
    UWindow::SetSizeLimits(GetRecord(), 180, 150, 32767, 32767);
    SRect content;
    GetBounds(content);
    const Int32 r = content.right - content.left;
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* strip = new CBoxView(root, {0, 0, kWidth, 30});
    strip->SetStyle(2);
    strip->SetSizing(kSizeRightFollowsRight);
    strip->SetVisible(true);
    // The order must match the enum from kPrivateChat to kDisconnect, which UpdateButtons uses as
    // indices. The last two are placed from the right edge and follow it with both sides, so they
    // keep their width when the window is resized.
    const struct {
        SRect bounds;
        Int32 icon;
        Uint32 id;
        CPstr tip;
        Uint8 sizing;
    } buttons[5] = {
        {{3, 3, 27, 27}, 415, kCmdPrivateChat, "Private Chat"_pstr, 0},
        {{30, 3, 54, 27}, 206, kCmdPrivateMessage, "Private Message"_pstr, 0},
        {{57, 3, 81, 27}, 205, kCmdRefresh, "Refresh"_pstr, 0},
        {{r - 54, 3, r - 30, 27}, 418, kCmdUserOpenAccount, "Open Account"_pstr,
         kSizeLeftFollowsRight | kSizeRightFollowsRight},
        {{r - 27, 3, r - 3, 27}, 412, kCmdDelete, "Disconnect"_pstr, kSizeLeftFollowsRight | kSizeRightFollowsRight},
    };
    for (Uint32 i = 0; i < 5; i++) {
        auto* b = new CIconButtonView(root, buttons[i].bounds);
        b->SetIconID(buttons[i].icon);
        b->SetID(buttons[i].id);
        b->SetTooltipText(buttons[i].tip, nullptr);
        b->SetSizing(buttons[i].sizing);
        b->SetVisible(true);
        mButtons[i] = b;
    }
    mScroller = CTextView::NewScrolling(root, {-2, 30, 261, 281},
                                        kScrollerVerticalBar | 0x04 | kScrollerPlainFrame | kScrollerNoFocusRing, &mText);
    mScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mText->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    UEditText::SetEditable(mText->GetEngine(), false);
    mText->SetSelectAllOnFocus(false);
    mScroller->SetVisible(true);
}

SHandle CMyUserInfoWin::GetInfoText()
{
    return mText ? UEditText::GetTextHandle(mText->GetEngine()) : nullptr;
}

void CMyUserInfoWin::SetInfo(Uint16 userID, CPstr userName, UFieldData* reply)
{
    // The actions use the name passed in here, while the title is taken from the reply, so the two
    // can differ.
    KeepUser(userID, userName);
    Uint8 title[64] = {};
    if (reply)
        UFieldData::GetPString(reply, kFieldUserName, title, sizeof(title));
    SetTitle(title[0] ? title : "Unnamed User"_pstr);
    // Without a reply the user is kept and the title becomes "Unnamed User", but the text already
    // shown stays.
    if (!reply)
        return;
    // Must be read before the new text goes in. A reply with empty text leaves the length at 0, so
    // the one after it sizes the window too.
    const bool first = mText->GetTextLength() == 0;
    const Uint32 size = UFieldData::GetFieldSize(reply, kFieldData);
    SHandle text = UMemory::NewHandle(Int32(size));
    try {
        if (size) {
            // The inner scope ends the lock before the handle is passed on, or disposed of when
            // reading the field throws.
            StHandleLocker lock(text);
            UFieldData::GetField(reply, kFieldData, lock.Data(), size);
        }
    } catch (...) {
        // Until SetTextHandle takes the handle over it belongs to this method, so a failed read
        // has to free it here.
        UMemory::DisposeHandle(text);
        throw;
    }
    mText->SetTextHandle(text);
    mText->SizeToFullHeight();
    if (first) {
        // A text 200 pixels high gives a window of 240; one of 500 is capped at 280, gives 320 and
        // is scrolled.
        const Int32 h = std::min(mText->GetFullHeight(), kMaxFirstTextHeight);
        SRect bounds;
        GetBounds(bounds);
        SetWindowBounds({bounds.left, bounds.top, bounds.left + kWidth, bounds.top + h + kStripAndFrame});
    }
}

void CMyUserInfoWin::UpdateButtons()
{
    if (!gApp)
        return;
    mButtons[kPrivateChat]->SetEnabled(MyUserAccess::CanStartPrivateChat(*gApp));
    mButtons[kPrivateMessage]->SetEnabled(MyUserAccess::CanSendPrivateMessage(*gApp));
    mButtons[kRefresh]->SetEnabled(MyUserAccess::CanGetClientInfo(*gApp));
    // Without the right these two vanish instead of turning grey, unlike the three buttons above.
    mButtons[kOpenAccount]->SetVisible(MyUserAccess::CanReadAccounts(*gApp));
    mButtons[kDisconnect]->SetVisible(MyUserAccess::CanDisconnectUsers(*gApp));
}

void CMyUserInfoWin::StartPrivateChat()
{
    if (mUserID && gApp)
        gApp->InviteToNewChat(mUserID);
}

void CMyUserInfoWin::SendPrivateMessage()
{
    if (mUserID && gApp)
        gApp->DoSendPrivateMessage(mUserID, mUserName);
}
