/*
 * Carries a download from the server's answer about its place in line to the last received byte.
 * EnterServerQueueOrConnect either waits until UpdateQueuePosition reports 0 or opens the
 * connection; SendTransferHeader then has to be called until it returns true, and it sets the
 * start time that the rate is measured from. Two timers share the task: one sends keep-alive bytes
 * while queued, the other only raises mStalled, which a later step turns into a failure. Received
 * bytes are streamed straight to a consumer or collected in the inbox, where mInboxStart marks how
 * much is already used.
 */
#include "client/tasks/CMyDownloadTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/MyTransferStatus.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

namespace {

// Copies the length byte and the text, at most 256 bytes, which is what the name fields hold. A
// null source leaves an empty string.
void CopyPString(Uint8* into, CPstr from)
{
    into[0] = 0;
    if (from)
        std::memcpy(into, from, Uint32(from[0]) + 1);
}

} // namespace

CMyDownloadTask::CMyDownloadTask(const void* pathData, Uint32 pathDataSize, CPstr server, CPstr local, bool isQueued)
    : CMyTransferTask(isQueued)
{
    if (pathData && pathDataSize) {
        path = static_cast<Uint8*>(UMemory::NewCopy(pathData, pathDataSize));
        pathSize = pathDataSize;
    }
    CopyPString(serverName, server);
    CopyPString(localName, local);
}

CMyDownloadTask::~CMyDownloadTask()
{
    DisposeTransfer();
    // Both timers hold this task as a raw pointer, so they have to go with it.
    UTimer::Dispose(queueTimer);
    queueTimer = nullptr;
    UTimer::Dispose(mStallTimer);
    mStallTimer = nullptr;
    UMemory::Dispose(path);
    path = nullptr;
    UMemory::Dispose(mReadBuffer);
    mReadBuffer = nullptr;
    if (stage == kStageServerQueue) {
        // the server still holds our place: ask it to drop it
        Uint32 ref = refNum;
        // An exception must not leave a destructor, so a failed post is dropped.
        try {
            UApplication::PostMessage(kMsgKillDownload, &ref, sizeof ref, 0);
        } catch (...) {
        }
    }
}

void CMyDownloadTask::StopQueueTimer()
{
    if (queueTimer)
        UTimer::Stop(queueTimer);
}

bool CMyDownloadTask::UpdateQueuePosition(Uint32 ref, Uint32 position)
{
    if (ref != refNum)
        return false;
    queuePosition = position;
    // The highest position seen is the full length of the bar: 5 followed by 3 shows 2 of 5, and 0
    // shows 5 of 5.
    if (position > highestPosition)
        highestPosition = position;
    Uint8 row[256];
    UText::FormatPString(row, sizeof row,
                         "All downloads slots are full. \xD2%#s\xD3 is number %lu in the server queue. Please wait...",
                         serverName, position);
    gApp->SetTaskProgress(this, highestPosition - position, highestPosition, row);
    if (position == 0) {
        StopQueueTimer();
        // The time spent queued does not count towards the transfer rate.
        startTime = Now();
        if (transfer)
            ArmStallGuard(); // from now on the server owes us data
        QueueWaitOver();
    }
    return true;
}

void CMyDownloadTask::QueueWaitOver()
{
    if (!transfer)
        OpenTransfer();
}

void CMyDownloadTask::QueueTimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* task = static_cast<CMyDownloadTask*>(object);
    if (id != kMsgTimer || !task || !task->transfer)
        return;
    if (UTransport::IsRegular(task->transfer) && UTransport::IsConnected(task->transfer)) {
        Uint8 zero = 0;
        UTransport::Send(task->transfer, &zero, 1);
    }
}

// Sets the flag and has the tasks looked at again. The failure itself is raised inside a step, by
// CheckConnection or SendTransferHeader, not in the timer callback.
void CMyDownloadTask::StallTimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* task = static_cast<CMyDownloadTask*>(object);
    if (id != kMsgTimer || !task)
        return;
    task->mStalled = true;
    gApp->PostTasksChanged();
}

void CMyDownloadTask::OpenTransfer()
{
    if (!transfer)
        transfer = gApp->NewTransferConnection();
    stage = kStageConnecting;
    ArmStallGuard(); // a connect that never completes (a silent SOCKS server) ends too
}

bool CMyDownloadTask::SendTransferHeader(Uint16 kind, const void* extra, Uint32 extraSize)
{
    if (!transfer)
        return false;
    // Tested before the state, because a connect that hangs would otherwise return false below for
    // ever.
    if (mStalled)
        Fail(kErrorClassNetwork, kErrorTransactionTimeout);
    if (UTransport::GetState(transfer) != 3)
        return false;
    SMyTransferHeader header;
    header.refNum = refNum;
    header.kind = kind;
    header.Send(transfer, extra, extraSize);
    startTime = Now();
    // The position is still other than 0 here when the server is below the version for stage 10
    // and the task connected while queued.
    if (queuePosition != 0 && UTransport::IsRegular(transfer)) {
        if (!queueTimer)
            queueTimer = UTimer::New(&CMyDownloadTask::QueueTimerProc, this);
        UTimer::Start(queueTimer, kKeepAliveInterval, true);
        StopStallGuard(); // queued: the server owes nothing until position 0
    } else {
        ArmStallGuard();
    }
    return true;
}

