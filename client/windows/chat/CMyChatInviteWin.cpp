/*
 * Lays the invitation out in the constructor with an empty name label; the creator then supplies
 * the name and the chat ID. The buttons carry only command numbers, so the ID kept in the window
 * tells which chat an answer belongs to.
 */
#include "client/windows/chat/CMyChatInviteWin.h"

#include "client/app/MyClientIDs.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"

namespace {

constexpr Int32 kWidth = 280, kHeight = 96;

} // namespace

CMyChatInviteWin::CMyChatInviteWin(CWindow* parent)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0, 0, parent)
{
    SetIcon(415);
    SetTitle("Chat Invitation"_pstr);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    (new CLabelView(root, {50, 10, 270, 26}, "You are invited to chat with:"_pstr, nullptr))->SetVisible(true);
    mName = new CLabelView(root, {50, 28, 270, 44});
    mName->SetVisible(true);
    const CButtonView::SButtonInfo pair[2] = {
        {kCmdAcceptChat, "Chat"_pstr, kButtonInfoDefault, nullptr},
        {kCmdDeclineChat, "Decline"_pstr, kButtonInfoCancel, nullptr},
    };
    CButtonView::NewPair(root, {90, 60, 270, 86}, pair);
    SetAutoBounds(kPlaceCentre, 0);
}

void CMyChatInviteWin::SetNameText(CPstr name)
{
    // The name is a Pascal string: "Bob" comes as 3, B, o, b, and the label gets the address of
    // the B and the length 3. A null name empties the label.
    mName->SetText(name ? name + 1 : nullptr, name ? name[0] : 0);
}
