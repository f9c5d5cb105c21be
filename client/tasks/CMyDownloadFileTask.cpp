/*
 * Downloads one file into a partial file and gives it its final name when the data is complete.
 * The constructor prepares the local file first, so a disk error shows before any request is sent.
 * Process then runs the stages from the queue through request, reply and connection to receiving,
 * where Receive writes the bytes as they come and Complete ends the job. The task owns its file
 * reference until Complete disposes it or the destructor releases it.
 */
#include "client/tasks/CMyDownloadFileTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/MyPartialFile.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyDownloadFileTask::CMyDownloadFileTask(const void* pathData, Uint32 pathDataSize, CPstr server, CPstr local,
                                         const SFileRef* target, bool resume, bool isQueued, bool createNew,
                                         bool open, Uint8* gone, Uint8* cut)
    : CMyDownloadTask(pathData, pathDataSize, server, local, isQueued)
{
    SetRowText(isQueued ? "Downloading \xD2%#s\xD3 (queued)" : "Downloading \xD2%#s\xD3");
    gApp->SetTaskProgress(this, 0, 1, nullptr);
    bool created = false;
    try {
        AddFileFields();
        FailNil(target);
        file = UFileSys::Clone(target);
        if (resume) {
            resumeRecord = UFileSys::StartUnflattenResume(file);
        } else {
            MyPartialFile::AppendSuffix(localName);
            // With createNew only the reference gets the new name, since the file is created
            // afterwards; otherwise the file already exists and is itself renamed.
            if (createNew) {
                UFileSys::SetRefName(file, localName);
                UFileSys::CreateFile(file, MyPartialFile::kType, MyPartialFile::kCreator);
            } else {
                UFileSys::SetName(file, localName);
            }
            // Set only once the new file is in place: the handler below then deletes it, while a
            // failure during a resume closes the partial file but leaves it on disk.
            created = true;
            UFileSys::StartUnflatten(file);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the record and
        // the file must be released here.
        UMemory::DisposeHandle(resumeRecord);
        resumeRecord = nullptr;
        if (file) {
            UFileSys::Close(file);
            if (created) {
                try {
                    UFileSys::Delete(file);
                } catch (...) {
                }
            }
            UFileSys::Dispose(file);
            file = nullptr;
        }
        throw;
    }
    if (isQueued)
        stage = kStageQueued;
    openWhenDone = open;
    goneFlag = gone;
    cutFlag = cut;
    gApp->PostTasksChanged();
}

CMyDownloadFileTask::~CMyDownloadFileTask()
{
    UMemory::DisposeHandle(resumeRecord);
    resumeRecord = nullptr;
    MyPartialFile::Release(file, IsFinished(), cutFlag);
    if (goneFlag)
        *goneFlag = 1;
}

Uint32 CMyDownloadFileTask::GetDescription(char* buffer, Uint32 max)
{
    if (serverName[0] == 0)
        return CopyDescription("Downloading file...", buffer, max);
    return UText::Format(buffer, max, "Downloading file: %#s...", serverName);
}

void CMyDownloadFileTask::Process()
{
    switch (stage) {
    case kStageQueued:
        if (!LeaveClientQueue())
            return;
        [[fallthrough]];
    case kStageSendRequest:
        if (queued)
            SetRowText("Downloading \xD2%#s\xD3");
        if (resumeRecord) {
            {
                // The handle stays locked while AddField reads its bytes, and the inner block ends
                // the lock before the handle is disposed.
                StHandleLocker lock(resumeRecord);
                UFieldData::AddField(fields, kFieldFileResumeData, lock.Data(),
                                     UMemory::GetHandleSize(resumeRecord));
            }
            UMemory::DisposeHandle(resumeRecord);
            resumeRecord = nullptr;
        }
        SendRequest(kTranDownloadFile);
        stage = kStageWaitReply;
        return;
    case kStageWaitReply:
        if (!TakeReply())
            return;
        transferSize = UFieldData::GetInteger(fields, kFieldTransferSize);
        refNum = UFieldData::GetInteger(fields, kFieldRefNum);
        EnterServerQueueOrConnect(UFieldData::GetInteger(fields, kFieldWaitingCount));
        return;
    case kStageConnecting:
        if (!transfer) {
            Finish();
            return;
        }
        if (!SendTransferHeader(kTransferKindFile))
            return;
        stage = kStageReceiving;
        [[fallthrough]];
    case kStageReceiving:
        Receive();
        return;
    default:
        return;
    }
}

void CMyDownloadFileTask::Receive()
{
    bool whole = ReceiveAnnounced([&](const Uint8* data, Uint32 n) {
        if (n) {
            // Written before it is counted, so a chunk whose write throws does not add to the
            // received total.
            UFileSys::ProcessUnflatten(file, data, n);
            CountReceived(n);
        }
    });
    if (whole)
        Complete();
    else
        UpdateProgress("Downloading \xD2%#s\xD3 (%#s)");
}

void CMyDownloadFileTask::Complete()
{
    // without the whole DATA fork the file stays partial
    MyPartialFile::Complete(file, localName);
    // Opened by the path it was written to, not by the server's name for it.
    StFileRef done(openWhenDone ? UFileSys::Clone(file) : nullptr);
    // Disposed and cleared before the task finishes, so the destructor has no file left to
    // release. The clone in done is a separate reference and stays usable for the opening below.
    UFileSys::Dispose(file);
    file = nullptr;
    // The finishing sound is played only when the file is not about to be opened.
    FinishDownload(!openWhenDone);
    if (done.Get())
        gApp->OpenDownloadedFile(done.Get());
    UpdateProgress("Downloading \xD2%#s\xD3 (%#s)");
}
