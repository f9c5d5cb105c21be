/*
 * Uploads a file as a state machine in which each Process call does a little work and returns. The
 * stages lead from the client's queue through the request, the reply and the connection to
 * sending, where SendStep repeats until the server closes the connection. file is set while there
 * is still something to read and null once all of it was handed over, which is how SendStep tells
 * sending from draining.
 */
#include "client/tasks/CMyUploadFileTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyFileCache.h"
#include "client/tasks/SMyTransferHeader.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyUploadFileTask::CMyUploadFileTask(const void* path, Uint32 pathSize, const SFileRef* ref, bool resume,
                                     bool isQueued)
    : CMyUploadTask(ref, isQueued)
{
    window = kFirstWindow;
    SetRow(0, 1, queued ? "Uploading \xD2%#s\xD3 (queued)" : "Uploading \xD2%#s\xD3");
    UFieldData::AddPString(fields, kFieldFileName, name);
    if (path && pathSize)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    file = UFileSys::Clone(ref);
    // When resuming, the size depends on the server's record, so flattening starts only in
    // TakeServerReply and no size is sent here. A fresh upload opens the file now and announces
    // its total.
    if (resume) {
        UFieldData::AddInteger(fields, kFieldFileTransferOptions, 1);
    } else {
        UFileSys::StartFlatten(file);
        total = UFileSys::GetFlattenSize(file);
        UFieldData::AddInteger(fields, kFieldTransferSize, total);
    }
    MyFileCache::ExpireFileList(path, pathSize);
    if (queued)
        stage = kStageQueued;
    gApp->PostTasksChanged();
}

// The timer was given this task as its object, so it must not outlive it.
CMyUploadFileTask::~CMyUploadFileTask()
{
    UTimer::Dispose(mDrainTimer);
    mDrainTimer = nullptr;
}

// Does no sending itself; it prompts the application, and the next Process call looks at the
// connection.
void CMyUploadFileTask::DrainTimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    if (id == kMsgTimer && object)
        gApp->PostTasksChanged();
}

Uint32 CMyUploadFileTask::GetDescription(char* buffer, Uint32 max)
{
    if (name[0] == 0)
        return CopyDescription("Uploading file...", buffer, max);
    return UText::Format(buffer, max, "Uploading file: %#s...", name);
}

void CMyUploadFileTask::Process()
{
    switch (stage) {
    case kStageQueued:
        if (!LeaveClientQueue())
            return;
        // A task that leaves the queue sends its request in the same step.
        [[fallthrough]];
    case kStageSendRequest:
        // Replaces the row text that still says "(queued)".
        if (queued)
            SetRow(0, 10, "Uploading \xD2%#s\xD3");
        SendRequest(kTranUploadFile);
        stage = kStageWaitReply;
        return;
    case kStageWaitReply:
        if (!TakeReply())
            return;
        TakeServerReply();
        return;
    case kStageConnecting: {
        if (UTransport::GetState(transfer) != 3)
            return;
        SMyTransferHeader header;
        header.refNum = refNum;
        header.dataSize = total;
        header.kind = kTransferKindFile;
        // The header has to be the first thing on the connection, so it goes out before SendStep
        // sends any of the file.
        header.Send(transfer);
        startTime = Now();
        stage = kStageSending;
        SendStep();
        return;
    }
    case kStageSending:
        SendStep();
        return;
    default:
        return;
    }
}

void CMyUploadFileTask::TakeServerReply()
{
    // Not flattening yet means a resumed upload, since the constructor started it for a fresh one.
    if (!UFileSys::IsFlattening(file)) {
        // only the bytes the server sent are the record: the rest of the
        // buffer is not part of it
        Uint8 record[kMaxResumeRecord];
        Uint32 n = UFieldData::GetField(fields, kFieldFileResumeData, record, sizeof record);
        // Without a record the point to go on from is unknown, so the task fails instead of
        // sending from the start.
        if (n == 0)
            Fail(kErrorClassGeneral, kErrorBadVersion);
        UFileSys::SetFlattenResume(file, record, n);
        total = UFileSys::GetFlattenSize(file);
    }
    refNum = UFieldData::GetInteger(fields, kFieldRefNum);
    transfer = gApp->NewTransferConnection();
    stage = kStageConnecting;
}

void CMyUploadFileTask::SendStep()
{
    // The server's close ends the upload either way: it is a success only if every byte was handed
    // over and delivered, and otherwise a failed transfer.
    if (!UTransport::IsConnected(transfer)) {
        if (sent < total || !AllDelivered())
            FailTransfer();
        DisposeTransfer();
        UFileSys::Dispose(file);
        file = nullptr;
        PlayDoneSound();
        Finish();
        return;
    }
    if (file && HasRoomForChunk()) {
        Uint32 now = Now();
        // The window grows while the connection keeps up: by 20480 when the send queue has run
        // empty, and by 51200 when the last chunk was under 10 seconds ago. With both, the first
        // window of 51200 becomes 122880, unless kMaxWindow cuts it.
        if (UTransport::GetUnsentSize(transfer) == 0)
            window += 20480;
        if (now - lastChunkTime < 10)
            window += 51200;
        lastChunkTime = now;
        if (window > kMaxWindow)
            window = kMaxWindow;
        Uint64 left = total - sent;
        // With 30000 bytes left and a window of 51200, n is 30000. If nothing is left, n is 0 and
        // no chunk is sent, but the file is still closed below.
        Uint32 n = left < window ? Uint32(left) : window;
        if (n)
            SendChunk(n);
        // The local file can be closed while the last bytes are still on their way. The null
        // pointer also keeps later steps out of this block.
        if (sent >= total) {
            UFileSys::Dispose(file);
            file = nullptr;
        }
    }
    Uint64 delivered = Delivered();
    if (delivered >= total) {
        // Steps may go on until the server closes the connection, so the flag lets the row change
        // only once.
        if (!finishingShown) {
            SetRow(10, 10, "Uploading \xD2%#s\xD3 (finishing)");
            finishingShown = true;
        }
        return;
    }
    if (file) {
        ShowStatus(delivered, "Uploading \xD2%#s\xD3 (%#s)");
        return;
    }
    // From here on the file is fully handed over but not fully delivered, so only the bar moves.
    if (delivered != 0)
        gApp->SetTaskProgress(this, Uint32(delivered), total, nullptr);
    // One timer is made on first need and started again by each step that still finds bytes
    // undelivered.
    if (!mDrainTimer)
        mDrainTimer = UTimer::New(&CMyUploadFileTask::DrainTimerProc, this);
    UTimer::Start(mDrainTimer, kDrainCheckMs, false);
}
