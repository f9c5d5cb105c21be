/*
 * Runs a folder upload as a state machine: Process repeats Step until a stage has to wait for the
 * connection or the task is finished. The walker yields the items in order, AnnounceNext sends a
 * header for each one that fits, and the server's two-byte words choose the next stage. A file's
 * bytes pass through StartStream and then SendFileStep, which draws on the base's window and chunk
 * code. The stall timer guards the stages in which the server owes an answer. total shrinks as the
 * server skips files or already holds part of them, so that progress is measured against what is
 * really sent.
 */
#include "client/tasks/CMyUploadFldrTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyFolderWalker.h"
#include "client/tasks/MyFileCache.h"
#include "client/tasks/SMyFolderItemHeader.h"
#include "client/tasks/SMyTransferHeader.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <vector>

namespace {

// Writes the low 16 bits of v, high byte first: 258 becomes the bytes 1 and 2. Higher bits are
// dropped.
void Put16(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 8);
    p[1] = Uint8(v);
}

} // namespace

CMyUploadFldrTask::CMyUploadFldrTask(const void* path, Uint32 pathSize, const SFileRef* folder, bool resume,
                                     bool isQueued)
    : CMyUploadTask(folder, isQueued)
{
    window = kFirstWindow;
    SetRow(0, 1, queued ? "Uploading folder \xD2%#s\xD3 (queued)" : "Uploading folder \xD2%#s\xD3");
    // When a constructor throws, its own destructor does not run, only the base's; the walker must
    // therefore be deleted in the catch below. It is still null if its creation was what failed.
    try {
        walker = new CMyFolderWalker(UFileSys::Clone(folder), nullptr);
        total = walker->TotalSize();
        // the folder itself comes first and is not announced
        Uint8 none[1];
        // A room of 0 goes with the dummy buffer, because this call only moves the walker past the
        // folder and its path is not used.
        Uint8* end = none;
        Int16 room = 0;
        Uint16 levels = 0;
        Uint8 isFolder;
        walker->NextItem(end, room, levels, isFolder);
        // Less one for the folder itself, so that itemsDone, which counts the items taken after
        // it, reaches itemCount at the last item.
        itemCount = walker->CountItems() - 1;

        UFieldData::AddPString(fields, kFieldFileName, name);
        if (path && pathSize)
            UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
        UFieldData::AddInteger(fields, kFieldTransferSize, total);
        UFieldData::AddInteger(fields, kFieldFolderItemCount, itemCount);
        if (resume)
            UFieldData::AddInteger(fields, kFieldFileTransferOptions, 1);
        MyFileCache::ExpireFileList(path, pathSize);
        if (queued)
            stage = kStageQueued;
        gApp->PostTasksChanged();
    } catch (...) {
        delete walker;
        walker = nullptr;
        throw;
    }
}

CMyUploadFldrTask::~CMyUploadFldrTask()
{
    // The timer's procedure is given this task as its object, so the timer goes before the task's
    // state does.
    UTimer::Dispose(mStallTimer);
    mStallTimer = nullptr;
    // the current item is the walker's: only our clone goes with the base
    delete walker;
    walker = nullptr;
}

Uint32 CMyUploadFldrTask::GetDescription(char* buffer, Uint32 max)
{
    if (name[0] == 0)
        return CopyDescription("Uploading folder...", buffer, max);
    return UText::Format(buffer, max, "Uploading folder: %#s...", name);
}

// Only sets the flag and wakes the tasks. The failure is raised later, in ReadWord or
// ReadResumeRecord, and only if the data is still missing then: an answer that came late but is
// there is accepted.
void CMyUploadFldrTask::StallTimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* task = static_cast<CMyUploadFldrTask*>(object);
    if (id != kMsgTimer || !task)
        return;
    task->mStalled = true;
    gApp->PostTasksChanged();
}

// Called wherever the server begins to owe something, so each wait gets the full limit. The timer
// is made on first use and restarted after that.
void CMyUploadFldrTask::ArmStall()
{
    if (!mStallTimer)
        mStallTimer = UTimer::New(&CMyUploadFldrTask::StallTimerProc, this);
    mStalled = false;
    UTimer::Start(mStallTimer, kStallLimit, false);
}

void CMyUploadFldrTask::StopStall()
{
    UTimer::Stop(mStallTimer);
    mStalled = false;
}

void CMyUploadFldrTask::Process()
{
    while (!IsFinished() && Step()) {
    }
}

