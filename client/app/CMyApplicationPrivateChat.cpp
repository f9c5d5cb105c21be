// Answering a chat invitation, setting a chat's subject and leaving a chat.
// The requests are one-way: the server's own transactions bring the results.
#include "client/app/CMyApplication.h"

#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyChatSubjectWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"

namespace {

enum : Uint16 {
    kPlaceCentred = 2,
    kPlaceStaggered = 12,
};

// Takes the invitation's chat id and deletes the window.
Uint32 TakeInvitation(CMyChatInviteWin* invite)
{
    const Uint32 chatID = invite->GetChatID();
    delete invite;
    return chatID;
}

void SendChatID(UTransactSession* session, Uint16 type, Uint32 chatID)
{
    StFieldData fields;
    UFieldData::AddInteger(fields, kFieldChatId, chatID);
    UTransactSession::SendTransaction(session, type, fields);
}

// Owns a new window until it is handed over.
struct StNewWindow {
    CWindow* window;
    ~StNewWindow() { delete window; }
};

} // namespace

void CMyApplication::DoJoinChat(CMyChatInviteWin* invite)
{
    if (!invite)
        return;
    const Uint32 chatID = TakeInvitation(invite);
    if (FindPrivateChatWin(chatID))
        return;
    auto* win = new CMyPrivateChatWin(mainWindow);
    StNewWindow owner{win};
    Uint8 first = 0, second = 0;
    if (userListWindow)
        if (CMyUserListView* users = userListWindow->GetUserList())
            users->GetColumnPercents(first, second);
    if (CMyUserListView* users = win->GetUserList())
        users->SetColumnPercents(first, second);
    win->SetAutoBounds(kPlaceCentred, 0);
    win->SetAutoBounds(kPlaceStaggered, 0);
    win->SetChatID(chatID);
    win->SetTextFont(privateChatFont);
    win->UpdateButtons();
    win->SetVisible(1);
    // A join that cannot be sent leaves no window for a chat never joined.
    new CMyJoinChatTask(chatID);
    owner.window = nullptr;
}

void CMyApplication::DoDeclineChat(CMyChatInviteWin* invite)
{
    if (!invite)
        return;
    const Uint32 chatID = TakeInvitation(invite);
    SendChatID(session, kTranRejectChatInvite, chatID);
}

void CMyApplication::LeaveChat(CMyPrivateChatWin* window)
{
    if (!window)
        return;
    const Uint32 chatID = window->GetChatID();
    delete window;
    SendChatID(session, kTranLeaveChat, chatID);
}

void CMyApplication::DoSetChatSubject(CMyPrivateChatWin* window)
{
    if (!window)
        return;
    StMyCommandDialog<CMyChatSubjectWin> dialog(new CMyChatSubjectWin());
    const Uint32 chatID = window->GetChatID();
    Uint8 subject[256];
    window->GetSubject(subject);
    dialog->SetText(subject);
    dialog->SelectAllText();
    dialog.Show();
    for (;;) {
        // The program quitting or the dialog going ends it as Cancel does.
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == CMyChatSubjectWin::kHitCancel)
            return;
        if (hit != CMyChatSubjectWin::kHitOK)
            continue;
        if (IsLoggedIn()) {
            dialog->GetText(subject);
            StFieldData fields;
            UFieldData::AddInteger(fields, kFieldChatId, chatID);
            // An empty subject still goes out, as a field with no data: it clears the subject.
            if (subject[0])
                UFieldData::AddPString(fields, kFieldChatSubject, subject);
            else
                UFieldData::AddEmptyField(fields, kFieldChatSubject);
            UTransactSession::SendTransaction(session, kTranSetChatSubject, fields);
        }
        return;
    }
}
