#include "client/tasks/CMyUploadTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/MyTransferStatus.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"

CMyUploadTask::CMyUploadTask(const SFileRef* ref, bool isQueued) : CMyTransferTask(isQueued)
{
    FailNil(ref);
    UFileSys::GetName(ref, name, nullptr);
}

CMyUploadTask::~CMyUploadTask()
{
    DisposeTransfer();
    UFileSys::Dispose(file);
    file = nullptr;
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
    // Piece by piece: a piece that the file's read has just written is still
    // in the processor's cache when the socket copies it out; whole chunks
    // of the largest window are not.
    for (Uint32 done = 0; done < n;) {
        Uint32 m = n - done < kSendPiece ? n - done : kSendPiece;
        void* buffer = UTransport::NewBuffer(m);
        try {
            Uint32 got = UFileSys::ProcessFlatten(file, buffer, m);
            if (got != m)
                Fail(kErrorClassGeneral, kErrorCorruptData);
            UTransport::SendBuffer(transfer, buffer);
        } catch (...) {
            UTransport::DisposeBuffer(buffer);
            throw;
        }
        done += m;
        sent += m;
        gApp->uploadedBytes += m;
    }
    UTransport::NotifyWhenSent(transfer);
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
    MyTransferStatus::Show(this, done, shown, total, Now() - startTime, name, format, extra1, extra2,
                           {shownAmount, shownRate, shownLeft});
}

void CMyUploadTask::FailTransfer()
{
    UApplication::PostMessage(kMsgTransferError, nullptr, 0, 0);
    FailSilent(kErrorClassNetwork, kErrorNotConnected, __FILE__, __LINE__, 0, 1);
}

void CMyUploadTask::DisposeTransfer()
{
    // An upload ends when the server closes, so an open connection here is
    // cut: reset, the server learns at once instead of after the system has
    // sent what it still held.
    UTransport::Abort(transfer);
    transfer = nullptr;
}

void CMyUploadTask::PlayDoneSound()
{
    gApp->PlaySound(kSoundTransferDone, kSoundBitTransferDone);
}
