/*
 * The constructor sends the reference number of the download, and Process does nothing with the
 * reply beyond taking it and ending the task.
 */
#include "client/tasks/CMyKillDownloadTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyKillDownloadTask::CMyKillDownloadTask(Uint32 refNum) : CMyTransactTask(static_cast<CPstr>(nullptr))
{
    UFieldData::AddInteger(fields, kFieldRefNum, refNum);
    SendRequest(kTranKillDownload);
}

void CMyKillDownloadTask::Process()
{
    if (!TakeReply())
        return;
    Finish();
}
