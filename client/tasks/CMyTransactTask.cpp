/*
 * Carries one request and its reply for the derived tasks. The same field list serves both ways:
 * SendRequest sends it and TakeReply overwrites it with the reply. While the reply is incomplete
 * TakeReply sets the task waiting, and the notice registered with the transaction wakes it.
 */
#include "client/tasks/CMyTransactTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransaction.h"

CMyTransactTask::CMyTransactTask(CPstr rowText) : CMyTask(rowText)
{
    fields = UFieldData::New();
}

CMyTransactTask::CMyTransactTask(const char* rowText) : CMyTask(rowText)
{
    fields = UFieldData::New();
}

CMyTransactTask::~CMyTransactTask()
{
    UTransaction::Dispose(transaction);
    UFieldData::Dispose(fields);
}

void CMyTransactTask::SendRequest(Uint16 type, Uint32 timeoutMs)
{
    FailNil(gApp->session);
    UTransaction::Dispose(transaction);
    // If New fails, the destructor must not find the old pointer and dispose it a second time.
    transaction = nullptr;
    transaction = UTransaction::New(gApp->session, type);
    // In place before Send, so that no reply can come ahead of the notice.
    UTransaction::SetNotice(transaction, ReplyNoticeProc, this);
    if (timeoutMs)
        UTransaction::SetTimeout(transaction, timeoutMs);
    UTransaction::Send(transaction, fields);
}

void CMyTransactTask::ReplyNoticeProc(void* object)
{
    // Told from inside the session's receive: a message that cannot be
    // posted now is made up for by the next step, which the receive brings.
    try {
        if (gApp)
            gApp->SetTaskWaiting(static_cast<CMyTransactTask*>(object), false);
    } catch (...) {
    }
}

void CMyTransactTask::SetByteProgress()
{
    mShowsBytes = true;
    if (transaction)
        gApp->SetTaskProgress(this, UTransaction::GetReceivedSize(transaction), UTransaction::GetTotalSize(transaction),
                              nullptr);
}

bool CMyTransactTask::TakeReply(bool check)
{
    if (!transaction)
        return false;
    if (!UTransaction::IsComplete(transaction)) {
        // A task that shows bytes stays awake, because it has to read the received size again on
        // each step.
        if (!mShowsBytes)
            gApp->SetTaskWaiting(this, true);
        return false;
    }
    UTransaction::GetData(transaction, fields);
    replyError = UTransaction::GetErrorCode(transaction);
    // Data and error code are read out before the transaction goes. With the pointer null, a later
    // call returns false instead of taking the reply twice.
    UTransaction::Dispose(transaction);
    transaction = nullptr;
    if (check)
        gApp->CheckReply(replyError, fields);
    return true;
}
