#include "client/tasks/CMyDownloadFileTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

namespace {

constexpr Uint32 kPartialType = FourCC("MRft");
constexpr Uint32 kPartialCreator = FourCC("MRLC");
constexpr Uint8 kPartialSuffix[] = {'.', 'm', 'p', 'f'};

void AppendSuffix(Uint8* name)
{
    Uint32 n = name[0];
    for (Uint8 c : kPartialSuffix)
        if (n < 255)
            name[++n] = c;
    name[0] = Uint8(n);
}

// The suffix is removed only when it is there whole: a name clipped at 255
// characters keeps its partial name.
bool StripSuffix(Uint8* name)
{
    if (name[0] < 4 || std::memcmp(name + 1 + name[0] - 4, kPartialSuffix, 4) != 0)
        return false;
    name[0] = Uint8(name[0] - 4);
    return true;
}

} // namespace

CMyDownloadFileTask::CMyDownloadFileTask(const void* pathData, Uint32 pathDataSize, CPstr server, CPstr local,
                                         const SFileRef* target, bool resume, bool isQueued, bool createNew,
                                         bool open, Uint8* gone, Uint8* cut)
    : CMyDownloadTask(pathData, pathDataSize, server, local, isQueued)
{
    SetRowText(isQueued ? "Downloading \xD2%#s\xD3 (queued)" : "Downloading \xD2%#s\xD3");
    gApp->SetTaskProgress(this, 0, 1, nullptr);
    bool created = false;
    try {
        UFieldData::AddPString(fields, kFieldFileName, serverName);
        if (path)
            UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
        FailNil(target);
        file = UFileSys::Clone(target);
        if (resume) {
            resumeRecord = UFileSys::StartUnflattenResume(file);
        } else {
            AppendSuffix(localName);
            if (createNew) {
                UFileSys::SetRefName(file, localName);
                UFileSys::CreateFile(file, kPartialType, kPartialCreator);
            } else {
                UFileSys::SetName(file, localName);
            }
            created = true;
            UFileSys::StartUnflatten(file);
        }
    } catch (...) {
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
    if (file) {
        if (!IsFinished()) {
            if (cutFlag)
                *cutFlag = 1;
            try {
                UFileSys::Close(file);
                if (UFileSys::GetSize(file) == 0)
                    UFileSys::Delete(file);
            } catch (...) {
            }
        }
        UFileSys::Dispose(file);
        file = nullptr;
    }
    if (goneFlag)
        *goneFlag = 1;
}

Uint32 CMyDownloadFileTask::GetDescription(char* buffer, Uint32 max)
{
    if (serverName[0] == 0)
        return CopyDescription("Downloading file...", buffer, max);
    return UText::Format(buffer, max, "Downloading file: %#s...", serverName);
}

bool CMyDownloadFileTask::UpdateQueuePosition(Uint32 ref, Uint32 position)
{
    if (!CMyDownloadTask::UpdateQueuePosition(ref, position))
        return false;
    if (position == 0 && !transfer)
        OpenTransfer();
    return true;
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
    Uint32 taken = 0;
    for (;;) {
        bool got = ReceiveOne([&](const Uint8* data, Uint32 count) {
            // never more than announced: what lies beyond is not part of the file
            Uint32 take = received < transferSize ? transferSize - received : 0;
            if (take > count)
                take = count;
            if (take) {
                UFileSys::ProcessUnflatten(file, data, take);
                received += take;
                gApp->downloadedBytes += take;
            }
            taken += count;
        });
        if (received >= transferSize) {
            Complete();
            return;
        }
        if (got) {
            if (taken < kStepLimit)
                continue;
            gApp->PostTasksChanged();
            break;
        }
        if (!CheckConnection())
            break;
    }
    UpdateProgress("Downloading \xD2%#s\xD3 (%#s)");
}

void CMyDownloadFileTask::Complete()
{
    UFileSys::ProcessUnflatten(file, nullptr, 0);
    // every announced byte came; without the whole DATA fork it is still partial
    if (!UFileSys::IsUnflattenDataComplete(file))
        Fail(kErrorClassGeneral, kErrorCorruptData);
    if (StripSuffix(localName)) {
        UFileSys::StopTransfer(file);
        UFileSys::SetName(file, localName);
    }
    // Opened by the path it was written to, not by the server's name for it.
    StFileRef done(openWhenDone ? UFileSys::Clone(file) : nullptr);
    UFileSys::Dispose(file);
    file = nullptr;
    FinishDownload(!openWhenDone);
    if (done.Get())
        gApp->OpenDownloadedFile(done.Get());
    UpdateProgress("Downloading \xD2%#s\xD3 (%#s)");
}
