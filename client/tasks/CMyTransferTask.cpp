#include "client/tasks/CMyTransferTask.h"

#include "client/app/CMyApplication.h"

CMyTransferTask::CMyTransferTask(bool isQueued) : CMyTransactTask(""), queued(isQueued)
{
}

void CMyTransferTask::StartNow()
{
    if (stage != kStageQueued)
        return;
    stage = kStageSendRequest;
    gApp->PostTasksChanged();
}

bool CMyTransferTask::LeaveClientQueue()
{
    if (stage != kStageQueued)
        return true;
    if (!gApp->IsFirstTransfer(this))
        return false;
    stage = kStageSendRequest;
    return true;
}
