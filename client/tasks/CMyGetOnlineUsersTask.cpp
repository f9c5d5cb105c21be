/*
 * Requests the online users and passes the reply to the application. Whether a row text was given
 * decides if the list view shows its loading state meanwhile.
 */
#include "client/tasks/CMyGetOnlineUsersTask.h"

#include "client/app/CMyApplication.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/net/UTransactIDs.h"

CMyGetOnlineUsersTask::CMyGetOnlineUsersTask(CPstr rowText) : CMyTransactTask(rowText)
{
    SendUserListRequest(rowText != nullptr);
}

CMyGetOnlineUsersTask::CMyGetOnlineUsersTask(const char* rowText) : CMyTransactTask(rowText)
{
    SendUserListRequest(rowText != nullptr);
}

void CMyGetOnlineUsersTask::SendUserListRequest(bool showLoading)
{
    // The request goes first, so if sending throws, the list is not left in its loading state.
    SendRequest(kTranGetUserList);
    // The silent refresh leaves the list as it is until the reply.
    if (showLoading && gApp->userListWindow)
        if (CMyUserListView* list = gApp->userListWindow->GetUserList())
            list->SetStatus(CMyUserListView::kStatusLoading);
}

void CMyGetOnlineUsersTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    // Loud and silent requests end alike: both replace the user list.
    gApp->SetUserList(fields);
    Finish();
}

Uint32 CMyGetOnlineUsersTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Getting list of online users...", buffer, max);
}
