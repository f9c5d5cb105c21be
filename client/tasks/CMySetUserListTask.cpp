#include "client/tasks/CMySetUserListTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMySetUserListTask::CMySetUserListTask(UFieldData* changes) : CMyTransactTask("Saving list of accounts...")
{
    if (changes) {
        UFieldData::SetHandle(fields, UFieldData::DetachHandle(changes), 0);
        UFieldData::Dispose(changes);
    }
    SendRequest(kTranSetAccountList);
}

void CMySetUserListTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMySetUserListTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Saving list of accounts...", buffer, max);
}