void CMyDownloadTask::EnterServerQueueOrConnect(Uint32 position)
{
    if (position != 0) {
        UpdateQueuePosition(refNum, position);
        if (gApp->serverVersion >= kServerVersionKeepAlive) {
            stage = kStageServerQueue;
            return;
        }
    }
    OpenTransfer();
}

bool CMyDownloadTask::FillInbox()
{
    // one read: all that is ready now, never more than the socket holds
    void* buffer = nullptr;
    Uint32 size = 0;
    if (!transfer || !UTransport::ReceiveBuffer(transfer, buffer, size))
        return false;
    if (mInboxStart && mInboxStart == mInbox.size()) {
        mInbox.clear();
        mInboxStart = 0;
    }
    try {
        mInbox.insert(mInbox.end(), static_cast<Uint8*>(buffer), static_cast<Uint8*>(buffer) + size);
    } catch (...) {
        // Fail does not return, so the transport's buffer is given back first.
        UTransport::DisposeBuffer(buffer);
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    UTransport::DisposeBuffer(buffer);
    ArmStallGuard();
    return size != 0;
}

// Marks n bytes as used. Erasing moves the unread rest to the front, so it waits until more than
// half is used: with 70000 of 100000 used, 30000 bytes move; with 70000 of 200000, none do.
// Pointers taken from InboxData must not be used after this call.
void CMyDownloadTask::DropInbox(Uint32 n)
{
    mInboxStart += n;
    if (mInboxStart >= mInbox.size()) {
        mInbox.clear();
        mInboxStart = 0;
    } else if (mInboxStart > 65536 && mInboxStart * 2 > mInbox.size()) {
        mInbox.erase(mInbox.begin(), mInbox.begin() + mInboxStart);
        mInboxStart = 0;
    }
}

void CMyDownloadTask::KeepInInbox(const Uint8* data, Uint32 count)
{
    try {
        mInbox.insert(mInbox.end(), data, data + count);
    } catch (...) {
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
}

// Makes at most one read. With 60 bytes held and n = 100 it asks the transport to report once 40
// more are there; the caller has to return and try again in a later step.
bool CMyDownloadTask::InboxHas(Uint32 n)
{
    if (InboxSize() < n)
        FillInbox();
    if (InboxSize() >= n)
        return true;
    if (transfer)
        UTransport::ReceiveReady(transfer, n - InboxSize());
    return false;
}

void CMyDownloadTask::FailTransfer()
{
    // Posted first, since FailSilent does not return.
    UApplication::PostMessage(kMsgTransferError, nullptr, 0, 0);
    FailSilent(kErrorClassNetwork, kErrorNotConnected, __FILE__, __LINE__, 0, 1);
}

// False covers both an open connection and none at all. True makes ReceiveAnnounced loop once more
// to read what a closed connection still holds.
bool CMyDownloadTask::CheckConnection()
{
    if (mStalled)
        Fail(kErrorClassNetwork, kErrorTransactionTimeout);
    if (!transfer || UTransport::IsConnected(transfer))
        return false;
    // closed: what already arrived still counts
    if (UTransport::GetReceiveSize(transfer) == 0)
        FailTransfer();
    return true;
}

void CMyDownloadTask::ArmStallGuard()
{
    // Clearing the flag also cancels an expiry that no step has acted on yet.
    mStalled = false;
    if (!mStallTimer)
        mStallTimer = UTimer::New(&CMyDownloadTask::StallTimerProc, this);
    UTimer::Start(mStallTimer, kStallLimit, false);
}

void CMyDownloadTask::StopStallGuard()
{
    mStalled = false;
    if (mStallTimer)
        UTimer::Stop(mStallTimer);
}

void CMyDownloadTask::AddFileFields()
{
    UFieldData::AddPString(fields, kFieldFileName, serverName);
    if (path)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
}

void CMyDownloadTask::CountReceived(Uint32 n)
{
    received += n;
    gApp->downloadedBytes += n;
}

void CMyDownloadTask::EndLongStep()
{
    // The socket reports the bytes it still holds once the loop has handled
    // the window system's events; a message would run the next step in the
    // same pass, and a fast connection would hold the interface throughout.
    // Bytes already read into the inbox have no socket to report them.
    if (!transfer || !UTransport::IsRegular(transfer) || InboxSize() > 0)
        gApp->PostTasksChanged();
}

void CMyDownloadTask::SetRowText(const char* format, Uint32 value)
{
    Uint8 row[256];
    UText::FormatPString(row, sizeof row, format, serverName, value);
    gApp->SetTaskProgress(this, 0, queued ? 10 : 1, row);
}

void CMyDownloadTask::UpdateProgress(const char* rowFormat, Uint32 extra1, Uint32 extra2)
{
    MyTransferStatus::Show(this, received, received, transferSize, Now() - startTime, serverName, rowFormat, extra1,
                           extra2, {lastReceived, lastRate, lastTimeLeft});
}

void CMyDownloadTask::DisposeTransfer()
{
    if (transfer) {
        TTransport t = transfer;
        // Cleared before Disconnect, so that the task no longer points to a connection that is
        // going away, and a second call skips this block.
        transfer = nullptr;
        try {
            UTransport::Disconnect(t);
        } catch (...) {
        }
        // Reached even when Disconnect throws.
        UTransport::Dispose(t);
    }
    StopQueueTimer();
    StopStallGuard();
}

void CMyDownloadTask::FinishDownload(bool playSound)
{
    DisposeTransfer();
    Finish();
    if (playSound)
        gApp->PlaySound(kSoundTransferDone, kSoundBitTransferDone);
}
