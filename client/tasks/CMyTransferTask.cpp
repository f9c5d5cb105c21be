/*
 * Gives transfers a clock in whole seconds and two ways out of the client's queue: StartNow leaves
 * it regardless of other transfers, LeaveClientQueue only when the application finds this one
 * first.
 */
#include "client/tasks/CMyTransferTask.h"

#include "client/app/CMyApplication.h"
#include "platform/event_loop.h"

CMyTransferTask::CMyTransferTask(bool isQueued) : CMyTransactTask(""), queued(isQueued)
{
}

Uint32 CMyTransferTask::Now()
{
    return Uint32(platform::MainLoop().GetClock().NowMs() / 1000);
}

void CMyTransferTask::StartNow()
{
    // Keeps a transfer already under way from being set back to sending its request.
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
