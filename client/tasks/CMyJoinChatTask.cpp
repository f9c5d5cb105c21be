/*
 * The task remembers only the chat's ID and looks the window up again when the reply is in,
 * because the user may close it in between. A good reply fills the window's subject and user list;
 * a refused one takes the window away.
 */
#include "client/tasks/CMyJoinChatTask.h"

#include "client/app/CMyApplication.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyJoinChatTask::CMyJoinChatTask(Uint32 chatID) : CMyTransactTask(kRowText), mChatID(chatID)
{
    UFieldData::AddInteger(fields, kFieldChatId, chatID);
    SendRequest(kTranJoinChat);
}

void CMyJoinChatTask::Process()
{
    SetByteProgress();
    // With false the error is left to this method, which must remove the window before reporting
    // it.
    if (!TakeReply(false))
        return;
    // A window closed while the reply was on its way: the reply is dropped.
    if (CMyPrivateChatWin* win = gApp->FindPrivateChatWin(mChatID)) {
        if (replyError) {
            // The chat was not joined, so its window goes first and the error is handed on
            // afterwards.
            delete win;
            gApp->CheckReply(replyError, fields);
        } else {
            Uint8 subject[256];
            UFieldData::GetPString(fields, kFieldChatSubject, subject, sizeof(subject));
            win->SetSubject(subject);
            if (CMyUserListView* users = win->GetUserList()) {
                users->SetNotConnected();
                users->SetUsers(fields);
            }
        }
    }
    Finish();
}

Uint32 CMyJoinChatTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription(kRowText, buffer, max);
}
