#include "client/tasks/CMyUploadTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"

namespace {

CMyUploadTask::TSecondsProc gSecondsProc = nullptr;

} // namespace

void CMyUploadTask::SetSecondsProc(TSecondsProc proc)
{
    gSecondsProc = proc;
}

Uint32 CMyUploadTask::Now()
{
    return gSecondsProc ? gSecondsProc() : UDateTime::GetSeconds();
}

CMyUploadTask::CMyUploadTask(const SFileRef* ref, bool isQueued) : CMyTransactTask("")
{
    FailNil(ref);
    UFileSys::GetName(ref, name, nullptr);
    queued = isQueued;
}

CMyUploadTask::~CMyUploadTask()
{
    DisposeTransfer();
    UFileSys::Dispose(file);
    file = nullptr;
}

void CMyUploadTask::StartNow()
{
    if (stage != kStageQueued)
        return;
    stage = kStageSendRequest;
    gApp->PostTasksChanged();
}

bool CMyUploadTask::LeaveClientQueue()
{
    if (stage != kStageQueued)
        return true;
    if (!gApp->IsFirstTransfer(this))
        return false;
    stage = kStageSendRequest;
    return true;
}

void CMyUploadTask::SetRow(Uint32 done, Uint32 totalSteps, const char* format)
{
    Uint8 row[256];
    UText::FormatPString(row, sizeof row, format, name);
    gApp->SetTaskProgress(this, done, totalSteps, row);
}

bool CMyUploadTask::HasRoomForChunk() const
{
    return UTransport::GetUnsentSize(transfer) <= window || UTransport::IsSendQueueEmpty(transfer);
}

void CMyUploadTask::SendChunk(Uint32 n)
{
    void* buffer = UTransport::NewBuffer(n);
    try {
        Uint32 got = UFileSys::ProcessFlatten(file, buffer, n);
        if (got != n)
            Fail(kErrorClassGeneral, kErrorCorruptData);
        UTransport::SendBuffer(transfer, buffer);
    } catch (...) {
        UTransport::DisposeBuffer(buffer);
        throw;
    }
    sent += n;
    UTransport::NotifyWhenSent(transfer);
    gApp->uploadedBytes += n;
}

Uint64 CMyUploadTask::Delivered() const
{
    if (!transfer)
        return sent;
    Uint32 unsent = UTransport::GetUnsentSize(transfer);
    return unsent > sent ? 0 : sent - unsent;
}

bool CMyUploadTask::AllDelivered() const
{
    return !transfer || UTransport::GetUnsentSize(transfer) == 0;
}

void CMyUploadTask::ShowStatus(Uint64 done, const char* format, Uint32 extra1, Uint32 extra2)
{
    Uint32 shown = done > total ? total : Uint32(done);
    Uint32 elapsed = Now() - startTime;
    if (elapsed != 0 && done > elapsed && done > 1024) {
        Uint64 rate64 = done / elapsed;
        Uint32 rate = rate64 > 0xFFFFFFFFull ? 0xFFFFFFFFu : Uint32(rate64);
        // more sent than announced (a folder's stream headers): nothing is left
        Uint32 left = done >= total ? 0 : Uint32((total - done) / rate);
        if (shown == shownAmount && rate == shownRate && left == shownLeft)
            return;
        Uint8 status[256];
        gApp->FormatTransferStatus(shown, total, rate, left, status);
        Uint8 row[256];
        UText::FormatPString(row, sizeof row, format, name, status, extra1, extra2);
        gApp->SetTaskProgress(this, shown, total, row);
        shownAmount = shown;
        shownRate = rate;
        shownLeft = left;
    } else if (done != 0) {
        gApp->SetTaskProgress(this, shown, total, nullptr);
    }
}

void CMyUploadTask::FailTransfer()
{
    UApplication::PostMessage(kMsgTransferError, nullptr, 0, 0);
    FailSilent(kErrorClassNetwork, kErrorNotConnected, __FILE__, __LINE__, 0, 1);
}

void CMyUploadTask::DisposeTransfer()
{
    UTransport::Dispose(transfer);
    transfer = nullptr;
}

void CMyUploadTask::PlayDoneSound()
{
    gApp->PlaySound(kSoundTransferDone, kSoundBitTransferDone);
}
