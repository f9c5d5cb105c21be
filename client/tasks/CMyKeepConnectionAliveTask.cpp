#include "client/tasks/CMyKeepConnectionAliveTask.h"

#include "framework/net/UTransactIDs.h"

CMyKeepConnectionAliveTask::CMyKeepConnectionAliveTask() : CMyTransactTask(static_cast<CPstr>(nullptr))
{
    SendRequest(kTranKeepAlive);
}

void CMyKeepConnectionAliveTask::Process()
{
    // Whatever the server answers, the connection has been used.
    if (!TakeReply(false))
        return;
    Finish();
}
