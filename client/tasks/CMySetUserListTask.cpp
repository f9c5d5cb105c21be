/*
 * Sends a prepared list of account changes and reports the outcome to the application, success or
 * failure, once the reply is in.
 */
#include "client/tasks/CMySetUserListTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMySetUserListTask::CMySetUserListTask(UFieldData* changes, bool inClosing)
    : CMyTransactTask("Saving list of accounts..."), closing(inClosing)
{
    if (changes) {
        // The data is detached first, so that disposing the list object does not take it along.
        UFieldData::SetHandle(fields, UFieldData::DetachHandle(changes), 0);
        UFieldData::Dispose(changes);
    }
    SendRequest(kTranSetAccountList);
}

void CMySetUserListTask::Process()
{
    // Not checked here, so that AccountListSaved hears the result before CheckReply handles the
    // error.
    if (!TakeReply(false))
        return;
    SetProgress(2, 2);
    Finish();
    gApp->AccountListSaved(replyError == 0, closing);
    gApp->CheckReply(replyError, fields);
}

Uint32 CMySetUserListTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Saving list of accounts...", buffer, max);
}
