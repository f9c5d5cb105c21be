#include "client/tasks/CMyGetOnlineUsersTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UTransactIDs.h"

CMyGetOnlineUsersTask::CMyGetOnlineUsersTask(CPstr rowText) : CMyTransactTask(rowText)
{
    SendUserListRequest();
}

CMyGetOnlineUsersTask::CMyGetOnlineUsersTask(const char* rowText) : CMyTransactTask(rowText)
{
    SendUserListRequest();
}

void CMyGetOnlineUsersTask::SendUserListRequest()
{
    SendRequest(kTranGetUserList);
}

void CMyGetOnlineUsersTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    gApp->SetUserList(fields);
    Finish();
}

Uint32 CMyGetOnlineUsersTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Getting list of online users...", buffer, max);
}