// False means the stage has to wait for an event or the task has ended; true lets Process run the
// new stage at once, without waiting for another call.
bool CMyUploadFldrTask::Step()
{
    switch (stage) {
    case kStageQueued:
        return LeaveClientQueue();
    case kStageSendRequest:
        if (queued)
            SetRow(0, 10, "Uploading folder \xD2%#s\xD3");
        SendRequest(kTranUploadFolder);
        stage = kStageWaitReply;
        return false;
    case kStageWaitReply:
        if (!TakeReply())
            return false;
        if (itemCount == 0) {
            // an empty folder needs no transfer connection
            Finish();
            return false;
        }
        refNum = UFieldData::GetInteger(fields, kFieldRefNum);
        transfer = gApp->NewTransferConnection();
        stage = kStageConnecting;
        return false;
    case kStageConnecting: {
        if (UTransport::GetState(transfer) != 3)
            return false;
        SMyTransferHeader header;
        header.refNum = refNum;
        header.kind = kTransferKindFolder;
        header.Send(transfer);
        // Rate and time left count from here, so time spent in the queue or connecting does not
        // lower the rate.
        startTime = Now();
        stage = kStageWaitNext;
        ArmStall();
        return true;
    }
    case kStageWaitNext:
        return WaitNext();
    case kStageWaitAction:
        return WaitAction();
    case kStageSendingFile:
        return SendFileStep();
    case kStageResumeLength:
        return ReadResumeLength();
    case kStageResumeRecord:
        return ReadResumeRecord();
    default:
        return false;
    }
}

// Reads one word, high byte first: the bytes 0 and 3 give 3. With fewer than two bytes there it
// takes nothing and returns false, so the caller can try again on the next call.
bool CMyUploadFldrTask::ReadWord(Uint16& outWord)
{
    if (!UTransport::ReceiveReady(transfer, 2)) {
        if (mStalled)
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
        return false;
    }
    Uint8 b[2];
    if (UTransport::Receive(transfer, b, 2) != 2)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    outWord = Uint16((b[0] << 8) | b[1]);
    return true;
}

void CMyUploadFldrTask::FailUnexpected()
{
    // a word out of turn means the two sides no longer agree on the exchange
    UTransport::Disconnect(transfer);
    Fail(kErrorClassGeneral, kErrorBadFormat);
}

bool CMyUploadFldrTask::WaitNext()
{
    // The server's closing is the normal end, but only once the last item is announced, its stream
    // is handed over and the send queue is empty. In other cases FailTransfer raises and does not
    // return.
    if (!UTransport::IsConnected(transfer)) {
        if (itemsDone == itemCount && itemSent >= itemStreamSize && AllDelivered()) {
            Complete();
            return false;
        }
        FailTransfer();
    }
    Uint16 word;
    if (!ReadWord(word))
        return false;
    if (word != kFolderActionNextFile)
        FailUnexpected();
    AnnounceNext();
    return false;
}

bool CMyUploadFldrTask::WaitAction()
{
    Uint32 size = 0;
    // The server may answer and close at once, leaving its last word in the receive buffer. A skip
    // found there moves on to WaitNext, which decides whether that was the last item; nothing more
    // can be announced on this connection.
    if (!UTransport::IsConnected(transfer)) {
        Uint8 b[2];
        if (UTransport::GetReceiveSize(transfer) >= 2 && UTransport::Receive(transfer, b, 2) == 2
            && ((b[0] << 8) | b[1]) == kFolderActionNextFile) {
            size = UFileSys::GetSize(file);
            // A skipped file leaves the total, held at 0 because the count is unsigned: 1000 less
            // 300 gives 700, but 500 less 700 gives 0.
            total -= size < total ? size : total;
            stage = kStageWaitNext;
            return true;
        }
        FailTransfer();
    }
    Uint16 action;
    if (!ReadWord(action))
        return false;
    switch (action) {
    case kFolderActionNextFile:
        // Here the word both skips the file and asks for the next item, so the announcement
        // follows without passing through WaitNext.
        size = UFileSys::GetSize(file);
        total -= size < total ? size : total;
        AnnounceNext();
        return false;
    case kFolderActionSendFile:
        UFileSys::StartFlatten(file);
        StartStream();
        return true;
    case kFolderActionResumeFile:
        stage = kStageResumeLength;
        ArmStall();
        return true;
    default:
        FailUnexpected();
    }
}

