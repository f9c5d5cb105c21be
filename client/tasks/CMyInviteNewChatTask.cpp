/*
 * The constructor puts the whole request on its way, and Process turns the reply into a filled
 * private chat window. The column layout is borrowed from the main user list when that is open,
 * and the window is shown last, once its chat ID, font, buttons and first user are in place.
 */
#include "client/tasks/CMyInviteNewChatTask.h"

#include "client/app/CMyApplication.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyInviteNewChatTask::CMyInviteNewChatTask(const Uint32* userIDs, Uint32 count) : CMyTransactTask(kRowText)
{
    // Each user goes in as a field of its own under the same ID; a count of 0 sends the request
    // with none.
    for (Uint32 i = 0; i < count; i++)
        UFieldData::AddInteger(fields, kFieldUserId, userIDs[i]);
    SendRequest(kTranInviteNewChat);
}

void CMyInviteNewChatTask::Process()
{
    if (!TakeReply())
        return;
    const Uint16 userID = Uint16(UFieldData::GetInteger(fields, kFieldUserId));
    const Int16 iconID = Int16(UFieldData::GetInteger(fields, kFieldUserIconId));
    const Uint16 userFlags = Uint16(UFieldData::GetInteger(fields, kFieldUserFlags));
    Uint8 name[256];
    UFieldData::GetPString(fields, kFieldUserName, name, sizeof(name));

    {
        // Until it is shown the window is this block's to clean up: an exception while filling it
        // deletes it and travels on, so no half-built window stays behind.
        auto* win = new CMyPrivateChatWin(gApp->mainWindow);
        try {
            Uint8 first = 0, second = 0;
            if (gApp->userListWindow)
                if (CMyUserListView* users = gApp->userListWindow->GetUserList())
                    users->GetColumnPercents(first, second);
            win->SetAutoBounds(2, 0); // centred
            win->SetChatID(UFieldData::GetInteger(fields, kFieldChatId));
            win->SetTextFont(gApp->privateChatFont);
            CMyUserListView* users = win->GetUserList();
            // Both still 0 means no layout could be read, and the new list then keeps its own
            // columns.
            if (users && (first || second))
                users->SetColumnPercents(first, second);
            win->UpdateButtons();
            // Updating is tried first and a row is added only when that finds none, so the user is
            // not listed twice.
            if (users && !users->UpdateUser(userID, iconID, userFlags, name, nullptr))
                users->AddUser(userID, iconID, userFlags, name);
            win->SetVisible(1);
        } catch (...) {
            delete win;
            throw;
        }
    }
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyInviteNewChatTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription(kRowText, buffer, max);
}
