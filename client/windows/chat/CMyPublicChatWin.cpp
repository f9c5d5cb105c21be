/*
 * Builds the public chat window, a split with the chat text above and the entry field below, and
 * adds font changes and the Escape key to what CWindow does. The constructor fills mChat, mEntry
 * and their scrollers, which SetTextFont and HandleKeyDown then use without a check.
 */
#include "client/windows/chat/CMyPublicChatWin.h"

#include "client/app/MyClientIDs.h"
#include "client/app/SMyFontInfo.h"
#include "client/windows/chat/MyChatParts.h"
#include "framework/base/UPString.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

namespace {

constexpr Int32 kWidth = 360, kHeight = 193;

} // namespace

CMyPublicChatWin::CMyPublicChatWin(CWindow* parent)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0x04, 0, parent)
{
    SetIcon(415);
    SetTitle("Public Chat"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 300, 130, 32767, 32767);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* split = new CPaneView(root, {0, 0, kWidth, kHeight});
    split->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    split->SetVisible(true);
    root->SetFocusView(split);

    // The text ends at 142 and the entry box starts at 145, so three pixels lie between them; five
    // are left at the window's right and bottom edges.
    mChatScroller = MyChatParts::NewChatText(split, {5, 5, 355, 142}, &mChat);
    mChatScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    split->SetPaneLimits(mChatScroller, 250, 70);

    auto* entryBox = new CContainerView(split, {5, 145, 355, 188});
    entryBox->SetSizing(kSizeTopFollowsBottom | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    entryBox->SetVisible(true);
    split->SetPaneLimits(entryBox, 250, 40);
    // The bounds are relative to the box, which is 350 wide (5 to 355) and 43 high (145 to 188),
    // so the field fills it.
    mEntryScroller = MyChatParts::NewEntry(entryBox, {0, 0, 350, 43}, kCmdSendPublicChat, &mEntry);
    mEntryScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    entryBox->SetFocusView(mEntryScroller);
    // The focus runs from root through split and entryBox to the entry scroller; a missing link
    // would keep it from reaching the field.
    split->SetFocusView(entryBox);
}

void CMyPublicChatWin::SetTextFont(const SMyFontInfo& font)
{
    MyChatParts::ApplyFont(font, mChatScroller, mChat, mEntryScroller, mEntry);
}

bool CMyPublicChatWin::HandleKeyDown(const SKeyEvent& event)
{
    if (MyChatParts::IsEscape(event)) {
        MyChatParts::EmptyEntry(mEntry);
        return true;
    }
    return CWindow::HandleKeyDown(event);
}