bool CMyUploadFldrTask::ReadResumeLength()
{
    if (!UTransport::IsConnected(transfer))
        FailTransfer();
    Uint16 length;
    if (!ReadWord(length))
        return false;
    // a record shorter than its fixed part cannot be applied
    if (length == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    // Kept in a field because the record itself may only be complete in a later call.
    resumeLength = length;
    stage = kStageResumeRecord;
    ArmStall();
    return true;
}

bool CMyUploadFldrTask::ReadResumeRecord()
{
    if (!UTransport::IsConnected(transfer))
        FailTransfer();
    // Waits for the whole record, so that it is taken in a single read.
    if (!UTransport::ReceiveReady(transfer, resumeLength)) {
        if (mStalled)
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
        return false;
    }
    std::vector<Uint8> record(resumeLength);
    Uint32 got = UTransport::Receive(transfer, record.data(), resumeLength);
    // the record is what arrived, never more
    UFileSys::SetFlattenResume(file, record.data(), got);
    StartStream();
    return true;
}

// Needs the flattening already set up, by StartFlatten or SetFlattenResume, since the size sent
// ahead of the stream comes from it.
void CMyUploadFldrTask::StartStream()
{
    StopStall();
    itemStreamSize = UFileSys::GetFlattenSize(file);
    itemSent = 0;
    // High byte first: 76800 goes as 0, 1, 44, 0.
    Uint8 size[4] = {Uint8(itemStreamSize >> 24), Uint8(itemStreamSize >> 16), Uint8(itemStreamSize >> 8),
                     Uint8(itemStreamSize)};
    UTransport::Send(transfer, size, sizeof size);
    // the server already holds the part before the resume point
    Uint32 fileSize = UFileSys::GetSize(file);
    if (fileSize > itemStreamSize) {
        // With a file of 1000000 bytes and 400000 left to stream, 600000 come off the total.
        Uint32 held = fileSize - itemStreamSize;
        total -= held < total ? held : total;
    }
    stage = kStageSendingFile;
}

// Sends at most one chunk per call. While bytes remain it returns false, and the next chunk waits
// for room in the connection's queue.
bool CMyUploadFldrTask::SendFileStep()
{
    if (!UTransport::IsConnected(transfer))
        FailTransfer();
    if (file && HasRoomForChunk()) {
        // Only streams of at least one step tune the window; a smaller one fits whole into the
        // starting window. An empty queue and a quick return each add a step, so 102400 can grow
        // to 307200 in one call.
        if (itemStreamSize >= kWindowStep) {
            Uint32 now = Now();
            if (UTransport::GetUnsentSize(transfer) == 0)
                window += kWindowStep;
            if (now - lastChunkTime < 10)
                window += kWindowStep;
            lastChunkTime = now;
        }
        // Steps do not land on the limit exactly: 2048000 plus 102400 is 2150400, cut to 2097152.
        if (window > kMaxWindow)
            window = kMaxWindow;
        Uint32 left = itemStreamSize - itemSent;
        Uint32 n = left < window ? left : window;
        try {
            if (n)
                SendChunk(n);
        } catch (...) {
            // The stream's size has been announced, so a stream broken off midway cannot be
            // followed by anything else on this connection.
            UTransport::Disconnect(transfer);
            throw;
        }
        itemSent += n;
    }
    ShowStatus(sent, "Uploading folder \xD2%#s\xD3 (%#s) [%lu of %lu]", itemsDone, itemCount);
    if (itemSent < itemStreamSize)
        return false;
    UFileSys::Dispose(file);
    file = nullptr;
    if (itemsDone == itemCount)
        SetRow(10, 10, "Uploading folder \xD2%#s\xD3 (finishing)");
    // WaitNext compares these two when the connection closes; both at 0 mean that no stream is
    // pending.
    itemStreamSize = itemSent = 0;
    stage = kStageWaitNext;
    ArmStall();
    return true;
}

void CMyUploadFldrTask::AnnounceNext()
{
    for (;;) {
        Uint8 buffer[kPathBuffer];
        Uint8* end = buffer + sizeof buffer;
        Int16 room = Int16(sizeof buffer);
        Uint16 levels = 0;
        Uint8 isFolder = 0;
        SFileRef* item = walker->NextItem(end, room, levels, isFolder);
        if (!item) {
            Complete();
            return;
        }
        // Counted before the checks on room, so an item left out still brings itemsDone nearer to
        // itemCount.
        itemsDone++;
        // no room for the header words, or the path did not fit: left out
        if (room < 6)
            continue;
        // The task keeps its own clone, as the item stays the walker's. The field is cleared first
        // so that a failing Clone cannot lead to a second dispose.
        UFileSys::Dispose(file);
        file = nullptr;
        file = UFileSys::Clone(item);

        // drop the uploaded folder's own name; the header goes in front
        Uint8* p = end + 3 + end[2];
        // Each path entry is two bytes, a length byte and the name, so a folder named with 4
        // letters takes 7 bytes. With that entry skipped, the level count drops by one too.
        levels--;
        // The words are written back to front; on the wire they read length, kind, levels, path. A
        // remaining path of 4 bytes gives a length of 8, which leaves out the length word itself,
        // and 10 bytes are sent.
        p -= 2;
        Put16(p, levels);
        p -= 2;
        Put16(p, isFolder ? kFolderItemFolder : kFolderItemFile);
        Uint32 length = Uint32(buffer + sizeof buffer - p);
        p -= 2;
        Put16(p, length);
        UTransport::Send(transfer, p, length + 2);
        // A folder has no content to decide about, so the server's next word must already be the
        // request for another item.
        stage = isFolder ? kStageWaitNext : kStageWaitAction;
        ArmStall();
        return;
    }
}

void CMyUploadFldrTask::Complete()
{
    StopStall();
    PlayDoneSound();
    Finish();
}
