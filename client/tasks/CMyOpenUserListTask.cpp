/*
 * The reply's fields are handed to the application as they came; nothing is unpacked here.
 */
#include "client/tasks/CMyOpenUserListTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UTransactIDs.h"

CMyOpenUserListTask::CMyOpenUserListTask() : CMyTransactTask("Transferring list of accounts...")
{
    SendRequest(kTranGetAccountList);
}

void CMyOpenUserListTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    // The task is marked finished before the window opens, yet fields is still read afterwards, so
    // Finish must leave the task alive.
    Finish();
    gApp->ShowAccountList(fields);
}

Uint32 CMyOpenUserListTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Getting list of accounts...", buffer, max);
}
